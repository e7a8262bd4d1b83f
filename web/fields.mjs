// SPDX-License-Identifier: MIT
// The page's settings form: each field a view of the design's text in the
// design core (the page's build wrote the form, its captions and hints).
// A field's edits and the user leaving it are told to the core; a one-line
// field keeps the first line of a paste or a drop, an integer field's keys
// step its number, and a colour field opens the colour dialog. The page
// draws what the core changed through showChanged.

const byId = (id) => document.getElementById(id);

// Replaces the field's selection with `text` as typing would, told by an
// input event.
function insertAsTyped(field, text) {
  field.focus();
  if (!document.execCommand('insertText', false, text)) {
    field.setRangeText(text, field.selectionStart, field.selectionEnd, 'end');
    field.dispatchEvent(new Event('input', {bubbles: true}));
  }
}

// `page`: {core, generator, table (the module's settings table),
// draw(edited) (the page draws what the core holds after a call; `edited`:
// the field whose edit the call told)}. Gives {showChanged(edited)}, the
// fields' part of the page's drawing.
export function createFields(page) {
  const {core, generator, table, draw} = page;
  const fields = Object.fromEntries(table.map(({name}) => [name, byId(name)]));
  const memo = fields.mmozidingyi;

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

  // Puts into the fields the core changed their texts (and a colour field's
  // paint), but into `edited`, the field whose edit the call told, which
  // holds the core's text already (a large custom code is not fetched and
  // compared twice).
  function showChanged(edited) {
    const changed = core.takeChangedFields();
    for (const name of changed) {
      const field = fields[name];
      if (field !== edited)
        putText(field, core.text(name));
      if (field.classList.contains('colour'))
        paintColour(field, core.pickedColour(name));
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
  // says it holds (showChanged). Typing changes only the text.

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

  return {showChanged};
}
