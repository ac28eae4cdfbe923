// What the browser tests share: the site and content servers on 127.0.0.1, headless Chromium with
// SwiftShader WebGL, fingers through the DevTools touch protocol, and the game's own probe. Every
// wait is for a state of the game or the page, never for a fixed time.
"use strict";
const fs = require("fs");
const os = require("os");
const path = require("path");
const http = require("http");
const https = require("https");
const { execFileSync } = require("child_process");
const puppeteer = require("puppeteer-core");
const { start: startSite } = require("./site-server.js");

const site = process.env.MOONFABLE_SITE;
const screenshots = process.env.MOONFABLE_SCREENSHOTS || os.tmpdir();
/// The software renderer is slow: the splash alone takes many seconds on a loaded machine.
const pageTimeout = 120000;

/// The maker's content server, played by a loopback HTTPS server with a certificate made here;
/// Chromium is pointed at it by its host-resolver rules. `routes` maps a path to a body (string or
/// Buffer) or to { redirect: address } (a 302 there); anything else answers 404.
async function startContentServer(routes) {
  const folder = fs.mkdtempSync(path.join(os.tmpdir(), "moonfable-cert-"));
  execFileSync("openssl", ["req", "-x509", "-newkey", "rsa:2048", "-nodes", "-days", "1", "-subj", "/CN=content",
    "-keyout", path.join(folder, "key.pem"), "-out", path.join(folder, "cert.pem")], { stdio: "ignore" });
  const asked = [];
  const server = https.createServer({ key: fs.readFileSync(path.join(folder, "key.pem")),
    cert: fs.readFileSync(path.join(folder, "cert.pem")) }, (request, response) => {
    const name = new URL(request.url, "https://content").pathname.slice(1);
    // The headers a request asks to send are allowed by name: "*" never covers Authorization.
    const headers = { "Access-Control-Allow-Origin": "*",
      "Access-Control-Allow-Headers": request.headers["access-control-request-headers"] || "*",
      "Access-Control-Allow-Methods": "GET, POST, PUT" };
    if (request.method === "OPTIONS") { response.writeHead(204, headers); response.end(); return; }
    asked.push(name);
    const body = routes[name];
    if (body === undefined) { response.writeHead(404, headers); response.end(); return; }
    if (body.redirect) { response.writeHead(302, { ...headers, Location: body.redirect }); response.end(); return; }
    response.writeHead(200, { ...headers, "Content-Type": "application/octet-stream" });
    response.end(body);
  });
  await new Promise(resolve => server.listen(0, "127.0.0.1", resolve));
  return { server, asked, port: server.address().port, close: () => server.close() };
}

/// A plain-HTTP listener on 127.0.0.1 that counts every connection and answers each: what a test
/// points plain addresses at, to show that nothing reaches them.
async function startPlainListener() {
  let connections = 0;
  const server = http.createServer((request, response) => { response.writeHead(200); response.end("plain"); });
  server.on("connection", () => { connections += 1; });
  await new Promise(resolve => server.listen(0, "127.0.0.1", resolve));
  return { port: server.address().port, connections: () => connections, close: () => server.close() };
}

/// A browser on the site at `size` ({width, height}) with touch, its console collected.
/// `pageScript`, when given, runs in the page before its scripts, after the test's own recorders.
async function openGame({ size = { width: 1024, height: 768 }, contentPort, profile, pageScript } = {}) {
  const args = ["--use-gl=angle", "--use-angle=swiftshader", "--enable-unsafe-swiftshader",
    "--autoplay-policy=no-user-gesture-required", "--no-first-run", "--no-default-browser-check"];
  if (process.getuid && process.getuid() === 0) args.push("--no-sandbox");  // Chromium refuses root otherwise
  if (contentPort) {
    args.push(`--host-resolver-rules=MAP *.example 127.0.0.1:${contentPort}`, "--ignore-certificate-errors");
  }
  const siteServer = await startSite(site);
  const browser = await puppeteer.launch({ executablePath: "/usr/bin/chromium", headless: true, args,
    userDataDir: profile || fs.mkdtempSync(path.join(os.tmpdir(), "moonfable-profile-")),
    defaultViewport: { ...size, hasTouch: true } });
  const page = (await browser.pages())[0] || (await browser.newPage());
  const game = new Game(browser, page, siteServer, `http://127.0.0.1:${siteServer.address().port}/`);
  await page.evaluateOnNewDocument(recordPageServices);
  if (pageScript) await page.evaluateOnNewDocument(pageScript);
  await game.load();
  return game;
}

