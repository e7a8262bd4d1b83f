// SPDX-License-Identifier: MIT
// The page's settings form: each field a view of the design's text in the
// design core, its caption, group and hint from the module's settings table.
// A field's edits and the user leaving it are told to the core; a one-line
// field keeps the first line of a paste or a drop, an integer field's keys
// step its number, and a colour field opens the colour dialog. Each edit goes
// to the core as a splice (where, how many units removed, what inserted),
// worked out from the selection as the edit began and the caret after it:
// a key in a megabyte of custom code sends the core the key, not the code.
// The page draws the record each call gives through show.

const byId = (id) => document.getElementById(id);

// The input types whose edit is one run of the field's text, worked out
// from the selection as it began and the caret after it, the rest of the
// text as it was: an insertion replaces the selection with what ends at the
// caret; a deletion takes the selection, or the run back or forward from
// the caret, and leaves the caret where the run was; a drag takes the
// selection away. Any other type (a drop, the browser's own undo, a
// spelling correction), and an edit that does not add up so, is worked out
// from the texts before and after.
const insertions = new Set(['insertText', 'insertLineBreak', 'insertParagraph', 'insertFromPaste',
                            'insertFromPasteAsQuotation', 'insertFromYank']);
const deletions = new Set([
  'deleteContentBackward', 'deleteContentForward', 'deleteContent', 'deleteWordBackward', 'deleteWordForward',
  'deleteSoftLineBackward', 'deleteSoftLineForward', 'deleteHardLineBackward', 'deleteHardLineForward',
  'deleteEntireSoftLine', 'deleteByCut'
]);

// The edit that turns `before` into `after`: the run between their common
// start and their common end, never inside a character of two units.
export function spliceBetween(before, after) {
  const shorter = Math.min(before.length, after.length);
  let at = 0;
  while (at < shorter && before.charCodeAt(at) === after.charCodeAt(at))
    ++at;
  if (at > 0 && isHighSurrogate(before.charCodeAt(at - 1)))
    --at;
  let end = 0;
  while (end < shorter - at && before.charCodeAt(before.length - 1 - end) === after.charCodeAt(after.length - 1 - end))
    ++end;
  if (end > 0 && isLowSurrogate(before.charCodeAt(before.length - end)))
    --end;
  return {at, removed: before.length - at - end, inserted: after.slice(at, after.length - end)};
}

const isHighSurrogate = (unit) => unit >= 0xd800 && unit <= 0xdbff;
const isLowSurrogate = (unit) => unit >= 0xdc00 && unit <= 0xdfff;

// `page`: {core, generator, table (the module's settings table),
// draw(changes) (the page draws the record of what a call of the core
// changed)}. Gives {show(changes)}, the fields' part of the page's drawing.
export function createFields(page) {
  const {core, generator, table, draw} = page;
  const fields = Object.fromEntries(table.map(({name}) => [name, byId(name)]));
  const memo = fields.mmozidingyi;

  // What the field shows of `text`: a multi-line field's value gives back
  // each CR LF or CR it was given as one LF.
  const shownIn = (field, text) => (field === memo ? text.replace(/\r\n?/g, '\n') : text);

  // Turns what the field shows by a splice of the core's; the caret stays
  // where it was, as far as the text reaches.
  function putSplice(field, {at, removed, inserted}) {
    const focused = document.activeElement === field;
    const {selectionStart, selectionEnd} = field;
    field.setRangeText(inserted, at, Math.min(at + removed, field.value.length));
    if (focused) {
      const length = field.value.length;
      field.setSelectionRange(Math.min(selectionStart, length), Math.min(selectionEnd, length));
    }
  }

  // Draws the fields' part of a call's record: the splices that make the
  // fields show the design, and the paint of the colour fields it names.
  function show(changes) {
    for (const change of changes.show)
      putSplice(fields[change.name], change);
    for (const name of changes.paint)
      paintColour(fields[name], core.pickedColour(name));
  }

  // The field's selection and length as an edit began (beforeinput), and
  // where the composition of an input method began in it: what the edit is
  // worked out from when it has been made (input), without reading the
  // whole text twice. A composition's last input may come after its end.
  let began = null;
  let composing = null;
  const noteBeginning = (field, type) => {
    began = {field, type, start: field.selectionStart, end: field.selectionEnd, length: field.value.length};
    if (type !== 'insertCompositionText')
      composing = null;
  };

  // The edit the field's input event tells: from the selection and length
  // it began with, where its type says how; else from the text the field
  // showed before it (the core's).
  function spliceOf(field, event) {
    const value = field.value;
    const before = began !== null && began.field === field && began.type === event.inputType ? began : null;
    began = null;
    const data = typeof event.data === 'string' ? event.data : null;
    if (before !== null && field.selectionStart === field.selectionEnd) {
      const caret = field.selectionEnd;
      // Where the text after the caret began before the edit.
      const end = before.length - (value.length - caret);
      const selected = before.start < before.end;
      if (insertions.has(before.type) && before.start <= caret && end === before.end &&
          (data === null || data === value.slice(before.start, caret)))
        return {at: before.start, removed: end - before.start, inserted: value.slice(before.start, caret)};
      if (deletions.has(before.type) && caret <= end && end <= before.length &&
          (selected ? caret === before.start && end === before.end : caret === before.start || end === before.start))
        return {at: caret, removed: end - caret, inserted: ''};
    }
    if (before !== null && before.type === 'deleteByDrag' && before.length - value.length === before.end - before.start)
      return {at: before.start, removed: before.end - before.start, inserted: ''};
    if (before !== null && before.type === 'insertCompositionText' && composing?.field === field && data !== null) {
      // The composition's text replaces the one it showed, or the selection
      // the composition began with.
      const {start} = composing;
      const removed = data.length - (value.length - before.length);
      if (removed >= 0 && start + removed <= before.length && value.slice(start, start + data.length) === data)
        return {at: start, removed, inserted: data};
    }
    return spliceBetween(shownIn(field, core.text(field.id)), value);
  }

  // The field's edit, told to the core as a splice.
  function edited(field, event) {
    const {at, removed, inserted} = spliceOf(field, event);
    draw(core.edit(field.id, at, removed, inserted, performance.now()));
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
    field.addEventListener('beforeinput', (event) => noteBeginning(field, event.inputType));
    field.addEventListener('input', (event) => edited(field, event));
    field.addEventListener('compositionstart', () => {
      composing = {field, start: field.selectionStart};
    });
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

  // Replaces the field's selection with `text` as typing would, told by an
  // input event (execCommand's edit comes with no beforeinput).
  function insertAsTyped(field, text) {
    field.focus();
    noteBeginning(field, 'insertText');
    if (!document.execCommand('insertText', false, text)) {
      noteBeginning(field, 'insertText');
      field.setRangeText(text, field.selectionStart, field.selectionEnd, 'end');
      field.dispatchEvent(new InputEvent('input', {bubbles: true, inputType: 'insertText', data: text}));
    }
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
  // says it holds (show). Typing changes only the text.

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
    draw(core.pickColour(field.id, picker.value.toUpperCase(), performance.now()));
    field.focus();
  });

  return {show};
}
