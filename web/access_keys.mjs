// SPDX-License-Identifier: MIT
// The page's form of an access key (the window writes "打开设计(&O)...",
// Qt underlines the O and Alt+O picks it): the caption, then the key in
// brackets and underlined, before a closing "..."; Alt and the key press a
// button of the page, the key alone picks an entry of an open menu or an
// answer of the box.

// Writes `caption` into `element` with `key` ("O") marked, and keeps the key
// on the element (data-access-key, lower case) for accessKeyOf.
export function showCaption(element, caption, key) {
  const more = caption.endsWith('...') ? '...' : '';
  const mark = document.createElement('u');
  mark.textContent = key;
  element.replaceChildren(`${caption.slice(0, caption.length - more.length)}(`, mark, `)${more}`);
  element.dataset.accessKey = key.toLowerCase();
}

// The letter a keydown names ("o"), whatever the keyboard's layout or Alt
// makes of the character; '' for a key that is no letter or comes with Ctrl,
// Cmd or Shift.
export function accessKeyOf(event) {
  if (event.ctrlKey || event.metaKey || event.shiftKey || !/^Key[A-Z]$/.test(event.code))
    return '';
  return event.code.slice(3).toLowerCase();
}

// The settings field that Alt and `key` ("d") take the keyboard to: the one
// whose label (or group's caption, for a group's first field without a
// label) carries the key, in the form `form`. Fields of one caption share its
// key; the key goes to the next of them after the field in hand, in the
// keyboard's order. null for a key no field has.
export function fieldOfAccessKey(form, key) {
  const fields = [...form.querySelectorAll('label[data-access-key], legend[data-access-key]')]
    .filter((caption) => caption.dataset.accessKey === key)
    .map((caption) => (caption.tagName === 'LABEL' ? caption.control : caption.parentElement.elements[0]));
  return fields[fields.indexOf(document.activeElement) + 1] ?? fields[0] ?? null;
}

// While Alt alone is held down, the settings fields' keys are shown as tips
// on their captions (page.css, [data-keys-shown]): the captions have no room
// for a "(K)" in the design's widths. Letting Alt go, another key or the
// page losing the keyboard hide them.
export function showFieldKeysWhileAlt() {
  const root = document.documentElement;
  const show = (shown) => {
    if (shown)
      root.dataset.keysShown = '';
    else
      delete root.dataset.keysShown;
  };
  document.addEventListener('keydown', (event) => {
    show(event.key === 'Alt' && !event.ctrlKey && !event.shiftKey && !event.metaKey);
  }, true);
  document.addEventListener('keyup', (event) => {
    if (event.key === 'Alt')
      show(false);
  }, true);
  window.addEventListener('blur', () => show(false));
}
