// The page around the game on a phone: the hint to turn an upright phone on its side.
"use strict";
const { test } = require("node:test");
const assert = require("node:assert");
const { openGame } = require("./browser.js");

const testTimeout = 300000;

test("an upright phone shows a turning phone above the game, and a sideways one does not", { timeout: testTimeout }, async () => {
  const game = await openGame({ size: { width: 390, height: 844 } });
  try {
    await game.waitForPage("menu");
    const hint = () => game.page.evaluate(() => {
      const turn = document.getElementById("turn");
      const box = turn.getBoundingClientRect();
      return { shown: getComputedStyle(turn).display !== "none", top: box.top, bottom: box.bottom };
    });
    const upright = await hint();
    assert.ok(upright.shown, "shown on an upright phone");
    // The game plays in a 4:3 band across the middle; the hint stays in the scenery above it.
    const bandTop = (844 - 390 * 3 / 4) / 2;
    assert.ok(upright.top >= 0 && upright.bottom <= bandTop, `inside the band above the game (${JSON.stringify(upright)})`);
    await game.screenshot("phone-upright");

    await game.page.setViewport({ width: 844, height: 390, hasTouch: true, isMobile: true });
    assert.strictEqual((await hint()).shown, false, "hidden once the phone is on its side");
  } finally {
    await game.close();
  }
});
