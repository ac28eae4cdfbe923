// How the site reaches a phone: each file over the wire once and compressed, a picture's content
// fetched when it is tapped (and a failed fetch shown on it and tried again), everything kept for
// offline play once the menu shows, and a return visit that a tap takes past the splash. What went
// over the wire is what the site's own server sent.
"use strict";
const { test } = require("node:test");
const assert = require("node:assert");
const { openGame, pageTimeout } = require("./browser.js");
const { settledMenu, infoPanelShowing, standing } = require("./play.js");
const { start: startSite } = require("./site-server.js");

const testTimeout = 600000;
/// Frames a skip may take to start the menu's fade once its content is unpacked.
const skipFrames = 3;

const offlineReady = game => game.page.waitForFunction(() => Module.moonfableContent.offlineReady,
  { timeout: pageTimeout, polling: 250 });
const missingFiles = game => game.page.evaluate(() => Module.moonfableContent.missing);
const packOfPicture = tag => `picture-${tag}`;

async function stopServer(game) {
  const closed = new Promise(resolve => game.siteServer.close(resolve));
  game.siteServer.closeAllConnections();
  await closed;
}

/// Taps `point` until the probe shows `done`, one tap every few frames (buttons pop in with the menu).
async function tapUntil(game, point, done) {
  for (let p = await game.probe(); !done(p); p = await game.probe()) {
    await game.tap(point(p));
    for (let i = 0; i < 3; ++i) await game.nextFrame();
  }
}

test("a first visit sends each file once, compressed, and a return visit skips the splash at a tap", { timeout: testTimeout }, async () => {
  const game = await openGame({});
  try {
    await game.waitForPage("menu");
    await offlineReady(game);
    assert.deepStrictEqual(await missingFiles(game), [], "no page asked for a file before its pack came");
    const sent = game.siteServer.sent;
    const counts = new Map();
    for (const answer of sent) counts.set(answer.url, (counts.get(answer.url) || 0) + 1);
    assert.deepStrictEqual([...counts].filter(([, n]) => n > 1), [], "no file is asked for twice");
    // PNG icons are deflated already: a compressed copy of one would be larger, so none is made.
    const plain = sent.filter(a => a.status === 200 && a.bytes >= 1024 && !a.encoding && !a.url.endsWith(".png"));
    assert.deepStrictEqual(plain.map(a => a.url), [], "every answer of 1 KB or more is compressed");
    assert.ok(sent.some(a => /\.wasm$/.test(a.url) && a.encoding === "br"), "the code goes as brotli");

    // A return visit: the splash takes a tap, the menu comes at once, and nothing is fetched again.
    const before = sent.length;
    await game.openInNewTab();
    const splash = await game.waitFor(p => p.page === "splash" && p.splash && p.splash.skippable);
    assert.strictEqual(splash.page, "splash");
    const { width, height } = game.page.viewport();
    await game.tap({ x: width / 2, y: height / 2 });
    // Only the pictures asked for are unpacked (decoded) again on each launch; from then on the menu
    // comes at once.
    const unpacked = () => game.page.evaluate(() => Object.entries(Module.moonfableContent.packs)
      .every(([name, pack]) => !pack.requested || name.startsWith("picture-") || pack.state === 0));
    let frames = 0;
    for (let p = await game.probe(); p.page === "splash"; p = await game.probe()) {
      await game.nextFrame();
      frames = (await unpacked()) ? frames + 1 : 0;
    }
    assert.ok(frames <= skipFrames, `the menu starts ${frames} frames after its content was unpacked`);
    await game.waitForPage("menu");
    const again = game.siteServer.sent.slice(before).filter(a => a.status === 200);
    assert.deepStrictEqual(again.map(a => a.url), [], "a return visit downloads nothing");
  } finally {
    await game.close().catch(() => {});
  }
});

