// SPDX-License-Identifier: MIT
// The page's 文件 menu, built from the core's table: each entry's caption,
// the first of its shortcuts shown beside it, when it can be chosen, and
// what it does. The menu opens, closes and moves between its entries; its
// keys (Ctrl+Z and the like) work in the page, its fields and the pane, and
// Alt with an access key opens the menu, presses a command's button or takes
// the keyboard to a settings field.
import {accessKeyOf, fieldOfAccessKey, showCaption, showFieldKeysWhileAlt} from './access_keys.mjs';

const byId = (id) => document.getElementById(id);

// A shortcut of the core's menu table ({key: "z", shift}) as the entry
// shows it beside its caption ("Ctrl+Shift+Z").
function shortcutText({key, shift}) {
  return `Ctrl+${shift ? 'Shift+' : ''}${key.toUpperCase()}`;
}

// `page`: {core, generator, words (the module's windowWords), accessKeys,
// draw(changes) (the page draws the record of what a call changed),
// run(request) (a command of the core's, carried out to its end),
// failed(error) (an error the browser met in a command, shown), kept (the
// kept session), live (the live preview), waiting() (whether a command
// waits or the box is open), buttons (the commands' buttons)}. Gives
// {update() (the entries' state drawn), entryKey(event) (the entries' keys,
// for the pane's documents too)}.
export function createFileMenu(page) {
  const {core, generator, words, accessKeys, draw, run, failed, kept, live, waiting, buttons} = page;

  const undo = () => draw(core.undo());
  const redo = () => draw(core.redo());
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
  // pressed, a settings field takes the keyboard. Not while the box is
  // open: it takes its own keys.
  const altKeyTargets = [menuButton, ...buttons];
  document.addEventListener('keydown', (event) => {
    const key = event.altKey ? accessKeyOf(event) : '';
    const target = key && (altKeyTargets.find((element) => element.dataset.accessKey === key) ??
                           fieldOfAccessKey(generator, key));
    if (!target || byId('dlg').open)
      return;
    event.preventDefault();
    if (target === menuButton)
      openMenu(true);
    else if (!altKeyTargets.includes(target)) {
      // As Tab gives it: a one-line field with its whole text selected.
      target.focus();
      if (target.tagName === 'INPUT')
        target.select();
    }
    else if (!target.disabled)
      target.click();
  });
  showFieldKeysWhileAlt();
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

  return {update: updateEntries, entryKey};
}
