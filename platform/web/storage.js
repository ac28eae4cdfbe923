// The game's writable folder (/data) lives in IndexedDB: it is read back before the game starts, and
// written out shortly after every file the game closes or renames there (a settings flush, a painting
// kept after a stroke, a puzzle piece placed). When the page goes out of sight or away (pagehide,
// visibilitychange to hidden, freeze: whichever comes first, in any order) the game is asked to write
// what it has pending, and every file changed since the page loaded goes to IndexedDB in one
// transaction issued inside that same event: a page being unloaded runs no timer and no later
// callback (IDBFS's own sync reads the database before it writes, so its write would never come),
// but a transaction already asked for is carried out. A reload or a closed tab right after a
// stroke keeps it.
(function () {
  const folder = "/data";
  const settleMs = 150;  // a flush writes a temporary file and renames it: one sync for both
  const state = { loaded: false, syncing: 0, dirty: false, syncs: 0, lastError: null, leaving: false,
    writes: 0 };
  let timer = null;
  // What changed in the folder since the page loaded, for the write on leaving.
  const changed = new Set();
  const removed = new Set();

  // Straight to the folder's own mount: a second sync may start while one is in flight (it takes
  // what changed since), which FS.syncfs would warn about on the console.
  function sync() {
    timer = null;
    if (!state.loaded) return;
    state.dirty = false;
    state.syncing += 1;
    const mount = FS.lookupPath(folder).node.mount;
    IDBFS.syncfs(mount, false, function (error) {
      state.syncing -= 1;
      state.lastError = error ? String(error) : null;
      state.syncs += 1;
      if (state.dirty && state.syncing === 0 && timer === null) timer = setTimeout(sync, settleMs);
    });
  }
  function scheduleSync() {
    state.dirty = true;
    if (state.leaving) return;  // the leaving handler syncs once the game has written everything
    if (timer === null && state.syncing === 0) timer = setTimeout(sync, settleMs);
  }
  function inFolder(path) { return typeof path === "string" && path.indexOf(folder + "/") === 0; }
  function touched(path) { removed.delete(path); changed.add(path); }
  function gone(path) { changed.delete(path); removed.add(path); }

  // Puts the changed files and drops the removed ones in one transaction, asked for now. False when
  // the database is not open yet (the first sync opens it).
  function writeChangedNow() {
    const db = IDBFS.dbs[folder];
    if (!db || (changed.size === 0 && removed.size === 0)) return db !== undefined;
    try {
      const transaction = db.transaction([IDBFS.DB_STORE_NAME], "readwrite");
      const store = transaction.objectStore(IDBFS.DB_STORE_NAME);
      removed.forEach(function (path) { store.delete(path); });
      changed.forEach(function (path) {
        IDBFS.loadLocalEntry(path, function (error, entry) { if (!error) store.put(entry, path); });
      });
      transaction.oncomplete = function () { state.writes += 1; };
      transaction.onerror = function () { state.lastError = String(transaction.error); };
      // Asked to commit now, not when this event's task ends: the page may not get another.
      if (transaction.commit) transaction.commit();
      return true;
    } catch (error) {
      state.lastError = String(error);
      return false;
    }
  }

  // The page goes: the game writes now, and what it wrote reaches IndexedDB now.
  function leaving() {
    if (!state.loaded) return;
    state.leaving = true;
    try {
      if (Module["_moonfable_page_leaving"]) Module["_moonfable_page_leaving"]();
    } finally {
      state.leaving = false;
    }
    if (timer !== null) { clearTimeout(timer); timer = null; }
    writeChangedNow();
    if (state.dirty) sync();  // the usual way too, for the page that stays (a hidden tab)
  }
  function back() {
    if (Module["_moonfable_page_back"]) Module["_moonfable_page_back"]();
  }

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
      if (inFolder(path)) {
        touched(path);
        scheduleSync();
      }
      return result;
    };
    const rename = FS.rename;
    FS.rename = function (from, to) {
      const result = rename.apply(this, arguments);
      if (inFolder(from)) gone(from);
      if (inFolder(to)) {
        touched(to);
        scheduleSync();
      }
      return result;
    };
    const unlink = FS.unlink;
    FS.unlink = function (path) {
      const result = unlink.apply(this, arguments);
      if (inFolder(path)) {
        gone(path);  // an erased painting is gone for good too
        scheduleSync();
      }
      return result;
    };
    // Registered before the game's own listeners, so this runs first whatever the browser's order.
    window.addEventListener("pagehide", leaving);
    document.addEventListener("freeze", leaving);
    document.addEventListener("visibilitychange", function () {
      if (document.visibilityState === "hidden") leaving(); else back();
    });
    window.addEventListener("pageshow", function (event) { if (event.persisted) back(); });
    document.addEventListener("resume", back);
  });
})();
