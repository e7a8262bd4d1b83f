// SPDX-License-Identifier: MIT
// The kept session: the browser's means for the design core's kept records,
// the design of each visit of the page, continued by a reload and brought
// back by 恢复上次的设置.
//
// Each visit keeps its design in the browser's IndexedDB under a key of its
// own: a transaction that completed is on disk, so it outlives a closed tab
// and a killed browser. What it writes is the record the core gives, and
// the core gives one only when anything changed since the last: a visit
// that changed nothing never hides an older visit's design. A visit holds a
// Web Lock while it lives; which records are offered and which go is the
// core's rule over the records of visits that have ended. With the record
// go the file's handle (where the browser has them) and its stamp, so that
// a design brought back saves to its file and still sees a change made to
// it meanwhile.
//
// A visit is the tab's, not the page's: its key is in the tab's
// sessionStorage, and a reload (or the browser bringing back a tab it
// discarded) continues it with its record: the fields, the name, the file
// and the changed mark; the undo list starts empty, as at every start. A
// duplicated tab has a copy of that sessionStorage while the first tab still
// holds the visit's lock: it starts a visit of its own from a copy of the
// first tab's record.
//
// The write waits for a pause in the typing, and an IndexedDB write begun as
// the page goes (a reload, a closed tab) may never complete. So when the page
// is hidden or left, the record not yet written is also stored at once in
// localStorage, which is written before the event ends. The next start of
// the page (the reload, or a visit in any tab) and 恢复上次的设置 put such
// records into IndexedDB, where newer than their visit's entry there, before
// they offer anything, and remove them; a page whose own write of the record
// completes removes it too. Nothing of this runs at a key.

