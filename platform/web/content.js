// The game's content arrives in packs (the site's manifest, inline in index.html, lists each with
// its files): the splash's before main runs, the others when the game asks for them and, once the
// menu shows and the network is quiet, all the rest in the background, so the game then plays
// offline. Every pack and the code go over the wire once: each is kept in the offline cache as soon
// as it has arrived whole and checked (never a part of one), and read from there afterwards; the
// service worker only answers from that cache. Pictures that the browser decodes faster than
// WebAssembly would (WebP) are decoded in a worker and handed to the game as plain PNG files.
(function () {
  "use strict";
  const READY = 0, MISSING = 1, LOADING = 2, FAILED = 3;
  const cacheName = "moonfable";
  const keptPictures = 2;   // the unpacked pictures kept in memory; others are unpacked again from the cache
  const quietMs = 400;      // the network counts as idle after this long without a pack on its way
  const retryMs = 5000;     // a background fetch that failed is tried again after this long
  const unpackShare = 0.1;  // of a pack's progress: the last part is unpacking and decoding

  const node = document.getElementById("moonfable-site");
  const site = node ? JSON.parse(node.textContent) : { packs: {}, shell: [] };
  const packs = {};
  const fileToPack = new Map();
  for (const [name, pack] of Object.entries(site.packs)) {
    packs[name] = { state: MISSING, loaded: 0, unpacked: 0, cached: false, requested: false, error: null };
    for (const file of pack.files) fileToPack.set(file[0], name);
  }
  const unpackedPictures = [];
  const content = {
    site, packs, missing: [], offlineReady: false, restDone: false, active: 0, lastActive: 0,
    state: name => (packs[name] ? packs[name].state : READY),
    progress: name => progressOf(name),
    onDevice: name => onDevice(name),
    request: name => request(name),
    fetchRest: () => fetchRest(),
  };
  Module["moonfableContent"] = content;

  // The code is the site's own hashed file, fetched (or read from the cache) and kept like a pack.
  if (site.wasm) {
    Module["locateFile"] = (path, prefix) => (path.endsWith(".wasm") ? prefix + site.wasm : prefix + path);
    Module["instantiateWasm"] = (imports, receive) => {
      siteFile(site.wasm)
        .then(response => instantiate(response, imports))
        .then(result => receive(result.instance, result.module))
        .catch(error => abort("the game's code could not be loaded: " + error));
      return {};
    };
  }

  async function instantiate(response, imports) {
    if (WebAssembly.instantiateStreaming && (response.headers.get("Content-Type") || "").startsWith("application/wasm")) {
      return WebAssembly.instantiateStreaming(response, imports);
    }
    return WebAssembly.instantiate(await response.arrayBuffer(), imports);
  }

  let cachePromise = null;
  function openCache() {
    // No cache where the browser offers none (a file: page, some private windows): then every visit fetches.
    if (!cachePromise) cachePromise = (self.caches ? caches.open(cacheName) : Promise.reject()).catch(() => null);
    return cachePromise;
  }

  async function siteFile(url) {
    const cache = await openCache();
    const hit = cache && (await cache.match(url));
    if (hit) return hit;
    const response = await fetch(url, { credentials: "same-origin" });
    if (!response.ok) throw new Error(url + " answered " + response.status);
    // put() keeps nothing when the body does not arrive whole.
    if (cache) cache.put(url, response.clone()).catch(() => {});
    return response;
  }

  // What the offline cache holds from earlier visits, looked up once at the start: a page may leave at
  // once for content that needs only unpacking.
  openCache().then(cache => cache && cache.keys()).then(function (requests) {
    if (!requests) return;
    const kept = new Set(requests.map(request => request.url));
    for (const name of Object.keys(site.packs)) {
      if (kept.has(new URL(site.packs[name].url, location.href).href)) packs[name].cached = true;
    }
  }).catch(() => {});

  function onDevice(name) {
    const entry = packs[name];
    if (!entry || entry.state === READY) return true;
    if (entry.state === FAILED) return false;
    return entry.cached || entry.loaded >= site.packs[name].size;
  }

  function progressOf(name) {
    const entry = packs[name];
    if (!entry || entry.state === READY) return 1;
    const size = site.packs[name].size || 1;
    return (1 - unpackShare) * Math.min(1, entry.loaded / size) + unpackShare * entry.unpacked;
  }

  async function sha256Hex(bytes) {
    const digest = new Uint8Array(await crypto.subtle.digest("SHA-256", bytes));
    return Array.from(digest, b => b.toString(16).padStart(2, "0")).join("");
  }

  // A pack's bytes, whole and checked: from the cache, else from the network (then kept in the cache).
  async function packBytes(name, onBytes) {
    const pack = site.packs[name];
    const cache = await openCache();
    if (cache) {
      const hit = await cache.match(pack.url);
      if (hit) {
        const bytes = new Uint8Array(await hit.arrayBuffer());
        if (bytes.length === pack.size) {
          packs[name].cached = true;
          return bytes;
        }
        packs[name].cached = false;
        await cache.delete(pack.url);  // damaged: fetched again below
      }
    }
    const response = await fetch(pack.url, { credentials: "same-origin" });
    if (!response.ok) throw new Error(pack.url + " answered " + response.status);
    const bytes = new Uint8Array(pack.size);
    let at = 0;
    const reader = response.body.getReader();
    for (;;) {
      const { done, value } = await reader.read();
      if (done) break;
      if (at + value.length > bytes.length) throw new Error(pack.url + " is longer than the site says");
      bytes.set(value, at);
      at += value.length;
      if (onBytes) onBytes(at);
    }
    if (at !== bytes.length) throw new Error(pack.url + " arrived short (" + at + " of " + bytes.length + " bytes)");
    // crypto.subtle exists only on secure pages (https, localhost); the length was checked in any case.
    if (pack.sha256 && self.crypto && crypto.subtle && (await sha256Hex(bytes)) !== pack.sha256) {
      throw new Error(pack.url + " arrived damaged");
    }
    if (cache) await cache.put(pack.url, new Response(bytes, { headers: { "Content-Type": "application/octet-stream" } }));
    packs[name].cached = true;
    return bytes;
  }

  // ---- decoding pictures in a worker: WebP in, a PNG the game's reader takes at once (stored, not deflated) out

  function storedPng(width, height, rgba) {
    // The CRC eight bytes a step (slicing by 8: table k is the CRC of a byte followed by k zeros),
    // several times faster than a byte a step over the tens of megabytes of a picture's cuts.
    const crcTable = new Int32Array(256 * 8);
    for (let n = 0; n < 256; ++n) {
      let c = n;
      for (let k = 0; k < 8; ++k) c = c & 1 ? 0xedb88320 ^ (c >>> 1) : c >>> 1;
      crcTable[n] = c;
    }
    for (let n = 0; n < 256; ++n) {
      for (let k = 1, c = crcTable[n]; k < 8; ++k) {
        c = crcTable[c & 0xff] ^ (c >>> 8);
        crcTable[k * 256 + n] = c;
      }
    }
    const crc = (bytes, from, to) => {
      let c = -1;
      let i = from;
      for (; i + 8 <= to; i += 8) {
        const low = c ^ (bytes[i] | (bytes[i + 1] << 8) | (bytes[i + 2] << 16) | (bytes[i + 3] << 24));
        c = crcTable[1792 + (low & 0xff)] ^ crcTable[1536 + ((low >>> 8) & 0xff)] ^
          crcTable[1280 + ((low >>> 16) & 0xff)] ^ crcTable[1024 + (low >>> 24)] ^ crcTable[768 + bytes[i + 4]] ^
          crcTable[512 + bytes[i + 5]] ^ crcTable[256 + bytes[i + 6]] ^ crcTable[bytes[i + 7]];
      }
      for (; i < to; ++i) c = crcTable[(c ^ bytes[i]) & 0xff] ^ (c >>> 8);
      return (c ^ -1) >>> 0;
    };
    const row = width * 4 + 1;
    const raw = new Uint8Array(row * height);
    for (let y = 0; y < height; ++y) raw.set(rgba.subarray(y * width * 4, (y + 1) * width * 4), y * row + 1);
    let a = 1, b = 0;
    for (let i = 0; i < raw.length;) {
      const end = Math.min(raw.length, i + 5552);
      for (; i < end; ++i) { a += raw[i]; b += a; }
      a %= 65521; b %= 65521;
    }
    const blocks = Math.max(1, Math.ceil(raw.length / 65535));
    const zlibLength = 2 + raw.length + 5 * blocks + 4;
    const out = new Uint8Array(8 + 25 + 12 + zlibLength + 12);
    const view = new DataView(out.buffer);
    out.set([0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a], 0);
    view.setUint32(8, 13);
    out.set([73, 72, 68, 82], 12);
    view.setUint32(16, width);
    view.setUint32(20, height);
    out.set([8, 6, 0, 0, 0], 24);
    view.setUint32(29, crc(out, 12, 29));
    let at = 33;
    view.setUint32(at, zlibLength);
    out.set([73, 68, 65, 84], at + 4);
    const chunkStart = at + 4;
    at += 8;
    out[at++] = 0x78;
    out[at++] = 0x01;
    for (let block = 0, from = 0; block < blocks; ++block) {
      const length = Math.min(65535, raw.length - from);
      out[at++] = block === blocks - 1 ? 1 : 0;
      view.setUint16(at, length, true);
      view.setUint16(at + 2, ~length & 0xffff, true);
      at += 4;
      out.set(raw.subarray(from, from + length), at);
      at += length;
      from += length;
    }
    view.setUint32(at, ((b << 16) | a) >>> 0);
    at += 4;
    view.setUint32(at, crc(out, chunkStart, at));
    at += 4;
    view.setUint32(at, 0);
    out.set([73, 69, 78, 68], at + 4);
    view.setUint32(at + 8, crc(out, at + 4, at + 8));
    return out;
  }

  async function decodeToPng(bytes, type) {
    const bitmap = await createImageBitmap(new Blob([bytes], { type }), { premultiplyAlpha: "none", colorSpaceConversion: "none" });
    const canvas = typeof OffscreenCanvas !== "undefined" ? new OffscreenCanvas(bitmap.width, bitmap.height)
      : Object.assign(document.createElement("canvas"), { width: bitmap.width, height: bitmap.height });
    const context = canvas.getContext("2d", { willReadFrequently: true });
    context.drawImage(bitmap, 0, 0);
    const pixels = context.getImageData(0, 0, bitmap.width, bitmap.height).data;
    const png = storedPng(bitmap.width, bitmap.height, new Uint8Array(pixels.buffer));
    bitmap.close();
    return png;
  }

  const workerSource = `"use strict";
    ${storedPng.toString()}
    ${decodeToPng.toString()}
    self.onmessage = event => {
      const { id, bytes, type } = event.data;
      decodeToPng(bytes, type).then(png => self.postMessage({ id, png }, [png.buffer]),
        error => self.postMessage({ id, error: String(error) }));
    };`;
  const decoders = [];
  const waiting = new Map();
  let nextJob = 0;
  function decoder(index) {
    if (decoders[index] === undefined) {
      decoders[index] = null;
      try {
        if (typeof OffscreenCanvas === "undefined") throw new Error("no OffscreenCanvas");
        const worker = new Worker(URL.createObjectURL(new Blob([workerSource], { type: "text/javascript" })));
        worker.onmessage = event => {
          const job = waiting.get(event.data.id);
          waiting.delete(event.data.id);
          if (event.data.error) job.reject(new Error(event.data.error));
          else job.resolve(event.data.png);
        };
        decoders[index] = worker;
      } catch (error) {
        decoders[index] = null;  // decoded on this thread instead
      }
    }
    return decoders[index];
  }
  function decode(bytes, type) {
    const id = nextJob++;
    const worker = decoder(id % Math.max(1, Math.min(4, (navigator.hardwareConcurrency || 2) - 1)));
    if (!worker) return decodeToPng(bytes, type);
    return new Promise((resolve, reject) => {
      waiting.set(id, { resolve, reject });
      const copy = bytes.slice();
      worker.postMessage({ id, bytes: copy, type }, [copy.buffer]);
    });
  }

  // ---- unpacking into the content folders

  let writing = false;  // our own writes look their files up first: not a file the game missed
  function writeFile(path, data) {
    const folder = path.substring(0, path.lastIndexOf("/"));
    writing = true;
    try {
      if (folder) FS.mkdirTree(folder);
      FS.writeFile(path, data, { canOwn: true });
    } finally {
      writing = false;
    }
  }

  async function unpack(name, bytes) {
    const files = site.packs[name].files;
    let done = 0;
    await Promise.all(files.map(async ([path, offset, length, type]) => {
      const data = bytes.subarray(offset, offset + length);
      writeFile(path, type ? await decode(data, type) : data);
      packs[name].unpacked = ++done / files.length;
    }));
    const picture = /^picture-(\d+)/.exec(name);
    if (picture) keepPictureUnpacked(picture[1]);
  }

  // Only the last few pictures stay unpacked (with their cuts): decoded, one takes tens of megabytes.
  function keepPictureUnpacked(number) {
    const at = unpackedPictures.indexOf(number);
    if (at >= 0) unpackedPictures.splice(at, 1);
    unpackedPictures.push(number);
    while (unpackedPictures.length > keptPictures) {
      const old = unpackedPictures.shift();
      for (const name of Object.keys(site.packs)) {
        if (name !== "picture-" + old && !name.startsWith("picture-" + old + "-")) continue;
        if (packs[name].state !== READY) continue;
        for (const file of site.packs[name].files) {
          try { FS.unlink(file[0]); } catch (error) { /* already gone */ }
        }
        packs[name].state = MISSING;
        packs[name].unpacked = 0;
      }
    }
  }

  function load(name) {
    const entry = packs[name];
    entry.state = LOADING;
    entry.requested = true;
    entry.error = null;
    entry.loaded = 0;
    entry.unpacked = 0;
    content.active += 1;
    return packBytes(name, loaded => { entry.loaded = loaded; })
      .then(bytes => { entry.loaded = bytes.length; return unpack(name, bytes); })
      .then(() => { entry.state = READY; entry.readyAt = performance.now(); },
        error => {
          entry.state = FAILED;
          entry.error = String(error);
          console.info("[warn] [content] " + name + ": " + entry.error);
        })
      .finally(() => { content.active -= 1; content.lastActive = performance.now(); });
  }

  function request(name) {
    const entry = packs[name];
    if (!entry || entry.state === READY || entry.state === LOADING) return;
    load(name);
  }

  // ---- the rest, in the background

  const sleep = ms => new Promise(resolve => setTimeout(resolve, ms));
  async function quiet() {
    while (content.active > 0 || performance.now() - content.lastActive < quietMs) await sleep(quietMs / 2);
  }

  // The page's own files reached the browser before the worker kept anything: they are taken from
  // the browser's HTTP cache (no second download) into the offline cache.
  async function keepShell(cache) {
    for (const file of site.shell) {
      const key = file === "index.html" ? "index.html" : file;
      if (await cache.match(key)) continue;
      const url = file === "index.html" ? location.href.split("#")[0] : file;
      const response = await fetch(url, { cache: "force-cache", credentials: "same-origin" });
      if (response.ok) await cache.put(key, response);
    }
  }

  // What a child is likeliest to tap next comes first: the puzzle's scene, each picture with its usual
  // cut, then the other cuts, pages, shapes and languages.
  function backgroundRank(name) {
    if (name === "puzzle") return 0;
    if (/^picture-\d+$/.test(name) || /^picture-\d+-normal$/.test(name)) return 1;
    if (name.startsWith("picture-")) return 2;
    return 3;
  }

  const unpackedInBackground = new Set(["puzzle", "fonts-whole"]);
  let restStarted = false;
  function fetchRest() {
    if (restStarted) return;
    restStarted = true;
    fetchRestLoop().catch(error => console.info("[warn] [content] the background fetch stopped: " + error));
  }

  async function fetchRestLoop() {
    const cache = await openCache();
    if (!cache) return;  // nothing could be kept for offline play
    for (;;) {
      await quiet();
      let failed = false;
      try { await keepShell(cache); } catch (error) { failed = true; }
      // The fallback faces go only to players whose language needs them (the game asks for them),
      // the whole faces after the cut-down ones.
      const wanted = Object.keys(site.packs).filter(name => {
        const pack = site.packs[name];
        return !pack.optional || packs[name].requested || (pack.follows && packs[pack.follows] && packs[pack.follows].requested);
      }).sort((a, b) => backgroundRank(a) - backgroundRank(b));
      for (const name of wanted) {
        await quiet();
        // Every picture needs the puzzle's scene, and the whole faces serve only once unpacked: these
        // are unpacked too, so a first tap waits for less.
        if (unpackedInBackground.has(name) && packs[name].state !== READY) {
          if (packs[name].state !== LOADING) await load(name);
          if (packs[name].state !== READY) failed = true;
          continue;
        }
        if (packs[name].cached || (await cache.match(site.packs[name].url))) { packs[name].cached = true; continue; }
        try { await packBytes(name, null); } catch (error) { failed = true; }
      }
      if (!failed) break;
      await sleep(retryMs);
    }
    content.restDone = true;
    content.offlineReady = true;
    document.documentElement.classList.add("offline-ready");
    await forgetOldBuilds(cache);
  }

  // What an earlier build kept and this one no longer names goes, once this one is all here.
  async function forgetOldBuilds(cache) {
    const current = new Set(["index.html", site.wasm, ...site.shell, ...Object.values(site.packs).map(p => p.url)]
      .map(file => new URL(file, location.href).href));
    for (const request of await cache.keys()) {
      if (!current.has(request.url)) await cache.delete(request);
    }
  }

  // ---- before main: the splash's pack; a file asked for before its pack came is noted

  Module["preRun"] = [].concat(Module["preRun"] || [], function () {
    const lookupPath = FS.lookupPath;
    FS.lookupPath = function (path) {
      try {
        return lookupPath.apply(this, arguments);
      } catch (error) {
        const pack = writing ? null : fileToPack.get(path);
        // A pack that follows another (the whole faces) is looked for on purpose until it comes.
        const noted = pack && packs[pack].state !== READY && !site.packs[pack].follows;
        if (noted && content.missing.indexOf(path) < 0) content.missing.push(path);
        throw error;
      }
    };
    if (!site.packs.boot) return;
    addRunDependency("moonfable-boot");
    load("boot").then(() => {
      if (packs.boot.state !== READY) abort("the game's content could not be loaded: " + packs.boot.error);
      else removeRunDependency("moonfable-boot");
    });
  });
})();
