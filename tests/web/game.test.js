// The web build played in headless Chromium by touch, as a child on a tablet or phone would.
"use strict";
const { test, before, after } = require("node:test");
const assert = require("node:assert");
const zlib = require("zlib");
const { openGame, startContentServer, startPlainListener, pageTimeout, hideAudioWorklet } = require("./browser.js");
const { settledMenu, throughGate, standing, infoPanelShowing, carryHome, openPuzzle } = require("./play.js");

/// A real PNG of w×h opaque pixels: what a promotion picture is.
function png(width, height) {
  const chunk = (type, data) => {
    const body = Buffer.concat([Buffer.from(type), data]);
    const length = Buffer.alloc(4);
    length.writeUInt32BE(data.length);
    const crc = Buffer.alloc(4);
    crc.writeUInt32BE(zlib.crc32 ? zlib.crc32(body) : crc32(body));
    return Buffer.concat([length, body, crc]);
  };
  const header = Buffer.alloc(13);
  header.writeUInt32BE(width, 0);
  header.writeUInt32BE(height, 4);
  header.set([8, 6, 0, 0, 0], 8);
  const rows = Buffer.alloc((width * 4 + 1) * height, 0xff);
  for (let y = 0; y < height; ++y) rows[y * (width * 4 + 1)] = 0;
  return Buffer.concat([Buffer.from([137, 80, 78, 71, 13, 10, 26, 10]), chunk("IHDR", header),
    chunk("IDAT", zlib.deflateSync(rows)), chunk("IEND", Buffer.alloc(0))]);
}
function crc32(bytes) {
  let c = ~0;
  for (const b of bytes) {
    c ^= b;
    for (let k = 0; k < 8; ++k) c = (c >>> 1) ^ (0xedb88320 & -(c & 1));
  }
  return ~c >>> 0;
}

const host = "https://content.pelloryapp.example/";
const otherHost = "https://cdn.pelloryapp.example/";
/// The name the game keeps the picture of `address` under in its cache folder: 16 hexadecimal digits
/// of the address's 64-bit FNV-1a hash, then its picture type.
function cacheName(address) {
  let hash = 0xcbf29ce484222325n;
  for (const byte of Buffer.from(address, "utf8")) {
    hash = ((hash ^ BigInt(byte)) * 0x100000001b3n) & 0xffffffffffffffffn;
  }
  return hash.toString(16).padStart(16, "0") + (/\.png$/i.test(new URL(address).pathname) ? ".png" : ".jpg");
}
function advItem(id, name, img) {
  return `<advItem><id>${id}</id><name>${name}</name><img>${img}</img><link_Android>https://s/${id}</link_Android>` +
    "<link_iOS>null</link_iOS><link_Amazon>null</link_Amazon><displayTime>5</displayTime></advItem>";
}
/// The content server's answers: a configuration, and a promotion list whose one picture is good and
/// the other a text file posing as a picture.
const routes = {
  "getConfig_xml.php": "<listConfigRoot><configRange>181</configRange><configCode>0</configCode>" +
    "<configValue>5</configValue></listConfigRoot>",
  "getAdv_xml.php": "<listAdvRoot><check>3</check><arrayAdv>" +
    advItem(1, "vez.good", `${host}good.png`) + advItem(2, "vez.bad", `${host}bad.png`) + "</arrayAdv></listAdvRoot>",
  "getBanner_xml.php": "<listBannerRoot><check>0</check><arrayBanner></arrayBanner></listBannerRoot>",
  "getDataStore_xml.php": "<listStoreDataRoot><check>0</check><arrayStore></arrayStore></listStoreDataRoot>",
  "good.png": png(4, 3),
  "bad.png": "<html>not a picture</html>",
};

/// A whole test, page loads included, on a slow software renderer.
const testTimeout = 300000;

/// The desktop's mix of the same sounds, in dBFS, as scripts/measure-mix measures it during
/// `--demo puzzle`: the theme alone, and the effects alone. The page's output, measured the same way,
/// is the game's own sound when it lands near these; noise, a wrong sample format or a lost channel
/// would not.
const desktopMusicDbfs = -25.0;
const desktopEffectsDbfs = -25.8;
const mixTolerance = 5;
/// The page's effects are heard over the puzzle's opening and one snap only, where the desktop's demo
/// also finishes its puzzle to applause: they measure some 4 dB quieter, and get a wider margin.
const effectsTolerance = 8;

