// The browser build's start as a phone and a tablet see it, on a phone's network (Chromium's throttle:
// 9 Mbit/s down, 150 ms latency, for the page and its service worker alike) and unthrottled:
// - bytes the site's server sent before the menu takes touches, and in the whole first visit (the
//   background fetch included, until the page says it is ready offline);
// - times from the page's navigation start to its first frame and to the menu taking touches, from
//   the end of the splash to the menu taking touches, how long the splash held its title for content,
//   and from a picture's tap to its content unpacked, to its puzzle page built (behind the opening
//   curtains) and to the puzzle taking touches (curtains open, pieces scattered);
// for a first visit (fresh profile; the picture tapped as soon as the menu takes touches) and a
// return visit (same profile; a tap skips the splash, the same picture is tapped again), and a
// Chinese player's first visit on the phone's network.
// Beside them, the desktop binary's start to its first frame and to the menu's (headless, real time).
// Medians of `runs` each (MOONFABLE_RUNS, default 3).
"use strict";
const fs = require("fs");
const os = require("os");
const path = require("path");
const { spawn } = require("child_process");
const puppeteer = require("puppeteer-core");
const { start: startSite } = require("../tests/web/site-server.js");

const runs = Number(process.env.MOONFABLE_RUNS || 3);
const limitMs = 240000;
const site = process.env.MOONFABLE_SITE;
const profiles = {
  phone: { width: 844, height: 390, deviceScaleFactor: 3, hasTouch: true, isMobile: true },
  tablet: { width: 1024, height: 768, deviceScaleFactor: 2, hasTouch: true, isMobile: true },
};
const phoneNetwork = { offline: false, latency: 150, downloadThroughput: 9e6 / 8, uploadThroughput: 3e6 / 8 };
const pictureTag = 5;

async function throttle(session, network) {
  if (!network) return;
  await session.send("Network.enable");
  await session.send("Network.emulateNetworkConditions", network);
}

async function launch(profileDir, viewport, network) {
  const args = ["--use-gl=angle", "--use-angle=swiftshader", "--enable-unsafe-swiftshader",
    "--autoplay-policy=no-user-gesture-required", "--no-first-run", "--no-default-browser-check"];
  if (process.getuid && process.getuid() === 0) args.push("--no-sandbox");
  const browser = await puppeteer.launch({ executablePath: "/usr/bin/chromium", headless: true, args,
    userDataDir: profileDir, defaultViewport: viewport });
  // The service worker fetches for the page once it controls it: it gets the same network.
  browser.on("targetcreated", async target => {
    if (target.type() === "service_worker") {
      try { await throttle(await target.createCDPSession(), network); } catch (error) { /* gone already */ }
    }
  });
  for (const target of browser.targets()) {
    if (target.type() === "service_worker") await throttle(await target.createCDPSession(), network);
  }
  const page = (await browser.pages())[0] || (await browser.newPage());
  const session = await page.createCDPSession();
  await throttle(session, network);
  return { browser, page, session };
}

const probeSource = test => `(() => {
  if (!window.Module || !Module._moonfable_probe || !Module.calledRun) return false;
  const probe = JSON.parse(UTF8ToString(Module._moonfable_probe()));
  return (${test})(probe) ? JSON.stringify({ at: performance.now(), probe }) : false; })()`;

async function when(page, test) {
  const handle = await page.waitForFunction(probeSource(test), { timeout: limitMs, polling: "raf" });
  return JSON.parse(await handle.jsonValue());
}

async function tap(session, point) {
  const touch = (type, points) => session.send("Input.dispatchTouchEvent", { type, touchPoints: points });
  await touch("touchStart", [{ x: point.x, y: point.y, id: 1, radiusX: 4, radiusY: 4, force: 1 }]);
  await touch("touchEnd", []);
}

/// Bytes the server had finished sending by `ms` (its own clock).
const sentBy = (server, ms) => server.sent.filter(a => a.done !== undefined && a.done <= ms).reduce((s, a) => s + a.bytes, 0);

