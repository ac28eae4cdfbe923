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

/// From the settled menu, through the parental gate, to the info panel scrolled until its music
/// switch shows and stands still; returns that probe.
async function showMusicSwitch(game, menu) {
  // The gate springs in and its keys move until it is still: the right key is tapped once it
  // stands; a gate that closed (a tap that missed) is asked for again.
  for (;;) {
    const p = await game.probe();
    if (p.musicSwitch) break;
    if (p.gateAnswer) {
      for (let i = 0; i < 5; ++i) await game.nextFrame();
      const later = await game.probe();
      if (JSON.stringify(later.gateAnswer) === JSON.stringify(p.gateAnswer)) {
        for (const key of later.gateAnswer) await game.tap(key);
      }
    } else if (!p.panels.includes(8238) && !p.panels.includes(8314)) {
      await game.tap(p.info || menu.info);
    } else {
      await game.nextFrame();
    }
  }
  // The panel slides in, and the settings are further down it: once it is still, it is scrolled up
  // by short drags on its margin until the switch shows.
  const { width, height } = game.page.viewport();
  const stillSwitch = async () => {
    for (;;) {
      const first = await game.waitFor(p => p.musicSwitch);
      for (let i = 0; i < 5; ++i) await game.nextFrame();
      const later = await game.probe();
      if (JSON.stringify(later.musicSwitch) === JSON.stringify(first.musicSwitch)) return later;
    }
  };
  let info = await stillSwitch();
  while (info.musicSwitch.y > height * 0.85) {
    await game.drag({ x: width * 0.1, y: height * 0.6 }, { x: width * 0.1, y: height * 0.4 }, { steps: 10 });
    info = await stillSwitch();
  }
  return info;
}

module.exports = { settledMenu, showMusicSwitch };