let content;
before(async () => { content = await startContentServer(routes); });
after(() => content.close());

/// A content server that also names the child's files in its list and sends pictures to plain HTTP
/// (the listener `plainUrl` counts what reaches it), to another host and to a file.
function hostileRoutes(plainUrl) {
  return { ...routes,
    "to-http.png": { redirect: `${plainUrl}x.png` },
    "to-other-host.png": { redirect: `${otherHost}good.png` },
    "to-file.png": { redirect: "file:///etc/passwd" },
    "Painting_3.png": png(5, 5),
    "getAdv_xml.php": "<listAdvRoot><check>3</check><arrayAdv>" +
      advItem(1, "vez.good", `${host}good.png`) + advItem(2, "vez.bad", `${host}bad.png`) +
      advItem(3, "Painting_2", `${host}Painting_3.png`) + advItem(4, "settings.kvs", `${host}to-http.png`) +
      advItem(5, "../x", `${host}to-other-host.png`) + advItem(6, "/data/abs", `${host}to-file.png`) +
      advItem(7, "DrawingTexture", `${plainUrl}direct.png`) + "</arrayAdv></listAdvRoot>" };
}

const distance = (a, b) => Math.hypot(a.x - b.x, a.y - b.y);

test("a tablet plays the menu and a puzzle by touch, with sound and no console problems", { timeout: testTimeout }, async t => {
  const game = await openGame({ size: { width: 1024, height: 768 }, contentPort: content.port });
  try {
    await settledMenu(game);
    await game.screenshot("menu-1024x768");

    // The theme plays through the page's own sound output.
    await game.page.waitForFunction(() => window.__moonfable.analysers.some(analyser => {
      const samples = new Float32Array(analyser.fftSize);
      analyser.getFloatTimeDomainData(samples);
      return Math.sqrt(samples.reduce((sum, s) => sum + s * s, 0) / samples.length) > 0.01;
    }), { timeout: 60000, polling: 100 });
    const outputs = await game.page.evaluate(() => window.__moonfable.outputs);
    assert.deepStrictEqual(outputs, ["AudioWorkletNode"], "the sound goes through an audio worklet");
    // The theme, heard for a few seconds, is as loud as the desktop plays it.
    const theme = await game.recordSound(await game.soundMark(), 4);
    t.diagnostic(`theme ${theme.loudness.toFixed(1)} dBFS, peak ${theme.peak.toFixed(1)} dBFS`);
    assert.ok(Math.abs(theme.loudness - desktopMusicDbfs) < mixTolerance,
      `the theme plays at ${theme.loudness.toFixed(1)} dBFS (the desktop's: ${desktopMusicDbfs})`);
    assert.ok(theme.peak < -1, `the theme does not clip (peak ${theme.peak.toFixed(1)} dBFS)`);

    const puzzle = await openPuzzle(game, 0);
    assert.ok(puzzle.pieces.length > 1, "the puzzle has pieces");

    // One finger carries a piece home and it snaps into place.
    const placed = await carryHome(game, 0);
    const snapped = await game.waitFor(`p => p.pieces[${placed}].locked`);
    assert.ok(distance(snapped.pieces[placed].at, snapped.pieces[placed].place) < 1.0, "the piece sits on its place");

    // A second finger on another piece while the first holds one moves nothing of its own.
    const loose = snapped.pieces.map((piece, i) => ({ ...piece, i })).filter(piece => !piece.locked);
    assert.ok(loose.length >= 2);
    const [first, second] = loose;
    await game.fingers("touchStart", [{ ...first.at, id: 1 }]);
    const holding = await game.waitFor(p => p.dragged >= 0);
    const heldIndex = holding.pieces.findIndex((piece, i) => i === holding.dragged);
    const secondStart = holding.pieces[second.i].at;
    const finger = { ...first.at, id: 1 };
    for (let i = 1; i <= 10; ++i) {
      await game.fingers("touchMove", [finger, { x: secondStart.x + 8 * i, y: secondStart.y + 6 * i, id: 2 }]);
      await game.nextFrame();
    }
    const during = await game.probe();
    assert.strictEqual(during.dragged, heldIndex, "the first finger keeps its piece");
    if (second.i !== heldIndex) {
      assert.ok(distance(during.pieces[second.i].at, secondStart) < 1.0, "the second finger moved no piece");
    }
    await game.fingers("touchEnd", []);
    await game.nextFrame();
    await game.screenshot("puzzle-1024x768");

    // The browser's back gesture opens the pause panel.
    await game.page.goBack();
    await game.waitFor(p => p.panels.includes(3221));
    await game.screenshot("pause-1024x768");

    assert.deepStrictEqual(game.consoleProblems, []);
  } finally {
    await game.close();
  }
});

