// SPDX-License-Identifier: MIT
// The browser edition's page, as the window: the settings' fields (captions,
// hints and defaults from the module's settings table), the three commands
// with the window's semantics (ui/commands.*), the colour fields' colour
// dialog (ui/colour_fields.*), the integer fields' keys (ui/integer_keys.*),
// the 文件 menu, the page's own box (dlg) and the live preview (live.js).
// Designs (web/designs.js, when it is there) are given the object `page` and
// wire the menu's design entries.
'use strict';

// Words of the browser edition alone: the window has nothing like them.
const browserWords = {
  pane: '预览',
  scriptsDoNotRun: '自定义代码中的脚本在浏览器版中不运行。',
  clipboardRefused: '浏览器没有允许写入剪贴板。',
  moduleFailed: '生成器无法在这个浏览器中运行：'
};

// TODO(words): the window's own words, as ui/ has them (product.h,
// Unitchazhaolan.cpp, settings_panel.cpp, commands.cpp, error_box.cpp,
// qt_platform_services.cpp), until the module gives them (generator.words).
const windowWordsFromUi = {
  windowCaption: 'chazhaolan 淘宝店铺搜索框生成器 — chazhaolan 开发组',
  mnuwenjian: '文件(F)',
  mnudakai: '打开设计...',
  mnubaocun: '保存设计',
  mnulingcun: '设计另存为...',
  mnuchexiao: '撤销',
  mnumoren: '恢复默认设置',
  mnushangci: '恢复上次的设置',
  mnumoban: '模板',
  mnushishi: '实时预览',
  btntiaoshi: '调试效果',
  btntiaoshiHint: '点击次数调试效果',
  btnchazhaolan: '提取搜索框',
  btntiqu: '提取代码',
  searchBoxCopied: '搜索框生成并提取成功！',
  codeCopied: '搜索框与自定义代码结合生成并提取完毕！',
  errorTitle: 'Chazhaolan',
  questionTitle: '保存设计',
  ok: '确定',
  save: '保存',
  discard: '不保存',
  cancel: '取消'
};
// TODO(words): the fields' hints, until the settings table gives them (hint).
const hintsFromUi = {
  edtdizhi: '注意要输入短地址到.com结束',
  edtgaodu: '整个搜索框的高度',
  edtsexi: '搜索按钮及线框的颜色'
};

const byId = (id) => document.getElementById(id);

