// Builds the browser site from the linked code, the page's files and the generated content:
//   node build-site.js --code DIR --page DIR --assets DIR --planner TOOL --site DIR [--font FILE]... [--jobs N]
// - the content goes in packs (the planner, tools/webcontent, says which file goes where); pictures
//   that may lose invisible detail become lossy WebP (the page decodes them), outlines and masks stay
//   PNG, everything else is sent as it is;
// - the browser's fallback faces (--font) go twice: cut down to the characters of the game's own
//   texts (the string files) and of what a player types (the newsletter's e-mail address: ASCII), in
//   the pack fetched before the menu where the language needs them, and whole, in the background,
//   for texts the game does not carry (names in the maker's more-games list, texts sent online);
// - the code, the page's script and style and every pack get names with a digest of their bytes, so a
//   server may let browsers keep them for a year; index.html carries the site's manifest (the hashed
//   names and each pack's files) and is the one file that must always be asked again;
// - every file worth it gets precompressed copies beside it (.gz, and .br with Debian's brotli).
// Encoded pictures and compressed copies are kept in ~/.cache/moonfable by the digest of their input,
// so a build after a small change encodes only what changed.
"use strict";
const fs = require("fs");
const os = require("os");
const path = require("path");
const zlib = require("zlib");
const crypto = require("crypto");
const { execFile } = require("child_process");

const webpVersion = "webp-1";  // bump when the encoding settings below change
const subsetVersion = "subset-1";  // bump when the subsetting settings below change
// Every layout feature (the shaping of joined scripts, kerning) and the names with their licence texts.
const subsetSettings = ["--layout-features=*", "--name-IDs=*", "--name-languages=*", "--notdef-outline"];
/// What a player can type where the game takes text: the newsletter's e-mail field takes ASCII.
const typedText = Array.from({ length: 0x7f - 0x20 }, (_, i) => String.fromCharCode(0x20 + i)).join("");
const lossyPicture = ["-q", "85", "-alpha_q", "100", "-m", "4"];  // cartoon art: no visible change at 85
const lossyPhoto = ["-q", "82", "-m", "4"];
const worthEncoding = 0.9;    // WebP kept only when at most this share of the original
const compressFrom = 1024;    // smaller files go as they are: the headers would cost more than they save
const compressible = /\.(html|js|css|json|webmanifest|svg|wasm|bin|png)$/;
const hashed = /\.[0-9a-f]{16}\.(js|css|wasm|bin)$/;

function options(argv) {
  const out = { font: [] };
  for (let i = 0; i < argv.length; i += 2) {
    const key = argv[i].replace(/^--/, "");
    if (Array.isArray(out[key])) out[key].push(argv[i + 1]);
    else out[key] = argv[i + 1];
  }
  for (const needed of ["code", "page", "assets", "planner", "site"]) {
    if (!out[needed]) throw new Error(`--${needed} is missing`);
  }
  out.jobs = Math.max(1, Number(out.jobs || os.cpus().length));
  return out;
}

let temporaries = 0;
/// A name beside `file` that no other job of this build writes (two inputs may be the same bytes).
const temporaryFor = file => `${file}.${process.pid}.${temporaries++}.tmp`;
const digest = bytes => crypto.createHash("sha256").update(bytes).digest("hex");
const cacheRoot = path.join(process.env.XDG_CACHE_HOME || path.join(os.homedir(), ".cache"), "moonfable");

/// Runs `jobs` (functions returning promises) at most `limit` at a time.
async function pool(jobs, limit) {
  const results = new Array(jobs.length);
  let next = 0;
  async function worker() {
    while (next < jobs.length) {
      const index = next++;
      results[index] = await jobs[index]();
    }
  }
  await Promise.all(Array.from({ length: Math.min(limit, jobs.length) }, worker));
  return results;
}

function run(program, args) {
  return new Promise((resolve, reject) => {
    execFile(program, args, { maxBuffer: 1 << 24 }, (error, stdout, stderr) => {
      if (error) reject(new Error(`${program} ${args.join(" ")}: ${stderr || error.message}`));
      else resolve(stdout);
    });
  });
}

