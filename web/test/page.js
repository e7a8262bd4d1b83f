// SPDX-License-Identifier: MIT
// The page as the tests and the benchmark drive it, through its contract
// only: the fields' ids (the settings' names), the command buttons, the 文件
// entries, the pane wb1 with its data-shown counter, the quiet line status
// and the page's own box dlg.
'use strict';

// The pane's frame as it is now (a new page may have replaced it).
async function paneFrame(page) {
  const element = await page.$('#wb1');
  const frame = element && (await element.contentFrame());
  if (!frame) throw new Error('the pane wb1 has no frame');
  return frame;
}

// The value of `fn(arg)` in the pane's page.
async function inPane(page, fn, arg) {
  return (await paneFrame(page)).evaluate(fn, arg);
}

// Asks `read()` again and again until it gives a value that `until` takes,
// and gives it; a read that fails counts as not yet. `what` names what is
// waited for when it never comes.
async function poll(page, read, until, timeout, what) {
  const end = Date.now() + timeout;
  let last;
  for (;;) {
    try {
      last = await read();
      if (until(last)) return last;
    } catch (error) {
      last = error;
    }
    if (Date.now() > end)
      throw new Error(`${what} never came (last: ${last && (last.message || JSON.stringify(last))})`);
    await page.waitForTimeout(50);
  }
}

// Waits until `fn(arg)` in the pane's page gives a value that `until` takes
// (a true one unless given), and gives it. The pane may be between two pages
// when asked: that counts as not yet.
function waitInPane(page, fn, arg, until = Boolean, timeout = 15000) {
  return poll(page, () => inPane(page, fn, arg), until, timeout, 'what the pane was to show');
}

// Waits for the page's animation frames until the second from now has
// begun. The live preview shows each change in the animation frame after it
// (the pane's page is updated in the same frames, in the same thread), so
// whatever the page had asked a frame for before this call has then run, and
// what that run asked a frame for as well: what a test waits for before it
// says that something did not follow.
function framesLater(page, frames = 2) {
  return page.evaluate((count) => new Promise((resolve) => {
    const next = (left) => (left === 0 ? resolve() : requestAnimationFrame(() => next(left - 1)));
    next(count);
  }), frames);
}

// How many times the pane has shown the preview of the settings of its time.
function shownCount(page) {
  return page.evaluate(() => Number(document.getElementById('wb1').dataset.shown || 0));
}

// Waits until the pane has shown a preview after the count `before`.
function waitShownAfter(page, before, timeout = 15000) {
  return page.waitForFunction((n) => Number(document.getElementById('wb1').dataset.shown || 0) > n,
                              before, { timeout });
}

function statusText(page) {
  return page.evaluate(() => document.getElementById('status').textContent);
}

function dialogIsOpen(page) {
  return page.evaluate(() => Boolean(document.getElementById('dlg') && document.getElementById('dlg').open));
}

// The fields' texts, by setting name.
function readFields(page, names) {
  return page.evaluate((list) => Object.fromEntries(list.map((name) => [name, document.getElementById(name).value])),
                       names);
}

// What a field shows for `text`: a multi-line field shows each line break
// (CR LF, LF or CR) as one LF.
function asShown(name, text) {
  return name.startsWith('mmo') ? text.replace(/\r\n?/g, '\n') : text;
}

// Puts `text` into the field as the user would (all at once, as a paste).
async function setField(page, name, text) {
  const field = page.locator(`#${name}`);
  if ((await field.evaluate((element) => element.tagName)) === 'SELECT')
    await field.selectOption(text);
  else
    await field.fill(text);
}

// Replaces the field's text by typing `text` a key at a time.
async function typeInto(page, name, text) {
  const field = page.locator(`#${name}`);
  await field.click();
  await field.press('ControlOrMeta+a');
  if (text === '')
    await field.press('Backspace');
  else
    await field.pressSequentially(text);
}

// Chooses a 文件 entry (or a 模板 design, 'button[data-design="stem"]') with
// the mouse, as the user does: opening the menu (and 模板) first when the
// entry is not in sight.
async function choose(page, selector) {
  const entry = page.locator(selector.startsWith('#') || selector.startsWith('button') ? selector : `#${selector}`);
  if (!(await entry.isVisible())) {
    // The menu's own button, named as the window names it, else its caption.
    const menu = page.locator('#mnuwenjian');
    await ((await menu.count()) ? menu : page.getByText('文件', { exact: true }).first()).click();
    if (!(await entry.isVisible()) && selector.includes('data-design'))
      await page.locator('#mnumoban').click();
  }
  await entry.click();
}

// Answers the page's own box with the button `id` (dlgok, dlgsave,
// dlgdiscard, dlgcancel) once it is open, and gives the buttons it showed.
async function answer(page, id) {
  await page.waitForFunction(() => document.getElementById('dlg').open);
  const shown = await page.evaluate(() => ['dlgok', 'dlgsave', 'dlgdiscard', 'dlgcancel']
    .filter((button) => {
      const element = document.getElementById(button);
      return element && element.offsetParent !== null && !element.hidden;
    }));
  await page.locator(`#${id}`).click();
  return shown;
}

// The mouse as chromium's input takes it, for drags in the pane: playwright's
// own mouse, while a button is held, waits for a drag check of its own in
// every frame, which never ends in a frame whose scripts do not run.
async function rawMouse(page) {
  const session = await page.context().newCDPSession(page);
  let buttons = 0;
  const send = (type, x, y) => session.send('Input.dispatchMouseEvent', {
    type, x, y, buttons, button: type === 'mouseMoved' && !buttons ? 'none' : 'left',
    clickCount: type === 'mouseMoved' ? 0 : 1,
  });
  return {
    move: (x, y) => send('mouseMoved', x, y),
    async down(x, y) { buttons = 1; await send('mousePressed', x, y); },
    async up(x, y) { buttons = 0; await send('mouseReleased', x, y); },
  };
}

// Gathers the page's window dialogs (alert, confirm, prompt, beforeunload),
// dismissing each, so that a test can say none came.
function watchDialogs(page) {
  const seen = [];
  page.on('dialog', (dialog) => {
    seen.push(`${dialog.type()}: ${dialog.message()}`);
    dialog.dismiss().catch(() => {});
  });
  return seen;
}

// The settings of every session the browser keeps for the page (its
// IndexedDB), read in the page (page.evaluate(keptSettings)); none while the
// page has made no database, which this read does not make.
function keptSettings() {
  return new Promise((resolve, reject) => {
    const request = indexedDB.open('chazhaolan');
    request.onupgradeneeded = () => request.transaction.abort();
    request.onerror = () => resolve([]);
    request.onsuccess = () => {
      const database = request.result;
      const read = database.transaction('sessions', 'readonly').objectStore('sessions').getAll();
      read.onsuccess = () => resolve(read.result.map((record) => record.settings));
      read.onerror = () => reject(read.error);
      read.transaction.oncomplete = () => database.close();
    };
  });
}

// The margins that put the box of `settings` (whose margins are integers)
// `dx` page pixels further right and `dy` further down: the right margin
// less dx, the top margin and dy.
function movedMargins(settings, dx, dy) {
  return {
    edtyoubianju: String(Number(settings.edtyoubianju) - dx),
    edtdingbianju: String(Number(settings.edtdingbianju) + dy),
  };
}

module.exports = {
  paneFrame, inPane, poll, waitInPane, framesLater, shownCount, waitShownAfter, statusText, dialogIsOpen,
  readFields, asShown, setField, typeInto, choose, answer, rawMouse, watchDialogs, keptSettings, movedMargins,
};
