// Runs inside the game's module before it starts (emcc --pre-js): the player's folders on IndexedDB,
// written back whenever a file in them changes (within a twentieth of a second) and when the page goes
// hidden or away, and the page's options as the program's arguments.
(function () {
  const folders = ["/data", "/cache"];
  let refused = false;

  const storageRefused = (why) => {
    if (refused) return;
    refused = true;
    Module.qbStorageRefused = true;  // the game's saves fail from now on, and its notice says so once
    // The values stay in memory for this visit; the player is told once, by the game's own notice.
    console.warn("quillabee: the browser keeps no data for this page: " + why);
  };

  // Each folder is written back on its own: the data folder's few small files never wait behind the
  // raster cache's many.
  const state = {};
  for (const folder of folders) state[folder] = {flushing: false, again: false, timer: 0, waiting: []};
  const flushFolder = (folder, done) => {
    const s = state[folder];
    clearTimeout(s.timer);
    s.timer = 0;
    if (done) s.waiting.push(done);
    if (refused) {
      for (const d of s.waiting.splice(0)) d(false);
      return;
    }
    if (s.flushing) {
      s.again = true;
      return;
    }
    s.flushing = true;
    const callbacks = s.waiting.splice(0);
    IDBFS.syncfs(FS.lookupPath(folder).node.mount, false, (error) => {
      s.flushing = false;
      if (error) storageRefused(error && error.message ? error.message : error);
      for (const d of callbacks) d(!error);
      if (s.again) {
        s.again = false;
        flushFolder(folder);
      }
    });
  };
  // Every folder now; `done` gets whether all of it was kept.
  const flush = (done) => {
    let left = folders.length;
    let ok = true;
    for (const folder of folders) {
      flushFolder(folder, (kept) => {
        ok = ok && kept;
        if (--left === 0 && typeof done === "function") done(ok);
      });
    }
  };
  const soon = (path) => {
    if (!path) return;
    const folder = folders.find((f) => path === f || path.startsWith(f + "/"));
    if (folder && !state[folder].timer) state[folder].timer = setTimeout(() => flushFolder(folder), 50);
  };
  Module.qbFlush = flush;
  // A durable write (the game's WriteFile) is written back now.
  Module.qbFlushPath = (path) => {
    const folder = folders.find((f) => path === f || path.startsWith(f + "/"));
    if (folder) flushFolder(folder);
  };

  Module.preRun = Module.preRun || [];
  Module.preRun.push(() => {
    for (const folder of folders) {
      FS.mkdir(folder);
      FS.mount(IDBFS, {}, folder);
    }
    addRunDependency("qb-storage");
    let done = false;
    const ready = () => {
      if (done) return;
      done = true;
      removeRunDependency("qb-storage");
    };
    // A browser that never answers (some private windows) must not hold the game back.
    const giveUp = setTimeout(() => {
      storageRefused("IndexedDB did not answer");
      ready();
    }, 5000);
    try {
      FS.syncfs(true, (error) => {
        clearTimeout(giveUp);
        if (error) storageRefused(error && error.message ? error.message : error);
        ready();
      });
    } catch (error) {
      clearTimeout(giveUp);
      storageRefused(error.message || error);
      ready();
    }
    // Every change to a file or folder in the player's folders schedules a write-back.
    const watch = (name, pathsOf) => {
      const original = FS[name];
      FS[name] = function () {
        const result = original.apply(this, arguments);
        for (const p of pathsOf(arguments)) soon(p);
        return result;
      };
    };
    watch("write", (a) => [a[0] && a[0].path]);
    watch("ftruncate", (a) => { const s = FS.getStream(a[0]); return [s && s.path]; });
    watch("truncate", (a) => [typeof a[0] === "string" ? a[0] : null]);
    watch("rename", (a) => [a[0], a[1]]);
    watch("unlink", (a) => [a[0]]);
    watch("rmdir", (a) => [a[0]]);
    watch("mkdir", (a) => [a[0]]);
    addEventListener("pagehide", () => flush());
    document.addEventListener("visibilitychange", () => {
      if (document.visibilityState === "hidden") flush();
    });
    if (navigator.storage && navigator.storage.persist) {
      navigator.storage.persist().catch(() => {});
    }
  });
})();