/// Runs in the page before its scripts: every sound node wired to the speakers also feeds an analyser
/// and a recorder the test reads, every touch's time is kept, and every new tab asked for is recorded
/// (and opened as usual). The recorder keeps, for each render quantum of 128 frames, the mean square
/// and the peak of its samples over all channels, with the context's time of the first quantum of
/// each batch and the page's clock beside it.
function recordPageServices() {
  window.__moonfable = { analysers: [], opened: [], recorded: [], touches: [], handled: [], outputs: [] };
  // The recorder's own worklet, even where a page script hides the context's from the game.
  const workletOf = Object.getOwnPropertyDescriptor(BaseAudioContext.prototype, "audioWorklet").get;
  const recorderSource = `registerProcessor("moonfable-recorder", class extends AudioWorkletProcessor {
    constructor() { super(); this.energy = []; this.peak = []; this.start = 0; }
    process(inputs) {
      const channels = inputs[0];
      let energy = 0, peak = 0;
      for (const data of channels) {
        for (let i = 0; i < data.length; ++i) { energy += data[i] * data[i]; peak = Math.max(peak, Math.abs(data[i])); }
      }
      if (channels.length > 0) energy /= channels.length * channels[0].length;
      if (this.energy.length === 0) this.start = currentTime;
      this.energy.push(energy);
      this.peak.push(peak);
      if (this.energy.length === 32) {
        this.port.postMessage({ start: this.start, energy: this.energy, peak: this.peak });
        this.energy = [];
        this.peak = [];
      }
      return true;
    }
  });`;
  const connect = AudioNode.prototype.connect;
  AudioNode.prototype.connect = function (target, ...rest) {
    if (target instanceof AudioDestinationNode) {
      const source = this;
      const context = this.context;
      const analyser = context.createAnalyser();
      connect.call(source, analyser);
      window.__moonfable.analysers.push(analyser);
      window.__moonfable.outputs.push(source.constructor.name);
      if (workletOf.call(context)) {
        if (!context.moonfableRecorder) {
          context.moonfableRecorder = workletOf.call(context).addModule(
            URL.createObjectURL(new Blob([recorderSource], { type: "text/javascript" })));
        }
        context.moonfableRecorder.then(() => {
          const recorder = new AudioWorkletNode(context, "moonfable-recorder", { numberOfOutputs: 0 });
          recorder.port.onmessage = event => window.__moonfable.recorded.push({ ...event.data, rate: context.sampleRate,
            now: context.currentTime, clock: performance.now(), latency: (context.baseLatency || 0) + (context.outputLatency || 0) });
          connect.call(source, recorder);
        });
      }
    }
    return connect.call(this, target, ...rest);
  };
  // When a touch began, and when the game had handled it (the page's listener after the canvas's).
  window.addEventListener("touchstart", event => window.__moonfable.touches.push(event.timeStamp), true);
  window.addEventListener("touchstart", () => window.__moonfable.handled.push(performance.now()));
  const open = window.open;
  window.open = function (url, ...rest) {
    window.__moonfable.opened.push(String(url));
    return String(url).startsWith("blob:") ? null : open.call(this, "about:blank", ...rest);
  };
}