test("the sound stops while the page is hidden and comes back when it shows again", { timeout: testTimeout }, async () => {
  const game = await openGame({ size: { width: 1024, height: 768 }, contentPort: content.port });
  try {
    await settledMenu(game);
    assert.ok((await game.recordSound(await game.soundMark(), 1.2)).loud > 0, "the theme plays");
    // Another tab in front hides the page; the game pauses, and its output falls silent.
    const other = await game.browser.newPage();
    await other.bringToFront();
    await game.page.waitForFunction(() => document.visibilityState === "hidden");
    // The sound already queued plays out first.
    for (let i = 0; i < 10 && (await game.recordSound(await game.soundMark(), 0.4)).loud > 0; ++i);
    const hidden = await game.recordSound(await game.soundMark(), 1.2);
    assert.strictEqual(hidden.loud, 0, `silent while hidden (peak ${hidden.peak.toFixed(1)} dBFS)`);
    await game.page.bringToFront();
    await game.page.waitForFunction(() => document.visibilityState === "visible");
    for (let i = 0; i < 10 && (await game.recordSound(await game.soundMark(), 0.4)).loud === 0; ++i);
    const shown = await game.recordSound(await game.soundMark(), 2);
    assert.ok(Math.abs(shown.loudness - desktopMusicDbfs) < mixTolerance, "the theme plays again");
    assert.deepStrictEqual(game.consoleProblems, []);
  } finally {
    await game.close();
  }
});

test("a browser without an audio worklet plays the theme through the older node, as loud", { timeout: testTimeout }, async () => {
  const game = await openGame({ size: { width: 1024, height: 768 }, pageScript: hideAudioWorklet });
  try {
    await settledMenu(game);
    const theme = await game.recordSound(await game.soundMark(), 3);
    assert.deepStrictEqual(await game.page.evaluate(() => window.__moonfable.outputs), ["ScriptProcessorNode"]);
    assert.ok(Math.abs(theme.loudness - desktopMusicDbfs) < mixTolerance,
      `the theme plays at ${theme.loudness.toFixed(1)} dBFS (the desktop's: ${desktopMusicDbfs})`);
  } finally {
    await game.close();
  }
});

test("the colouring page paints under the finger, and magic mode keeps to the region", { timeout: testTimeout }, async () => {
  const game = await openGame({ size: { width: 1024, height: 768 }, contentPort: content.port });
  try {
    const puzzle = await openPuzzle(game, 2);  // the haunted house
    for (let p = puzzle; p.page === "puzzle" && !p.changing; p = await game.probe()) await game.tap(p.paintButton);
    let page = await game.waitFor(p => !p.changing && p.page === "paint" && p.input && p.paint && p.paint.magicButton);
    // Picture pixels (column, row from the top) on the page, from the two the probe gives.
    const at = (x, y) => ({
      x: page.paint.pixel0.x + (page.paint.pixel1000.x - page.paint.pixel0.x) * x / 1000,
      y: page.paint.pixel0.y + (page.paint.pixel1000.y - page.paint.pixel0.y) * y / 1000,
    });
    const stroke = async points => {
      for (let i = 1; i < points.length; ++i) {
        await game.drag(at(...points[i - 1]), at(...points[i]), { steps: 12, lift: i === points.length - 1 });
      }
    };

    // Free painting: colour lands where the finger went.
    if (page.paint.magic) {
      await game.tap(page.paint.magicButton);
      page = await game.waitFor(p => p.input && p.paint && !p.paint.magic);
    }
    const wall = at(820, 800);
    const [wallBefore] = await game.pixels([wall]);
    await stroke([[640, 800], [1000, 800]]);
    const [wallAfter] = await game.pixels([wall]);
    assert.notDeepStrictEqual(wallAfter, wallBefore, "the wall took the colour");

    // Magic mode: a stroke that begins on the moon and runs out into the sky leaves the sky as it was.
    await game.tap(page.paint.magicButton);
    page = await game.waitFor(p => p.input && p.paint && p.paint.magic);
    const moon = at(1100, 380);
    const sky = at(1500, 120);
    const [moonBefore, skyBefore] = await game.pixels([moon, sky]);
    await stroke([[1080, 380], [1120, 380], [1500, 120]]);
    const [moonAfter, skyAfter] = await game.pixels([moon, sky]);
    assert.notDeepStrictEqual(moonAfter, moonBefore, "the moon took the colour");
    assert.deepStrictEqual(skyAfter, skyBefore, "the sky outside the moon stayed as it was");
    await game.screenshot("paint-1024x768");
    assert.deepStrictEqual(game.consoleProblems, []);
  } finally {
    await game.close();
  }
});

