// SPDX-License-Identifier: MIT
// The browser edition's page, as the window: a view of the design core (the
// module's DesignCore), which holds the design, its undo and redo, its
// commands and their questions. The page draws what the core holds and
// reports to it: each field's edits, the user leaving a field, a dragged
// box, the 文件 entries and their keys. Every call that changes the design
// gives the record of what it changed, and the page draws that: the fields'
// splices, the title, the entries' state, the live preview.
//
// The page's own parts, each in a module of its own: the settings' fields
// (fields.mjs: captions, hints and defaults from the module's settings
// table, the colour fields' colour dialog, the integer fields' keys), the
// three commands' buttons (commands.mjs), the 文件 menu built from the
// core's table and its keys (file_menu.mjs), the page's own box (box.mjs),
// the live preview (live.mjs), the browser's means for designs (designs.mjs)
// and the kept session (kept_session.mjs). This module puts them together
// and draws.
import {createBox} from './box.mjs';
import {createCommands} from './commands.mjs';
import {createDesignDriver} from './designs.mjs';
import {createFields} from './fields.mjs';
import {createFileMenu} from './file_menu.mjs';
import {createKeptSession} from './kept_session.mjs';
import {createLivePreview} from './live.mjs';

// Words of the browser edition alone: the window has nothing like them, or
// has them from Qt (the message box's 确定).
const browserWords = {
  pane: '预览',
  ok: '确定',
  scriptsDoNotRun: '自定义代码中的脚本在浏览器版中不运行。',
  clipboardRefused: '浏览器没有允许写入剪贴板。',
  moduleFailed: '生成器无法在这个浏览器中运行：'
};

const byId = (id) => document.getElementById(id);

// The line under the pane: one line however long the message.
function showLine(text) {
  const line = text.slice(0, 1000).replace(/[\r\n]/g, ' ');
  const status = byId('status');
  status.textContent = line;
  status.title = line;
}

export function showModuleFailure(error) {
  showLine(browserWords.moduleFailed + error);
}

