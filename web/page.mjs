// SPDX-License-Identifier: MIT
// The browser edition's page, as the window: a view of the design core (the
// module's DesignCore), which holds the design, its undo and redo, its
// commands and their questions. The page draws what the core holds and
// reports to it: each field's edits, the user leaving a field, a dragged
// box, the 文件 entries and their keys. After every call it puts the texts
// of the fields the core changed into them and draws the title, the
// entries' state and the live preview again.
//
// The page's own parts: the settings' fields (captions, hints and defaults
// from the module's settings table), the three commands' buttons, the colour
// fields' colour dialog, the integer fields' keys, the 文件 menu built from
// the core's table, the page's own box (box.mjs), the live preview (live.mjs)
// and the browser's means for designs (designs.mjs) and the kept session
// (kept_session.mjs).
import {accessKeyOf, showCaption} from './access_keys.mjs';
import {createBox} from './box.mjs';
import {createDesignDriver} from './designs.mjs';
import {createKeptSession} from './kept_session.mjs';
import {createLivePreview} from './live.mjs';

// Words of the browser edition alone: the window has nothing like them, or
// has them from Qt (the message box's 确定).
const browserWords = {
  pane: '预览',
  ok: '确定',
  scriptsDoNotRun: '自定义代码中的脚本在浏览器版中不运行。',
  clipboardRefused: '浏览器没有允许写入剪贴板。',
  moduleFailed: '生成器无法在这个浏览器中运行：'
};

const byId = (id) => document.getElementById(id);

// A shortcut of the core's menu table ({key: "z", shift}) as the entry
// shows it beside its caption ("Ctrl+Shift+Z").
function shortcutText({key, shift}) {
  return `Ctrl+${shift ? 'Shift+' : ''}${key.toUpperCase()}`;
}

// Replaces the field's selection with `text` as typing would, told by an
// input event.
function insertAsTyped(field, text) {
  field.focus();
  if (!document.execCommand('insertText', false, text)) {
    field.setRangeText(text, field.selectionStart, field.selectionEnd, 'end');
    field.dispatchEvent(new Event('input', {bubbles: true}));
  }
}

// The line under the pane: one line however long the message.
function showLine(text) {
  const line = text.slice(0, 1000).replace(/[\r\n]/g, ' ');
  const status = byId('status');
  status.textContent = line;
  status.title = line;
}

export function showModuleFailure(error) {
  showLine(browserWords.moduleFailed + error);
}

