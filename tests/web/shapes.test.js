// Phones and tablets held either way, in headless Chromium by touch: the page's own buttons never lie
// on the game's, the colouring page's save button saves, and a turn of the phone mid-puzzle and
// mid-painting keeps the child's work.
"use strict";
const { test, before, after } = require("node:test");
const assert = require("node:assert");
const { openGame, startContentServer } = require("./browser.js");
const { carryHome, openPuzzle } = require("./play.js");

/// A whole test, page loads and turns included, on a slow software renderer.
const testTimeout = 420000;
/// What a finger needs between two targets, in CSS pixels.
const neighbourGap = 8;

/// The content server's answers: a configuration, and empty promotion lists.
const routes = {
  "getConfig_xml.php": "<listConfigRoot><configRange>181</configRange><configCode>0</configCode>" +
    "<configValue>5</configValue></listConfigRoot>",
  "getAdv_xml.php": "<listAdvRoot><check>0</check><arrayAdv></arrayAdv></listAdvRoot>",
  "getBanner_xml.php": "<listBannerRoot><check>0</check><arrayBanner></arrayBanner></listBannerRoot>",
  "getDataStore_xml.php": "<listStoreDataRoot><check>0</check><arrayStore></arrayStore></listStoreDataRoot>",
};

let content;
before(async () => { content = await startContentServer(routes); });
after(() => content.close());

/// Runs in the page before its scripts: a picture the game hands over is recorded, not downloaded or
/// shared (headless Chromium would write it to disk or refuse the share sheet).
function recordSaves() {
  window.__saves = [];
  const click = HTMLAnchorElement.prototype.click;
  HTMLAnchorElement.prototype.click = function () {
    if (this.download) { window.__saves.push(this.download); return; }
    click.call(this);
  };
  if (navigator.share) {
    navigator.share = data => { window.__saves.push(...(data.files || []).map(f => f.name)); return Promise.resolve(); };
  }
}

/// The page's own elements that take touches and show now, as CSS boxes.
const pageOverlays = game => game.page.evaluate(() => Array.from(document.body.querySelectorAll("button, a, input"))
  .filter(element => {
    const style = getComputedStyle(element);
    return style.display !== "none" && style.visibility !== "hidden" && style.pointerEvents !== "none" &&
      element.id !== "textfield";
  })
  .map(element => {
    const box = element.getBoundingClientRect();
    return { id: element.id, x: box.left, y: box.top, w: box.width, h: box.height };
  })
  .filter(box => box.w > 0 && box.h > 0));

const tooClose = (a, b, gap) => a.x < b.x + b.w + gap && b.x < a.x + a.w + gap &&
  a.y < b.y + b.h + gap && b.y < a.y + a.h + gap;

/// No overlay of the page lies on or next to a control the game shows now.
async function expectOverlaysClear(game, where) {
  const p = await game.probe();
  for (const overlay of await pageOverlays(game)) {
    for (const control of p.controls || []) {
      assert.ok(!tooClose(overlay, control, neighbourGap),
        `${where}: the page's #${overlay.id} ${JSON.stringify(overlay)} lies on a control ${JSON.stringify(control)}`);
    }
  }
}

/// From the menu through the haunted house's puzzle to its colouring page, the page taking touches.
async function openPaint(game) {
  const puzzle = await openPuzzle(game, 2);
  await game.waitFor(p => p.page === "puzzle" && p.input);
  for (let p = puzzle; p.page === "puzzle" && !p.changing; p = await game.probe()) {
    if (p.input && p.paintButton) await game.tap(p.paintButton);
    else await game.nextFrame();
  }
  return game.waitFor(p => !p.changing && p.page === "paint" && p.input && p.paint && p.paint.saveButton &&
    p.paint.pensAtRest);
}

/// A picture pixel (column, row from the top) on the page, from the two the probe gives.
const pictureAt = (probe, x, y) => ({
  x: probe.paint.pixel0.x + (probe.paint.pixel1000.x - probe.paint.pixel0.x) * x / 1000,
  y: probe.paint.pixel0.y + (probe.paint.pixel1000.y - probe.paint.pixel0.y) * y / 1000,
});

/// The window turned to `size`, as a phone turned in the hand; resolves once the page is laid out for
/// it and takes touches again.
async function turnTo(game, size, page) {
  await game.page.setViewport({ ...size, hasTouch: true });
  // The page built for the new shape: its own size is the window's (the old one, shown scaled while
  // the size settles, is not), every piece of a puzzle whole on it.
  const shown = `p => !p.changing && p.page === ${JSON.stringify(page)} && p.input && !p.covered && p.screen &&
    (p.page !== "paint" || p.paint.pensAtRest) &&
    innerWidth === ${size.width} && innerHeight === ${size.height} &&
    Math.abs(p.screen.w - ${size.width}) < 1 && Math.abs(p.screen.h - ${size.height}) < 1`;
  try {
    return await game.waitFor(shown, 90000);
  } catch (error) {
    await game.screenshot(`turn-failed-${page}-${size.width}x${size.height}`);
    throw new Error(`not laid out for ${size.width}x${size.height}: ${JSON.stringify(await game.probe())}`);
  }
}

