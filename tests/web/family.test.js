// The family's own pictures in the browser: a parent adds one through the page's file picker behind
// the parental gate, it plays as a jigsaw to the end, and it is still on the menu after a reload.
"use strict";
const { test, before, after } = require("node:test");
const assert = require("node:assert");
const fs = require("fs");
const os = require("os");
const path = require("path");
const zlib = require("zlib");
const { openGame, startContentServer, pageTimeout } = require("./browser.js");
const { settledMenu, standing, throughGate } = require("./play.js");

const testTimeout = 300000;

/// The maker's content server with nothing to promote: the family's pictures need none of it, and
/// nothing of theirs is ever sent there.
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

function crc32(bytes) {
  let c = ~0;
  for (const b of bytes) {
    c ^= b;
    for (let k = 0; k < 8; ++k) c = (c >>> 1) ^ (0xedb88320 & -(c & 1));
  }
  return ~c >>> 0;
}

/// A PNG photo of `width` × `height`: coloured bands, so each piece has something of its own.
function photo(width, height) {
  const chunk = (type, data) => {
    const body = Buffer.concat([Buffer.from(type), data]);
    const length = Buffer.alloc(4);
    length.writeUInt32BE(data.length);
    const crc = Buffer.alloc(4);
    crc.writeUInt32BE(crc32(body));
    return Buffer.concat([length, body, crc]);
  };
  const header = Buffer.alloc(13);
  header.writeUInt32BE(width, 0);
  header.writeUInt32BE(height, 4);
  header.set([8, 2, 0, 0, 0], 8);
  const rows = Buffer.alloc((width * 3 + 1) * height);
  for (let y = 0; y < height; ++y) {
    const row = y * (width * 3 + 1);
    for (let x = 0; x < width; ++x) {
      rows[row + 1 + x * 3] = (x * 255) / width;
      rows[row + 2 + x * 3] = (y * 255) / height;
      rows[row + 3 + x * 3] = ((x + y) % 64) * 4;
    }
  }
  return Buffer.concat([Buffer.from([137, 80, 78, 71, 13, 10, 26, 10]), chunk("IHDR", header),
    chunk("IDAT", zlib.deflateSync(rows)), chunk("IEND", Buffer.alloc(0))]);
}

/// Carries every loose piece home, one drag at a time, until the puzzle is done.
async function solve(game) {
  for (let tries = 0; tries < 200; ++tries) {
    const p = await game.probe();
    if (p.page !== "puzzle") return p;
    const index = p.pieces.findIndex(piece => !piece.locked);
    if (index < 0) return p;
    const from = p.pieces[index].at;
    await game.fingers("touchStart", [{ ...from, id: 1 }]);
    await game.nextFrame();
    const held = await game.probe();
    if (held.dragged >= 0) {
      const piece = held.pieces[held.dragged];
      const to = { x: from.x + piece.place.x - piece.at.x, y: from.y + piece.place.y - piece.at.y };
      for (let i = 1; i <= 10; ++i) {
        await game.fingers("touchMove", [{ x: from.x + (to.x - from.x) * i / 10, y: from.y + (to.y - from.y) * i / 10, id: 1 }]);
        await game.nextFrame();
      }
    }
    await game.fingers("touchEnd", []);
    await game.nextFrame();
  }
  return game.probe();
}

test("a picture added through the file picker plays as a jigsaw and is still there after a reload", { timeout: testTimeout }, async () => {
  const file = path.join(fs.mkdtempSync(path.join(os.tmpdir(), "moonfable-family-")), "holiday.png");
  fs.writeFileSync(file, photo(640, 480));
  const game = await openGame({ size: { width: 1024, height: 768 }, contentPort: content.port });
  try {
    const menu = await settledMenu(game);
    assert.ok(menu.family && menu.family.next, "the menu has a page after its pictures");
    assert.strictEqual(menu.family.cards.length, 0);
    await game.tap(menu.family.next);
    await game.waitFor(p => p.family.page === 1 && p.family.add.x > 0 && p.family.add.x < 1024);
    // The next page glides in; the parent taps its add button once it is at rest.
    await standing(game, "family");

    // The picker opens only past the gate: the file goes in once it is answered.
    let chooser = null;
    const opened = game.page.waitForFileChooser({ timeout: pageTimeout }).then(c => { chooser = c; });
    await throughGate(game, p => p.family.add, () => chooser !== null);
    await opened;
    assert.strictEqual(chooser.isMultiple(), false);
    await chooser.accept([file]);
    const added = await game.waitFor(p => p.family && p.family.cards.length === 1);
    await game.screenshot("family-menu-1024x768");

    for (let p = await game.probe(); p.page === "menu" && !p.changing; p = await game.probe()) {
      await game.tap(p.family.cards[0]);
    }
    const puzzle = await game.waitForPage("puzzle");
    await game.waitFor(p => p.input && p.pieces.length > 1);
    assert.ok(puzzle.pieces.length >= 6, `cut at run time into ${puzzle.pieces.length} pieces`);
    const done = await solve(game);
    assert.ok(done.pieces.every(piece => piece.locked), "every piece is home");
    await game.screenshot("family-puzzle-1024x768");
    await game.waitForSavedFolder();

    await game.reload();
    await game.waitForPage("menu");
    const again = await settledMenu(game);
    assert.strictEqual(again.family.cards.length, 1, "the picture came back from IndexedDB");
    assert.strictEqual(again.family.cards[0].tag, added.family.cards[0].tag);
    assert.deepStrictEqual(game.consoleProblems, []);
    assert.deepStrictEqual(content.asked.filter(name => !(name in routes)), [], "nothing else reaches the server");
  } finally {
    await game.close();
  }
});