// `generator`: the module; `pictures`: the sample pictures as data: URLs,
// {banner, background}.
export function startPage(generator, pictures) {
  const table = generator.settingsTable();
  const words = generator.windowWords();
  const core = new generator.DesignCore();
  const errorBoxText = (message) => generator.errorBoxText(message);
  const fields = Object.fromEntries(table.map(({name}) => [name, byId(name)]));
  const memo = fields.mmozidingyi;
  let downloadUrl = null;
  let drawnRevision = -1;

  // ---------------------------------------------------------------------
  // The fields, as views of the design's texts

  // What the field shows of `text`: a multi-line field's value gives back
  // each CR LF or CR it was given as one LF.
  const shownIn = (field, text) => (field === memo ? text.replace(/\r\n?/g, '\n') : text);

  // Puts the design's `text` into the field where it shows something else;
  // the caret stays where it was, as far as the text reaches.
  function putText(field, text) {
    const shown = shownIn(field, text);
    if (field.value === shown)
      return;
    const focused = document.activeElement === field;
    const {selectionStart, selectionEnd} = field;
    field.value = shown;
    if (focused)
      field.setSelectionRange(Math.min(selectionStart, shown.length), Math.min(selectionEnd, shown.length));
  }

  // Draws what the core holds after a call: the texts (and a colour field's
  // paint) of the fields it changed, the title, the entries' state, and the
  // live preview when the design changed. `edited`: the field whose edit
  // the call told, which holds the core's text already (a large custom code
  // is not fetched and compared twice).
  function draw(edited = null) {
    const changed = core.takeChangedFields();
    for (const name of changed) {
      const field = fields[name];
      if (field !== edited)
        putText(field, core.text(name));
      if (field.classList.contains('colour'))
        paintColour(field, core.pickedColour(name));
    }
    document.title = core.title();
    updateEntries();
    const revision = core.revision();
    if (revision !== drawnRevision) {
      drawnRevision = revision;
      live.changed();
      kept.changed();
    }
  }

  // The field's text as the user left it, told to the core.
  function edited(field) {
    const value = field.value;
    const held = core.edit(field.id, value, performance.now());
    // The core gives the field's own text back where it keeps it (always
    // for the custom code): nothing to put back.
    if (held !== value)
      putText(field, held);
    draw(field);
  }

  for (const setting of table) {
    const field = fields[setting.name];
    const label = document.querySelector(`label[for="${setting.name}"]`);
    if (label)
      label.textContent = setting.caption;
    else
      field.setAttribute('aria-label', setting.caption);
    const legend = field.closest('fieldset').querySelector('legend');
    if (legend.textContent === '')
      legend.textContent = setting.group;
    if (setting.hint)
      field.title = setting.hint;
    field.value = shownIn(field, core.text(setting.name));
    field.addEventListener('input', () => edited(field));
    // Typing there later is a step of its own.
    field.addEventListener('blur', () => core.endTyping());
    // The browser keeps no copy of a field's text with the tab's history: the
    // page continues its visit itself, and the browser would write the
    // custom code out again a second after each change (with 1 MB of it, a
    // 50 ms hold of the page).
    field.autocomplete = 'off';
    if (field !== memo)
      keepOneLine(field);
    if (generator.isIntegerField(setting.name))
      field.addEventListener('keydown', stepOnKey);
  }

  // A one-line field keeps only the first line of what a paste or a drop
  // brings (the browser would join the lines), put where the field's
  // selection is.
  function keepOneLine(field) {
    field.spellcheck = false;
    const insertFirstLine = (event, data) => {
      const text = data?.getData('text/plain') ?? '';
      const first = generator.firstLine(text);
      if (first === text)
        return;
      event.preventDefault();
      insertAsTyped(field, first);
    };
    field.addEventListener('paste', (event) => insertFirstLine(event, event.clipboardData));
    field.addEventListener('drop', (event) => insertFirstLine(event, event.dataTransfer));
  }

  // Up and Down step an integer field's value by 1, Page Up and Page Down by
  // 10, when its text reads as an integer: the new text replaces the field's
  // as typing would. Any other text, and a key with a modifier, are left to
  // the field (the border width's list then offers its items).
  function stepOnKey(event) {
    const key = {ArrowUp: 'up', ArrowDown: 'down', PageUp: 'pageUp', PageDown: 'pageDown'}[event.key];
    const field = event.currentTarget;
    if (key === undefined || event.ctrlKey || event.altKey || event.shiftKey || event.metaKey ||
        field.readOnly || field.disabled)
      return;
    const text = generator.steppedInteger(field.value, key);
    if (text === undefined)
      return;
    event.preventDefault();
    field.select();
    insertAsTyped(field, text);
  }

  // ---------------------------------------------------------------------
  // The colour fields: a double-click with the left button opens the colour
  // dialog with the colour last confirmed (black at start), shared by the
  // five fields; a confirmed colour is written as "#RRGGBB" and paints the
  // field that colour, text and background alike, for as long as the core
  // says it holds (draw). Typing changes only the text.

  const picker = byId('dlgColor1');
  let pickingFor = null;
  let dialogColour = '#000000';

  function paintColour(field, colour) {
    field.style.backgroundColor = colour;
    field.style.color = colour;
  }

  for (const field of document.querySelectorAll('input.colour')) {
    field.addEventListener('dblclick', (event) => {
      if (event.button !== 0)
        return;
      pickingFor = field;
      const place = field.getBoundingClientRect();
      picker.style.left = `${place.left}px`;
      picker.style.top = `${place.bottom}px`;
      picker.value = dialogColour;
      try {
        picker.showPicker();
      } catch {
        picker.click();
      }
    });
  }
  picker.addEventListener('change', () => {
    const field = pickingFor;
    pickingFor = null;
    if (!field)
      return;
    dialogColour = picker.value;
    core.pickColour(field.id, picker.value.toUpperCase(), performance.now());
    draw();
    field.focus();
  });

  // ---------------------------------------------------------------------
  // The page's own box (box.mjs)

  const accessKeys = generator.accessKeys();
  const openBox = createBox({ok: browserWords.ok, save: words.saveAnswer, discard: words.discardAnswer,
                             cancel: words.cancelAnswer}, accessKeys);
  const errorTitle = generator.applicationTitle(decodeURIComponent(location.pathname));
  const showError = (message) => openBox(errorTitle, message, ['ok'], 'ok');
  const ask = (question) => openBox(words.saveQuestionTitle, question, ['save', 'discard', 'cancel'], 'cancel');
  // 取消 is the default: writing over another's change is never the quiet choice.
  const askToOverwrite = (question) => openBox(words.saveQuestionTitle, question, ['cancel', 'save'], 'cancel');
  const box = byId('dlg');

  // While a command waits (a question, a file being chosen, read or
  // written) or the page's box is open, no command, entry or key acts: the
  // window's boxes are modal.
  const waiting = () => core.busy() || box.open;

  // ---------------------------------------------------------------------
  // The live preview

  const pane = byId('wb1');
  pane.title = browserWords.pane;
  const live = createLivePreview({
    pane,
    layer: byId('wb1-layer'),
    generator,
    pictures,
    makePage: () => core.livePreview(),
    errorBoxText,
    scriptsNote: browserWords.scriptsDoNotRun,
    onLine: showLine,
    viewAttached: (view) => {
      // A link in the preview opens nothing: the tool fetches nothing, and
      // the frame keeps the tool's document. The mouse never reaches a link
      // (the pane's layer takes it); this stops a link followed from the
      // keyboard, in an engine that runs the tool's listeners in the frame,
      // and the page's policy (frame-src 'none') stops the load in any.
      view.addEventListener('click', (event) => {
        if (event.target instanceof view.Element && event.target.closest('a, area'))
          event.preventDefault();
      }, true);
      // The 文件 keys work in the pane's fields too, in an engine that runs
      // the tool's listeners in the frame. After a click or a drag elsewhere
      // in the pane the keyboard is the page's own (the layer's): Ctrl+Z
      // there takes back a drag in any engine.
      view.addEventListener('keydown', entryKey, true);
    },
    // The margins that put the box where it was let go or an arrow key
    // moved it: the core's move, a burst of keys one step.
    boxMoved: (dx, dy) => {
      if (waiting())
        return;
      if (core.moveBox(dx, dy, performance.now()))
        draw();
    }
  });

  // ---------------------------------------------------------------------
  // Designs (designs.mjs) and the kept session (kept_session.mjs)

  // Offers `bytes` as a download named `name`; the address of the one
  // offered before is let go.
  function offerDownload(bytes, name, type) {
    if (downloadUrl !== null)
      URL.revokeObjectURL(downloadUrl);
    downloadUrl = URL.createObjectURL(new Blob([bytes], {type}));
    const link = document.createElement('a');
    link.href = downloadUrl;
    link.download = name;
    link.click();
  }

  const driver = createDesignDriver({
    core, generator, words, ask, askToOverwrite, showError, download: offerDownload,
    stepped: () => draw()
  });
  // An error the browser met in a command ends it and is shown in the
  // error box.
  function failed(error) {
    draw();
    showError(errorBoxText(String((error && error.message) || error)));
    return false;
  }
  // A command of the core's, carried out to its end.
  const run = (request) => driver.run(request).catch(failed);
  const kept = createKeptSession({core, generator, words, run, handleOf: driver.handleOf, tokenFor: driver.tokenFor,
                                  showError, note: (text) => showLine(text || live.line())});

  // Closing the tab over a named design's unsaved changes asks the browser's
  // own question, where the core would ask its own; the unnamed design is
  // kept by the kept session.
  window.addEventListener('beforeunload', (event) => {
    const request = core.close();
    if (request.kind === 'ask')
      core.answer('cancel');
    if (request.kind !== 'done' || !request.succeeded) {
      event.preventDefault();
      event.returnValue = '';
    }
  });

  // ---------------------------------------------------------------------
  // The commands, as the window's. What a command reached before an error
  // stays done; the error is shown in the error box.

  // 调试效果: the shop address as normalised, the search-box buffer, the
  // preview page in the pane and files.html offered as a download.
  function preview() {
    const run = core.preview();
    draw();
    if (run.page !== undefined) {
      live.show(run.page);
      offerDownload(generator.filesHtml(run.page), generator.previewFileName, 'text/html');
    }
    if (run.error !== undefined)
      showError(errorBoxText(run.error));
  }

  // 提取搜索框: the search-box buffer as it stands.
  async function copySearchBox() {
    if (await copyText(core.searchBoxBuffer()))
      showLine(words.searchBoxCopied);
  }

  // 提取代码: the custom code with the search-box buffer floating over it.
  async function copyCombinedCode() {
    const result = core.combineCode();
    if (result.error !== undefined) {
      showError(errorBoxText(result.error));
      return;
    }
    if (await copyText(result.text))
      showLine(words.codeCopied);
  }

  // Puts `text` on the clipboard exactly (CR LF kept): the clipboard API,
  // else the copy event of the older API.
  async function copyText(text) {
    try {
      await navigator.clipboard.writeText(text);
      return true;
    } catch {
      let copied = false;
      const onCopy = (event) => {
        event.clipboardData.setData('text/plain', text);
        event.preventDefault();
        copied = true;
      };
      document.addEventListener('copy', onCopy, true);
      try {
        document.execCommand('copy');
      } finally {
        document.removeEventListener('copy', onCopy, true);
      }
      if (!copied)
        showError(browserWords.clipboardRefused);
      return copied;
    }
  }

  const commands = [['btntiaoshi', words.previewButton, preview],
                    ['btnchazhaolan', words.copySearchBoxButton, copySearchBox],
                    ['btntiqu', words.copyCodeButton, copyCombinedCode]];
  for (const [id, caption, command] of commands) {
    showCaption(byId(id), caption, accessKeys[id]);
    byId(id).setAttribute('aria-keyshortcuts', `Alt+${accessKeys[id]}`);
    byId(id).addEventListener('click', () => {
      if (!waiting())
        command();
    });
  }
  byId('btntiaoshi').title = words.previewButtonHint;

  // ---------------------------------------------------------------------
  // The 文件 menu, built from the core's table: each entry's caption, the
  // first of its shortcuts shown beside it, when it can be chosen, and what
  // it does. The menu opens, closes and moves between its entries.

  const undo = () => {
    core.undo();
    draw();
  };
  const redo = () => {
    core.redo();
    draw();
  };
  const readyMade = generator.readyMadeDesigns();
  const entryWork = {
    open: () => run(core.open()),
    save: () => run(core.save()),
    saveAs: () => run(core.saveAs()),
    undo,
    redo,
    restoreDefaults: () => run(core.restoreDefaults()),
    restoreLastSession: () => kept.restore().catch(failed),
    livePreview: () => byId('mnushishi').click()
  };

  const menuButton = byId('mnuwenjian');
  const menuList = byId('mnuwenjian-list');
  showCaption(menuButton, words.fileMenu, accessKeys.fileMenu);
  menuButton.setAttribute('aria-keyshortcuts', `Alt+${accessKeys.fileMenu}`);

  // The entries, each {entry (the core's), element, keys}.
  const entries = [];
  function menuItem(tag, id, caption) {
    const element = document.createElement(tag);
    element.type = 'button';
    element.setAttribute('role', 'menuitem');
    if (id)
      element.id = id;
    element.textContent = caption;
    return element;
  }
  for (const entry of generator.fileMenu()) {
    if (entry.windowOnly)
      continue;
    if (entry.separatorBefore)
      menuList.append(document.createElement('hr'));
    let element;
    if (entry.command === 'readyMade') {
      element = document.createElement('div');
      element.id = entry.id;
      element.setAttribute('role', 'group');
      element.setAttribute('aria-labelledby', `${entry.id}-caption`);
      const caption = document.createElement('span');
      caption.id = `${entry.id}-caption`;
      showCaption(caption, entry.caption, entry.accessKey);
      element.append(caption);
      readyMade.forEach((design, index) => {
        const item = menuItem('button', '', design.name);
        item.dataset.design = design.stem;
        item.addEventListener('click', () => {
          if (!waiting())
            run(core.openReadyMade(index));
        });
        element.append(item);
      });
    } else if (entry.command === 'livePreview') {
      // A check entry, on at every start.
      element = document.createElement('label');
      element.className = 'check';
      const check = document.createElement('input');
      check.type = 'checkbox';
      check.id = entry.id;
      check.setAttribute('role', 'menuitemcheckbox');
      check.checked = true;
      check.addEventListener('change', () => live.setEnabled(check.checked));
      const caption = document.createElement('span');
      caption.id = `${entry.id}-caption`;
      showCaption(caption, entry.caption, entry.accessKey);
      element.append(check, caption);
    } else {
      element = menuItem('button', entry.id, entry.caption);
      showCaption(element, entry.caption, entry.accessKey);
      element.addEventListener('click', () => {
        if (!waiting())
          entryWork[entry.command]();
      });
    }
    if (entry.shortcuts.length > 0)
      element.dataset.keys = shortcutText(entry.shortcuts[0]);
    menuList.append(element);
    entries.push({entry, element, keys: entry.shortcuts});
  }

  // An entry can be chosen when the core's table says so, and never while a
  // command waits.
  function updateEntries() {
    for (const {entry, element} of entries) {
      const on = core.canChoose(entry.enabled);
      if (entry.command === 'readyMade')
        element.querySelectorAll('button').forEach((item) => { item.disabled = !on; });
      else if (entry.command === 'livePreview')
        element.querySelector('input').disabled = !on;
      else
        element.disabled = !on;
    }
  }

  const menuEntries = () => [...menuList.querySelectorAll('button:enabled, input:enabled')];

  function openMenu(open) {
    menuList.hidden = !open;
    menuButton.setAttribute('aria-expanded', String(open));
    if (open)
      menuEntries()[0]?.focus();
  }
  menuButton.addEventListener('click', () => openMenu(menuList.hidden));
  // An entry chosen closes the menu, after the entry's own work.
  menuList.addEventListener('click', (event) => {
    if (event.target.closest('button, input'))
      openMenu(false);
  });
  menuList.addEventListener('keydown', (event) => {
    const items = menuEntries();
    const at = items.indexOf(document.activeElement);
    if (event.key === 'Escape') {
      openMenu(false);
      menuButton.focus();
    } else if (event.key === 'ArrowDown' || event.key === 'ArrowUp') {
      const step = event.key === 'ArrowDown' ? 1 : items.length - 1;
      items[(at + step) % items.length]?.focus();
    } else if (event.key === 'Enter' && document.activeElement === byId('mnushishi')) {
      byId('mnushishi').click();
    } else if (!event.altKey && accessKeyOf(event)) {
      // An entry's access key picks it: 模板 goes to its first design.
      const found = entries.find(({entry}) => entry.accessKey.toLowerCase() === accessKeyOf(event));
      if (!found)
        return;
      if (found.entry.command === 'readyMade')
        found.element.querySelector('button:enabled')?.focus();
      else if (found.entry.command === 'livePreview')
        byId('mnushishi').click();
      else if (!found.element.disabled)
        found.element.click();
    } else {
      return;
    }
    event.preventDefault();
  });
  // Alt and an access key: the 文件 menu opens, a command's button is
  // pressed. Not while the box is open: it takes its own keys.
  const altKeyTargets = [menuButton, ...commands.map(([id]) => byId(id))];
  document.addEventListener('keydown', (event) => {
    const key = event.altKey ? accessKeyOf(event) : '';
    const target = key && altKeyTargets.find((element) => element.dataset.accessKey === key);
    if (!target || byId('dlg').open)
      return;
    event.preventDefault();
    if (target === menuButton)
      openMenu(true);
    else if (!target.disabled)
      target.click();
  });
  document.addEventListener('pointerdown', (event) => {
    if (!menuList.hidden && !event.target.closest('.menu'))
      openMenu(false);
  });
  window.addEventListener('blur', () => openMenu(false));

  // The entries' keys, in the page, its fields and the pane: Ctrl+Z and
  // Ctrl+Shift+Z or Ctrl+Y are the design's undo and redo everywhere, never
  // a field's own. A key is taken from the browser also while it does
  // nothing (a command waits, or its entry cannot be chosen).
  function entryKey(event) {
    if (!(event.ctrlKey || event.metaKey) || event.altKey)
      return;
    const key = event.key.toLowerCase();
    const found = entries.find(({keys}) => keys.some((one) => one.key === key && one.shift === event.shiftKey));
    if (!found)
      return;
    event.preventDefault();
    if (waiting())
      return;
    if (found.entry.command === 'livePreview' || !found.element.disabled)
      entryWork[found.entry.command]();
  }
  document.addEventListener('keydown', entryKey, true);
  // A field's own undo and redo (its context menu's) are the design's.
  document.addEventListener('beforeinput', (event) => {
    if (event.inputType !== 'historyUndo' && event.inputType !== 'historyRedo')
      return;
    event.preventDefault();
    if (!waiting())
      (event.inputType === 'historyUndo' ? undo : redo)();
  }, true);

  // ---------------------------------------------------------------------
  // The start

  byId('about').textContent = `chazhaolan ${generator.version}`;
  draw();
  window.addEventListener('chazhaolan-shown', () => {
    document.documentElement.dataset.ready = 'yes';
  }, {once: true});
  return kept.start();
}
