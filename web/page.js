// SPDX-License-Identifier: MIT
// The browser edition's page, as the window: the settings' fields (captions,
// hints and defaults from the module's settings table), the three commands
// with the window's semantics (ui/commands.*), the colour fields' colour
// dialog (ui/colour_fields.*), the integer fields' keys (ui/integer_keys.*),
// the 文件 menu, the page's own box (box.js) and the live preview (live.js).
// Designs (web/designs.js) are given the object `page` and
// wire the menu's design entries.
'use strict';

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

// The error box's title, as the window makes it from its program file's
// name (ui/error_box.cpp), made from the page file's: the name cut before its
// first ".", the first character kept and the rest in lower case
// ("chazhaolan.html" gives "chazhaolan", as the program "chazhaolan" does).
function applicationTitle(path) {
  const name = path.slice(path.lastIndexOf('/') + 1).split('.')[0];
  return name.slice(0, 1) + name.slice(1).toLowerCase();
}

// A menu caption of the window's (" 文件(&F) "): its text without the blanks
// around it and the mark of its key, and the key.
function menuCaption(caption) {
  const key = /&(.)/.exec(caption);
  return {text: caption.trim().replace(/&(.)/, '$1'), key: key ? key[1].toLowerCase() : ''};
}

// The text up to its first CR or LF: what a one-line field keeps of a
// pasted or given text, as the window's fields (ui/controls.cpp).
function firstLine(text) {
  const end = text.search(/[\r\n]/);
  return end < 0 ? text : text.slice(0, end);
}

// Replaces the field's selection with `text` as typing would: the field's
// own undo takes it back, and it is told by an input event.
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