test("music switched off in the info panel, through the parental gate, is still off after a reload", { timeout: testTimeout }, async t => {
  const game = await openGame({ size: { width: 1024, height: 768 }, contentPort: content.port });
  try {
    const menu = await settledMenu(game);
    assert.strictEqual(menu.musicOn, true);
    const info = await infoPanelShowing(game, "musicSwitch");
    await game.screenshot("info-1024x768");
    await game.tap(info.musicSwitch);
    await game.waitFor(p => !p.musicOn);
    await game.waitForSavedFolder();

    await game.reload();
    const again = await game.waitForPage("menu");
    assert.strictEqual(again.musicOn, false, "the setting came back from IndexedDB");

    // With the music off, the still menu is silent: no theme, and no noise in its place.
    await settledMenu(game);
    const quiet = await game.recordSound(await game.soundMark(), 1.2);
    assert.strictEqual(quiet.loud, 0, `the menu is silent (peak ${quiet.peak.toFixed(1)} dBFS)`);
    // The effects alone: the puzzle's own sounds, a piece snapping home among them, are as loud as
    // the desktop plays them.
    const mark = await game.soundMark();
    await openPuzzle(game, 0);
    const placed = await carryHome(game, 0);
    await game.waitFor(`p => p.pieces[${placed}].locked`);
    await game.recordSound(await game.soundMark(), 1.5);  // the snap's sound to its end
    const effects = await game.sound(mark);
    t.diagnostic(`effects ${effects.loudness.toFixed(1)} dBFS in ${effects.loud} of ${effects.blocks} blocks, peak ${effects.peak.toFixed(1)} dBFS`);
    assert.ok(effects.loud > 0, "the effects are heard");
    assert.ok(Math.abs(effects.loudness - desktopEffectsDbfs) < effectsTolerance,
      `the effects play at ${effects.loudness.toFixed(1)} dBFS (the desktop's: ${desktopEffectsDbfs})`);
    assert.deepStrictEqual(game.consoleProblems, []);
  } finally {
    await game.close();
  }
});

