// Serves a built site (build-web/site) on 127.0.0.1 with the types browsers insist on (.wasm).
// `node site-server.js SITE [PORT]` prints the address and serves until stopped; the browser tests
// start it on a free port through start().
"use strict";
const http = require("http");
const fs = require("fs");
const path = require("path");

const types = {
  ".html": "text/html; charset=utf-8", ".js": "text/javascript; charset=utf-8", ".css": "text/css; charset=utf-8",
  ".wasm": "application/wasm", ".data": "application/octet-stream", ".json": "application/json",
  ".webmanifest": "application/manifest+json", ".svg": "image/svg+xml", ".png": "image/png",
};

function start(site, port = 0) {
  const root = path.resolve(site);
  const server = http.createServer((request, response) => {
    const name = decodeURIComponent(new URL(request.url, "http://127.0.0.1").pathname);
    const file = path.join(root, name.endsWith("/") ? name + "index.html" : name);
    // Nothing outside the site: a path that climbs out answers 404 like a missing file.
    if (!file.startsWith(root + path.sep) || !fs.existsSync(file) || !fs.statSync(file).isFile()) {
      response.writeHead(404, { "Content-Type": "text/plain" });
      response.end("not found");
      return;
    }
    response.writeHead(200, {
      "Content-Type": types[path.extname(file)] || "application/octet-stream",
      "Cache-Control": "no-cache",
    });
    fs.createReadStream(file).pipe(response);
  });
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