/// `file`'s bytes as cwebp makes them with `settings`, from the cache when made before.
async function webp(file, settings) {
  const input = fs.readFileSync(file);
  const key = digest(Buffer.concat([input, Buffer.from(settings.join(" "))]));
  const kept = path.join(cacheRoot, webpVersion, key + ".webp");
  if (!fs.existsSync(kept)) {
    fs.mkdirSync(path.dirname(kept), { recursive: true });
    const temporary = temporaryFor(kept);
    await run("cwebp", ["-quiet", ...settings, file, "-o", temporary]);
    fs.renameSync(temporary, kept);
  }
  return fs.readFileSync(kept);
}

/// What a content file travels as: its bytes, and the type the page decodes it from ("" for none).
async function encode(file, exact) {
  const original = fs.readFileSync(file);
  const extension = path.extname(file).toLowerCase();
  if (exact || (extension !== ".png" && extension !== ".jpg")) return { bytes: original, type: "" };
  const encoded = await webp(file, extension === ".png" ? lossyPicture : lossyPhoto);
  if (encoded.length > original.length * worthEncoding) return { bytes: original, type: "" };
  return { bytes: encoded, type: "image/webp" };
}

/// Every character the fallback faces must draw: those of the string files, and what a player types.
function textToDraw(assets) {
  const characters = new Set(typedText);
  for (const file of fs.readdirSync(assets).filter(f => f.startsWith("Localized_")).sort()) {
    for (const character of fs.readFileSync(path.join(assets, file), "utf8")) {
      if (character >= " ") characters.add(character);
    }
  }
  return [...characters].sort().join("");
}

/// `font` cut down to the glyphs of `text` (Debian's fonttools), from the cache when made before.
async function subsetFont(font, text) {
  const input = fs.readFileSync(font);
  const key = digest(Buffer.concat([input, Buffer.from(text), Buffer.from(subsetSettings.join(" "))]));
  const kept = path.join(cacheRoot, subsetVersion, key + path.extname(font));
  if (!fs.existsSync(kept)) {
    fs.mkdirSync(path.dirname(kept), { recursive: true });
    const temporary = temporaryFor(kept);
    const textFile = temporaryFor(kept) + ".txt";
    fs.writeFileSync(textFile, text);
    try {
      await run("pyftsubset", [font, `--text-file=${textFile}`, `--output-file=${temporary}`, ...subsetSettings]);
    } finally {
      fs.rmSync(textFile, { force: true });
    }
    fs.renameSync(temporary, kept);
  }
  return fs.readFileSync(kept);
}

function hashedName(name, bytes) {
  const extension = path.extname(name);
  return `${path.basename(name, extension)}.${digest(bytes).slice(0, 16)}${extension}`;
}

async function buildPacks(o) {
  const plan = JSON.parse(await run(o.planner, [o.assets]));
  const entries = Object.entries(plan).filter(([file]) => !file.endsWith("contact-sheet.png"));
  const encoded = await pool(entries.map(([file, { exact }]) => () => encode(path.join(o.assets, file), exact)), o.jobs);
  const groups = new Map();
  entries.forEach(([file, { pack }], i) => {
    if (!groups.has(pack)) groups.set(pack, []);
    groups.get(pack).push({ target: "/assets/" + file, ...encoded[i] });
  });
  // The browser's fallback faces for the scripts the game's own fonts lack: the cut-down faces
  // where the game looks first, the whole ones beside them (the page prefers those once they are in).
  const text = textToDraw(o.assets);
  groups.set("fonts", await Promise.all(o.font.map(async font =>
    ({ target: "/fonts/" + path.basename(font), bytes: await subsetFont(font, text), type: "" }))));
  groups.set("fonts-whole", o.font.map(font =>
    ({ target: "/fonts/whole/" + path.basename(font), bytes: fs.readFileSync(font), type: "" })));
  const packs = {};
  const written = [];
  for (const [name, files] of groups) {
    if (files.length === 0) continue;
    const bytes = Buffer.concat(files.map(f => f.bytes));
    const url = hashedName(`pack-${name}.bin`, bytes);
    fs.writeFileSync(path.join(o.site, url), bytes);
    written.push(url);
    let offset = 0;
    packs[name] = {
      url, size: bytes.length, sha256: digest(bytes),
      files: files.map(f => { const entry = [f.target, offset, f.bytes.length, f.type]; offset += f.bytes.length; return entry; }),
    };
    // Fetched only where the language needs them: the whole faces after the cut-down ones.
    if (name === "fonts") packs[name].optional = true;
    if (name === "fonts-whole") Object.assign(packs[name], { optional: true, follows: "fonts" });
  }
  return { packs, written };
}

