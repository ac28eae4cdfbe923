// Serves a built site (build-web/site) on 127.0.0.1 as a production server should:
// - the precompressed copy a browser accepts (.br before .gz), with Content-Encoding and
//   "Vary: Accept-Encoding" on every file that has one, so no cache hands brotli to a browser that
//   asked for none;
// - names carrying a digest (moonfable.<16 hex>.wasm, pack-menu.<16 hex>.bin, ...) never change
//   their bytes: browsers may keep them a year without asking again ("immutable");
// - index.html and the service worker are asked again on each visit ("no-cache"), so a new build
//   shows at once; they answer 304 when their ETag still holds;
// - the few other files (icons, the web manifest) may be kept for a day;
// - the types browsers insist on (.wasm must be application/wasm to compile while it downloads).
// `node site-server.js SITE [PORT]` prints the address and serves until stopped; the browser tests
// start it on a free port through start() and read what it sent from `server.sent` (each answer's
// path, status, bytes on the wire, encoding, and `done`, the time its last byte went).
"use strict";
const http = require("http");
const fs = require("fs");
const path = require("path");

const types = {
  ".html": "text/html; charset=utf-8", ".js": "text/javascript; charset=utf-8", ".css": "text/css; charset=utf-8",
  ".wasm": "application/wasm", ".bin": "application/octet-stream", ".json": "application/json",
  ".webmanifest": "application/manifest+json", ".svg": "image/svg+xml", ".png": "image/png",
};
const hashedName = /\.[0-9a-f]{16}\.[a-z]+$/;
const forAYear = "public, max-age=31536000, immutable";
const askAgain = "no-cache";
const forADay = "public, max-age=86400";
const alwaysAsked = new Set(["index.html", "service-worker.js"]);

function cachingOf(file) {
  if (hashedName.test(file)) return forAYear;
  return alwaysAsked.has(path.basename(file)) ? askAgain : forADay;
}

/// The encodings `header` (an Accept-Encoding) allows, best first: br, gzip.
function accepted(header) {
  const allowed = new Set();
  for (const part of String(header || "").split(",")) {
    const [name, ...params] = part.trim().split(";");
    const q = params.map(p => p.trim()).find(p => p.startsWith("q="));
    if (q && Number(q.slice(2)) === 0) continue;
    allowed.add(name.trim().toLowerCase());
  }
  return ["br", "gzip"].filter(name => allowed.has(name) || allowed.has("*"));
}

function start(site, port = 0) {
  const root = path.resolve(site);
  const sent = [];
  const server = http.createServer((request, response) => {
    const name = decodeURIComponent(new URL(request.url, "http://127.0.0.1").pathname);
    const file = path.join(root, name.endsWith("/") ? name + "index.html" : name);
    // Nothing outside the site: a path that climbs out answers 404 like a missing file.
    if (!file.startsWith(root + path.sep) || !fs.existsSync(file) || !fs.statSync(file).isFile()) {
      response.writeHead(404, { "Content-Type": "text/plain" });
      response.end("not found");
      sent.push({ url: name, status: 404, bytes: 0, encoding: "", done: Date.now() });
      return;
    }
    const copies = { br: file + ".br", gzip: file + ".gz" };
    const encoding = accepted(request.headers["accept-encoding"]).find(e => fs.existsSync(copies[e])) || "";
    const body = encoding ? copies[encoding] : file;
    const stat = fs.statSync(body);
    const etag = `"${stat.size.toString(16)}-${Math.floor(stat.mtimeMs).toString(16)}${encoding ? "-" + encoding : ""}"`;
    const headers = {
      "Content-Type": types[path.extname(file)] || "application/octet-stream",
      "Cache-Control": cachingOf(file),
      "Vary": "Accept-Encoding",
      "ETag": etag,
    };
    if (encoding) headers["Content-Encoding"] = encoding;
    const fresh = String(request.headers["if-none-match"] || "").split(",").map(t => t.trim()).includes(etag);
    if (fresh) {
      response.writeHead(304, headers);
      response.end();
      sent.push({ url: name, status: 304, bytes: 0, encoding, done: Date.now() });
      return;
    }
    headers["Content-Length"] = stat.size;
    response.writeHead(200, headers);
    const entry = { url: name, status: 200, bytes: stat.size, encoding, size: fs.statSync(file).size };
    sent.push(entry);
    response.on("finish", () => { entry.done = Date.now(); });
    if (request.method === "HEAD") response.end();
    else fs.createReadStream(body).pipe(response);
  });
  server.sent = sent;
  return new Promise(resolve => server.listen(port, "127.0.0.1", () => resolve(server)));
}

if (require.main === module) {
  const [site, port] = process.argv.slice(2);
  if (!site || !fs.existsSync(path.join(site, "index.html"))) {
    console.error("usage: site-server.js SITE [PORT]  (SITE holds index.html: run `make web` first)");
    process.exit(2);
  }
  start(site, Number(port || 8080)).then(server => {
    console.log(`Moonfable is served at http://127.0.0.1:${server.address().port}/ (Ctrl+C stops it)`);
  });
}

module.exports = { start };
