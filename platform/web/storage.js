// The game's writable folder (/data) lives in IndexedDB: it is read back before the game starts, and
// written out shortly after every file the game closes or renames there (a settings flush, a saved
// painting) and at once when the page is hidden, so a reload or a closed tab keeps both.
(function () {
  const folder = "/data";
  const settleMs = 150;  // a flush writes a temporary file and renames it: one sync for both
  const state = { loaded: false, syncing: false, dirty: false, syncs: 0, lastError: null };
  let timer = null;

  function sync() {
    timer = null;
    if (state.syncing) { state.dirty = true; return; }
    state.syncing = true;
    state.dirty = false;
    FS.syncfs(false, function (error) {
      state.syncing = false;
      state.lastError = error ? String(error) : null;
      state.syncs += 1;
      if (state.dirty) sync();
    });
  }
  function scheduleSync() {
    state.dirty = true;
    if (timer === null) timer = setTimeout(sync, settleMs);
  }
  function inFolder(path) { return typeof path === "string" && path.indexOf(folder + "/") === 0; }

  Module["moonfableStorage"] = state;
  Module["preRun"] = [].concat(Module["preRun"] || [], function () {
    FS.mkdir(folder);
    FS.mount(IDBFS, {}, folder);
    addRunDependency("moonfable-storage");
    FS.syncfs(true, function (error) {
      state.loaded = true;
      state.lastError = error ? String(error) : null;
      removeRunDependency("moonfable-storage");
    });
    const close = FS.close;
    FS.close = function (stream) {
      const path = stream && stream.path;
      const result = close.apply(this, arguments);
      if (inFolder(path)) scheduleSync();
      return result;
    };
    const rename = FS.rename;
    FS.rename = function (from, to) {
      const result = rename.apply(this, arguments);
      if (inFolder(to)) scheduleSync();
      return result;
    };
    const flushNow = function () {
      if (timer !== null) { clearTimeout(timer); timer = null; }
      if (state.dirty || state.syncing) sync();
    };
    document.addEventListener("visibilitychange", function () {
      if (document.visibilityState === "hidden") setTimeout(flushNow, 0);  // after the game's own flush
    });
    window.addEventListener("pagehide", flushNow);
  });
})();