function copyHashed(from, site) {
  const bytes = fs.readFileSync(from);
  const name = hashedName(path.basename(from), bytes);
  fs.writeFileSync(path.join(site, name), bytes);
  return name;
}

function writePage(o, manifest, names) {
  let html = fs.readFileSync(path.join(o.page, "index.html"), "utf8");
  for (const [plain, hashedFile] of Object.entries(names)) {
    html = html.split(`"${plain}"`).join(`"${hashedFile}"`);
  }
  // "</" cannot end the script early: no name holds it, and JSON.stringify leaves "<" as it is.
  const inline = `<script id="moonfable-site" type="application/json">${JSON.stringify(manifest).replace(/</g, "\\u003c")}</script>\n`;
  html = html.replace(/<script /, inline + "<script ");
  fs.writeFileSync(path.join(o.site, "index.html"), html);
}

async function compressCopy(file) {
  const bytes = fs.readFileSync(file);
  const key = digest(bytes);
  const results = [];
  for (const [suffix, make] of [
    [".gz", async () => zlib.gzipSync(bytes, { level: 9 })],
    [".br", async () => {
      const kept = path.join(cacheRoot, "brotli", key + ".br");
      if (!fs.existsSync(kept)) {
        fs.mkdirSync(path.dirname(kept), { recursive: true });
        const temporary = temporaryFor(kept);
        await run("brotli", ["-q", "11", "-f", "-o", temporary, file]);
        fs.renameSync(temporary, kept);
      }
      return fs.readFileSync(kept);
    }],
  ]) {
    const packed = await make();
    if (packed.length < bytes.length) {
      fs.writeFileSync(file + suffix, packed);
      results.push(file + suffix);
    } else if (fs.existsSync(file + suffix)) {
      fs.unlinkSync(file + suffix);
    }
  }
  return results;
}

async function main() {
  const o = options(process.argv.slice(2));
  fs.mkdirSync(o.site, { recursive: true });
  const { packs, written } = await buildPacks(o);
  const names = {
    "moonfable.js": copyHashed(path.join(o.code, "moonfable.js"), o.site),
    "page.js": copyHashed(path.join(o.page, "page.js"), o.site),
    "page.css": copyHashed(path.join(o.page, "page.css"), o.site),
  };
  const wasm = copyHashed(path.join(o.code, "moonfable.wasm"), o.site);
  // Kept for offline play too: the icons, for a page added to the home screen while offline.
  const icons = fs.readdirSync(o.site).filter(f => /^(icon-.*|apple-touch-icon)\.png$/.test(f)).sort();
  const shell = ["index.html", ...Object.values(names), "moonfable.svg", "manifest.webmanifest", ...icons];
  writePage(o, { wasm, shell, packs }, names);
  fs.copyFileSync(path.join(o.page, "service-worker.js"), path.join(o.site, "service-worker.js"));

  // What an earlier build wrote and this one does not name goes.
  const current = new Set([...written, ...Object.values(names), wasm]);
  for (const file of fs.readdirSync(o.site)) {
    const plain = file.replace(/\.(gz|br)$/, "");
    if ((hashed.test(plain) && !current.has(plain)) || ["moonfable.data", "offline.json", "moonfable.js", "moonfable.wasm"].includes(plain)) {
      fs.unlinkSync(path.join(o.site, file));
    }
  }
  const toCompress = fs.readdirSync(o.site).filter(f => compressible.test(f) && fs.statSync(path.join(o.site, f)).size >= compressFrom);
  await pool(toCompress.map(f => () => compressCopy(path.join(o.site, f))), o.jobs);
  const total = Object.values(packs).reduce((sum, p) => sum + p.size, 0);
  console.log(`build-site: ${Object.keys(packs).length} packs, ${(total / 1e6).toFixed(1)} MB of content in ${o.site}`);
}

main().catch(error => { console.error("build-site: " + error.message); process.exit(1); });