test("links and server answers get the desktop's checks", { timeout: testTimeout }, async () => {
  const plain = await startPlainListener();
  const hostile = await startContentServer(hostileRoutes(`http://127.0.0.1:${plain.port}/`));
  const game = await openGame({ size: { width: 1024, height: 768 }, contentPort: hostile.port });
  try {
    await game.waitForPage("menu");
    const open = url => game.page.evaluate(link => Module.ccall("moonfable_open_link", null, ["string"], [link]), url);
    for (const hostile of ["javascript:alert(1)", "JavaScript:alert(1)", "file:///etc/passwd",
      "data:text/html,<script>alert(1)</script>", "https://", "http://exa mple.org/", " https://example.org/"]) {
      await open(hostile);
    }
    await open("https://www.example.org/privacy");
    const opened = await game.page.evaluate(() => window.__moonfable.opened);
    assert.deepStrictEqual(opened, ["https://www.example.org/privacy"]);

    // The promotion pictures land in the cache folder under names made from their addresses: the
    // real ones, and the one another HTTPS host served; never the impostor, and nothing else.
    const wanted = [cacheName(`${host}good.png`), cacheName(`${host}Painting_3.png`),
      cacheName(`${host}to-other-host.png`)];
    await game.page.waitForFunction(names => {
      try { return names.every(name => Module.FS.readdir("/data/cache").includes(name)); } catch (e) { return false; }
    }, { timeout: 60000, polling: 100 }, wanted);
    assert.ok(hostile.asked.includes("bad.png"), "the impostor was fetched");
    const cached = await game.page.evaluate(() => Module.FS.readdir("/data/cache"));
    assert.ok(!cached.includes(cacheName(`${host}bad.png`)), "the impostor was not stored");
    for (const refused of ["to-http.png", "to-file.png"]) {
      assert.ok(!cached.includes(cacheName(`${host}${refused}`)), `${refused} was not stored`);
    }
    for (const name of cached.filter(n => n !== "." && n !== "..")) {
      assert.match(name, /^(list_(adv|banner|store_en)\.xml|[0-9a-f]{16}\.(png|jpg))$/, "only the game's own names");
    }
    const top = await game.page.evaluate(() => Module.FS.readdir("/data"));
    for (const named of ["Painting_2.png", "Painting_3.png", "vez.good.png", "x.png", "abs.png", "DrawingTexture.png",
      "list_adv.xml"]) {
      assert.ok(!top.includes(named), `${named} was written beside the child's files`);
    }
    assert.strictEqual(plain.connections(), 0, "a plain-HTTP request was made");
  } finally {
    await game.close();
    hostile.close();
    plain.close();
  }
});

for (const size of [{ width: 844, height: 390 }, { width: 1920, height: 1080 }]) {
  test(`a ${size.width}x${size.height} window shows the menu and a puzzle laid out for it`, { timeout: testTimeout }, async () => {
    const game = await openGame({ size, contentPort: content.port });
    try {
      const menu = await settledMenu(game);
      await game.screenshot(`menu-${size.width}x${size.height}`);
      for (const button of menu.pictures) {
        assert.ok(button.x < size.width && button.y < size.height, "every picture is on the screen");
      }
      const puzzle = await openPuzzle(game, 1);
      // The curtains have opened (the page takes touches) and every piece has landed on the screen.
      await game.waitFor(p => p.input && p.pieces.every(piece => piece.at.x >= 0 && piece.at.x <= innerWidth &&
        piece.at.y >= 0 && piece.at.y <= innerHeight));
      await game.screenshot(`puzzle-${size.width}x${size.height}`);
      assert.deepStrictEqual(game.consoleProblems, []);
    } finally {
      await game.close();
    }
  });
}

/// The page's text field as the browser has it.
const textField = game => game.page.evaluate(() => {
  const input = document.getElementById("textfield");
  if (!input) return null;
  const box = input.getBoundingClientRect();
  return { focused: document.activeElement === input, type: input.type, enterKeyHint: input.enterKeyHint,
    maxLength: input.maxLength, shown: getComputedStyle(input).display !== "none",
    left: box.left, top: box.top, right: box.right, bottom: box.bottom,
    scrolled: window.scrollX !== 0 || window.scrollY !== 0, zoom: window.visualViewport ? visualViewport.scale : 1 };
});

/// Taps the sign-up button until the address field is being edited (the thank-you notice of an
/// earlier sign-up takes the first taps while it shows); the probe then.
async function openMailField(game, info) {
  for (let p = info; !(p.mailField && p.mailField.editing); p = await game.probe()) {
    if (p.subscribe) await game.tap(p.subscribe);
    else await game.nextFrame();
  }
  return game.probe();
}

const membersPath = address => `3.0/lists/browsertest/members/${encodeURIComponent(address)}`;

