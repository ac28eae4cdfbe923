// The page around the game on a phone held upright: the game has the whole window.
"use strict";
const { test } = require("node:test");
const assert = require("node:assert");
const { openGame } = require("./browser.js");
const { settledMenu } = require("./play.js");

const testTimeout = 300000;

test("an upright phone plays the whole window, with no turning phone over the game", { timeout: testTimeout }, async () => {
  const game = await openGame({ size: { width: 390, height: 844 } });
  try {
    const menu = await settledMenu(game);
    // Every page has a layout of its own for a tall window: nothing asks to turn the phone.
    assert.strictEqual(await game.page.evaluate(() => document.getElementById("turn")), null);
    // The menu's pictures in two columns across the width, from near the top to near the bottom.
    const xs = menu.pictures.map(p => p.x), ys = menu.pictures.map(p => p.y);
    assert.ok(menu.pictures.every(p => p.w >= 0.4 * 390), `pictures ${menu.pictures.map(p => Math.round(p.w))} wide`);
    assert.ok(Math.max(...ys) - Math.min(...ys) > 0.4 * 844, "the grid uses the height");
    assert.ok(Math.min(...xs) < 390 / 2 && Math.max(...xs) > 390 / 2, "two columns");
    await game.screenshot("phone-upright");
  } finally {
    await game.close();
  }
});