// `generator`: the module; `pictures`: the sample pictures as data: URLs,
// {banner, background}.
export function startPage(generator, pictures) {
  const table = generator.settingsTable();
  const words = generator.windowWords();
  const core = new generator.DesignCore();
  const errorBoxText = (message) => generator.errorBoxText(message);
  let downloadUrl = null;
  // The record of the first drawing: the design as it is, all of it new.
  const everything = {fields: [], show: [], paint: [], replaced: true, title: true, held: true};
  let keptRevision = -1;

  // ---------------------------------------------------------------------
  // The fields (fields.mjs)

  const form = createFields({core, generator, table, draw});

  // Draws the record of what a call of the core changed (`changes`): the
  // fields' splices and paint, the title, the entries' state, the live
  // preview when the settings changed. The first drawing draws it all. The
  // kept session hears of every change of what it keeps, a file's stamp
  // among it, which the record does not name: the core's revision tells.
  function draw(changes = everything) {
    form.show(changes);
    if (changes.title)
      document.title = core.title();
    menu.update();
    if (changes.fields.length > 0 || changes.replaced)
      live.changed(changes);
    const revision = core.revision();
    if (revision !== keptRevision) {
      keptRevision = revision;
      kept.changed();
    }
  }

  // ---------------------------------------------------------------------
  // The page's own box (box.mjs)

  const accessKeys = generator.accessKeys();
  const openBox = createBox({ok: browserWords.ok, save: words.saveAnswer, discard: words.discardAnswer,
                             cancel: words.cancelAnswer}, accessKeys);
  const errorTitle = generator.applicationTitle(decodeURIComponent(location.pathname));
  const showError = (message) => openBox(errorTitle, message, ['ok'], 'ok');
  const ask = (question) => openBox(words.saveQuestionTitle, question, ['save', 'discard', 'cancel'], 'cancel');
  // 取消 is the default: writing over another's change is never the quiet choice.
  const askToOverwrite = (question) => openBox(words.saveQuestionTitle, question, ['cancel', 'save'], 'cancel');
  const box = byId('dlg');

  // While a command waits (a question, a file being chosen, read or
  // written) or the page's box is open, no command, entry or key acts: the
  // window's boxes are modal.
  // A message of the words' table, where the table says: the box (its
  // title and 确定) or the quiet line.
  const showMessage = (message) => (message.box ? openBox(message.title, message.text, ['ok'], 'ok')
                                                : showLine(message.text));
  const waiting = () => core.busy() || box.open;

  // ---------------------------------------------------------------------
  // The live preview

  const pane = byId('wb1');
  pane.title = browserWords.pane;
  const live = createLivePreview({
    pane,
    layer: byId('wb1-layer'),
    generator,
    pictures,
    makePage: () => core.livePreview(),
    customCode: () => core.customCode(),
    errorBoxText,
    scriptsNote: browserWords.scriptsDoNotRun,
    onLine: showLine,
    viewAttached: (view) => {
      // A link in the preview opens nothing: the tool fetches nothing, and
      // the frame keeps the tool's document. The mouse never reaches a link
      // (the pane's layer takes it); this stops a link followed from the
      // keyboard, in an engine that runs the tool's listeners in the frame,
      // and the page's policy (frame-src 'none') stops the load in any.
      view.addEventListener('click', (event) => {
        if (event.target instanceof view.Element && event.target.closest('a, area'))
          event.preventDefault();
      }, true);
      // The 文件 keys work in the pane's fields too, in an engine that runs
      // the tool's listeners in the frame. After a click or a drag elsewhere
      // in the pane the keyboard is the page's own (the layer's): Ctrl+Z
      // there takes back a drag in any engine.
      view.addEventListener('keydown', (event) => menu.entryKey(event), true);
    },
    // The margins that put the box where it was let go or an arrow key
    // moved it: the core's move, a burst of keys one step.
    boxMoved: (dx, dy) => {
      if (!waiting())
        draw(core.moveBox(dx, dy, performance.now()));
    }
  });

  // ---------------------------------------------------------------------
  // Designs (designs.mjs) and the kept session (kept_session.mjs)

  // Offers `bytes` as a download named `name`; the address of the one
  // offered before is let go.
  function offerDownload(bytes, name, type) {
    if (downloadUrl !== null)
      URL.revokeObjectURL(downloadUrl);
    downloadUrl = URL.createObjectURL(new Blob([bytes], {type}));
    const link = document.createElement('a');
    link.href = downloadUrl;
    link.download = name;
    link.click();
  }

  const driver = createDesignDriver({
    core, generator, words, ask, askToOverwrite, showError, note: (text) => showLine(text), download: offerDownload,
    stepped: draw
  });
  // An error the browser met in a command ends it and is shown in the
  // error box.
  function failed(error) {
    // The command ends here (the error goes to the error box): the core
    // waits for no answer, and the next edit acts.
    if (core.busy())
      draw(core.abandon().changes);
    showError(errorBoxText(String((error && error.message) || error)));
    return false;
  }
  // A command of the core's, carried out to its end.
  const run = (request) => driver.run(request).catch(failed);
  const kept = createKeptSession({core, generator, words, run, handleOf: driver.handleOf, tokenFor: driver.tokenFor,
                                  showError, note: (text) => showLine(text || live.line())});

  // Closing the tab over a named design's unsaved changes asks the browser's
  // own question, where the core would ask its own; the unnamed design is
  // kept by the kept session.
  window.addEventListener('beforeunload', (event) => {
    if (core.closeAsks()) {
      event.preventDefault();
      event.returnValue = '';
    }
  });

  // ---------------------------------------------------------------------
  // The commands (commands.mjs) and the 文件 menu (file_menu.mjs)

  const buttons = createCommands({
    core, generator, words, accessKeys, live, draw, waiting, showError, errorBoxText, showMessage,
    download: offerDownload, clipboardRefused: browserWords.clipboardRefused
  });
  const menu = createFileMenu({core, generator, words, accessKeys, draw, run, failed, kept, live, waiting, buttons});

  // ---------------------------------------------------------------------
  // The start

  byId('about').textContent = `chazhaolan ${generator.version}`;
  draw();
  window.addEventListener('chazhaolan-shown', () => {
    document.documentElement.dataset.ready = 'yes';
  }, {once: true});
  return kept.start();
}
