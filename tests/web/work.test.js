// The child's work in the browser: a painting, a half-done puzzle and a setting survive the page being
// reloaded at once, reloaded a while later, and the tab closed and the site opened again; undo and
// redo keys act as they go down.
"use strict";
const { test, before, after } = require("node:test");
const assert = require("node:assert");
const { openGame, startContentServer } = require("./browser.js");
const { settledMenu, infoPanelShowing } = require("./play.js");

/// A whole test, page loads included, on a slow software renderer.
const testTimeout = 400000;
const haunted = 2;

/// The content server with nothing to promote: the game asks it at every start.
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

async function openPuzzle(game, tag) {
  const menu = await settledMenu(game);
  const picture = menu.pictures.find(each => each.tag === tag) || menu.pictures[0];
  // The buttons pop in with the menu's entrance: tap until the puzzle page is on its way.
  for (let p = await game.probe(); p.page === "menu" && !p.changing; p = await game.probe()) await game.tap(picture);
  return game.waitForPage("puzzle");
}

async function openPaint(game) {
  const puzzle = await openPuzzle(game, haunted);
  for (let p = puzzle; p.page === "puzzle" && !p.changing; p = await game.probe()) await game.tap(p.paintButton);
  return game.waitFor(p => !p.changing && p.page === "paint" && p.input && p.paint);
}

/// Carries the piece a finger lifts from the first loose piece's place onto its own place. The page
/// takes no touch until its entrance is over, so the finger tries again each frame until one lifts.
async function carryOne(game) {
  const before = await game.probe();
  const from = before.pieces.find(p => !p.locked).at;
  await game.fingers("touchStart", [{ ...from, id: 1 }]);
  await game.nextFrame();
  const held = await game.probe();
  if (held.dragged >= 0) {
    const piece = held.pieces[held.dragged];
    const to = { x: from.x + piece.place.x - piece.at.x, y: from.y + piece.place.y - piece.at.y };
    for (let i = 1; i <= 12; ++i) {
      await game.fingers("touchMove", [{ x: from.x + (to.x - from.x) * i / 12, y: from.y + (to.y - from.y) * i / 12, id: 1 }]);
      await game.nextFrame();
    }
  }
  await game.fingers("touchEnd", []);
  await game.nextFrame();
}

/// Where picture pixel (column, row from the top) is on the page, from the two the probe gives.
function pictureToPage(page, x, y) {
  return {
    x: page.paint.pixel0.x + (page.paint.pixel1000.x - page.paint.pixel0.x) * x / 1000,
    y: page.paint.pixel0.y + (page.paint.pixel1000.y - page.paint.pixel0.y) * y / 1000,
  };
}

/// The house wall under the windows, in picture pixels: free painting shows there as a band.
const wall = { from: [640, 800], to: [1000, 800] };
const wallSamples = [[700, 800], [820, 800], [940, 800]];

/// Paints the wall, and answers the colours the page then shows at the samples and before it.
async function paintTheWall(game) {
  const page = await openPaint(game);
  const samples = wallSamples.map(([x, y]) => pictureToPage(page, x, y));
  const before = await game.pixels(samples);
  await game.drag(pictureToPage(page, ...wall.from), pictureToPage(page, ...wall.to), { steps: 16 });
  const after = await game.pixels(samples);
  for (let i = 0; i < samples.length; ++i) assert.notDeepStrictEqual(after[i], before[i], "the stroke shows");
  return after;
}

/// After the page came back: the wall shows the same colours at the samples.
async function expectTheWall(game, painted, when) {
  const page = await openPaint(game);
  const samples = wallSamples.map(([x, y]) => pictureToPage(page, x, y));
  const now = await game.pixels(samples);
  assert.deepStrictEqual(now, painted, `the stroke is there ${when}`);
}