// The kept session of this visit. `page`: {core, generator, words,
// note(text) (the quiet line), showError(text), and the driver's run(request),
// handleOf(token) and tokenFor(handle)}. Gives {start() (at the page's start:
// the visit continued or begun, its lock, the database, the records of ended
// visits pruned, the note), changed() (after every change of the design: a
// write follows when the design core's rule says, keptRecordWait: once the
// changes pause, and not long after the first change not written), restore()
// (恢复上次的设置)}.
export function createKeptSession(page) {
  const {core, generator, words} = page;
  // How long a reloaded page waits for the page it replaces to let the
  // visit's lock go: a lock still held then is another tab's, a duplicate's
  // first tab.
  const kLockWaitMs = 2000;
  const kDatabaseVersion = 1;
  const visitKey = 'chazhaolan-visit';
  const lockPrefix = 'chazhaolan-visit-';
  // localStorage key of a visit's record stored at once as its page went.
  const unwrittenPrefix = 'chazhaolan-unwritten-';
  let visit = `${Date.now()}-${Math.random().toString(36).slice(2, 10)}`;
  let database = null;
  let writeTimer = null;
  // When the oldest change not yet written was made; null: none waits.
  let firstUnwritten = null;
  // The newest entry given to IndexedDB whose write has not completed (null:
  // none), and the entry this page stored in localStorage (null: none).
  let unwritten = null;
  let stored = null;
  // The core's revision the newest entry holds (at the start, the one the
  // core counts as kept).
  let entryRevision = core.revision();
  // The file's handle of the newest entry given, and the time of the first
  // entry since which every entry had that handle: an entry in IndexedDB of
  // that time or later holds the handle a record stored at once goes with.
  let handleSince = {handle: null, time: 0};

  // The visit the tab's sessionStorage names (null when none, or when the
  // browser keeps no sessionStorage for the page).
  function tabVisit() {
    try {
      return sessionStorage.getItem(visitKey);
    } catch {
      return null;
    }
  }

  function rememberVisit() {
    try {
      sessionStorage.setItem(visitKey, visit);
    } catch {
      // A reload then starts a visit of its own.
    }
  }

  // Takes the lock of the visit `id` and holds it while the page lives;
  // gives whether it was had within `waitMs`.
  function takeLock(id, waitMs) {
    return new Promise((resolve) => {
      const controller = new AbortController();
      const timer = setTimeout(() => controller.abort(), waitMs);
      navigator.locks.request(lockPrefix + id, {signal: controller.signal}, () => {
        clearTimeout(timer);
        resolve(true);
        return new Promise(() => {});
      }).catch(() => resolve(false));
    });
  }

  function openDatabase() {
    return new Promise((resolve, reject) => {
      const request = indexedDB.open('chazhaolan', kDatabaseVersion);
      request.onupgradeneeded = () => {
        if (!request.result.objectStoreNames.contains('sessions'))
          request.result.createObjectStore('sessions', {keyPath: 'visit'});
      };
      request.onsuccess = () => resolve(request.result);
      request.onerror = () => reject(request.error);
      // An older copy of the page in another tab holds the database and does
      // not let it go: said at once; the page works on, and keeps its
      // session once the other tab is closed.
      request.onblocked = () =>
        page.note('另一个标签页中的旧版页面占用着保存的设置：关闭那个标签页后，这里的设置才能保存。');
    });
  }

  function transaction(mode, work) {
    return new Promise((resolve, reject) => {
      const store = database.transaction('sessions', mode, {durability: 'strict'}).objectStore('sessions');
      const request = work(store);
      store.transaction.oncomplete = () => resolve(request && request.result);
      store.transaction.onerror = () => reject(store.transaction.error);
      store.transaction.onabort = () => reject(store.transaction.error);
    });
  }

  // The visits alive now (each holds its lock while its page lives).
  async function liveVisits() {
    if (!navigator.locks)
      return [visit];
    const state = await navigator.locks.query();
    return state.held.map((lock) => lock.name).filter((name) => name.startsWith(lockPrefix))
      .map((name) => name.slice(lockPrefix.length));
  }

  const isHandle = (value) => typeof FileSystemFileHandle !== 'undefined' && value instanceof FileSystemFileHandle;

  // A stored entry as the core reads kept records: the key `visit` is the
  // record's id; the file is a token for the entry's handle, made when the
  // record is brought back.
  const recordOf = (entry) => (entry && typeof entry === 'object' ? {...entry, id: entry.visit, file: ''} : entry);

  // The record of the stored `entry` to bring back, with its file's handle
  // among the files of this visit.
  function recordToBringBack(entry) {
    const record = recordOf(entry);
    if (isHandle(entry.handle))
      record.file = page.tokenFor(entry.handle);
    else
      record.fileStamp = '';
    return record;
  }

  const storedEntries = () => transaction('readonly', (store) => store.getAll());

  // Writes the record of the changes since the last one, if any. `going`:
  // the page is hidden or left, and the record not yet written (this one,
  // or one whose write is still under way) is stored at once as well.
  function write(going = false) {
    clearTimeout(writeTimer);
    writeTimer = null;
    firstUnwritten = null;
    if (!database)
      return Promise.resolve();
    const revision = core.revision();
    const record = core.sessionToKeep(visit, Date.now());
    let entry = null;
    if (record) {
      entryRevision = revision;
      const {time, settings, name, modified} = record;
      const handle = page.handleOf(record.file);
      entry = handle ? {visit, time, settings, name, modified, fileStamp: record.fileStamp, handle}
                     : {visit, time, settings, name, modified};
      if (handle !== handleSince.handle)
        handleSince = {handle, time};
      unwritten = entry;
    }
    // The store at once first: it is what lasts.
    if (going && unwritten && unwritten !== stored)
      storeAtOnce(unwritten);
    if (!entry)
      return Promise.resolve();
    return transaction('readwrite', (store) => store.put(entry)).then(() => written(entry), () => {
      // Given again at the next write, changed or not.
      core.sessionNotKept();
      page.note('浏览器没有保存当前的设置：关闭页面后无法恢复。');
    });
  }

  // Stores `entry` in localStorage, without its handle (which only
  // IndexedDB keeps): the time since which the entries had it stands for it.
  function storeAtOnce(entry) {
    const {handle, ...record} = entry;
    if (handle)
      record.handleSince = handleSince.time;
    try {
      localStorage.setItem(unwrittenPrefix + visit, JSON.stringify(record));
      stored = entry;
    } catch {
      // Over the browser's quota, or no localStorage: the IndexedDB write
      // still runs, and may complete.
    }
  }

  // The write of `entry` completed: a record stored at once that is not
  // newer goes.
  function written(entry) {
    if (unwritten === entry)
      unwritten = null;
    if (stored && stored.time <= entry.time) {
      stored = null;
      try {
        localStorage.removeItem(unwrittenPrefix + visit);
      } catch {
        // Put into IndexedDB and removed at the next start.
      }
    }
  }

  // Puts the records stored at once as pages went into IndexedDB, each
  // where it is newer than its visit's entry there, and removes them. A
  // record that was tied to a file gets the handle of the entry there when
  // that entry is of the same file, else it is brought back tied to none
  // (保存设计 then asks where). A text that is no record is left as it is.
  async function takeUnwritten() {
    const found = [];
    try {
      for (let i = 0; i < localStorage.length; i++) {
        const key = localStorage.key(i);
        if (key && key.startsWith(unwrittenPrefix))
          found.push({key, text: localStorage.getItem(key)});
      }
    } catch {
      return;
    }
    for (const one of found) {
      try {
        one.entry = JSON.parse(one.text);
      } catch {
        one.entry = null;
      }
    }
    const records = found.filter(({entry}) => entry && typeof entry.visit === 'string' &&
                                               generator.isKeptSession(recordOf(entry)));
    if (records.length === 0)
      return;
    try {
      await transaction('readwrite', (store) => {
        for (const {entry} of records) {
          const request = store.get(entry.visit);
          request.onsuccess = () => {
            const there = request.result;
            const thereTime = typeof there?.time === 'number' ? there.time : -Infinity;
            if (thereTime >= entry.time)
              return;
            const {handleSince: since, fileStamp, ...fresh} = entry;
            if (typeof since === 'number' && isHandle(there?.handle) && thereTime >= since)
              Object.assign(fresh, {fileStamp, handle: there.handle});
            store.put(fresh);
          };
        }
      });
    } catch {
      return; // kept for the next start
    }
    for (const {key, text} of records) {
      try {
        if (localStorage.getItem(key) === text)
          localStorage.removeItem(key);
      } catch {
        // Taken again at the next start: older than the entry then, it goes.
      }
    }
  }

  async function start() {
    // The visit the tab had before (a reload, a discarded tab brought back)
    // is continued when its lock is free, or becomes free as the page before
    // goes; held on, it belongs to the tab this one was duplicated from, and
    // this tab starts a visit of its own from a copy of its record.
    const earlier = tabVisit();
    if (navigator.locks) {
      if (earlier && (await takeLock(earlier, kLockWaitMs)))
        visit = earlier;
      else
        navigator.locks.request(lockPrefix + visit, () => new Promise(() => {}));
    }
    rememberVisit();
    try {
      database = await openDatabase();
    } catch (error) {
      page.note(error && error.name === 'VersionError'
        ? '浏览器保存的设置属于这个页面的新版本：这里的设置不会保存。'
        : '浏览器不允许保存设置：关闭页面后无法恢复。');
      return;
    }
    // A newer copy of the page opened in another tab changes the database:
    // this page lets it go at once rather than hold the newer one up.
    database.onversionchange = () => {
      database.close();
      database = null;
      clearTimeout(writeTimer);
      writeTimer = null;
      page.note('这个页面的新版本在另一个标签页中打开了：这里的设置不再保存，请在新版本中继续。');
    };
    await takeUnwritten();
    const entries = await storedEntries();
    const source = earlier !== null && entries.find((entry) => entry && entry.visit === earlier);
    if (source && generator.isKeptSession(recordOf(source))) {
      if (isHandle(source.handle))
        handleSince = {handle: source.handle, time: source.time};
      await page.run(core.continueSession(recordToBringBack(source)));
    }

    const records = entries.map(recordOf);
    const live = await liveVisits();
    // The ended visits beyond the newest few, and the entries that are no
    // kept records (a key that is not a visit's among them).
    const pruned = [...generator.sessionsToPrune(records, visit, live),
                    ...entries.filter((entry) => typeof entry?.visit !== 'string').map((entry) => entry.visit)];
    if (pruned.length > 0 && database)
      await transaction('readwrite', (store) => { pruned.forEach((key) => store.delete(key)); });
    const offered = generator.sessionToOffer(records, visit, live);
    if (offered && generator.worthNoting(offered))
      page.note(words.lastSessionKept.text);
    // What changed before the database was open.
    if (database) {
      const now = performance.now();
      writeTimer = setTimeout(write, generator.keptRecordWait(now, now));
    }
  }

  async function restore() {
    if (database)
      await takeUnwritten();
    const entries = database ? await storedEntries() : [];
    const offered = database ? generator.sessionToOffer(entries.map(recordOf), visit, await liveVisits()) : null;
    return page.run(core.restoreSession(
      offered ? recordToBringBack(entries.find((entry) => entry?.visit === offered.id)) : null));
  }

  // The page hidden or left. Firefox may stop the script a closing tab's
  // page is running, at any point of a listener, and still run the
  // listeners after it: when the first did not finish, a second one stores
  // the record, asking the core for it again where no entry holds the
  // revision it has (the core may have given it to the listener stopped).
  let hiding = false;
  function hidden() {
    hiding = true;
    write(true);
    hiding = false;
  }
  function hiddenAgain() {
    if (!hiding)
      return;
    hiding = false;
    if (core.revision() !== entryRevision)
      core.sessionNotKept();
    write(true);
  }
  window.addEventListener('pagehide', hidden);
  window.addEventListener('pagehide', hiddenAgain);
  const whenHidden = (work) => () => {
    if (document.visibilityState === 'hidden')
      work();
  };
  document.addEventListener('visibilitychange', whenHidden(hidden));
  document.addEventListener('visibilitychange', whenHidden(hiddenAgain));

  return {
    start,
    changed() {
      if (!database)
        return;
      const now = performance.now();
      if (firstUnwritten === null)
        firstUnwritten = now;
      clearTimeout(writeTimer);
      // A write of a large design holds the page up for a moment: it waits
      // for a pause in the typing, but not for long.
      writeTimer = setTimeout(write, generator.keptRecordWait(firstUnwritten, now));
    },
    restore
  };
}
