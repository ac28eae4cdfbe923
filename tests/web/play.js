// Moves through the game that the browser tests and the browser benchmarks share.
"use strict";

/// The menu once its entrance is over: it takes touches and its buttons have stopped growing.
async function settledMenu(game) {
  for (;;) {
    const menu = await game.waitFor(p => !p.changing && p.page === "menu" && p.input && p.pictures &&
      p.pictures.length > 0 && p.pictures.every(b => b.w > 0));
    for (let i = 0; i < 5; ++i) await game.nextFrame();
    const later = await game.probe();
    const still = what => JSON.stringify([what.pictures, what.info]);
    if (still(later) === still(menu)) return later;
  }
}

/// Taps what `ask` points at (null: waits a frame) until `done` holds, answering the parental gate
/// whenever it stands still; a gate that closed (a tap that missed) is asked for again.
async function throughGate(game, ask, done) {
  for (;;) {
    const p = await game.probe();
    if (done(p)) return p;
    if (p.gateAnswer) {
      for (let i = 0; i < 5; ++i) await game.nextFrame();
      const later = await game.probe();
      if (JSON.stringify(later.gateAnswer) === JSON.stringify(p.gateAnswer)) {
        for (const key of later.gateAnswer) await game.tap(key);
      }
    } else if (!p.panels.includes(8238) && ask(p)) {
      await game.tap(ask(p));
    } else {
      await game.nextFrame();
    }
  }
}

/// The probe once `key` (a field of it) has stood still for a few frames.
async function standing(game, key) {
  for (;;) {
    const first = await game.waitFor(`p => p.${key}`);
    for (let i = 0; i < 5; ++i) await game.nextFrame();
    const later = await game.probe();
    if (JSON.stringify(later[key]) === JSON.stringify(first[key])) return later;
  }
}

/// The info panel opened from the menu through the gate, scrolled until `key` is well inside the window.
async function infoPanelShowing(game, key) {
  const menu = await settledMenu(game);
  await throughGate(game, p => (p.panels.includes(8314) ? null : p.info || menu.info),
    p => p.panels.includes(8314) && p.musicSwitch);
  const { width, height } = game.page.viewport();
  let info = await standing(game, key);
  // Short drags on the column's text margin, left of the centred buttons, bring it into view.
  const x = Math.max(0, info[key].x - Math.min(180, width * 0.2));
  while (info[key].y > height * 0.8 || info[key].y < height * 0.2) {
    const up = info[key].y > height * 0.8;
    await game.drag({ x, y: height * (up ? 0.6 : 0.4) }, { x, y: height * (up ? 0.4 : 0.6) }, { steps: 10 });
    info = await standing(game, key);
  }
  return info;
}

/// Puts a finger on piece `index` and carries the piece it lifts onto that piece's place. The page
/// takes no touch until its entrance is over, so the finger tries again each frame until one lifts.
async function carryHome(game, index) {
  for (;;) {
    const before = await game.probe();
    const from = before.pieces[index].at;
    await game.fingers("touchStart", [{ ...from, id: 1 }]);
    await game.nextFrame();
    const held = await game.probe();
    if (held.dragged < 0) {
      await game.fingers("touchEnd", []);
      await game.nextFrame();
      continue;
    }
    const piece = held.pieces[held.dragged];
    const to = { x: from.x + piece.place.x - piece.at.x, y: from.y + piece.place.y - piece.at.y };
    for (let i = 1; i <= 15; ++i) {
      await game.fingers("touchMove", [{ x: from.x + (to.x - from.x) * i / 15, y: from.y + (to.y - from.y) * i / 15, id: 1 }]);
      await game.nextFrame();
    }
    await game.fingers("touchEnd", []);
    await game.nextFrame();
    return held.dragged;
  }
}

async function openPuzzle(game, tag) {
  const menu = await settledMenu(game);
  const picture = menu.pictures.find(each => each.tag === tag) || menu.pictures[0];
  // The buttons pop in with the menu's entrance: tap until the puzzle page is on its way.
  for (let p = await game.probe(); p.page === "menu" && !p.changing; p = await game.probe()) {
    await game.tap(picture);
  }
  return game.waitForPage("puzzle");
}

module.exports = { settledMenu, throughGate, standing, infoPanelShowing, carryHome, openPuzzle };