test("a stroke survives a reload at once, a reload later and the tab closed; Ctrl+Z and Ctrl+Y act", { timeout: testTimeout }, async () => {
  const game = await openGame({ size: { width: 1024, height: 768 }, contentPort: content.port });
  try {
    // Straight after the finger lifts: nothing has had a moment to settle.
    let painted = await paintTheWall(game);
    await game.reload();
    await expectTheWall(game, painted, "after a reload at once");

    // Five seconds on: written and synced without the page being left.
    await game.page.evaluate(() => new Promise(resolve => setTimeout(resolve, 5000)));
    await game.reload();
    await expectTheWall(game, painted, "after a reload five seconds later");

    // A second stroke under the first, taken back and brought again from the keyboard: Ctrl let go
    // before Z is still one undo, as on the desktop.
    const page = await game.probe();
    const low = wallSamples.map(([x]) => pictureToPage(page, x, 860));
    const bare = await game.pixels(low);
    await game.drag(pictureToPage(page, 640, 860), pictureToPage(page, 1000, 860), { steps: 16 });
    const second = await game.pixels(low);
    assert.notDeepStrictEqual(second, bare, "the second stroke shows");
    await game.page.keyboard.down("Control");
    await game.page.keyboard.down("z");
    await game.page.keyboard.up("Control");
    await game.page.keyboard.up("z");
    await game.nextFrame();
    assert.deepStrictEqual(await game.pixels(low), bare, "one undo took the second stroke back");
    assert.deepStrictEqual(await game.pixels(wallSamples.map(([x, y]) => pictureToPage(page, x, y))), painted,
      "and only that one");
    await game.page.keyboard.down("Control");
    await game.page.keyboard.press("y");
    await game.page.keyboard.up("Control");
    await game.nextFrame();
    assert.deepStrictEqual(await game.pixels(low), second, "Ctrl+Y brought it back");

    // Then the tab closed at once and the site opened again.
    await game.openInNewTab();
    await expectTheWall(game, painted, "after the tab was closed and the site opened again");
    const again = await game.probe();
    assert.deepStrictEqual(await game.pixels(wallSamples.map(([x]) => pictureToPage(again, x, 860))), second,
      "the redone stroke too");
    assert.deepStrictEqual(game.consoleProblems, []);
  } finally {
    await game.close();
  }
});

test("a half-done puzzle survives a reload with its pieces in place", { timeout: testTimeout }, async () => {
  const game = await openGame({ size: { width: 1024, height: 768 }, contentPort: content.port });
  try {
    await openPuzzle(game, haunted);
    // Two pieces carried home; the finger lifted and the page reloaded at once.
    while ((await game.probe()).pieces.filter(p => p.locked).length < 2) await carryOne(game);
    const placed = (await game.probe()).pieces.map(p => p.locked);
    await game.reload();
    const again = await openPuzzle(game, haunted);
    assert.deepStrictEqual(again.pieces.map(p => p.locked), placed, "the same pieces are in place");
    for (const [i, piece] of again.pieces.entries()) {
      if (!piece.locked) continue;
      assert.ok(Math.hypot(piece.at.x - piece.place.x, piece.at.y - piece.place.y) < 1, `piece ${i} in its place`);
    }
    assert.deepStrictEqual(game.consoleProblems, []);
  } finally {
    await game.close();
  }
});

test("a setting survives a reload at once", { timeout: testTimeout }, async () => {
  const game = await openGame({ size: { width: 1024, height: 768 }, contentPort: content.port });
  try {
    const info = await infoPanelShowing(game, "musicSwitch");
    assert.strictEqual(info.musicOn, true);
    await game.tap(info.musicSwitch);
    await game.waitFor(p => !p.musicOn);
    // No wait for the storage: the page goes as soon as the switch has turned.
    await game.reload();
    const again = await game.waitForPage("menu");
    assert.strictEqual(again.musicOn, false, "the music stays off");
    assert.deepStrictEqual(game.consoleProblems, []);
  } finally {
    await game.close();
  }
});