async function visit(server, url, profileDir, viewport, network, returning) {
  const { browser, page, session } = await launch(profileDir, viewport, network);
  try {
    const clockOffset = Date.now();
    await page.goto(url, { waitUntil: "domcontentloaded", timeout: limitMs });
    const navigationStart = clockOffset;  // within a few ms of the page's time origin
    const first = await when(page, "p => p.page === 'splash' || p.page === 'menu'");
    // A build from before the content came in packs has no skippable splash and no loader: the bench
    // then measures it as it is (its figures are the "before" of the note on the issue).
    const packed = await page.evaluate(() => !!Module.moonfableContent);
    if (returning && packed) {
      await when(page, "p => p.page === 'splash' && p.splash && p.splash.skippable");
      await tap(session, { x: viewport.width / 2, y: viewport.height / 2 });
    }
    const splashEnd = await when(page, "p => p.page !== 'splash'");
    const menu = await when(page, "p => !p.changing && p.page === 'menu' && p.input");
    const menuBytes = sentBy(server, Date.now());
    // The picture is tapped once it has popped in.
    const shown = await when(page, `p => p.pictures && p.pictures.some(b => b.tag === ${pictureTag} && b.w > 0)`);
    const picture = shown.probe.pictures.find(b => b.tag === pictureTag);
    const cachedBefore = packed && await page.evaluate(name => Module.moonfableContent.packs[name].cached, `picture-${picture.tag}`);
    const tapped = await page.evaluate(() => performance.now());
    await tap(session, picture);
    const built = await when(page, "p => p.page === 'puzzle'");
    const puzzle = await when(page, "p => !p.changing && p.page === 'puzzle' && p.input");
    const contentAt = packed ? await page.evaluate(tag => Math.max(0, ...Object.entries(Module.moonfableContent.packs)
      .filter(([name]) => name === `picture-${tag}` || name.startsWith(`picture-${tag}-`) || name === "puzzle")
      .map(([, p]) => p.readyAt || 0)), picture.tag) : 0;
    if (packed) {
      await page.waitForFunction(() => Module.moonfableContent.offlineReady, { timeout: limitMs, polling: 250 });
    } else {
      await page.waitForFunction(async () => {
        const cache = await caches.open("moonfable");
        const list = await cache.match("offline.json");
        if (!list) return false;
        return (await Promise.all(Object.keys(await list.json()).map(file => cache.match(file)))).every(Boolean);
      }, { timeout: limitMs, polling: 500 });
    }
    await new Promise(resolve => setTimeout(resolve, 500));
    return {
      first: first.at, menu: menu.at, afterSplash: menu.at - splashEnd.at,
      held: (first.probe.splash && first.probe.splash.contentWait) || 0,
      puzzle: puzzle.at - tapped, built: built.at - tapped, content: Math.max(0, contentAt - tapped), cachedBefore, menuBytes, totalBytes: sentBy(server, Date.now()), navigationStart,
    };
  } finally {
    await browser.close();
  }
}

function desktopRun(binary, home) {
  return new Promise((resolve, reject) => {
    const started = process.hrtime.bigint();
    const env = { ...process.env, HOME: home, XDG_CONFIG_HOME: path.join(home, "config"),
      XDG_DATA_HOME: path.join(home, "data"), XDG_CACHE_HOME: path.join(home, "cache"),
      SDL_VIDEODRIVER: "offscreen", SDL_AUDIODRIVER: "dummy" };
    const child = spawn(binary, ["--headless", "--real-time", "--demo", "startup"], { env });
    const times = {};
    let log = "";
    const since = () => Number(process.hrtime.bigint() - started) / 1e6;
    const watch = data => {
      log += String(data);
      if (times.first === undefined && log.includes("startup: first frame drawn")) times.first = since();
      if (times.menu === undefined && log.includes("startup: the menu's first frame drawn")) times.menu = since();
    };
    child.stdout.on("data", watch);
    child.stderr.on("data", watch);
    child.on("error", reject);
    child.on("exit", code => {
      if (times.first === undefined || times.menu === undefined) reject(new Error(`desktop run ended (${code}) without the menu:\n${log}`));
      else resolve(times);
    });
  });
}

