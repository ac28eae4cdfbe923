// Once loaded, the site plays with its server gone and the device offline: the service worker holds
// the code and content.
"use strict";
const { test } = require("node:test");
const assert = require("node:assert");
const { openGame } = require("./browser.js");

const testTimeout = 300000;

test("a second visit with the site's server gone still reaches the menu", { timeout: testTimeout }, async () => {
  const game = await openGame({});
  try {
    await game.waitForPage("menu");
    // The worker takes the page over once its cache holds every file of the site's list.
    await game.page.waitForFunction(async () => {
      if (!navigator.serviceWorker.controller) return false;
      const cache = await caches.open("moonfable");
      const list = await cache.match("offline.json");
      if (!list) return false;
      const files = Object.keys(await list.json());
      return (await Promise.all(files.map(file => cache.match(file)))).every(Boolean);
    }, { timeout: 120000, polling: 500 });
    const files = await game.page.evaluate(async () =>
      Object.keys(await (await (await caches.open("moonfable")).match("offline.json")).json()));
    for (const needed of ["index.html", "moonfable.js", "moonfable.wasm", "moonfable.data"]) {
      assert.ok(files.includes(needed), `${needed} is kept for offline play`);
    }

    const closed = new Promise(resolve => game.siteServer.close(resolve));
    game.siteServer.closeAllConnections();
    await closed;
    await assert.rejects(fetch(game.url), "the site's server no longer answers");
    // As on a phone in flight mode: the browser knows it is offline, and the game asks the maker's
    // server for nothing (a failed load would be logged for each request).
    game.consoleProblems.length = 0;
    await game.openInNewTab({ offline: true });
    assert.strictEqual(await game.page.evaluate(() => navigator.onLine), false);
    const menu = await game.waitForPage("menu");
    assert.strictEqual(menu.page, "menu");
    await game.screenshot("menu-offline");
    assert.deepStrictEqual(game.consoleProblems, []);
  } finally {
    await game.close().catch(() => {});
  }
});