test("a picture tapped while offline before it came says so, and loads at a tap once online", { timeout: testTimeout }, async () => {
  const game = await openGame({});
  try {
    // The menu's content is here, then the network goes: nothing else can come.
    await game.page.waitForFunction(() => Module.moonfableContent.state("menu") === 0, { timeout: pageTimeout, polling: 100 });
    const port = game.siteServer.address().port;
    await stopServer(game);
    const menu = await settledMenu(game);
    const picture = menu.pictures[menu.pictures.length - 1];
    const cached = await game.page.evaluate(name => Module.moonfableContent.packs[name].cached, packOfPicture(picture.tag));
    assert.strictEqual(cached, false, "the picture's files have not come yet");
    await game.tap(picture);
    const failed = await game.waitFor(`p => p.pictures && p.pictures.some(b => b.tag === ${picture.tag} && b.failed)`);
    assert.strictEqual(failed.page, "menu", "the game goes on: the menu stays");
    assert.ok(failed.input, "and takes touches");
    await game.screenshot("delivery-picture-failed");

    game.siteServer = await startSite(process.env.MOONFABLE_SITE, port);
    await tapUntil(game, () => picture, p => p.page !== "menu" || p.changing);
    const puzzle = await game.waitForPage("puzzle");
    assert.ok(puzzle.pieces.length > 0, "its puzzle has its pieces");
    assert.deepStrictEqual(await missingFiles(game), []);
  } finally {
    await game.close().catch(() => {});
  }
});

test("once everything has come, every picture's puzzle and colouring page play offline", { timeout: testTimeout }, async () => {
  const game = await openGame({});
  try {
    await game.waitForPage("menu");
    await offlineReady(game);
    await stopServer(game);
    await game.openInNewTab({ offline: true });
    const tags = (await settledMenu(game)).pictures.map(p => p.tag);
    // Pictures whose curtains were closing while their content, kept offline, was still unpacked.
    let unpackedBehindCurtains = 0;
    for (const [i, tag] of tags.entries()) {
      if (i > 0) {
        await game.reload();
        await game.waitFor(p => p.page === "splash");
        const { width, height } = game.page.viewport();
        await tapUntil(game, () => ({ x: width / 2, y: height / 2 }), p => p.page !== "splash");
      }
      const menu = await settledMenu(game);
      // The menu stops taking touches as its curtains start to close: the picture's state then, read
      // in the page on that very frame.
      await game.page.evaluate(name => {
        window.__stateAtDeparture = null;
        const watch = () => {
          if (JSON.parse(UTF8ToString(Module._moonfable_probe())).input) requestAnimationFrame(watch);
          else window.__stateAtDeparture = Module.moonfableContent.state(name);
        };
        requestAnimationFrame(watch);
      }, packOfPicture(tag));
      await tapUntil(game, p => p.pictures.find(b => b.tag === tag) || menu.pictures[0], p => p.page !== "menu" || !p.input);
      const stillUnpacking = await game.page.evaluate(() => window.__stateAtDeparture !== null && window.__stateAtDeparture !== 0);
      if (stillUnpacking) ++unpackedBehindCurtains;
      if (stillUnpacking && unpackedBehindCurtains === 1) {
        for (let f = 0; f < 6; ++f) await game.nextFrame();
        await game.screenshot("delivery-curtains-while-unpacking");
      }
      const puzzle = await game.waitFor(p => !p.changing && p.page === "puzzle" && p.input && p.paintButton);
      assert.ok(puzzle.pieces.length > 0, `picture ${tag} has its pieces`);
      await tapUntil(game, p => p.paintButton, p => p.page !== "puzzle" || p.changing);
      let paint = await game.waitFor(p => !p.changing && p.page === "paint" && p.input && p.paint && p.paint.pixel0);
      if (paint.paint.magic) {
        await game.tap(paint.paint.magicButton);
        paint = await game.waitFor(p => p.input && p.paint && !p.paint.magic);
      }
      // A free stroke across the middle of the picture leaves colour along it (an outline's line,
      // drawn over the painting, may cover a point or two).
      const along = [0.35, 0.45, 0.55, 0.65].map(f => ({
        x: paint.paint.pixel0.x + (paint.paint.pixel1000.x - paint.paint.pixel0.x) * f,
        y: paint.paint.pixel0.y + (paint.paint.pixel1000.y - paint.paint.pixel0.y) * 0.5 }));
      const before = await game.pixels(along);
      await game.drag(along[0], along[along.length - 1], { steps: 16 });
      const after = await game.pixels(along);
      assert.ok(after.some((colour, k) => colour.join() !== before[k].join()), `picture ${tag} takes paint offline`);
    }
    await game.screenshot("delivery-offline-paint");
    assert.ok(unpackedBehindCurtains > 0, "the curtains close at once, not after the unpacking");
    assert.deepStrictEqual(await missingFiles(game), []);
  } finally {
    await game.close().catch(() => {});
  }
});

