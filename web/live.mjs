// SPDX-License-Identifier: MIT
// The live preview of the browser edition, as the window's (ui/live_preview.*):
// whenever a setting changes, the pane shows the page that 调试效果 would
// show for the settings as they are. When the settings cannot make a preview
// (a setting that is not a valid integer), the pane keeps the last good page
// and the quiet line names the problem in the error box's words. The box can
// be dragged, or moved by the arrow keys, in the pane (box_dragging.js) only
// while the pane shows the page of the settings as they are.
//
// The pane is a frame sandboxed without scripts (allow-same-origin alone):
// nothing of the user's custom code runs, no script, event handler attribute
// or javascript: link, so it cannot reach the tool's page, its storage, the
// clipboard or the settings, open a box, or act out a drag. The frame's
// document is the tool's to fill and to read. The mouse over the pane is the
// tool's page's own (pane_layer.mjs), as an engine may run no listener at all
// on a document whose scripts do not run: every mouse event it follows there
// is the user's own. A frame whose scripts run in an opaque origin would
// instead share its world with a drag script inside it, where the user's
// scripts could take over what that script uses and report moves of their
// own within any bounds; and the user's scripts would run in the preview
// while the tool's could not reach its document.
//
// The frame keeps the empty document it starts with (in quirks mode, as
// files.html without a doctype is shown); each page is parsed apart from it
// (as a load parses it: no script runs in either) and only the nodes that
// differ are put in its place. An unchanged custom code is then not styled,
// laid out and painted again, and the frame makes no history entries. The
// pane keeps the page as its parts (page_patch.js): a change of a box's
// setting brings only the head and the tail of the page, whose nodes are put
// in place alone where the custom code leaves them where a parse of the
// whole page puts them; a key in the custom code brings only its splice. A
// long page (a large custom code) to parse again is parsed and compared in
// steps of a few milliseconds between which the page takes its keys, and
// put in place at once at the end. The sample pictures that the window
// serves from inside the program are the page's own data: URLs, in the
// pane's copy of the page only (pictured_code.mjs for the custom code).
import {createPaneLayer} from './pane_layer.mjs';
import {createPicturedCode} from './pictured_code.mjs';
import {
  keepPageParts, keptPageParts, patchKeptPage, patchKeptPageInSteps, patchPageBox, spliceCode
} from '../core/pane/page_patch.js';

