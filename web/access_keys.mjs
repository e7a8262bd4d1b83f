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

// The settings field that Alt and `key` ("d") take the keyboard to, by the
// form table's rule (`generator`: the module): fields of one caption share
// its key, and it goes to the next of them after the field in hand. null for
// a key no field has.
export function fieldOfAccessKey(generator, key) {
  const name = generator.fieldOfAccessKey(key, document.activeElement?.id ?? '');
  return name === null ? null : document.getElementById(name);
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