/// Runs in the page: a player whose browser speaks Chinese, and the whole fallback faces held back
/// (their fetch fails) until the tab's session says otherwise.
function chineseWithWholeFacesHeld() {
  for (const [key, value] of [["languages", ["zh-CN"]], ["language", "zh-CN"]]) {
    Object.defineProperty(Navigator.prototype, key, { get: () => value, configurable: true });
  }
  const fetchNow = window.fetch;
  window.fetch = function (input) {
    const url = String((input && input.url) || input);
    if (/pack-fonts-whole\./.test(url) && sessionStorage.getItem("whole-faces") !== "free") {
      return Promise.reject(new TypeError("held back by the test"));
    }
    return fetchNow.apply(this, arguments);
  };
}

/// How many pixels of two screenshots (PNG, base64) differ, decoded in the page.
function differingPixels(game, a, b) {
  return game.page.evaluate(async (first, second) => {
    const decode = async data => {
      const bitmap = await createImageBitmap(await (await fetch("data:image/png;base64," + data)).blob());
      const canvas = new OffscreenCanvas(bitmap.width, bitmap.height);
      const context = canvas.getContext("2d", { willReadFrequently: true });
      context.drawImage(bitmap, 0, 0);
      return context.getImageData(0, 0, bitmap.width, bitmap.height).data;
    };
    const [x, y] = [await decode(first), await decode(second)];
    let differing = 0;
    for (let i = 0; i < x.length; i += 4) {
      if (Math.max(Math.abs(x[i] - y[i]), Math.abs(x[i + 1] - y[i + 1]), Math.abs(x[i + 2] - y[i + 2])) > 8) ++differing;
    }
    return differing;
  }, a, b);
}

/// The info panel opened through the gate and scrolled back to its very top (where its scrolling
/// stops on a whole pixel), a screenshot of it without the window's corners, where the page's own
/// marks stand (the offline mark comes later).
async function infoPanelAtTop(game) {
  const { width, height } = game.page.viewport();
  let info = await infoPanelShowing(game, "musicSwitch");
  for (let before = null; !before || before.y !== info.musicSwitch.y; info = await standing(game, "musicSwitch")) {
    before = info.musicSwitch;
    const x = Math.max(0, before.x - Math.min(180, width * 0.2));
    await game.drag({ x, y: height * 0.3 }, { x, y: height * 0.9 }, { steps: 10 });
  }
  const clip = { x: width * 0.08, y: 0, width: width * 0.84, height };
  return { at: info.musicSwitch, pixels: await game.page.screenshot({ encoding: "base64", clip }) };
}

test("a Chinese player gets faces cut to the game's texts before the menu, drawing them as the whole faces do", { timeout: testTimeout }, async () => {
  const game = await openGame({ pageScript: chineseWithWholeFacesHeld });
  try {
    await settledMenu(game);
    const sent = game.siteServer.sent.map(a => a.url);
    assert.ok(sent.some(url => /^\/pack-fonts\./.test(url)), "the cut-down faces came before the menu");
    assert.ok(!sent.some(url => /^\/pack-fonts-whole\./.test(url)), "the whole faces did not");
    const cut = await game.page.evaluate(() => Module.moonfableContent.state("fonts-whole"));
    assert.notStrictEqual(cut, 0, "the whole faces are not here");
    const withCutFaces = await infoPanelAtTop(game);
    await game.screenshot("delivery-zh-info-cut-faces");

    // The whole faces come in the background; labels made from then on use them.
    await game.page.evaluate(() => sessionStorage.setItem("whole-faces", "free"));
    await game.page.waitForFunction(() => Module.moonfableContent.state("fonts-whole") === 0,
      { timeout: pageTimeout, polling: 250 });
    assert.ok(game.siteServer.sent.some(a => /^\/pack-fonts-whole\./.test(a.url)));
    await game.reload();
    await game.waitFor(p => p.page === "splash");
    const { width, height } = game.page.viewport();
    await tapUntil(game, () => ({ x: width / 2, y: height / 2 }), p => p.page !== "splash");
    await game.page.waitForFunction(() => Module.moonfableContent.state("fonts-whole") === 0,
      { timeout: pageTimeout, polling: 100 });
    const withWholeFaces = await infoPanelAtTop(game);
    await game.screenshot("delivery-zh-info-whole-faces");
    assert.deepStrictEqual(withWholeFaces.at, withCutFaces.at, "the panel stands where it stood");
    assert.strictEqual(await differingPixels(game, withCutFaces.pixels, withWholeFaces.pixels), 0,
      "every text of the panel is drawn the same with the cut-down faces");
    assert.deepStrictEqual(await missingFiles(game), []);
  } finally {
    await game.close().catch(() => {});
  }
});