// `options`: {pane (the iframe), layer (the element over it that takes the
// mouse, pane_layer.mjs), generator (the module), makePage()
// ({head, tail} or {error}, and holdsScript: the design's preview page in
// parts around its custom code, and whether the custom code holds a script),
// customCode() (the custom code as its field shows it), pictures ({banner, background}: the
// sample pictures as data: URLs), errorBoxText(message), scriptsNote (the
// quiet line's words when the custom code holds a script), viewAttached(view)
// (called with each document's window the pane gets), boxMoved(dx, dy) (a drag
// let go, an arrow key), onLine(text) (the quiet line's text changed)}.
export function createLivePreview(options) {
  const {generator} = options;
  let pane = options.pane;
  let enabled = true;
  // The settings changed since the last update; the update's animation
  // frame, while one is asked for.
  let pending = false;
  let frameRequest = 0;
  // An update of a long page's box waits for the frame that shows the key
  // to be drawn (requestUpdate): whether it is asked for after that frame.
  const afterDrawn = new MessageChannel();
  let afterDrawnAskedFor = false;
  afterDrawn.port1.onmessage = () => {
    afterDrawnAskedFor = false;
    if (enabled)
      update();
  };
  // The frame's document the live preview fills, and whether it holds the
  // page it was last given; the page last shown ({page}: 调试效果's,
  // {live: true}: the live preview's), for a document that replaced it.
  let attachedDocument = null;
  let filled = false;
  let lastShown = null;
  // The custom code's splices (the records' `fields`) since the pane's
  // document was last given its code, or whether it is to be given the code
  // whole; the custom code as the pane holds it, its pictures in.
  let codeSplices = [];
  let codeWhole = true;
  const picturedCode = createPicturedCode(options.pictures, generator);
  let problem = '';
  let notice = '';
  let shownCount = 0;
  // How long the last update took (making the page, parsing it and putting
  // it in place, from its start to the page shown; a long page, in steps),
  // and the pause being waited for after a slow one.
  let lastUpdateMs = 0;
  let pauseTimer = 0;
  // A long page being put in place in steps: {document, page, steps (the
  // generator), started (when its update began)}; null while none is.
  let patching = null;
  const nextStep = new MessageChannel();
  let stepAskedFor = false;
  nextStep.port1.onmessage = () => {
    stepAskedFor = false;
    continuePatching();
  };


  // What the dragging script may do, and where a finished drag or an arrow
  // key's move goes (whether it moves the box is the design core's rule).
  const bridge = Object.freeze({
    get allowed() { return draggingAllowed(); },
    moved(dx, dy) {
      if (typeof dx !== 'number' || typeof dy !== 'number' || !draggingAllowed())
        return;
      options.boxMoved(dx, dy);
    }
  });

  function draggingAllowed() {
    return enabled && problem === '' && !pending && patching === null && filled;
  }

  const layer = createPaneLayer(options.layer, bridge);

  // The frame's document, new at start: the box is dragged in it, the page's
  // own listeners are attached to it, and it gets the last page shown. The
  // live preview never navigates the frame; anything else that does (the
  // context menu's Reload or Back) leaves it a document of an origin of its
  // own, which the tool cannot fill: the frame is then replaced by a new one
  // with its empty document (once for each document lost).
  function attach() {
    const document = pane.contentDocument;
    if (document === attachedDocument)
      return;
    filled = false;
    if (!document || document.URL !== 'about:blank') {
      if (attachedDocument === null)
        return;
      attachedDocument = null;
      const fresh = pane.cloneNode(false);
      fresh.addEventListener('load', attach);
      pane.replaceWith(fresh);
      pane = fresh;
      if (pane.contentDocument?.URL === 'about:blank')
        attach();
      return;
    }
    attachedDocument = document;
    const view = pane.contentWindow;
    layer.attach(view);
    options.viewAttached(view);
    if (lastShown?.page !== undefined)
      put(lastShown.page);
    else if (lastShown?.live)
      showSettings();
  }

  // The design changed: `changes` is the core's record of it (none: the
  // design is to be shown whole).
  function changed(changes) {
    if (!changes || changes.replaced) {
      codeWhole = true;
      codeSplices = [];
    } else if (!codeWhole) {
      for (const change of changes.fields) {
        if (change.name === 'mmozidingyi')
          codeSplices.push(change);
      }
    }
    pending = true;
    if (!enabled)
      return;
    // A long page being put in place is of settings changed since: it is let
    // go (it took at least this long), and the update for the settings as
    // they are now waits for the pause below.
    if (patching !== null) {
      lastUpdateMs = Math.max(lastUpdateMs, performance.now() - patching.started);
      patching = null;
    }
    // A page that took long to show (a large custom code) waits for a pause
    // in the typing, so that keys are not held up by one update after
    // another, nor an update let go for the next; the pause asked for is as
    // long as the last update took.
    if (lastUpdateMs > kSlowUpdateMs) {
      clearTimeout(pauseTimer);
      pauseTimer = setTimeout(() => {
        pauseTimer = 0;
        requestUpdate();
      }, Math.min(lastUpdateMs, kLongestPauseMs));
      return;
    }
    requestUpdate();
  }

  // In the next frame, before it is painted: a design filled in at once,
  // and the keys typed while an update of a large page took its time, make
  // one update. A change of a long page's box alone (a key in a box's field,
  // the pane holding the custom code as it is) is put in place in a task
  // once the next frame, the one that shows the key in its field, is drawn:
  // laying the long page out and painting it again then goes to the frame
  // after, instead of holding up the key's. The keys typed until the update
  // make one update.
  function requestUpdate() {
    if (frameRequest !== 0 || afterDrawnAskedFor)
      return;
    if (!boxOfLongPage()) {
      frameRequest = requestAnimationFrame(update);
      return;
    }
    frameRequest = requestAnimationFrame(() => {
      frameRequest = 0;
      afterDrawnAskedFor = true;
      afterDrawn.port2.postMessage(0);
    });
  }

  // Whether the pane holds a long page of the custom code as it is, so that
  // the update to come puts in place the box's nodes alone.
  function boxOfLongPage() {
    const kept = attachedDocument && keptPageParts(attachedDocument);
    return Boolean(kept) && !kept.stale && !codeWhole && codeSplices.length === 0 &&
           kept.head.length + kept.code.length + kept.tail.length >= kStepwisePageChars;
  }

  function update() {
    const started = performance.now();
    try {
      showSettings();
    } finally {
      if (patching === null)
        lastUpdateMs = performance.now() - started;
      else
        patching.started = started;
    }
  }

  function showSettings() {
    frameRequest = 0;
    pending = false;
    const run = options.makePage();
    if (run.head === undefined) {
      // The last good page stays; the custom code's splices wait.
      setLine(options.errorBoxText(run.error), notice);
      return;
    }
    setLine('', run.holdsScript ? options.scriptsNote : '');
    putParts(picturedCode.withPictures(run.head), picturedCode.withPictures(run.tail));
  }

  // Puts the live preview's page of `head` and `tail` (its pictures in)
  // around the custom code into the frame's document, as the parts it keeps
  // allow: the code's splices, or the whole code; the box's nodes alone.
  function putParts(head, tail) {
    lastShown = {live: true};
    patching = null;
    const document = attachedDocument;
    if (!document)
      return;
    const kept = keptPageParts(document);
    if (!kept || codeWhole) {
      keepPageParts(document, head, picturedCode.set(options.customCode()), tail);
    } else if (codeSplices.length > 0) {
      for (const {at, removed, inserted} of codeSplices) {
        const pictured = picturedCode.splice(at, removed, inserted);
        spliceCode(document, pictured.at, pictured.removed, pictured.inserted);
      }
      Object.assign(kept, {head, tail});
    } else if (kept.head === head && kept.tail === tail && !kept.stale) {
      shown();
      return;
    } else if (patchPageBox(document, head, tail)) {
      filled = true;
      shown();
      return;
    }
    codeWhole = false;
    codeSplices = [];
    filled = false;
    patchWhole(document);
  }

  // Fills `document` with the page its parts make; a long page, in steps,
  // the first of them in a task of its own.
  function patchWhole(document) {
    const kept = keptPageParts(document);
    if (kept.head.length + kept.code.length + kept.tail.length < kStepwisePageChars) {
      patchKeptPage(document);
      filled = true;
      shown();
    } else {
      patching = {document, steps: patchKeptPageInSteps(document), started: performance.now()};
      askForStep();
    }
  }

  // Puts `page` (调试效果's text) into the frame's document and tells that
  // the pane shows it. The live preview's next page is given whole.
  function put(page) {
    lastShown = {page};
    patching = null;
    codeWhole = true;
    codeSplices = [];
    if (!attachedDocument)
      return;
    keepPageParts(attachedDocument, '', picturedCode.withPictures(page), '');
    filled = false;
    patchWhole(attachedDocument);
  }

  // Takes the steps of the page being put in place for a few milliseconds,
  // then lets the page take its keys and goes on in a task of its own.
  function continuePatching() {
    const job = patching;
    if (job === null)
      return;
    if (job.document !== attachedDocument) {
      // The frame's document was replaced: attach() fills the new one.
      patching = null;
      return;
    }
    const until = performance.now() + kStepMs;
    do {
      if (job.steps.next().done) {
        patching = null;
        filled = true;
        lastUpdateMs = performance.now() - job.started;
        shown();
        return;
      }
    } while (performance.now() < until);
    askForStep();
  }

  function askForStep() {
    if (!stepAskedFor) {
      stepAskedFor = true;
      nextStep.port2.postMessage(0);
    }
  }

  function shown() {
    pane.dataset.shown = String(++shownCount);
    window.dispatchEvent(new Event('chazhaolan-shown'));
  }

  function setLine(newProblem, newNotice) {
    const before = line();
    problem = newProblem;
    notice = newNotice;
    if (line() !== before)
      options.onLine(line());
  }

  function line() {
    return problem || notice;
  }

  pane.addEventListener('load', attach);
  attach();

  return {
    changed,
    // On: the preview follows the settings from the next change on. Off: the
    // pane is left to the commands alone and no problem is named.
    setEnabled(on) {
      enabled = on;
      if (!on) {
        cancelAnimationFrame(frameRequest);
        frameRequest = 0;
        clearTimeout(pauseTimer);
        pauseTimer = 0;
        setLine('', '');
      }
    },
    // Shows `page` (调试效果's), whether the live preview is on or not.
    show: put,
    line,
    draggingAllowed
  };
}

// An update that takes longer than this makes the next ones wait for a pause
// in the typing, of at most kLongestPauseMs.
const kSlowUpdateMs = 50;
const kLongestPauseMs = 400;
// A page this long (a custom code of a few hundred kilobytes) is put in place
// in steps of about kStepMs each, and a change of its box after the frame
// that shows the key.
const kStepwisePageChars = 200000;
const kStepMs = 8;