test("a phone's own keyboard types the newsletter address into the game's field", { timeout: testTimeout }, async () => {
  const typed = "kid.parent@example.org";
  const entered = "mum@example.org";
  // A known member answers at once: the sign-up needs no second request.
  for (const address of [typed, entered]) routes[membersPath(address)] = '{"status":"pending"}';
  const size = { width: 844, height: 390 };
  const game = await openGame({ size, contentPort: content.port });
  try {
    let info = await openMailField(game, await infoPanelShowing(game, "subscribe"));
    let field = await textField(game);
    assert.ok(field && field.focused, "the page's input has the focus, so the keyboard opens");
    assert.strictEqual(field.type, "email");
    assert.strictEqual(field.enterKeyHint, "send");
    assert.ok(field.maxLength > 0, "the input holds no more than the game's field");
    assert.ok(field.left <= info.mailField.x && info.mailField.x <= field.right &&
      field.top <= info.mailField.y && info.mailField.y <= field.bottom, "the input lies over the game's field");

    // Keys, a mistake taken back, and text that comes from no key (an IME's or a paste's).
    await game.page.keyboard.type("kid.parent@example.ox");
    await game.page.keyboard.press("Backspace");
    await game.page.keyboard.press("Backspace");
    await game.page.keyboard.sendCharacter("or");
    await game.page.keyboard.type("g");
    await game.waitFor(`p => p.mailField.text === ${JSON.stringify(typed)}`);
    await game.screenshot("keyboard-844x390");

    // A tap elsewhere ends the editing: the input lets go and the address is sent.
    await game.tap({ x: size.width * 0.05, y: size.height * 0.5 });
    await game.waitFor(p => p.mailField && !p.mailField.editing);
    field = await textField(game);
    assert.ok(!field.focused && !field.shown, "the input let go of the focus and is gone");
    assert.ok(!field.scrolled && field.zoom === 1, "the page is back where it was");
    await game.waitFor(p => p.subscribe);
    assert.ok(content.asked.includes(membersPath(typed)), "the typed address went to the newsletter service");

    // Enter on the keyboard sends as well.
    await openMailField(game, await standing(game, "subscribe"));
    await game.page.keyboard.type(entered);
    await game.waitFor(`p => p.mailField.text === ${JSON.stringify(entered)}`);
    await game.page.keyboard.press("Enter");
    await game.waitFor(p => p.mailField && !p.mailField.editing);
    assert.ok(!(await textField(game)).focused);
    await game.waitFor(p => p.subscribe);
    assert.ok(content.asked.includes(membersPath(entered)), "Enter sent the address");
    assert.deepStrictEqual(game.consoleProblems, []);
  } finally {
    await game.close();
  }
});

