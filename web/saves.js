// The page's saved files: the game's data folder lives in its memory and is copied to this
// site's IndexedDB, which all of the game's tabs share (in the compiler's IDBFS format: one
// entry a path, in the database named after the folder the files are mounted on).
//
// Every copy is one readwrite transaction over that store. It reads every entry, takes in what
// other tabs changed since this tab last saw it, has the game do its waiting saves again onto
// the files that another tab replaced meanwhile (so they merge, as two copies of the desktop
// game do), and writes what this tab changed. IndexedDB runs the readwrite transactions of a
// store one at a time, whatever tab opened them: that is the lock under which a save reads,
// merges and writes, as the lock on the file is on the desktop. (A Web Lock would add a
// wait of its own and no safety, and one asked for as the tab closes is never granted.)
'use strict';
window.dodgeroomSaves = function (Module, mountpoint) {
  const FS = Module.FS;
  const IDBFS = FS.filesystems.IDBFS;
  const channel = 'BroadcastChannel' in window ? new BroadcastChannel('dodgeroom-saves') : null;
  const known = new Map();  // path: the entry as this tab last read it from or wrote it to the store
  let running = false;
  let again = false;
  let ready = false;  // the game runs and can redo its saves
  let reading = null;  // the copy waiting for what the store holds
  let leaving = false;  // the tab is closing or going away
  let closedNotes = [];  // the closed tabs' changes that the running copy puts in the store

  const isDir = (entry) => FS.isDir(entry.mode);
  function same(a, b) {
    if (!a || !b) return a === b;
    if (isDir(a) || isDir(b)) return isDir(a) && isDir(b);
    const x = a.contents, y = b.contents;
    if (x.length !== y.length) return false;
    for (let i = 0; i < x.length; i++) if (x[i] !== y[i]) return false;
    return true;
  }

  // A closing tab's changes wait in localStorage, which the browser keeps whatever the moment
  // the tab goes, until a copy of this or another tab puts them in the store.
  const CLOSING = 'dodgeroom-saves-closing-';
  function pack(entry) {
    if (!entry) return null;
    let text = '';
    if (!isDir(entry))
      for (let i = 0; i < entry.contents.length; i += 0x8000)
        text += String.fromCharCode.apply(null, entry.contents.subarray(i, i + 0x8000));
    return {mode: entry.mode, time: entry.timestamp.getTime(), data: btoa(text)};
  }
  function unpack(packed) {
    if (!packed) return undefined;
    const entry = {timestamp: new Date(packed.time), mode: packed.mode};
    if (FS.isDir(packed.mode)) return entry;
    const text = atob(packed.data);
    entry.contents = new Uint8Array(text.length);
    for (let i = 0; i < text.length; i++) entry.contents[i] = text.charCodeAt(i);
    return entry;
  }
  // Each change of a closed tab goes in where the store still holds what that tab started
  // from; where another tab has saved since, that save stays. Returns the notes taken.
  function takeClosed(store, remote) {
    const notes = [];
    for (let i = 0; i < localStorage.length; i++) {
      const key = localStorage.key(i);
      if (!key.startsWith(CLOSING)) continue;
      notes.push(key);
      let changes = [];
      try {
        changes = JSON.parse(localStorage.getItem(key)).map(([path, entry, base]) =>
          [path, unpack(entry), unpack(base)]);
      } catch (e) {
        console.error('dodgeroom: a closed tab\'s note of its saves is unreadable (' + e + '); it goes');
      }
      for (const [path, entry, base] of changes) {
        if (same(remote.get(path), entry)) continue;
        if (!same(remote.get(path), base)) {
          console.error('dodgeroom: ' + path + ' was saved by another tab after a closed tab\'s ' +
                        'last save of it, which is lost');
          continue;
        }
        if (entry) {
          store.put(entry, path);
          remote.set(path, entry);
        } else {
          store.delete(path);
          remote.delete(path);
        }
      }
    }
    return notes;
  }

  function localEntries() {
    const entries = new Map();
    (function walk(dir) {
      for (const name of FS.readdir(dir)) {
        if (name === '.' || name === '..') continue;
        const path = dir + '/' + name;
        const stat = FS.stat(path);
        if (FS.isDir(stat.mode)) {
          entries.set(path, {timestamp: stat.mtime, mode: stat.mode});
          walk(path);
        } else if (FS.isFile(stat.mode)) {
          entries.set(path, {timestamp: stat.mtime, mode: stat.mode, contents: FS.readFile(path)});
        }
      }
    })(mountpoint);
    return entries;
  }

  // Puts another tab's entries (undefined: removed) in memory: folders before their files.
  function takeIn(changes) {
    const paths = [...changes.keys()].sort();
    for (const path of paths) {
      const entry = changes.get(path);
      if (!entry) continue;
      if (isDir(entry)) FS.mkdirTree(path, entry.mode);
      else FS.writeFile(path, entry.contents);
      FS.utime(path, entry.timestamp, entry.timestamp);
    }
    for (const path of paths.reverse()) {
      if (changes.get(path) || !FS.analyzePath(path).exists) continue;
      if (FS.isDir(FS.stat(path).mode)) FS.rmdir(path);
      else FS.unlink(path);
    }
  }

  // Under the store's lock: the other tabs' changes in, the saves redone where they clash,
  // this tab's changes out. Returns what is written, to be known once the store has it.
  function settle(store, remote) {
    closedNotes = takeClosed(store, remote);
    const local = localEntries();
    const theirs = new Map();
    const replaced = [];
    for (const path of new Set([...remote.keys(), ...known.keys()])) {
      if (same(remote.get(path), known.get(path))) continue;
      theirs.set(path, remote.get(path));
      if (!same(local.get(path), known.get(path))) replaced.push(path);
    }
    takeIn(theirs);
    for (const [path, entry] of theirs) {
      if (entry) known.set(path, entry);
      else known.delete(path);
    }
    if (ready) Module.ccall('dodgeroom_redo_saves', null, ['string'], [replaced.join('\n')]);
    const mine = changes();
    for (const [path, entry] of mine) {
      if (entry) store.put(entry, path);
      else store.delete(path);
    }
    return mine;
  }

  // What this tab changed (undefined: removed) since it last read or wrote the store.
  function changes() {
    const local = localEntries();
    const changed = new Map();
    for (const path of new Set([...local.keys(), ...known.keys()]))
      if (!same(local.get(path), known.get(path))) changed.set(path, local.get(path));
    return changed;
  }

  // A copy that the store refused fails the saves of its files, as on the desktop: one line
  // each, and the game's notice.
  function refused(error, written) {
    const reason = 'the browser\'s storage refused it (' + ((error && error.name) || error) + ')';
    const files = [...written].filter(([, entry]) => !entry || !isDir(entry)).map(([path]) => path);
    if (ready && files.length)
      for (const path of files)
        Module.ccall('dodgeroom_save_failed', null, ['string', 'string'], [path, reason]);
    else console.error('dodgeroom: the saves could not be copied: ' + reason);
  }

  // One copy: `end` is told how it went. The store runs copies one at a time, whatever tab
  // asked; what one tab changed, the next copy takes in.
  function copy(end) {
    let written = new Map();
    let fault = null;
    IDBFS.getDB(mountpoint, function (error, db) {
      if (error) return end(error, changes());
      let transaction;
      try {
        transaction = db.transaction([IDBFS.DB_STORE_NAME], 'readwrite');
      } catch (e) {
        return end(e, changes());
      }
      const store = transaction.objectStore(IDBFS.DB_STORE_NAME);
      const keys = store.getAllKeys();
      const values = store.getAll();
      reading = transaction;
      values.onsuccess = function () {
        reading = null;
        const remote = new Map(keys.result.map((key, i) => [key, values.result[i]]));
        try {
          written = settle(store, remote);
          // At once, not after another turn of this tab's events, which a closing tab lacks.
          if (transaction.commit) transaction.commit();
        } catch (e) {
          fault = e;
          transaction.abort();
        }
      };
      transaction.oncomplete = function () {
        reading = null;
        for (const [path, entry] of written) {
          if (entry) known.set(path, entry);
          else known.delete(path);
        }
        for (const key of closedNotes) localStorage.removeItem(key);
        closedNotes = [];
        if (written.size && channel) channel.postMessage('saved');
        end(null);
      };
      transaction.onabort = function () {
        reading = null;
        // A copy given up for the closing tab's own write is no failure.
        end(leaving ? null : fault || transaction.error || 'aborted', written.size ? written : changes());
      };
    });
  }

  // A copy after every save, one at a time from this tab: a change made while one runs is
  // taken by the next. `done` (the first load) is told of a failure in place of the saves.
  function sync(done) {
    if (running) {
      again = true;
      return;
    }
    running = true;
    again = false;
    copy(function (error, written) {
      if (done) done(error);
      else if (error) refused(error, written);
      running = false;
      if (again) sync();
    });
  }

  // Another tab saved: its files come in now, so that this tab's next save starts from them.
  if (channel) channel.onmessage = function () { sync(); };
  // Another tab closed with changes in localStorage: they go to the store now.
  addEventListener('storage', function (event) {
    if (event.key && event.key.startsWith(CLOSING) && event.newValue) sync();
  });
  // A closing tab cannot wait for a read of the store, nor count on a write to it: what it
  // changed goes to localStorage in place of a copy still reading, for the next copy of any
  // tab to put in the store.
  addEventListener('pagehide', function () {
    leaving = true;
    try {
      if (reading) reading.abort();
    } catch (e) {
      // It finished meanwhile, its events not yet here.
    }
    const mine = changes();
    if (!mine.size) return;
    try {
      localStorage.setItem(CLOSING + Date.now() + '-' + Math.random().toString(36).slice(2),
                           JSON.stringify([...mine].map(([path, entry]) =>
                             [path, pack(entry), pack(known.get(path))])));
    } catch (e) {
      console.error('dodgeroom: the last saves may not reach the browser\'s storage: ' + e);
    }
    // The waiting saves are in the note: none is to be done again.
    if (ready) Module.ccall('dodgeroom_redo_saves', null, ['string'], ['']);
  });
  addEventListener('pageshow', function () { leaving = false; });
  document.addEventListener('visibilitychange', function () {
    if (document.visibilityState === 'hidden') sync();
  });

  return {
    load: sync,  // the files as the store holds them, before the game starts
    started: function () { ready = true; },
    persist: function () { sync(); },
  };
};
