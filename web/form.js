// SPDX-License-Identifier: MIT
// The page's settings form, written when the page is built (web/assemble.js
// puts it in place of the template's form marker) from the module's
// settingsForm(), the table the window builds its panel from: the six
// groups in the keyboard's order, each a fieldset with its caption as the
// legend, its fields (each after its label, the border width's list with
// its items, the custom code a text area) and, in ⑥, the three command
// buttons, whose captions the page writes when it starts (commands.mjs).
// page.css places them as the window does. A field's caption is its label's
// text, or for a field without a label its accessible name; its hint is its
// title. A label carries its field's access key, and the caption of a group
// whose first field has no label that field's: Alt and the key take the
// keyboard there (access_keys.mjs).
'use strict';

const escaped = (text) => text.replace(/[&<>"]/g, (character) => `&${{'&': 'amp', '<': 'lt', '>': 'gt', '"': 'quot'}[character]};`);

// A caption's text. Its access key is not written into it: the captions
// keep the width the design gives them, and the page shows the keys as tips
// while Alt is held (access_keys.mjs).
function captionMarkup({caption}) {
  return escaped(caption);
}

// The attribute that gives the page an element's access key (lower case).
const keyAttribute = ({accessKey}) => (accessKey ? ` data-access-key="${accessKey.toLowerCase()}"` : '');

// `key`: the field's access key, its label's or its group's ('' for none;
// the table's accessKey).
function fieldMarkup(field, first, key) {
  const attributes = [`id="${field.name}"`];
  if (field.kind === 'colour')
    attributes.push('class="colour"');
  if (field.kind === 'list')
    attributes.push(`list="${field.name}-items"`);
  if (field.kind === 'code')
    attributes.push('spellcheck="false"');
  if (field.hint)
    attributes.push(`title="${escaped(field.hint)}"`);
  if (!field.label)
    attributes.push(`aria-label="${escaped(field.caption.caption)}"`);
  if (key)
    attributes.push(`aria-keyshortcuts="Alt+${key}"`);
  if (first)
    attributes.push('autofocus');
  const control = field.kind === 'code' ? `<textarea ${attributes.join(' ')}></textarea>`
                                        : `<input ${attributes.join(' ')}>`;
  const label = field.label ? `<label id="${field.label}" for="${field.name}"${keyAttribute(field.caption)}>` +
                              `${captionMarkup(field.caption)}</label>` : '';
  const lines = [`    ${label}${control}`];
  if (field.kind === 'list') {
    const options = field.items.map((item) => `<option value="${escaped(item)}">`).join('');
    lines.push(`    <datalist id="${field.name}-items">${options}</datalist>`);
  }
  return lines;
}

// The form's markup, one line a field (its label before it), indented as
// the template's lines around it.
function formMarkup(groups) {
  const lines = [];
  groups.forEach((group, index) => {
    lines.push(`  <fieldset id="${group.id}">`,
               `    <legend${keyAttribute(group.caption)}>${captionMarkup(group.caption)}</legend>`);
    group.fields.forEach((field, at) => {
      lines.push(...fieldMarkup(field, index === 0 && at === 0, field.accessKey));
    });
    for (const id of group.buttons)
      lines.push(`    <button type="button" id="${id}"></button>`);
    lines.push('  </fieldset>');
  });
  return lines.join('\n');
}

module.exports = {formMarkup};
