// Runs inside game.js before the game starts (emcc --pre-js): the command line from the page's
// address, and the data folder on the browser's lasting storage.

// index.html?args=--trace%20-%20--scene%20Menu runs the game as `cretaclash --trace - --scene
// Menu`. A page that set Module.arguments itself keeps its own.
if (!Module['arguments'] && typeof location !== 'undefined') {
  const args = new URLSearchParams(location.search).get('args');
  if (args) Module['arguments'] = args.split(/\s+/).filter((a) => a.length > 0);
}

// The store, the replays and the caches live under /data (XDG data and cache folders), an
// IndexedDB-backed folder. It is read back before the game starts, and written back shortly
// after every change (the store commits each write at once, so a change seen here is a
// committed one) and when the page is hidden. Module.ccStorage tells the game whether it
// lasts: "idb", or "none" where the browser gives no storage (private windows).
Module['preRun'] = [].concat(Module['preRun'] || [], function ccMountData() {
  const root = '/data';
  ENV['XDG_DATA_HOME'] = root;
  ENV['XDG_CACHE_HOME'] = root + '/cache';
  FS.mkdir(root);
  Module['ccStorage'] = 'none';
  if (typeof indexedDB === 'undefined') return;
  try {
    FS.mount(IDBFS, {}, root);
  } catch (e) {
    return;
  }
  const mount = FS.lookupPath(root).node.mount;
  // Reading the folder back writes its files too; that is no change to write back.
  let dirty = false, busy = true, broken = false;
  const sync = () => {
    if (busy || broken || !dirty) return;
    dirty = false;
    busy = true;
    IDBFS.syncfs(mount, false, (err) => {
      busy = false;
      if (err) {
        broken = true;
        console.warn('cretaclash: cannot write the saved progress to the browser storage: ' + err);
        return;
      }
      sync();  // what changed meanwhile
    });
  };
  const changed = (path) => {
    if (typeof path !== 'string' || (path !== root && !path.startsWith(root + '/'))) return;
    if (dirty || broken) return;
    dirty = true;
    // After the frame that wrote: its transaction is complete by then.
    setTimeout(sync, 0);
  };
  const wrap = (name, pathOf) => {
    const inner = FS[name];
    FS[name] = function () {
      const result = inner.apply(this, arguments);
      changed(pathOf.apply(null, arguments));
      return result;
    };
  };
  const first = (p) => p;
  wrap('write', (stream) => stream && stream.path);
  wrap('ftruncate', (fd) => { const s = FS.getStream(fd); return s && s.path; });
  for (const name of ['truncate', 'unlink', 'rmdir', 'mkdir', 'symlink']) wrap(name, first);
  wrap('rename', (from, to) => (changed(from), to));
  const onHide = () => {
    if (document.visibilityState === 'hidden') sync();
  };
  document.addEventListener('visibilitychange', onHide);
  window.addEventListener('pagehide', () => sync());

  addRunDependency('cc-data');
  // The game itself says so in its log when the storage is missing.
  IDBFS.syncfs(mount, true, (err) => {
    busy = false;
    dirty = false;
    if (err) broken = true;
    else Module['ccStorage'] = 'idb';
    removeRunDependency('cc-data');
  });
});

// The phone's back gesture (and the browser's back button) is the game's back key: the page
// keeps one history entry of its own in front, and going back from it hands the game an Escape
// instead of leaving. When the game quits (back on the title menu, or its Quit button) the page
// goes back past both entries; with nowhere to go back to, it starts the game again.
if (typeof window !== 'undefined' && typeof history !== 'undefined' && history.pushState) {
  let trapped = false;
  const trap = () => {
    history.pushState({ cretaclash: true }, '');
    trapped = true;
  };
  // Held for a few frames, as a finger would press it.
  const sendBack = () => {
    const key = (type) => window.dispatchEvent(new KeyboardEvent(type, { key: 'Escape', code: 'Escape', bubbles: true }));
    key('keydown');
    setTimeout(() => key('keyup'), 100);
  };
  window.addEventListener('popstate', () => {
    if (!trapped) return;
    trap();
    sendBack();
  });
  // Browsers skip, on the way back, an entry a page added before anyone touched it; so it is
  // added on the first touch, click or key.
  const firstTouch = () => {
    for (const type of ['touchstart', 'mousedown', 'keydown']) window.removeEventListener(type, firstTouch, true);
    if (!trapped) trap();
  };
  for (const type of ['touchstart', 'mousedown', 'keydown']) window.addEventListener(type, firstTouch, true);
  Module['ccQuit'] = () => {
    if (!trapped) return;
    trapped = false;
    const here = location.href;
    history.go(-2);
    setTimeout(() => {
      if (location.href === here) location.reload();
    }, 500);
  };
}

// Browsers start a page's sound only from a touch's end, a click or a key (a touch's start is
// not enough, and the first tap on a phone may be one that scrolls nothing and clicks nothing),
// and may suspend it again later (a call, the page hidden): every such gesture resumes it.
if (typeof window !== 'undefined') {
  const resumeSound = () => {
    const sdl = Module['SDL2'];
    const ctx = sdl && sdl.audioContext;
    if (ctx && ctx.state === 'suspended') ctx.resume();
  };
  for (const type of ['touchend', 'mouseup', 'keydown', 'keyup']) window.addEventListener(type, resumeSound, true);
}
