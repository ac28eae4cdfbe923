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
    // The page keeps every file of the site in the offline cache once the menu shows; the worker
    // answers from it.
    await game.page.waitForFunction(() => navigator.serviceWorker.controller && Module.moonfableContent.offlineReady,
      { timeout: 120000, polling: 500 });
    const kept = await game.page.evaluate(async () => {
      const site = Module.moonfableContent.site;
      const cache = await caches.open("moonfable");
      const files = ["index.html", site.wasm, ...site.shell, ...Object.values(site.packs).filter(p => !p.optional).map(p => p.url)];
      return { files, all: (await Promise.all(files.map(file => cache.match(file)))).every(Boolean) };
    });
    assert.ok(kept.all, "every file the game needs is kept");
    for (const needed of [/^index\.html$/, /^moonfable\.[0-9a-f]{16}\.js$/, /^moonfable\.[0-9a-f]{16}\.wasm$/, /^pack-menu\./, /^pack-picture-7\./]) {
      assert.ok(kept.files.some(file => needed.test(file)), `${needed} is kept for offline play`);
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
