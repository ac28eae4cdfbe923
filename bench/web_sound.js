// The browser build's sound output in headless Chromium: which node plays it, its buffers and queue,
// the theme's loudness (beside the desktop's, from scripts/measure-mix), underruns, and the time from
// a finger on a button to the first sample of the button's sound, with the music switched off so the
// sound stands out from silence.
"use strict";
const { openGame, hideAudioWorklet } = require("../tests/web/browser.js");
const { settledMenu, infoPanelShowing } = require("../tests/web/play.js");

const taps = 10;
/// A quantum this much louder than silence is the button's sound arriving.
const onsetDbfs = -50;

/// The page clock's time at which the first quantum louder than onsetDbfs after `mark` was rendered.
function onsetClock(game, mark) {
  return game.page.evaluate((from, threshold) => {
    let quantum = 0;
    for (const batch of window.__moonfable.recorded) {
      for (let i = 0; i < batch.energy.length; ++i, ++quantum) {
        if (quantum < from || 10 * Math.log10(batch.energy[i] || 1e-12) < threshold) continue;
        const contextTime = batch.start + i * 128 / batch.rate;
        return batch.clock - (batch.now - contextTime) * 1000;
      }
    }
    return null;
  }, mark, onsetDbfs);
}

(async () => {
  // --fallback: the figures of the older node, which a browser without an audio worklet plays through.
  const fallback = process.argv.includes("--fallback");
  const queueArg = process.argv.find(a => a.startsWith("--queue="));
  const game = await openGame(fallback ? { pageScript: hideAudioWorklet } : {});
  try {
    const menu = await settledMenu(game);
    if (queueArg) await game.page.evaluate(n => { Module.SDL2.audio.queueLength = n; }, Number(queueArg.slice(8)));
    const output = await game.page.evaluate(() => {
      const audio = Module.SDL2.audio;
      const context = Module.SDL2.audioContext;
      return { mode: audio.mode, rate: context.sampleRate, queueLength: audio.queueLength,
        base: context.baseLatency, output: context.outputLatency };
    });
    const frames = await game.page.evaluate(() => Module.SDL2.audio.frames);
    console.log(output.mode === "worklet" ? `output node       worklet at ${output.rate} Hz, queue of ${output.queueLength} ` +
      `buffers (${(output.queueLength * frames / output.rate * 1000).toFixed(0)} ms of ${frames} frames at most)`
      : `output node       ${output.mode} at ${output.rate} Hz`);
    console.log(`context latency   base ${(output.base * 1000).toFixed(1)} ms, output ${(output.output * 1000).toFixed(1)} ms`);
    const theme = await game.recordSound(await game.soundMark(), 8);
    console.log(`theme on the menu ${theme.loudness.toFixed(1)} dBFS (peak ${theme.peak.toFixed(1)} dBFS, ` +
      `${theme.loud} of ${theme.blocks} blocks of 400 ms)`);

    const info = await infoPanelShowing(game, "musicSwitch");
    await game.tap(info.musicSwitch);
    await game.waitFor(p => !p.musicOn);
    for (let p = await game.probe(); p.panels.length > 0; p = await game.probe()) {
      await game.page.goBack();
      for (let i = 0; i < 30; ++i) await game.nextFrame();
    }
    const quietMenu = await settledMenu(game);
    const underrunsBefore = await game.page.evaluate(() => Module.SDL2.audio.underruns);
    const button = quietMenu.pictures[0];
    const delays = [];
    const handling = [];
    for (let i = 0; i < taps; ++i) {
      // Silence first, so that the onset is the button's.
      for (;;) {
        const quiet = await game.recordSound(await game.soundMark(), 0.8);
        if (quiet.loud === 0) break;
      }
      const mark = await game.soundMark();
      await game.fingers("touchStart", [{ ...button, id: 1 }]);
      await game.recordSound(mark, 0.6);
      await game.fingers("touchCancel", []);
      const { touched, handled } = await game.page.evaluate(() => ({ touched: window.__moonfable.touches.at(-1),
        handled: window.__moonfable.handled.at(-1) }));
      const heard = await onsetClock(game, mark);
      if (heard !== null) delays.push(heard - touched);
      handling.push(handled - touched);
    }
    const sorted = delays.slice().sort((a, b) => a - b);
    const at = share => sorted[Math.min(sorted.length - 1, Math.floor(share * sorted.length))];
    const speaker = (output.base + output.output) * 1000;
    console.log(`tap to sound      median ${at(0.5).toFixed(0)} ms, worst ${sorted[sorted.length - 1].toFixed(0)} ms ` +
      `rendered (${delays.length} of ${taps} taps heard); ${(at(0.5) + speaker).toFixed(0)} ms at the speaker with the context's latency`);
    console.log(`touch to handled  median ${handling.sort((a, b) => a - b)[handling.length >> 1].toFixed(0)} ms (the page's main thread)`);
    const underruns = await game.page.evaluate(() => Module.SDL2.audio.underruns);
    if (underruns !== undefined) {  // the older node has no queue of its own to run dry
      console.log(`underruns         ${underruns - underrunsBefore} while the taps were timed, ${underruns} since the page loaded`);
    }
  } finally {
    await game.close();
  }
})();
