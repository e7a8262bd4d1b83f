// SPDX-License-Identifier: MIT
// What designs need of the browser, and nothing of their rules: the design
// core (the module's DesignCore) decides what 打开设计, 保存设计, 设计另存为,
// 模板, 恢复默认设置 and 恢复上次的设置 do, when they ask and what each answer
// does. A command gives the page one request after another, each carried out
// here with the browser's means and its outcome told back, until the command
// is over:
//
// - the question: the page's own box;
// - the file to open: the File System Access API's open picker where the
//   browser has it (the file's handle is kept, so 保存设计 writes back into
//   the file), else a file input; the core gets a token for the file, a key
//   into the files chosen in this visit;
// - the place to save: the save picker, else a download;
// - reading and writing the file: the File's bytes; the handle's writable
//   (the browser writes a copy and puts it in place on close, so the file is
//   whole or unchanged), or the download.
//
// Each visit keeps its design in the browser's IndexedDB under a key of its
// own: a transaction that completed is on disk, so it outlives a closed tab
// and a killed browser. What it writes is the record the core gives, and
// the core gives one only when anything changed since the last: a visit
// that changed nothing never hides an older visit's design. A visit holds a
// Web Lock while it lives; which records are offered and which go is the
// core's rule over the records of visits that have ended.

// A text with "%1" and "%2" filled in at once: whatever the values hold
// stands in the text as it is.
export function fillIn(text, ...values) {
  return text.replace(/%([1-9])/g, (mark, digit) => values[Number(digit) - 1] ?? mark);
}

// Carries out the requests of the core's commands. `page`: {core, generator,
// words, ask(text) (gives 'save', 'discard' or 'cancel'), showError(text),
// download(bytes, name, type), stepped() (the core changed: the page draws
// it again)}. Gives run(request): carries out `request` and the requests
// that follow it, and gives whether the command did its work.
export function createDesignDriver(page) {
  const {core, generator, words} = page;
  // The files chosen in this visit, by token: {handle} from a picker,
  // {file} from the file input.
  const chosenFiles = new Map();
  let lastToken = 0;
  const fileTypes = (description) => [{description, accept: {'application/json': ['.json']}}];

  function keep(chosen) {
    const token = `file-${++lastToken}`;
    chosenFiles.set(token, chosen);
    return token;
  }

  const messageOf = (error) => String((error && error.message) || error);

  function pickWithInput() {
    return new Promise((resolve) => {
      const input = document.createElement('input');
      input.type = 'file';
      input.accept = '.json,application/json';
      input.addEventListener('change', () => resolve(input.files[0] || null));
      input.addEventListener('cancel', () => resolve(null));
      input.click();
    });
  }

  // The design file the user chooses: the core's outcome of the choice.
  async function chooseToOpen() {
    if (typeof window.showOpenFilePicker === 'function') {
      let handle;
      try {
        [handle] = await window.showOpenFilePicker({types: fileTypes(words.openDialogTitle)});
      } catch (error) {
        if (error.name !== 'AbortError')
          page.showError(generator.errorBoxText(messageOf(error)));
        return core.cancelled();
      }
      return core.fileChosen(keep({handle}), handle.name);
    }
    const file = await pickWithInput();
    return file ? core.fileChosen(keep({file}), file.name) : core.cancelled();
  }

  async function read(request) {
    const chosen = chosenFiles.get(request.file);
    try {
      if (!chosen)
        throw new DOMException('', 'NotFoundError');
      const file = chosen.file ?? (await chosen.handle.getFile());
      return core.fileRead(new Uint8Array(await file.arrayBuffer()));
    } catch (error) {
      return core.fileUnreadable(generator.cannotReadDesign(request.name, error.name || ''));
    }
  }

  // Where the design goes: a file the user chooses, or (no save picker) a
  // download under the name offered.
  async function chooseToSave(request) {
    if (typeof window.showSaveFilePicker !== 'function')
      return core.fileChosen('', request.name);
    let handle;
    try {
      handle = await window.showSaveFilePicker({suggestedName: request.name, types: fileTypes(words.saveDialogTitle)});
    } catch (error) {
      if (error.name !== 'AbortError')
        page.showError(generator.errorBoxText(messageOf(error)));
      return core.cancelled();
    }
    return core.fileChosen(keep({handle}), handle.name);
  }

  async function write(request) {
    const chosen = chosenFiles.get(request.file);
    if (!chosen || !chosen.handle) {
      // No file to write into (a file from the file input cannot be written):
      // a download, under the file's name.
      try {
        page.download(request.bytes, (chosen && chosen.file.name) || request.name, 'application/json');
      } catch (error) {
        return core.fileNotWritten(generator.errorBoxText(messageOf(error)));
      }
      return core.fileWritten();
    }
    const {handle} = chosen;
    const cannotSave = (reason) =>
      core.fileNotWritten(fillIn(words.cannotSaveDesign, handle.name, reason) + words.originalFileUnchanged);
    let writable;
    try {
      if (handle.requestPermission && (await handle.requestPermission({mode: 'readwrite'})) !== 'granted')
        return cannotSave('没有写入这个文件的权限');
      writable = await handle.createWritable();
      await writable.write(request.bytes);
      await writable.close();
    } catch (error) {
      if (writable)
        await writable.abort().catch(() => {});
      return cannotSave(messageOf(error));
    }
    return core.fileWritten();
  }

  return async function run(request) {
    for (;;) {
      page.stepped();
      switch (request.kind) {
      case 'done':
        return request.succeeded;
      case 'showError':
        page.showError(request.text);
        return false;
      case 'ask':
        request = core.answer(await page.ask(request.text));
        break;
      case 'chooseFileToOpen':
        request = await chooseToOpen();
        break;
      case 'readFile':
        request = await read(request);
        break;
      case 'chooseFileToSave':
        request = await chooseToSave(request);
        break;
      case 'writeFile':
        request = await write(request);
        break;
      default:
        throw new Error(`no request named ${request.kind}`);
      }
    }
  };
}