/// A page script for openGame: the page as a browser without an audio worklet (an insecure page, an
/// older browser) shows it to the game, which then plays through the older node.
function hideAudioWorklet() {
  Object.defineProperty(BaseAudioContext.prototype, "audioWorklet", { get: () => undefined });
}

/// Mean squares of 400 ms blocks of recorded quanta: the blocks measure-mix makes of the desktop's.
const blockSeconds = 0.4;
/// Quieter than this a block counts as silence, as measure-mix counts it.
const silenceDbfs = -60;
const dbfs = energy => energy > 0 ? 10 * Math.log10(energy) : -Infinity;

class Game {
  constructor(browser, page, siteServer, url) {
    this.browser = browser;
    this.page = page;
    this.siteServer = siteServer;
    this.url = url;
    this.consoleProblems = [];
    this.watchConsole(page);
  }

  watchConsole(page) {
    page.on("console", message => {
      const type = message.type();
      if (type === "error" || type === "warn" || type === "warning") {
        this.consoleProblems.push(`${type}: ${message.text()}`);
      }
    });
    page.on("pageerror", error => this.consoleProblems.push(`page error: ${error.message}`));
  }

  async load() {
    await this.page.goto(this.url, { waitUntil: "load" });
    await this.page.waitForFunction(() => window.Module && Module.calledRun === true && Module._moonfable_probe,
      { timeout: pageTimeout, polling: 100 });
    this.touch = await this.page.createCDPSession();
  }

  async reload() {
    await this.page.reload({ waitUntil: "load" });
    await this.page.waitForFunction(() => window.Module && Module.calledRun === true && Module._moonfable_probe,
      { timeout: pageTimeout, polling: 100 });
  }

  /// The game opened again in a new tab of the same browser (its storage and offline cache), the
  /// old tab closed. With `offline` the browser is offline from the start, as a phone in flight mode.
  async openInNewTab({ offline = false } = {}) {
    const page = await this.browser.newPage();
    if (offline) await page.setOfflineMode(true);
    await page.evaluateOnNewDocument(recordPageServices);
    this.watchConsole(page);
    await this.page.close();
    this.page = page;
    await this.load();
  }

  async close() {
    await this.browser.close();
    this.siteServer.close();
  }

  /// The game's state as its probe describes it.
  async probe() {
    return JSON.parse(await this.page.evaluate(() => UTF8ToString(Module._moonfable_probe())));
  }

  /// Waits until `test` (a function of the probe, or its source; it runs in the page) holds, and
  /// returns the probe that satisfied it.
  async waitFor(test, timeout = pageTimeout) {
    const source = `(() => { const probe = JSON.parse(UTF8ToString(Module._moonfable_probe()));
      return (${test.toString()})(probe) ? JSON.stringify(probe) : false; })()`;
    const handle = await this.page.waitForFunction(source, { timeout, polling: 50 });
    return JSON.parse(await handle.jsonValue());
  }

  async waitForPage(name) {
    return this.waitFor(`p => !p.changing && p.page === ${JSON.stringify(name)}`);
  }

  /// One step of the fingers: `phase` is touchStart, touchMove, touchEnd; `fingers` every finger
  /// still down after it ({x, y, id}), or for touchEnd the ones that stay.
  async fingers(phase, fingers) {
    await this.touch.send("Input.dispatchTouchEvent", {
      type: phase, touchPoints: fingers.map(f => ({ x: f.x, y: f.y, id: f.id, radiusX: 4, radiusY: 4, force: 1 })),
    });
  }

  /// A finger down at `point`, then up, with a frame between.
  async tap(point) {
    await this.fingers("touchStart", [{ ...point, id: 1 }]);
    await this.nextFrame();
    await this.fingers("touchEnd", []);
    await this.nextFrame();
  }

