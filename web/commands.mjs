// SPDX-License-Identifier: MIT
// The page's three commands, as the window's: 调试效果, 提取搜索框 and 提取代码,
// their buttons (captions and access keys from the module) and the
// clipboard they copy to. What a command reached before an error stays
// done; the error is shown in the error box.
import {showCaption} from './access_keys.mjs';

const byId = (id) => document.getElementById(id);

// `page`: {core, generator, words (the module's windowWords), accessKeys,
// live (the live preview), draw(changes) (the page draws the record of what
// a call changed), waiting() (whether a command waits or the box is open),
// showError(text),
// errorBoxText(message), showMessage(message) (a message of the words' table, in
// the box or the quiet line as the table says),
// download(bytes, name, type), clipboardRefused (the words when the browser
// does not let the page write the clipboard)}. Gives the buttons, which Alt
// and their access keys press.
export function createCommands(page) {
  const {core, generator, words, accessKeys, live, draw, waiting, showError, errorBoxText, showMessage} = page;

  // 调试效果: the shop address as normalised, the search-box buffer, the
  // preview page in the pane and files.html offered as a download.
  function preview() {
    const run = core.preview();
    draw(run.changes);
    if (run.page !== undefined) {
      live.show(run.page);
      page.download(generator.filesHtml(run.page), generator.previewFileName, 'text/html');
    }
    if (run.error !== undefined)
      showError(errorBoxText(run.error));
  }

  // 提取搜索框: the search-box buffer as it stands.
  async function copySearchBox() {
    if (await copyText(core.searchBoxBuffer()))
      showMessage(words.searchBoxCopied);
  }

  // 提取代码: the custom code with the search-box buffer floating over it.
  async function copyCombinedCode() {
    const result = core.combineCode();
    if (result.error !== undefined) {
      showError(errorBoxText(result.error));
      return;
    }
    if (await copyText(result.text))
      showMessage(words.codeCopied);
  }

  // Puts `text` on the clipboard exactly (CR LF kept): the clipboard API,
  // else the copy event of the older API.
  async function copyText(text) {
    try {
      await navigator.clipboard.writeText(text);
      return true;
    } catch {
      let copied = false;
      const onCopy = (event) => {
        event.clipboardData.setData('text/plain', text);
        event.preventDefault();
        copied = true;
      };
      document.addEventListener('copy', onCopy, true);
      try {
        document.execCommand('copy');
      } finally {
        document.removeEventListener('copy', onCopy, true);
      }
      if (!copied)
        showError(page.clipboardRefused);
      return copied;
    }
  }

  const commands = [['btntiaoshi', words.previewButton, preview],
                    ['btnchazhaolan', words.copySearchBoxButton, copySearchBox],
                    ['btntiqu', words.copyCodeButton, copyCombinedCode]];
  for (const [id, caption, command] of commands) {
    showCaption(byId(id), caption, accessKeys[id]);
    byId(id).setAttribute('aria-keyshortcuts', `Alt+${accessKeys[id]}`);
    byId(id).addEventListener('click', () => {
      if (!waiting())
        command();
    });
  }
  byId('btntiaoshi').title = words.previewButtonHint;
  return commands.map(([id]) => byId(id));
}
