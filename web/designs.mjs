// SPDX-License-Identifier: MIT
// What designs need of the browser, and nothing of their rules: the design
// core (the module's DesignCore) decides what 打开设计, 保存设计, 设计另存为,
// 模板, 恢复默认设置 and 恢复上次的设置 do, when they ask and what each answer
// does. A command gives the page one request after another, each carried out
// here with the browser's means and its outcome told back, until the command
// is over:
//
// - the question: the page's own box;
// - the file to open: the File System Access API's open picker where the
//   browser has it (the file's handle is kept, so 保存设计 writes back into
//   the file), else a file input; the core gets a token for the file, a key
//   into the files chosen in this visit;
// - the place to save: the save picker, else a download;
// - reading and writing the file: the File's bytes (a file larger than a
//   design file may be is not read); the handle's writable (the browser
//   writes a copy and puts it in place on close, so the file is whole or
//   unchanged), or the download;
// - the file's stamp, where a handle reaches it: its size and time as the
//   handle's getFile() gives them, with which the core sees whether the
//   file changed since it was read or written before 保存设计 overwrites it.
//   Writing asks the browser's permission again where it lapsed (a handle
//   kept from an earlier page); refused, the save picker is offered instead.

// Carries out the requests of the core's commands. `page`: {core, generator,
// words, ask(text) (gives 'save', 'discard' or 'cancel'), askToOverwrite(text)
// (gives 'save' or 'cancel'), showError(text), note(text) (the quiet line),
// download(bytes, name, type),
// stepped(changes) (the page draws the record of what a step changed)}.
// Gives {run(request), handleOf(token), tokenFor(handle)}: run carries out
// `request` and the requests that follow it, and gives whether the command
// did its work; the other two turn the core's file tokens into the files'
// handles and back, for the kept session.
export function createDesignDriver(page) {
  const {core, generator, words} = page;
  // The files chosen in this visit, by token: {handle} from a picker,
  // {file} from the file input.
  const chosenFiles = new Map();
  let lastToken = 0;
  const fileTypes = (description) => [{description, accept: {'application/json': ['.json']}}];

  function keep(chosen) {
    const token = `file-${++lastToken}`;
    chosenFiles.set(token, chosen);
    return token;
  }

  const messageOf = (error) => String((error && error.message) || error);

  function pickWithInput() {
    return new Promise((resolve) => {
      const input = document.createElement('input');
      input.type = 'file';
      input.accept = '.json,application/json';
      input.addEventListener('change', () => resolve(input.files[0] || null));
      input.addEventListener('cancel', () => resolve(null));
      input.click();
    });
  }

  // The design file the user chooses: the core's outcome of the choice.
  async function chooseToOpen() {
    if (typeof window.showOpenFilePicker === 'function') {
      let handle;
      try {
        [handle] = await window.showOpenFilePicker({types: fileTypes(words.openDialogTitle)});
      } catch (error) {
        if (error.name !== 'AbortError')
          page.showError(generator.errorBoxText(messageOf(error)));
        return core.cancelled();
      }
      return core.fileChosen(keep({handle}), handle.name);
    }
    const file = await pickWithInput();
    return file ? core.fileChosen(keep({file}), file.name) : core.cancelled();
  }

  // A file's stamp: its size and time, which change with every write.
  const stampOf = (file) => `${file.size}:${file.lastModified}`;

  // Whether the page may use `handle` in `mode` ('read' or 'readwrite'):
  // a handle kept from an earlier page has to be allowed again, which the
  // browser asks the user (only while the user's click is fresh).
  async function allowed(handle, mode) {
    if (typeof handle.queryPermission !== 'function')
      return true;
    try {
      if ((await handle.queryPermission({mode})) === 'granted')
        return true;
      return (await handle.requestPermission({mode})) === 'granted';
    } catch {
      return false;
    }
  }

  async function read(request) {
    const chosen = chosenFiles.get(request.file);
    try {
      if (!chosen)
        throw new DOMException('', 'NotFoundError');
      if (chosen.handle && !(await allowed(chosen.handle, 'read')))
        throw new DOMException('', 'NotAllowedError');
      const file = chosen.file ?? (await chosen.handle.getFile());
      // The size is known before the bytes are: a file larger than any
      // design is not read at all.
      if (file.size > generator.maxDesignFileSize)
        throw new DOMException('', 'TooLarge');
      const bytes = new Uint8Array(await file.arrayBuffer());
      return core.fileRead(bytes, chosen.handle ? stampOf(file) : '');
    } catch (error) {
      return core.fileUnreadable(generator.cannotReadDesign(request.name, error.name || ''));
    }
  }

  // The stamp of the design's file now: "" when it is gone. A handle the
  // page may not write goes to the save picker instead.
  async function stamp(request) {
    const chosen = chosenFiles.get(request.file);
    if (!chosen || !chosen.handle)
      return core.fileStamped('');
    if (!(await allowed(chosen.handle, 'readwrite')))
      return core.fileNotWritable();
    try {
      return core.fileStamped(stampOf(await chosen.handle.getFile()));
    } catch {
      return core.fileStamped('');
    }
  }

  // Where the design goes: a file the user chooses, or (no save picker) a
  // download under the name offered.
  async function chooseToSave(request) {
    if (typeof window.showSaveFilePicker !== 'function')
      return core.fileChosen('', request.name);
    let handle;
    try {
      handle = await window.showSaveFilePicker({suggestedName: request.name, types: fileTypes(words.saveDialogTitle)});
    } catch (error) {
      if (error.name !== 'AbortError')
        page.showError(generator.errorBoxText(messageOf(error)));
      return core.cancelled();
    }
    return core.fileChosen(keep({handle}), handle.name);
  }

  async function write(request) {
    const chosen = chosenFiles.get(request.file);
    if (!chosen || !chosen.handle) {
      // No file to write into (a file from the file input cannot be written):
      // a download, under the file's name.
      try {
        page.download(request.bytes, (chosen && chosen.file.name) || request.name, 'application/json');
      } catch (error) {
        return core.fileNotWritten((chosen && chosen.file.name) || request.name, messageOf(error), false);
      }
      return core.fileWritten('');
    }
    const {handle} = chosen;
    if (!(await allowed(handle, 'readwrite')))
      return core.fileNotWritable();
    // Whether a file was there before the write (it then stays as it was
    // when the write fails). The save dialog may make an empty file for the
    // name chosen; a design file is never empty.
    let wasThere = false;
    try {
      wasThere = (await handle.getFile()).size > 0;
    } catch {
      // Not there, or not to be read: nothing is said of it.
    }
    const cannotSave = (reason) => core.fileNotWritten(handle.name, reason, wasThere);
    let writable;
    try {
      writable = await handle.createWritable();
      await writable.write(request.bytes);
      await writable.close();
    } catch (error) {
      if (writable)
        await writable.abort().catch(() => {});
      return cannotSave(messageOf(error));
    }
    let written = '';
    try {
      written = stampOf(await handle.getFile());
    } catch {
      // Written but not stamped: the next save does not check.
    }
    return core.fileWritten(written);
  }

  async function run(request) {
    for (;;) {
      page.stepped(request.changes);
      switch (request.kind) {
      case 'done':
        return request.succeeded;
      case 'showError':
        page.showError(request.text);
        return false;
      case 'showNote':
        page.note(request.text);
        return false;
      case 'ask':
        request = core.answer(await page.ask(request.text));
        break;
      case 'askToOverwrite':
        request = core.answer(await page.askToOverwrite(request.text));
        break;
      case 'stampFile':
        request = await stamp(request);
        break;
      case 'chooseFileToOpen':
        request = await chooseToOpen();
        break;
      case 'readFile':
        request = await read(request);
        break;
      case 'chooseFileToSave':
        request = await chooseToSave(request);
        break;
      case 'writeFile':
        request = await write(request);
        break;
      default:
        throw new Error(`no request named ${request.kind}`);
      }
    }
  }

  return {
    run,
    handleOf: (token) => chosenFiles.get(token)?.handle ?? null,
    tokenFor: (handle) => keep({handle})
  };
}