  /// A finger moved from `from` to `to` in `steps` moves, one frame each; `down` false leaves it down.
  async drag(from, to, { steps = 20, id = 1, others = [], lift = true } = {}) {
    await this.fingers("touchStart", [...others, { ...from, id }]);
    await this.nextFrame();
    for (let i = 1; i <= steps; ++i) {
      const at = { x: from.x + (to.x - from.x) * i / steps, y: from.y + (to.y - from.y) * i / steps, id };
      await this.fingers("touchMove", [...others, at]);
      await this.nextFrame();
    }
    if (lift) {
      await this.fingers("touchEnd", others);
      await this.nextFrame();
    }
  }

  async nextFrame() {
    await this.page.evaluate(() => new Promise(resolve => requestAnimationFrame(() => requestAnimationFrame(resolve))));
  }

  /// The colours of the page's pixels at `points` (CSS pixels), read from a real screenshot.
  async pixels(points) {
    const png = await this.page.screenshot({ encoding: "base64" });
    return this.page.evaluate(async (data, at) => {
      const bitmap = await createImageBitmap(await (await fetch("data:image/png;base64," + data)).blob());
      const canvas = new OffscreenCanvas(bitmap.width, bitmap.height);
      const context = canvas.getContext("2d", { willReadFrequently: true });  // else Chromium warns on every read
      context.drawImage(bitmap, 0, 0);
      return at.map(p => Array.from(context.getImageData(Math.round(p.x), Math.round(p.y), 1, 1).data.slice(0, 3)));
    }, png, points);
  }

  async screenshot(name) {
    const file = path.join(screenshots, name + ".png");
    await this.page.screenshot({ path: file });
    return file;
  }

  /// How many quanta of the page's sound output have been recorded so far: a mark for sound().
  async soundMark() {
    return this.page.evaluate(() => window.__moonfable.recorded.reduce((sum, batch) => sum + batch.energy.length, 0));
  }

  /// Waits until `seconds` of sound have been recorded since `mark`, and returns them.
  async recordSound(mark, seconds) {
    await this.page.waitForFunction((from, wanted) => {
      const batches = window.__moonfable.recorded;
      const quanta = batches.reduce((sum, batch) => sum + batch.energy.length, 0);
      return batches.length > 0 && (quanta - from) * 128 / batches[0].rate >= wanted;
    }, { timeout: 120000, polling: 100 }, mark, seconds);
    return this.sound(mark);
  }

  /// The page's sound output since `mark` (a soundMark()): its loudness in dBFS (the mean square of the
  /// 400 ms blocks that are not silent, as scripts/measure-mix measures the desktop's), its peak in dBFS,
  /// how many blocks were loud enough to count and how many were measured.
  async sound(mark = 0) {
    const { energy, peak, rate } = await this.page.evaluate(from => {
      const batches = window.__moonfable.recorded;
      const all = batches.flatMap(batch => batch.energy).slice(from);
      const peaks = batches.flatMap(batch => batch.peak).slice(from);
      return { energy: all, peak: peaks.reduce((a, b) => Math.max(a, b), 0), rate: batches.length ? batches[0].rate : 48000 };
    }, mark);
    const perBlock = Math.round(blockSeconds * rate / 128);
    let total = 0;
    let loud = 0;
    let blocks = 0;
    for (let start = 0; start + perBlock <= energy.length; start += perBlock, ++blocks) {
      const mean = energy.slice(start, start + perBlock).reduce((a, b) => a + b, 0) / perBlock;
      if (dbfs(mean) > silenceDbfs) { total += mean; ++loud; }
    }
    return { loudness: loud ? dbfs(total / loud) : -Infinity, peak: 2 * dbfs(peak), loud, blocks };
  }

  /// Waits until what the game wrote to its folder has reached IndexedDB.
  async waitForSavedFolder() {
    await this.page.waitForFunction(() => {
      const s = Module.moonfableStorage;
      return s && s.loaded && !s.syncing && !s.dirty && s.lastError === null;
    }, { timeout: pageTimeout, polling: 50 });
  }
}

module.exports = { openGame, startContentServer, startPlainListener, hideAudioWorklet, pageTimeout };