test("the colouring page prints through the gate into an A4 print view of the painting", { timeout: testTimeout }, async () => {
  const game = await openGame({ size: { width: 1024, height: 768 }, contentPort: content.port });
  try {
    const puzzle = await openPuzzle(game, 2);
    for (let p = puzzle; p.page === "puzzle" && !p.changing; p = await game.probe()) await game.tap(p.paintButton);
    const page = await game.waitFor(p => !p.changing && p.page === "paint" && p.input && p.paint && p.paint.printButton);
    await game.screenshot("paint-print-1024x768");

    // The first tap asks the gate; nothing leaves the game before it is answered.
    await game.tap(page.paint.printButton);
    await game.waitFor(p => p.panels.includes(8238));
    assert.deepStrictEqual(await game.page.evaluate(() => window.__moonfable.opened), []);
    const printed = () => game.page.evaluate(() => window.__moonfable.opened.some(url => url.startsWith("blob:")));
    for (let asked = false; !(await printed());) {
      const p = await game.probe();
      if (p.gateAnswer) {
        await throughGate(game, () => null, q => !q.gateAnswer);
        asked = false;
      } else if (!p.panels.includes(8238) && !asked) {
        await game.tap(page.paint.printButton);  // a gate that closed on a missed key is asked again
        asked = true;
      } else {
        await game.nextFrame();
      }
    }

    // The view is a page of its own: the title, an A4 sheet the shape of the picture, the painting
    // itself inside it, and the browser's print dialog asked for once it has loaded.
    const view = await game.page.evaluate(async () => {
      const address = window.__moonfable.opened.find(url => url.startsWith("blob:"));
      const html = await (await fetch(address)).text();
      const doc = new DOMParser().parseFromString(html, "text/html");
      const picture = new Image();
      picture.src = doc.getElementById("picture").src;
      await picture.decode();
      const canvas = new OffscreenCanvas(picture.naturalWidth, picture.naturalHeight);
      const context = canvas.getContext("2d");
      context.drawImage(picture, 0, 0);
      const pixels = context.getImageData(0, 0, canvas.width, canvas.height).data;
      const colours = new Set();
      for (let i = 0; i < pixels.length; i += 4 * 997) colours.add(pixels.slice(i, i + 3).join());
      return { title: doc.querySelector("h1").textContent, style: doc.querySelector("style").textContent,
        script: doc.querySelector("script").textContent, width: picture.naturalWidth, height: picture.naturalHeight,
        colours: colours.size };
    });
    assert.strictEqual(view.title, "My Moonfable picture");
    assert.ok(view.width > view.height, "the haunted house is wider than tall");
    assert.match(view.style, /@page \{ size: A4 landscape;/);
    assert.match(view.script, /print\(\)/);
    assert.ok(view.colours > 3, "the painting is on the sheet, not an empty page");
    assert.deepStrictEqual(game.consoleProblems, []);
  } finally {
    await game.close();
  }
});

test("the rating in the info panel, already past the gate, opens the maker's page at once, and the site keeps its icons for offline", { timeout: testTimeout }, async () => {
  const size = { width: 1920, height: 1080 };
  const game = await openGame({ size, contentPort: content.port });
  try {
    const info = await infoPanelShowing(game, "vote");
    await game.screenshot("info-1920x1080");
    // The page is recorded without a tab of its own: one in front would stop this page's frames.
    await game.page.evaluate(() => {
      window.open = url => { window.__moonfable.opened.push(String(url)); return null; };
    });
    const opened = () => game.page.evaluate(() => window.__moonfable.opened);
    await game.tap(info.vote);
    // The info panel stands behind the gate already: a link in it asks for no second answer.
    while ((await opened()).length === 0) {
      assert.ok(!(await game.probe()).panels.includes(8238), "no second gate inside the info panel");
      await game.nextFrame();
    }
    assert.deepStrictEqual(await opened(),
      ["https://www.pelloryapp.example/?appid=vez.pelloryapp.moonfable&source=" +
        new URL((await opened())[0]).searchParams.get("source")]);
    assert.ok(new URL((await opened())[0]).searchParams.get("source"), "the page is told where the visit came from");

    // Every icon of the manifest and the home-screen icon load with the size and type they claim, and
    // the offline cache holds them.
    const icons = await game.page.evaluate(async () => {
      const manifest = await (await fetch(document.querySelector("link[rel=manifest]").href)).json();
      const apple = document.querySelector("link[rel=apple-touch-icon]");
      const all = [...manifest.icons, { src: apple.getAttribute("href"), sizes: apple.sizes.value, type: "image/png" }];
      const results = [];
      for (const icon of all) {
        const answer = await fetch(icon.src);
        const bytes = await answer.blob();
        const picture = icon.type === "image/png" ? await createImageBitmap(bytes) : { width: 0, height: 0 };
        const kept = JSON.parse(document.getElementById("moonfable-site").textContent).shell;
        results.push({ ...icon, status: answer.status, servedType: answer.headers.get("Content-Type"),
          size: `${picture.width}x${picture.height}`, listed: kept.includes(icon.src) });
      }
      return results;
    });
    for (const icon of icons) {
      assert.strictEqual(icon.status, 200, icon.src);
      assert.strictEqual(icon.servedType, icon.type, icon.src);
      if (icon.type === "image/png") assert.strictEqual(icon.size, icon.sizes, icon.src);
      assert.ok(icon.listed, `${icon.src} is among the files kept for offline play`);
    }
    const sizes = icons.filter(icon => icon.type === "image/png").map(icon => `${icon.sizes} ${icon.purpose || "home"}`);
    assert.deepStrictEqual(sizes.sort(), ["180x180 home", "192x192 any", "512x512 any", "512x512 maskable"]);
    await game.page.waitForFunction(async () => {
      const cache = await caches.open("moonfable");
      return (await Promise.all(["icon-192.png", "icon-512.png", "icon-maskable-512.png", "apple-touch-icon.png"]
        .map(name => cache.match(name)))).every(Boolean);
    }, { timeout: pageTimeout, polling: 500 });
    assert.deepStrictEqual(game.consoleProblems, []);
  } finally {
    await game.close();
  }
});