// The kept session of this visit. `page`: {core, generator, words,
// note(text) (the quiet line), showError(text), run(request) (the driver's)}.
// Gives {start() (at the page's start: the lock, the database, the records
// of ended visits pruned, the note), changed() (after every change of the
// design: a write follows once the changes pause for kWriteDelayMs, and at
// most kLongestWaitMs after the first change not written), restore()
// (恢复上次的设置)}.
export function createKeptSession(page) {
  const {core, generator, words} = page;
  // A write of a large design holds the page up for a moment: it waits for
  // a pause in the typing, but not for long.
  const kWriteDelayMs = 1000;
  const kLongestWaitMs = 5000;
  const visit = `${Date.now()}-${Math.random().toString(36).slice(2, 10)}`;
  const lockPrefix = 'chazhaolan-visit-';
  let database = null;
  let writeTimer = null;
  // When the oldest change not yet written was made; null: none waits.
  let firstUnwritten = null;

  function openDatabase() {
    return new Promise((resolve, reject) => {
      const request = indexedDB.open('chazhaolan', 1);
      request.onupgradeneeded = () => request.result.createObjectStore('sessions', {keyPath: 'visit'});
      request.onsuccess = () => resolve(request.result);
      request.onerror = () => reject(request.error);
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

  // The stored entries as the core reads kept records: the key `visit` is
  // the record's id. The file is not kept: a file chosen in one visit cannot
  // be reached from another without the user choosing it again.
  async function storedRecords() {
    const entries = await transaction('readonly', (store) => store.getAll());
    return entries.map((entry) => (entry && typeof entry === 'object' ? {...entry, id: entry.visit, file: ''} : entry));
  }

  function write() {
    clearTimeout(writeTimer);
    writeTimer = null;
    firstUnwritten = null;
    if (!database)
      return Promise.resolve();
    const record = core.sessionToKeep(visit, Date.now());
    if (!record)
      return Promise.resolve();
    const {time, settings, name, modified} = record;
    return transaction('readwrite', (store) => store.put({visit, time, settings, name, modified})).catch(() => {
      // Given again at the next write, changed or not.
      core.sessionNotKept();
      page.note('浏览器没有保存当前的设置：关闭页面后无法恢复。');
    });
  }

  async function start() {
    if (navigator.locks)
      navigator.locks.request(lockPrefix + visit, () => new Promise(() => {}));
    try {
      database = await openDatabase();
    } catch {
      page.note('浏览器不允许保存设置：关闭页面后无法恢复。');
      return;
    }
    const records = await storedRecords();
    const live = await liveVisits();
    const pruned = generator.sessionsToPrune(records, visit, live);
    if (pruned.length > 0)
      await transaction('readwrite', (store) => { pruned.forEach((id) => store.delete(id)); });
    const offered = generator.sessionToOffer(records, visit, live);
    if (offered && generator.worthNoting(offered))
      page.note(words.lastSessionKept);
    // What changed before the database was open.
    writeTimer = setTimeout(write, kWriteDelayMs);
  }

  async function restore() {
    const offered = database ? generator.sessionToOffer(await storedRecords(), visit, await liveVisits()) : null;
    if (!offered) {
      page.showError(words.noLastSession);
      return false;
    }
    return page.run(core.restoreSession(offered));
  }

  window.addEventListener('pagehide', () => { write(); });
  document.addEventListener('visibilitychange', () => {
    if (document.visibilityState === 'hidden')
      write();
  });

  return {
    start,
    changed() {
      if (!database)
        return;
      const now = performance.now();
      if (firstUnwritten === null)
        firstUnwritten = now;
      clearTimeout(writeTimer);
      writeTimer = setTimeout(write, Math.max(0, Math.min(kWriteDelayMs, firstUnwritten + kLongestWaitMs - now)));
    },
    restore
  };
}
