// SPDX-License-Identifier: MIT
// Designs in the browser, and nothing lost: 打开设计, 保存设计, 设计另存为,
// 模板, 恢复默认设置, 恢复上次的设置 and 撤销, with the window's rules.
//
// The page holds one design at a time: at start the defaults, unnamed, or
// one opened from a file, a ready-made one, or one restored from an earlier
// visit. It counts as changed while the fields differ from it as it was
// opened, saved, restored or started. Every replacement of the fields asks
// first while they hold unsaved changes, named or not, and is one step that
// 撤销 (Ctrl+Z) takes back, as is a dragged box.
//
// Where the browser has the File System Access API, 打开设计 keeps the file's
// handle and 保存设计 writes back into that file; otherwise a design is read
// through a file input and saved as a download.
//
// Each visit keeps its design in the browser's IndexedDB under a key of its
// own, written at most a second after a change and when the tab is hidden:
// a transaction that completed is on disk, so it outlives a closed tab and a
// killed browser. 恢复上次的设置 brings back the newest design of a visit
// that has ended (a visit holds a Web Lock while it lives), never this one's
// own, so nothing the next visit does first destroys it.
'use strict';

window.chazhaolanInstallDesigns = function installDesigns(page) {
  const { generator, table } = page;
  const words = generator.windowWords();
  const readyMade = generator.readyMadeDesigns();
  const kUndoSteps = 50;
  const kWriteDelayMs = 1000;
  const kKeptSessions = 5;

  const defaults = Object.fromEntries(table.map((setting) => [setting.name, setting.defaultText]));

  function sameSettings(a, b) {
    return table.every((setting) => a[setting.name] === b[setting.name]);
  }

  // The design held: its name (empty for none), the file it came from or went
  // to (a handle; null for none), the settings as it was opened, saved,
  // restored or started, and whether that baseline is lost (a restored
  // design that was changed: it counts as changed whatever the fields hold).
  let held = { name: '', handle: null, baseline: page.settings(), baselineLost: false };
  let modified = false;
  let undoSteps = [];
  let lastChangeWasStep = false;
  // Typing in each field since the last step, so that Ctrl+Z in a field is
  // the field's own while it has typing to take back.
  const typedSinceStep = new Map();
  // Set while the page's own step (a drag) changes the fields: not typing.
  let filling = false;

  // ---- the title and the changed mark ----------------------------------

  function updateTitle() {
    document.title = held.name
      ? held.name + (modified ? '*' : '') + ' - ' + words.windowCaption
      : words.windowCaption;
  }

  function checkForChanges() {
    modified = held.baselineLost || !sameSettings(page.settings(), held.baseline);
    updateTitle();
    scheduleSessionWrite();
  }

  // ---- undo --------------------------------------------------------------

  const undoEntry = page.entry('mnuchexiao');
  function updateUndoEntry() {
    undoEntry.disabled = undoSteps.length === 0;
  }

  function pushUndoStep() {
    undoSteps.push({ settings: page.settings(), held: { ...held } });
    if (undoSteps.length > kUndoSteps)
      undoSteps.shift();
    lastChangeWasStep = true;
    typedSinceStep.clear();
    updateUndoEntry();
  }

  function undo() {
    const step = undoSteps.pop();
    if (!step)
      return;
    page.setSettings(step.settings);
    held = step.held;
    lastChangeWasStep = undoSteps.length > 0;
    typedSinceStep.clear();
    updateUndoEntry();
    checkForChanges();
  }

  // A change the page makes itself (a dragged box's margins): one step.
  page.changeAsOneStep = (change) => {
    pushUndoStep();
    filling = true;
    try {
      change();
    } finally {
      filling = false;
    }
    checkForChanges();
  };
  page.undo = undo;

  page.onChange(() => {
    if (filling)
      return;
    lastChangeWasStep = false;
    checkForChanges();
  });

  // Ctrl+Z: in a field the field's own while it has typing of its own to
  // take back after the last step; elsewhere (and in the pane, which the page
  // passes on through page.undo) the last step.
  const fieldNames = new Set(table.map((setting) => setting.name));
  document.addEventListener('input', (event) => {
    const name = event.target && event.target.id;
    if (!fieldNames.has(name))
      return;
    const typed = typedSinceStep.get(name) || 0;
    typedSinceStep.set(name, event.inputType === 'historyUndo' ? Math.max(0, typed - 1) : typed + 1);
  }, true);
  document.addEventListener('keydown', (event) => {
    if (!(event.ctrlKey || event.metaKey) || event.altKey || event.shiftKey || event.key.toLowerCase() !== 'z')
      return;
    const name = event.target && event.target.id;
    const inField = fieldNames.has(name);
    if (inField && !(lastChangeWasStep || !typedSinceStep.get(name)))
      return;
    if (inField && undoSteps.length === 0)
      return;
    event.preventDefault();
    undo();
  }, true);

  // ---- letting go of the design held -------------------------------------

  // The file's name without the design ending or ".json", as the title
  // shows it (kept whole when nothing else is left).
  function designNameOf(fileName) {
    for (const ending of [words.designFileEnding, '.json']) {
      if (fileName.length > ending.length && fileName.toLowerCase().endsWith(ending))
        return fileName.slice(0, -ending.length);
    }
    return fileName;
  }

  // Whether the design held may be let go: no unsaved changes, or the user
  // saved them or let them go.
  async function confirmLettingGo() {
    if (!modified)
      return true;
    const question = held.name
      ? words.unsavedNamedQuestion.replace('%1', held.name)
      : words.unsavedUnnamedQuestion;
    const answer = await page.ask(question);
    if (answer === 'save')
      return save();
    return answer === 'discard';
  }

  function adopt(settings, handle, name) {
    pushUndoStep();
    page.setSettings(settings);
    // As the fields hold it.
    held = { name, handle, baseline: page.settings(), baselineLost: false };
    checkForChanges();
  }

  // ---- opening -----------------------------------------------------------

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

  // The file the user chooses: {file, handle}, or null when cancelled.
  async function chooseDesignToOpen() {
    if (typeof window.showOpenFilePicker === 'function') {
      try {
        const [handle] = await window.showOpenFilePicker({
          types: [{ description: words.openDialogTitle, accept: { 'application/json': ['.json'] } }],
        });
        return { file: await handle.getFile(), handle };
      } catch (error) {
        if (error.name === 'AbortError')
          return null;
        throw error;
      }
    }
    const file = await pickWithInput();
    return file ? { file, handle: null } : null;
  }

  async function open() {
    const chosen = await chooseDesignToOpen();
    if (!chosen || !(await confirmLettingGo()))
      return;
    const bytes = new Uint8Array(await chosen.file.arrayBuffer());
    const read = generator.readDesign(bytes, chosen.file.name);
    if (read.message !== undefined) {
      page.showError(read.message);
      return;
    }
    adopt(read.settings, chosen.handle, designNameOf(chosen.file.name));
  }

  // ---- saving ------------------------------------------------------------

  function cannotSave(fileName, reason) {
    return words.cannotSaveDesign.replace('%1', fileName).replace('%2', reason) + words.originalFileUnchanged;
  }

  // Writes the design into the file behind `handle`: the browser writes a
  // copy and puts it in place on close, so the file is whole or unchanged.
  async function writeTo(handle, bytes) {
    if (handle.requestPermission && (await handle.requestPermission({ mode: 'readwrite' })) !== 'granted')
      throw new Error(cannotSave(handle.name, '没有写入这个文件的权限'));
    let writable;
    try {
      writable = await handle.createWritable();
      await writable.write(bytes);
      await writable.close();
    } catch (error) {
      if (writable)
        await writable.abort().catch(() => {});
      throw new Error(cannotSave(handle.name, error.message));
    }
  }

  function holdSaved(settings, handle, fileName) {
    held = { name: designNameOf(fileName), handle, baseline: settings, baselineLost: false };
    checkForChanges();
  }

  // 保存设计: into the design's file, or where the user chooses when it has
  // none. False when nothing was saved.
  async function save() {
    if (!held.handle)
      return saveAs();
    const settings = page.settings();
    try {
      await writeTo(held.handle, generator.writeDesign(settings));
    } catch (error) {
      page.showError(error.message);
      return false;
    }
    holdSaved(settings, held.handle, held.handle.name);
    return true;
  }

  // 设计另存为: where the user chooses (a download where the browser cannot
  // ask for a place). False when the user cancelled or the save failed.
  async function saveAs() {
    const settings = page.settings();
    const bytes = generator.writeDesign(settings);
    const suggested = (held.name || words.unnamedDesign) + words.designFileEnding;
    if (typeof window.showSaveFilePicker !== 'function') {
      page.download(bytes, suggested, 'application/json');
      holdSaved(settings, null, suggested);
      return true;
    }
    let handle;
    try {
      handle = await window.showSaveFilePicker({
        suggestedName: suggested,
        types: [{ description: words.saveDialogTitle, accept: { 'application/json': ['.json'] } }],
      });
    } catch (error) {
      if (error.name === 'AbortError')
        return false;
      page.showError(error.message);
      return false;
    }
    try {
      await writeTo(handle, bytes);
    } catch (error) {
      page.showError(error.message);
      return false;
    }
    holdSaved(settings, handle, handle.name);
    return true;
  }

  // ---- the other replacements --------------------------------------------

  async function restoreDefaults() {
    if (!(await confirmLettingGo()))
      return;
    // The design stays the one held, now differing from its file.
    pushUndoStep();
    page.setSettings(defaults);
    checkForChanges();
  }

  async function openReadyMade(design) {
    if (!(await confirmLettingGo()))
      return;
    // Not tied to a file: 保存设计 asks where to save it.
    adopt(design.settings, null, design.name);
  }

  // ---- the kept session --------------------------------------------------

  const visit = `${Date.now()}-${Math.random().toString(36).slice(2, 10)}`;
  const lockPrefix = 'chazhaolan-visit-';
  let database = null;
  let writeTimer = null;

  function openDatabase() {
    return new Promise((resolve, reject) => {
      const request = indexedDB.open('chazhaolan', 1);
      request.onupgradeneeded = () => request.result.createObjectStore('sessions', { keyPath: 'visit' });
      request.onsuccess = () => resolve(request.result);
      request.onerror = () => reject(request.error);
    });
  }

  function transaction(mode, work) {
    return new Promise((resolve, reject) => {
      const store = database.transaction('sessions', mode, { durability: 'strict' }).objectStore('sessions');
      const request = work(store);
      store.transaction.oncomplete = () => resolve(request && request.result);
      store.transaction.onerror = () => reject(store.transaction.error);
      store.transaction.onabort = () => reject(store.transaction.error);
    });
  }

  // The visits alive now (each holds its lock while its page lives).
  async function liveVisits() {
    if (!navigator.locks)
      return new Set([visit]);
    const state = await navigator.locks.query();
    return new Set(state.held.map((lock) => lock.name)
      .filter((name) => name.startsWith(lockPrefix)).map((name) => name.slice(lockPrefix.length)));
  }

  function isKeptSession(record) {
    return record && typeof record.visit === 'string' && typeof record.time === 'number' &&
      typeof record.name === 'string' && typeof record.modified === 'boolean' &&
      record.settings && table.every((setting) => typeof record.settings[setting.name] === 'string');
  }

  // The sessions of visits that have ended, newest first.
  async function endedSessions() {
    const records = await transaction('readonly', (store) => store.getAll());
    const live = await liveVisits();
    return records.filter((record) => isKeptSession(record) && record.visit !== visit && !live.has(record.visit))
      .sort((a, b) => b.time - a.time);
  }

  function writeSession() {
    clearTimeout(writeTimer);
    writeTimer = null;
    if (!database)
      return Promise.resolve();
    const record = { visit, time: Date.now(), settings: page.settings(), name: held.name, modified };
    return transaction('readwrite', (store) => store.put(record)).catch(() => {
      page.note('浏览器没有保存当前的设置：关闭页面后无法恢复。');
    });
  }

  // Not restarted by later changes: the write follows the first one.
  function scheduleSessionWrite() {
    if (database && writeTimer === null)
      writeTimer = setTimeout(writeSession, kWriteDelayMs);
  }

  async function startSession() {
    if (navigator.locks)
      navigator.locks.request(lockPrefix + visit, () => new Promise(() => {}));
    try {
      database = await openDatabase();
    } catch {
      page.note('浏览器不允许保存设置：关闭页面后无法恢复。');
      return;
    }
    const ended = await endedSessions();
    // Ended visits beyond the newest few are let go.
    if (ended.length > kKeptSessions) {
      const old = ended.slice(kKeptSessions);
      await transaction('readwrite', (store) => { old.forEach((record) => store.delete(record.visit)); });
    }
    if (ended.length > 0 && !sameSettings(ended[0].settings, defaults))
      page.note(words.lastSessionKept);
  }

  async function restoreLastSession() {
    const ended = database ? await endedSessions() : [];
    if (ended.length === 0) {
      page.showError(words.noLastSession);
      return;
    }
    const kept = ended[0];
    if (!(await confirmLettingGo()))
      return;
    // A ready-made design of that name is the baseline; otherwise the kept
    // changed mark stands.
    const design = readyMade.find((entry) => entry.name === kept.name);
    pushUndoStep();
    page.setSettings(kept.settings);
    held = design
      ? { name: kept.name, handle: null, baseline: design.settings, baselineLost: false }
      : { name: kept.name, handle: null, baseline: page.settings(), baselineLost: kept.modified };
    checkForChanges();
  }

  window.addEventListener('pagehide', () => { writeSession(); });
  document.addEventListener('visibilitychange', () => {
    if (document.visibilityState === 'hidden')
      writeSession();
  });
  // Closing the tab over a named design's unsaved changes asks the browser's
  // own question; the unnamed design is kept by the session, as in the window.
  window.addEventListener('beforeunload', (event) => {
    if (held.name && modified) {
      event.preventDefault();
      event.returnValue = '';
    }
  });

  // ---- the menu ----------------------------------------------------------

  // An error an entry meets ends it and is shown in the error box.
  function onEntry(entry, action) {
    entry.addEventListener('click', () => {
      Promise.resolve().then(action)
        .catch((error) => page.showError(generator.errorBoxText(String(error && error.message || error))));
    });
  }
  onEntry(page.entry('mnudakai'), open);
  onEntry(page.entry('mnubaocun'), save);
  onEntry(page.entry('mnulingcun'), saveAs);
  onEntry(page.entry('mnumoren'), restoreDefaults);
  onEntry(page.entry('mnushangci'), restoreLastSession);
  onEntry(page.entry('mnuchexiao'), undo);
  for (const design of readyMade) {
    const entry = page.entry('mnumoban').querySelector(`[data-design="${design.stem}"]`);
    if (entry)
      onEntry(entry, () => openReadyMade(design));
  }

  updateUndoEntry();
  updateTitle();
  return startSession();
};
