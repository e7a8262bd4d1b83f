// SPDX-License-Identifier: MIT
// The browser edition's own box (the <dialog> "dlg"), standing for the
// window's message boxes: the error box and the question before unsaved
// changes are let go. Never the browser's alert or confirm, which would stop
// the page.

import {accessKeyOf, showCaption} from './access_keys.mjs';

// Gives openBox(title, text, answers, escape) over the page's dialog, its
// buttons captioned from `captions` ({ok, save, discard, cancel}), each with
// its access key from `keys` where it has one (a letter, with Alt or alone,
// presses the button).
//
// openBox shows the box with `title`, `text` and the buttons `answers` (the
// first one the default) and gives the answer: the button's, or `escape`
// when the box closed without one. A button or Escape closes the box and
// gives the answer at once, in the same key press or click: the browser's
// close event comes only later (Chromium sends it with the next frame, after
// keys already waiting), and a key pressed right after the box closed (Alt+F)
// must find the design core no longer waiting. The close event still gives
// the answer however else the box closes: the browser's own close request
// (which in Chromium may close the box even when its cancel event is
// prevented), close() or a form of method dialog. A box that closed without
// its answer would leave the design core waiting for good, refusing every
// edit. One box at a time: a second waits for the first to be answered.
export function createBox(captions, keys) {
  const byId = (id) => document.getElementById(id);
  const dialogButtons = {ok: 'dlgok', save: 'dlgsave', discard: 'dlgdiscard', cancel: 'dlgcancel'};
  for (const [answer, id] of Object.entries(dialogButtons)) {
    if (keys[answer])
      showCaption(byId(id), captions[answer], keys[answer]);
    else
      byId(id).textContent = captions[answer];
  }
  byId('dlg').addEventListener('keydown', (event) => {
    if (!byId('dlg').open)
      return;
    if (event.key === 'Escape') {
      event.preventDefault();
      closeWith?.(null);
      return;
    }
    const key = accessKeyOf(event);
    const button = key && Object.values(dialogButtons).map(byId)
      .find((element) => !element.hidden && element.dataset.accessKey === key);
    if (!button)
      return;
    event.preventDefault();
    button.click();
  });
  let dialogs = Promise.resolve();
  // The open box's end: closes it with an answer (null: its Escape answer).
  let closeWith = null;

  return function openBox(title, text, answers, escape) {
    const answered = dialogs.then(() => new Promise((resolve) => {
      const dlg = byId('dlg');
      const focused = document.activeElement;
      byId('dlgtitle').textContent = title;
      byId('dlgtext').textContent = text;
      const clicks = [];
      // Closed, the keyboard goes back where it was; where that is gone (an
      // entry of a menu closed since), to the page, never to a button of
      // the closed box.
      const finish = (answer) => {
        closeWith = null;
        dlg.removeEventListener('close', closed);
        for (const [button, click] of clicks)
          button.removeEventListener('click', click);
        dlg.close();
        focused?.focus?.();
        if (dlg.contains(document.activeElement))
          document.activeElement.blur();
        resolve(answer ?? escape);
      };
      // A close event of a box closed before this one opened is not this
      // box's.
      const closed = () => {
        if (!dlg.open)
          finish(null);
      };
      for (const [answer, id] of Object.entries(dialogButtons)) {
        const button = byId(id);
        button.hidden = !answers.includes(answer);
        const click = () => finish(answer);
        button.addEventListener('click', click);
        clicks.push([button, click]);
      }
      dlg.addEventListener('close', closed);
      closeWith = finish;
      dlg.showModal();
      byId(dialogButtons[answers[0]]).focus();
    }));
    dialogs = answered.catch(() => {});
    return answered;
  };
}
