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