const median = list => list.slice().sort((a, b) => a - b)[Math.floor(list.length / 2)];
const s = ms => (ms / 1000).toFixed(2).padStart(7);
const mb = bytes => (bytes / 1e6).toFixed(2).padStart(7);

(async () => {
  const binary = process.argv[2];
  const scratch = fs.mkdtempSync(path.join(os.tmpdir(), "moonfable-startup-"));
  const server = await startSite(site);
  const url = `http://127.0.0.1:${server.address().port}/`;
  console.log(`${"".padEnd(30)} ${"before".padStart(7)} ${"visit".padStart(7)} ${"first".padStart(7)} ${"menu".padStart(7)} ` +
    `${"splash>".padStart(7)} ${"held".padStart(7)} ${"tap>".padStart(7)} ${"tap>".padStart(7)} ${"tap>".padStart(7)}`);
  console.log(`${"".padEnd(30)} ${"MB".padStart(7)} ${"MB".padStart(7)} ${"s".padStart(7)} ${"s".padStart(7)} ` +
    `${"menu s".padStart(7)} ${"s".padStart(7)} ${"content".padStart(7)} ${"built".padStart(7)} ${"touch".padStart(7)}`);
  for (const [name, viewport] of Object.entries(profiles)) {
    for (const [networkName, network] of [["9 Mbit/s, 150 ms", phoneNetwork], ["unthrottled", null]]) {
      const fresh = [], again = [];
      for (let i = 0; i < runs; ++i) {
        const profileDir = path.join(scratch, `${name}-${networkName.length}-${i}`);
        server.sent.length = 0;
        fresh.push(await visit(server, url, profileDir, viewport, network, false));
        server.sent.length = 0;
        again.push(await visit(server, url, profileDir, viewport, network, true));
      }
      for (const [label, list] of [["first visit", fresh], ["return visit", again]]) {
        const m = key => median(list.map(r => r[key]));
        const cached = list.filter(r => r.cachedBefore).length;
        console.log(`${`${name}, ${networkName}, ${label}`.padEnd(30)} ${mb(m("menuBytes"))} ${mb(m("totalBytes"))} ${s(m("first"))} ` +
          `${s(m("menu"))} ${s(m("afterSplash"))} ${s(m("held"))} ${s(m("content"))} ${s(m("built"))} ${s(m("puzzle"))}` +
          (cached ? `  (picture already fetched in ${cached} of ${list.length})` : ""));
      }
    }
  }
  // A player whose script the game's own fonts lack: the fallback faces come before the menu.
  {
    const list = [];
    for (let i = 0; i < runs; ++i) {
      server.sent.length = 0;
      list.push(await visit(server, url + "?lang=zh", path.join(scratch, `zh-${i}`), profiles.phone, phoneNetwork, false));
    }
    const m = key => median(list.map(r => r[key]));
    console.log(`${"phone, 9 Mbit/s, first, zh".padEnd(30)} ${mb(m("menuBytes"))} ${mb(m("totalBytes"))} ${s(m("first"))} ` +
      `${s(m("menu"))} ${s(m("afterSplash"))} ${s(m("held"))} ${s(m("content"))} ${s(m("built"))} ${s(m("puzzle"))}`);
  }
  server.close();
  if (binary && fs.existsSync(binary)) {
    const first = [], again = [];
    for (let i = 0; i < runs; ++i) {
      const home = path.join(scratch, `home-${i}`);
      fs.mkdirSync(home);
      first.push(await desktopRun(binary, home));
      again.push(await desktopRun(binary, home));
    }
    const m = (list, key) => median(list.map(r => r[key]));
    console.log(`${"desktop, first launch".padEnd(30)} ${"".padStart(15)} ${s(m(first, "first"))} ${s(m(first, "menu"))}`);
    console.log(`${"desktop, relaunch".padEnd(30)} ${"".padStart(15)} ${s(m(again, "first"))} ${s(m(again, "menu"))}`);
  }
  fs.rmSync(scratch, { recursive: true, force: true });
})().catch(error => { console.error(error); process.exit(1); });
