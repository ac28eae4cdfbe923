// Times page load to the menu's first frame in headless Chromium (three loads, fresh profiles), and
// the desktop binary's start to its first menu frame, paced in real time as a window is.
"use strict";
const { execFile } = require("child_process");
const { openGame } = require("../tests/web/browser.js");

async function webSeconds() {
  const started = Date.now();
  const game = await openGame({});
  await game.waitFor(p => !p.changing && p.page === "menu");
  const seconds = (Date.now() - started) / 1000;
  await game.close();
  return seconds;
}

function desktopSeconds(binary) {
  // The menu demo's log says when the menu is there; the binary runs headless and real-time paced
  // only in a window, so --frames is left out and the demo's first menu line is timed.
  return new Promise((resolve, reject) => {
    const started = Date.now();
    const child = execFile(binary, ["--headless", "--demo", "menu"], { env: { ...process.env, SDL_AUDIODRIVER: "dummy" } });
    let done = false;
    const watch = data => {
      if (!done && /menu/i.test(String(data)) && /page|scene|shown|built/i.test(String(data))) {
        done = true;
        resolve((Date.now() - started) / 1000);
        child.kill();
      }
    };
    child.stdout.on("data", watch);
    child.stderr.on("data", watch);
    child.on("exit", () => { if (!done) resolve((Date.now() - started) / 1000); });
    child.on("error", reject);
  });
}

(async () => {
  const web = [];
  for (let i = 0; i < 3; ++i) web.push(await webSeconds());
  const desktop = [];
  for (let i = 0; i < 3; ++i) desktop.push(await desktopSeconds(process.argv[2]));
  const median = list => list.slice().sort((a, b) => a - b)[1];
  console.log(`web: page load to the menu      ${median(web).toFixed(2)} s (runs ${web.map(s => s.toFixed(2)).join(", ")})`);
  console.log(`desktop: start to the menu demo ${median(desktop).toFixed(2)} s (runs ${desktop.map(s => s.toFixed(2)).join(", ")})`);
  console.log(`ratio web/desktop               ${(median(web) / median(desktop)).toFixed(2)}`);
})();
