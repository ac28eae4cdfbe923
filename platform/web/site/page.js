// The page around the game: the content's progress bar, the address's options, the back gesture,
// the full-screen button, the engine's log lines and the offline cache.
(function () {
  "use strict";
  const progress = document.getElementById("progress");
  const loading = document.getElementById("loading");
  const status = document.getElementById("status");
  const canvas = document.getElementById("canvas");

  // Only the language can be chosen through the address (?lang=de).
  const options = [];
  const lang = new URLSearchParams(location.search).get("lang");
  if (lang && /^[A-Za-z]{2,3}([-_][A-Za-z0-9]{2,8})?$/.test(lang)) options.push("--lang", lang);

  function showProgress(fraction, text) {
    const percent = Math.round(Math.max(0, Math.min(1, fraction)) * 100);
    progress.style.width = percent + "%";
    loading.setAttribute("aria-valuenow", String(percent));
    if (text) status.textContent = text;
  }
  function fail(text) {
    loading.classList.add("failed");
    status.textContent = text;
  }

  // The engine's own lines: information is not a warning, and a warning is not an error.
  function log(line) {
    const level = /^\[(\w+)\]/.exec(line);
    if (!level || level[1] === "info" || level[1] === "debug") console.info(line);
    else if (level[1] === "warn") console.info(line);
    else console.warn(line);
  }

  let totalDependencies = 0;
  window.Module = {
    canvas: canvas,
    arguments: options,
    print: line => console.info(line),
    printErr: log,
    setStatus: text => {
      // "Downloading data... (loaded/total)" while the content arrives.
      const counts = /\((\d+(?:\.\d+)?)\/(\d+)\)/.exec(text || "");
      if (counts) showProgress(0.9 * Number(counts[1]) / Number(counts[2]), "Loading the pictures…");
    },
    monitorRunDependencies: left => {
      totalDependencies = Math.max(totalDependencies, left);
      if (left === 0) showProgress(1, "Starting…");
    },
    onRuntimeInitialized: () => {
      document.body.classList.add("ready");
      canvas.focus();
    },
    onAbort: what => fail("Moonfable stopped: " + what),
  };
  window.addEventListener("error", () => { if (!document.body.classList.contains("ready")) fail("Moonfable could not start."); });

  // The back gesture (or button) of the browser is the game's back key: one history entry of our own
  // is always on top, and going back from it calls the game instead of leaving the page.
  history.replaceState({ moonfable: "base" }, "");
  history.pushState({ moonfable: "game" }, "");
  window.addEventListener("popstate", () => {
    history.pushState({ moonfable: "game" }, "");
    if (window.Module && Module._moonfable_back) Module._moonfable_back();
  });

  // Full screen where the browser offers it; the canvas follows through its resize.
  const button = document.getElementById("fullscreen");
  const root = document.documentElement;
  if (root.requestFullscreen || root.webkitRequestFullscreen) document.body.classList.add("can-fullscreen");
  // The game plays upright and on its side alike: nothing locks the screen's turn.
  function goFullScreen() {
    const enter = root.requestFullscreen || root.webkitRequestFullscreen;
    if (!enter) return;
    const request = enter.call(root, { navigationUI: "hide" });
    if (request && request.catch) request.catch(() => {});
  }
  button.addEventListener("click", goFullScreen);
  // Once the game shows a page (its first after the splash) the button goes: see page.css.
  Module.moonfableScreenShown = () => document.body.classList.add("playing");
  document.addEventListener("fullscreenchange", () => {
    document.body.classList.toggle("fullscreen", document.fullscreenElement !== null);
  });
  canvas.addEventListener("contextmenu", event => event.preventDefault());

  if ("serviceWorker" in navigator && location.protocol !== "file:") {
    window.addEventListener("load", () => { navigator.serviceWorker.register("service-worker.js").catch(() => {}); });
  }
})();