// The text of the error box for a message, as the window's (ui/error_box.cpp):
// a "." appended when the message is not empty and its last character sorts
// after "." (every letter, digit and non-ASCII character does).
function errorBoxText(message) {
  return message !== '' && message.charCodeAt(message.length - 1) > 0x2e ? message + '.' : message;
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
  const word = (key) => generator.words?.[key] ?? windowWordsFromUi[key];
  const fields = Object.fromEntries(table.map(({name}) => [name, byId(name)]));
  const memo = fields.mmozidingyi;
  const changeListeners = [];
  // The custom code as given by the defaults or a design, kept exactly (the
  // field's own text has LF for every line break) until the user edits it;
  // then the field's text with every line break CR LF, as the window's
  // multi-line field gives it back (ui/controls.cpp), read once per edit.
  let codeGiven = null;
  let codeRead = null;
  // Whether the last change replaced fields at once (a drag, a design) rather
  // than the user's typing: Ctrl+Z in a field then takes back that step.
  let lastChangeWasStep = false;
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
    lastChangeWasStep = false;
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
    lastChangeWasStep = true;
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
    const hint = setting.hint ?? hintsFromUi[setting.name];
    if (hint)
      field.title = hint;
    field.addEventListener('input', () => fieldChanged(field));
    if (field !== memo)
      keepOneLine(field);
    if (setting.integerOrder > 0)
      field.addEventListener('keydown', stepOnKey);
  }

  // A one-line field keeps only the first line of what a paste or a drop
  // brings (the browser would join the lines).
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
  // The page's own box

  let dialogs = Promise.resolve();
  const dialogButtons = {ok: 'dlgok', save: 'dlgsave', discard: 'dlgdiscard', cancel: 'dlgcancel'};
  for (const [answer, id] of Object.entries(dialogButtons))
    byId(id).textContent = word(answer);

  // Shows the box with `title`, `text` and the buttons `answers` (the first
  // one the default); gives the answer, `escape` for Escape. One box at a time:
  // a second waits for the first to be answered.
  function openBox(title, text, answers, escape) {
    const answered = dialogs.then(() => new Promise((resolve) => {
      const dlg = byId('dlg');
      const focused = document.activeElement;
      byId('dlgtitle').textContent = title;
      byId('dlgtext').textContent = text;
      const clicks = [];
      for (const [answer, id] of Object.entries(dialogButtons)) {
        const button = byId(id);
        button.hidden = !answers.includes(answer);
        const click = () => finish(answer);
        button.addEventListener('click', click);
        clicks.push([button, click]);
      }
      const onCancel = (event) => {
        event.preventDefault();
        finish(escape);
      };
      dlg.addEventListener('cancel', onCancel);
      function finish(answer) {
        for (const [button, click] of clicks)
          button.removeEventListener('click', click);
        dlg.removeEventListener('cancel', onCancel);
        dlg.close();
        focused?.focus?.();
        resolve(answer);
      }
      dlg.showModal();
      byId(dialogButtons[answers[0]]).focus();
    }));
    dialogs = answered.catch(() => {});
    return answered;
  }

  const showError = (message) => openBox(word('errorTitle'), message, ['ok'], 'ok');
  const ask = (question) => openBox(word('questionTitle'), question, ['save', 'discard', 'cancel'], 'cancel');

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
      // A link in the preview opens nothing: the tool fetches nothing.
      view.addEventListener('click', (event) => {
        if (event.target instanceof view.Element && event.target.closest('a[href], area[href]'))
          event.preventDefault();
      }, true);
      // The window's keys work in the pane too: Ctrl+Z there takes back a drag.
      view.addEventListener('keydown', (event) => shortcutKey(event, false), true);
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
        lastChangeWasStep = true;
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
      offerDownload(generator.filesHtml(run.page), generator.previewFileName);
    }
    if (run.error !== undefined)
      showError(errorBoxText(run.error));
  }

  // 提取搜索框: the search-box buffer as it stands.
  async function copySearchBox() {
    if (await copyText(searchBoxBuffer))
      showLine(word('searchBoxCopied'));
  }

  // 提取代码: the custom code with the search-box buffer floating over it.
  async function copyCombinedCode() {
    const result = generator.runCommand('combined-code', settings(), searchBoxBuffer);
    if (result.error !== undefined) {
      showError(errorBoxText(result.error));
      return;
    }
    if (await copyText(result.text))
      showLine(word('codeCopied'));
  }

  function offerDownload(bytes, name) {
    if (downloadUrl !== null)
      URL.revokeObjectURL(downloadUrl);
    downloadUrl = URL.createObjectURL(new Blob([bytes], {type: 'text/html'}));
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

  const commands = {btntiaoshi: preview, btnchazhaolan: copySearchBox, btntiqu: copyCombinedCode};
  for (const [id, run] of Object.entries(commands)) {
    byId(id).textContent = word(id);
    byId(id).addEventListener('click', run);
  }
  byId('btntiaoshi').title = word('btntiaoshiHint');

  // ---------------------------------------------------------------------
  // The 文件 menu. The design entries' work is designs.js's; the menu opens,
  // closes, moves between its entries and gives them their keys.

  const menuButton = byId('mnuwenjian');
  const menuList = byId('mnuwenjian-list');
  menuButton.textContent = word('mnuwenjian');
  for (const id of ['mnudakai', 'mnubaocun', 'mnulingcun', 'mnuchexiao', 'mnumoren', 'mnushangci'])
    byId(id).textContent = word(id);
  byId('mnumoban-caption').textContent = word('mnumoban');
  byId('mnushishi-caption').textContent = word('mnushishi');
  for (const design of generator.readyMadeDesigns?.() ?? []) {
    const entry = document.createElement('button');
    entry.type = 'button';
    entry.setAttribute('role', 'menuitem');
    entry.dataset.design = design.stem;
    entry.textContent = design.caption;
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

  // The entries' keys, as the window's. Ctrl+Z in a field is the field's own
  // undo, unless the last change replaced fields at once (a drag, a design).
  const keys = [['o', false, 'mnudakai'], ['s', false, 'mnubaocun'], ['s', true, 'mnulingcun'],
                ['l', false, 'mnushishi'], ['z', false, 'mnuchexiao']];
  function shortcutKey(event, inPage) {
    if (!(event.ctrlKey || event.metaKey) || event.altKey)
      return;
    const key = keys.find(([letter, shift]) => event.key.toLowerCase() === letter && event.shiftKey === shift);
    if (!key)
      return;
    const entry = byId(key[2]);
    const inField = inPage && event.target instanceof Element && event.target.matches('input, textarea');
    if (key[2] === 'mnuchexiao' && (entry.disabled || (inField && !lastChangeWasStep)))
      return;
    event.preventDefault();
    if (!entry.disabled)
      entry.click();
  }
  document.addEventListener('keydown', (event) => shortcutKey(event, true));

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
    showError,
    // Shows `text` in the quiet line; empty: the live preview's line again.
    note(text) {
      showLine(text || live.line());
    },
    ask,
    entry: byId
  };

  // Every field holds its default at start.
  setSettings({});
  lastChangeWasStep = false;
  document.title = word('windowCaption');
  window.chazhaolanInstallDesigns?.(page);
  window.addEventListener('chazhaolan-shown', () => {
    document.documentElement.dataset.ready = 'yes';
  }, {once: true});
}

createChazhaolan().then(startPage, (error) => {
  showLine(browserWords.moduleFailed + error);
});