function startPage(generator) {
  const table = generator.settingsTable();
  const words = generator.windowWords();
  const errorBoxText = (message) => generator.errorBoxText(message);
  const fields = Object.fromEntries(table.map(({name}) => [name, byId(name)]));
  const memo = fields.mmozidingyi;
  const changeListeners = [];
  // The custom code as given by the defaults or a design, kept exactly (the
  // field's own text has LF for every line break) until the user edits it;
  // then the field's text with every line break CR LF, as the window's
  // multi-line field gives it back (ui/controls.cpp), read once per edit.
  let codeGiven = null;
  let codeRead = null;
  // The search-box buffer: what 调试效果 made last, which 提取搜索框 copies
  // and 提取代码 wraps.
  let searchBoxBuffer = generator.initialSearchBoxBuffer;
  let downloadUrl = null;

  function codeText() {
    if (codeGiven !== null)
      return codeGiven;
    if (codeRead === null)
      codeRead = memo.value.replace(/[\n\u2028\u2029]/g, '\r\n');
    return codeRead;
  }

  function settings() {
    const object = {};
    for (const {name} of table)
      object[name] = fields[name] === memo ? codeText() : fields[name].value;
    return object;
  }

  function fieldChanged(field) {
    if (field === memo) {
      codeGiven = null;
      codeRead = null;
    }
    live.changed();
    for (const listener of changeListeners)
      listener();
  }

  // Puts `text` into the field of the setting `name` as if typed.
  function setAsTyped(name, text) {
    fields[name].value = firstLine(text);
    fieldChanged(fields[name]);
  }

  function setSettings(object) {
    for (const {name, defaultText} of table) {
      const text = typeof object[name] === 'string' ? object[name] : defaultText;
      if (fields[name] === memo) {
        memo.value = text;
        codeGiven = text;
        codeRead = null;
      } else {
        fields[name].value = firstLine(text);
      }
    }
    // A colour picked before belongs to the design let go.
    for (const field of document.querySelectorAll('input.colour'))
      paintColour(field, '');
    live.changed();
  }

  // ---------------------------------------------------------------------
  // The fields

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
    field.addEventListener('input', () => fieldChanged(field));
    if (field !== memo)
      keepOneLine(field);
    if (setting.integerOrder > 0)
      field.addEventListener('keydown', stepOnKey);
  }

  // A one-line field keeps only the first line of what a paste or a drop
  // brings (the browser would join the lines), put where the field's
  // selection is.
  function keepOneLine(field) {
    field.spellcheck = false;
    field.autocomplete = 'off';
    const insertFirstLine = (event, data) => {
      const text = data?.getData('text/plain') ?? '';
      if (!/[\r\n]/.test(text))
        return;
      event.preventDefault();
      insertAsTyped(field, firstLine(text));
    };
    field.addEventListener('paste', (event) => insertFirstLine(event, event.clipboardData));
    field.addEventListener('drop', (event) => insertFirstLine(event, event.dataTransfer));
  }

  // Up and Down step an integer field's value by 1, Page Up and Page Down by
  // 10, when its text reads as an integer: the new text replaces the field's
  // as typing would. Any other text, and a key with a modifier, are left to
  // the field (the border width's list then offers its items).
  function stepOnKey(event) {
    const step = {ArrowUp: 1, ArrowDown: -1, PageUp: 10, PageDown: -10}[event.key];
    const field = event.currentTarget;
    if (step === undefined || event.ctrlKey || event.altKey || event.shiftKey || event.metaKey ||
        field.readOnly || field.disabled)
      return;
    const text = generator.steppedInteger(field.value, step);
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
  // field that colour, text and background alike, until a design is adopted.
  // Typing changes only the text.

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
    paintColour(field, picker.value);
    setAsTyped(field.id, picker.value.toUpperCase());
    field.focus();
  });

  // ---------------------------------------------------------------------
  // The page's own box (box.js)

  const openBox = createBox({ok: browserWords.ok, save: words.saveAnswer, discard: words.discardAnswer,
                             cancel: words.cancelAnswer});
  const errorTitle = applicationTitle(decodeURIComponent(location.pathname));
  const showError = (message) => openBox(errorTitle, message, ['ok'], 'ok');
  const ask = (question) => openBox(words.saveQuestionTitle, question, ['save', 'discard', 'cancel'], 'cancel');

  // ---------------------------------------------------------------------
  // The live preview

  const pane = byId('wb1');
  pane.title = browserWords.pane;
  const live = createLivePreview({
    pane,
    generator,
    readSettings: settings,
    errorBoxText,
    scriptsNote: browserWords.scriptsDoNotRun,
    onLine: showLine,
    viewAttached: (view) => {
      // A link in the preview opens nothing: the tool fetches nothing, and
      // the frame keeps the tool's document.
      view.addEventListener('click', (event) => {
        if (event.target instanceof view.Element && event.target.closest('a, area'))
          event.preventDefault();
      }, true);
      // The window's keys work in the pane too: Ctrl+Z there takes back a drag.
      view.addEventListener('keydown', paneKey, true);
    },
    // The margins that put the box where it was let go, as one step.
    boxMoved: (dx, dy) => {
      const margins = generator.moveBox(settings(), dx, dy);
      if (margins.error !== undefined)
        return; // a margin is not an integer: nothing moves
      page.changeAsOneStep(() => {
        fields.edtyoubianju.value = margins.edtyoubianju;
        fields.edtdingbianju.value = margins.edtdingbianju;
        fieldChanged(fields.edtdingbianju);
      });
    }
  });

  // ---------------------------------------------------------------------
  // The commands, as the window's (ui/commands.cpp). What a command reached
  // before an error stays done; the error is shown in the error box.

  // 调试效果: the shop address as normalised, the search-box buffer, the
  // preview page in the pane and files.html offered as a download.
  function preview() {
    const run = generator.runPreview(settings());
    if (run.address !== undefined)
      setAsTyped('edtdizhi', run.address);
    if (run.searchBox !== undefined)
      searchBoxBuffer = run.searchBox;
    if (run.page !== undefined) {
      live.show(run.page);
      offerDownload(generator.filesHtml(run.page), generator.previewFileName, 'text/html');
    }
    if (run.error !== undefined)
      showError(errorBoxText(run.error));
  }

  // 提取搜索框: the search-box buffer as it stands.
  async function copySearchBox() {
    if (await copyText(searchBoxBuffer))
      showLine(words.searchBoxCopied);
  }

  // 提取代码: the custom code with the search-box buffer floating over it.
  async function copyCombinedCode() {
    const result = generator.runCommand('combined-code', settings(), searchBoxBuffer);
    if (result.error !== undefined) {
      showError(errorBoxText(result.error));
      return;
    }
    if (await copyText(result.text))
      showLine(words.codeCopied);
  }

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
  for (const [id, caption, run] of commands) {
    byId(id).textContent = caption;
    byId(id).addEventListener('click', run);
  }
  byId('btntiaoshi').title = words.previewButtonHint;

  // ---------------------------------------------------------------------
  // The 文件 menu. The design entries' work and keys are designs.js's; the
  // menu opens, closes and moves between its entries.

  const menuButton = byId('mnuwenjian');
  const menuList = byId('mnuwenjian-list');
  const fileMenu = menuCaption(words.fileMenu);
  menuButton.textContent = fileMenu.text;
  menuButton.accessKey = fileMenu.key;
  const entryCaptions = {mnudakai: words.openDesign, mnubaocun: words.saveDesign, mnulingcun: words.saveDesignAs,
                         mnuchexiao: words.undo, mnumoren: words.restoreDefaults,
                         mnushangci: words.restoreLastSession, 'mnumoban-caption': words.readyMadeMenu,
                         'mnushishi-caption': words.livePreview};
  for (const [id, caption] of Object.entries(entryCaptions))
    byId(id).textContent = caption;
  for (const design of generator.readyMadeDesigns()) {
    const entry = document.createElement('button');
    entry.type = 'button';
    entry.setAttribute('role', 'menuitem');
    entry.dataset.design = design.stem;
    entry.textContent = design.name;
    byId('mnumoban').append(entry);
  }
  const menuEntries = () => [...menuList.querySelectorAll('button:enabled, input')];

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
    const entries = menuEntries();
    const at = entries.indexOf(document.activeElement);
    if (event.key === 'Escape') {
      openMenu(false);
      menuButton.focus();
    } else if (event.key === 'ArrowDown' || event.key === 'ArrowUp') {
      const step = event.key === 'ArrowDown' ? 1 : entries.length - 1;
      entries[(at + step) % entries.length]?.focus();
    } else if (event.key === 'Enter' && document.activeElement === byId('mnushishi')) {
      byId('mnushishi').click();
    } else {
      return;
    }
    event.preventDefault();
  });
  document.addEventListener('pointerdown', (event) => {
    if (!menuList.hidden && !event.target.closest('.menu'))
      openMenu(false);
  });
  window.addEventListener('blur', () => openMenu(false));

  byId('mnushishi').addEventListener('change', (event) => live.setEnabled(event.target.checked));

  // The 文件 entries' keys, as in the window: Ctrl+O, Ctrl+S, Ctrl+Shift+S
  // and Ctrl+L choose their entries, in the page and in the pane (which has
  // the keyboard after a click or a drag there). Ctrl+Z is designs.js's in
  // the page; in the pane it takes back the last step (a dragged box).
  const entryKeys = {o: 'mnudakai', s: 'mnubaocun', S: 'mnulingcun', l: 'mnushishi'};
  function entryKey(event) {
    if (!(event.ctrlKey || event.metaKey) || event.altKey)
      return;
    const letter = event.key.toLowerCase();
    const id = entryKeys[event.shiftKey ? letter.toUpperCase() : letter];
    if (id === undefined)
      return;
    event.preventDefault();
    if (!byId(id).disabled)
      byId(id).click();
  }
  document.addEventListener('keydown', entryKey);
  function paneKey(event) {
    if ((event.ctrlKey || event.metaKey) && !event.altKey && !event.shiftKey && event.key.toLowerCase() === 'z') {
      event.preventDefault();
      page.undo?.();
      return;
    }
    entryKey(event);
  }

  // ---------------------------------------------------------------------
  // The page, for designs.js

  const page = {
    generator,
    table,
    // The settings as the fields hold them: {name: text}.
    settings,
    // Fills every field (a missing setting at its default) as one change;
    // the preview follows. The custom code is kept exactly as given.
    setSettings,
    // `listener()` runs after every change the user makes: typing, a drag, a
    // key step, a picked colour, the address 调试效果 normalised.
    onChange(listener) {
      changeListeners.push(listener);
    },
    // Runs `fn`, which changes fields (a drag sets both margins, telling the
    // change listeners once); designs.js makes it one undo step.
    changeAsOneStep(fn) {
      fn();
    },
    // Takes back the last step (Ctrl+Z in the pane): designs.js's.
    undo: null,
    showError,
    // Shows `text` in the quiet line; empty: the live preview's line again.
    note(text) {
      showLine(text || live.line());
    },
    ask,
    entry: byId,
    // Offers `bytes` as a download named `name`, of the media type `type`.
    download: offerDownload
  };

  // Every field holds its default at start.
  setSettings({});
  document.title = words.windowCaption;
  window.chazhaolanInstallDesigns(page);
  window.addEventListener('chazhaolan-shown', () => {
    document.documentElement.dataset.ready = 'yes';
  }, {once: true});
}

createChazhaolan().then(startPage, (error) => {
  showLine(browserWords.moduleFailed + error);
});