for (const size of [{ width: 844, height: 390 }, { width: 1024, height: 768 }]) {
  test(`at ${size.width}x${size.height} the colouring page's save button saves and the page's buttons keep clear`,
    { timeout: testTimeout }, async () => {
      const game = await openGame({ size, contentPort: content.port, pageScript: recordSaves });
      try {
        // The full-screen button is offered while the game starts, where the game has no controls.
        const offered = await pageOverlays(game);
        await expectOverlaysClear(game, "the splash");
        const paint = await openPaint(game);
        await expectOverlaysClear(game, "the colouring page");
        const pens = paint.paint;
        assert.ok(pens.firstPenShown <= pens.pen && pens.pen < pens.firstPenShown + pens.pensShown,
          `the pen in use (${pens.pen}) shows on the first page of pens: ${JSON.stringify(pens)}`);
        if (offered.some(o => o.id === "fullscreen")) {
          assert.ok(!(await pageOverlays(game)).some(o => o.id === "fullscreen"), "no full-screen button over the pages");
        }
        await game.screenshot(`save-${size.width}x${size.height}`);

        await game.tap(paint.paint.saveButton);
        await game.page.waitForFunction(() => window.__saves.length > 0, { timeout: 60000, polling: 100 });
        const saves = await game.page.evaluate(() => window.__saves);
        assert.ok(saves.every(name => /\.png$/.test(name)), `a picture is offered: ${saves}`);
        assert.strictEqual(await game.page.evaluate(() => document.fullscreenElement), null, "no full screen");
        assert.deepStrictEqual(game.consoleProblems, []);
      } finally {
        await game.close();
      }
    });
}

test("a phone turned on its side and back mid-puzzle and mid-painting keeps the placed pieces and the painting",
  { timeout: testTimeout }, async () => {
    const upright = { width: 390, height: 844 };
    const side = { width: 844, height: 390 };
    const game = await openGame({ size: upright, contentPort: content.port });
    try {
      await expectOverlaysClear(game, "the splash upright");
      await openPuzzle(game, 2);
      await game.waitFor(p => p.page === "puzzle" && p.input);
      // Two pieces carried home on the upright phone.
      await carryHome(game, 0);
      let puzzle = await game.waitFor(p => p.pieces.filter(piece => piece.locked).length >= 1 && p.dragged < 0);
      const other = puzzle.pieces.findIndex(piece => !piece.locked);
      await carryHome(game, other);
      puzzle = await game.waitFor(p => p.pieces.filter(piece => piece.locked).length >= 2 && p.dragged < 0);
      const placed = puzzle.pieces.map(piece => piece.locked);
      await expectOverlaysClear(game, "the puzzle upright");
      await game.screenshot("turn-puzzle-390x844");

      for (const size of [side, upright]) {
        const turned = await turnTo(game, size, "puzzle");
        assert.deepStrictEqual(turned.pieces.map(piece => piece.locked), placed,
          `at ${size.width}x${size.height} the same pieces are placed`);
        for (const piece of turned.pieces) {
          assert.ok(piece.at.x >= 0 && piece.at.x <= size.width && piece.at.y >= 0 && piece.at.y <= size.height,
            `every piece on the ${size.width}x${size.height} screen: ${JSON.stringify(piece)}`);
        }
        await expectOverlaysClear(game, `the puzzle at ${size.width}x${size.height}`);
        await game.screenshot(`turn-puzzle-${size.width}x${size.height}`);
      }

      // A stroke across the house's wall with the pen the page starts with, then the same turns.
      for (let p = await game.probe(); p.page === "puzzle" && !p.changing; p = await game.probe()) {
        if (p.input && p.paintButton) await game.tap(p.paintButton);
        else await game.nextFrame();
      }
      let paint = await game.waitFor(p => !p.changing && p.page === "paint" && p.input && p.paint && p.paint.saveButton &&
        p.paint.pensAtRest);
      const wall = [[640, 800], [1000, 800]];
      await game.drag(pictureAt(paint, ...wall[0]), pictureAt(paint, ...wall[1]), { steps: 16 });
      paint = await game.probe();
      const [painted, blank] = await game.pixels([pictureAt(paint, 820, 800), pictureAt(paint, 1500, 120)]);
      assert.notDeepStrictEqual(painted, blank, "the stroke painted the wall");
      await game.screenshot("turn-paint-390x844");
      const pen = paint.paint.pen;

      for (const size of [side, upright]) {
        paint = await turnTo(game, size, "paint");
        // The canvas may still be reading the kept painting back: wait for the wall's colour.
        const wallAt = pictureAt(paint, 820, 800);
        const near = (a, b) => a.every((v, i) => Math.abs(v - b[i]) <= 12);
        let now = null;
        for (let i = 0; i < 100; ++i) {
          [now] = await game.pixels([wallAt]);
          if (near(now, painted)) break;
          await game.nextFrame();
        }
        assert.ok(near(now, painted), `at ${size.width}x${size.height} the wall is still painted: ${now} vs ${painted}`);
        assert.strictEqual(paint.paint.pen, pen, "the pen in use is kept");
        await expectOverlaysClear(game, `the colouring page at ${size.width}x${size.height}`);
        await game.screenshot(`turn-paint-${size.width}x${size.height}`);
      }
      assert.deepStrictEqual(game.consoleProblems, []);
    } finally {
      await game.close();
    }
  });
