// Times the start in headless Chromium against the desktop binary's on the same machine: the first
// frame the game draws and the menu's first settled frame. The browser's times count from the
// page's navigation start (its own clock); a first visit uses a fresh profile, a return visit the
// same profile again (code and content from the service worker's cache). The desktop's count from
// its process start, paced by the clock as in a window, first with a fresh settings folder and then
// as a relaunch. Medians of `runs` each (MOONFABLE_RUNS, default 5).
"use strict";
const fs = require("fs");
const os = require("os");
const path = require("path");
const { spawn } = require("child_process");
const { openGame } = require("../tests/web/browser.js");

const runs = Number(process.env.MOONFABLE_RUNS || 5);
const limitMs = 180000;

/// Milliseconds after navigation start at which the probe first shows `test`, checked every frame.
async function pageTime(game, test) {
  const source = `(() => {
    if (!window.Module || !Module._moonfable_probe || !Module.calledRun) return false;
    const probe = JSON.parse(UTF8ToString(Module._moonfable_probe()));
    return (${test})(probe) ? performance.now() : false; })()`;
  const handle = await game.page.waitForFunction(source, { timeout: limitMs, polling: "raf" });
  return handle.jsonValue();
}

async function browserVisit(profile) {
  const game = await openGame({ profile });
  const first = await pageTime(game, "p => p.page === 'splash' || p.page === 'menu'");
  const menu = await pageTime(game, "p => !p.changing && p.page === 'menu'");
  // The writable folder reaches IndexedDB shortly after the first settings are written.
  await new Promise(resolve => setTimeout(resolve, 1500));
  await game.close();
  return { first, menu };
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
const seconds = ms => (ms / 1000).toFixed(2);

function row(name, list) {
  const first = median(list.map(t => t.first)), menu = median(list.map(t => t.menu));
  console.log(`${name.padEnd(28)} ${seconds(first).padStart(8)} s ${seconds(menu).padStart(8)} s`);
  return { first, menu };
}

(async () => {
  const binary = process.argv[2];
  const scratch = fs.mkdtempSync(path.join(os.tmpdir(), "moonfable-startup-"));
  const web = { fresh: [], again: [] }, desktop = { fresh: [], again: [] };
  // Alternating pairs, so the machine's noise falls on both alike.
  for (let i = 0; i < runs; ++i) {
    const profile = path.join(scratch, `profile-${i}`), home = path.join(scratch, `home-${i}`);
    fs.mkdirSync(home);
    web.fresh.push(await browserVisit(profile));
    desktop.fresh.push(await desktopRun(binary, home));
    web.again.push(await browserVisit(profile));
    desktop.again.push(await desktopRun(binary, home));
  }
  console.log(`${"".padEnd(28)} ${"first".padStart(10)} ${"menu".padStart(10)}`);
  const wf = row("browser, first visit", web.fresh), df = row("desktop, first launch", desktop.fresh);
  const wa = row("browser, return visit", web.again), da = row("desktop, relaunch", desktop.again);
  console.log(`ratio browser/desktop, first  ${(wf.first / df.first).toFixed(2).padStart(8)}   ${(wf.menu / df.menu).toFixed(2).padStart(8)}`);
  console.log(`ratio browser/desktop, again  ${(wa.first / da.first).toFixed(2).padStart(8)}   ${(wa.menu / da.menu).toFixed(2).padStart(8)}`);
  fs.rmSync(scratch, { recursive: true, force: true });
})().catch(error => { console.error(error); process.exit(1); });
