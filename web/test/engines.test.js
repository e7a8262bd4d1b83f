// SPDX-License-Identifier: MIT
// One table of the page's behaviours, run in each engine of engines.js
// (Chromium, Firefox, WebKit) through real input: opened from disk with no
// request of its own, its structure as axe-core checks it, live typing, a
// setting that is not an integer, the commands' clipboard and files.html
// against chazhaolan-gen, dragging the box, the user's code in the pane, the
// question over unsaved work, designs opened through the file input and
// saved as downloads, and the kept session after a closed tab and a closed
// browser. browser.test.js goes further in Chromium alone. Run by make
// test-web, an engine at a time:
//
//   CHAZHAOLAN_ENGINES=firefox node --test web/test/engines.test.js
//
// (CHAZHAOLAN_ENGINES: a comma-separated list; all three when unset.)
'use strict';
const assert = require('node:assert/strict');
const fs = require('node:fs');
const os = require('node:os');
const path = require('node:path');
const { spawnSync } = require('node:child_process');
const { describe, it, before, after } = require('node:test');
const { genFile, loadModule, gen, genText } = require('./chromium');
const { engines, until, sleep } = require('./engines');
const { keptSettings, movedMargins } = require('./page');

const testTimeout = { timeout: 300000 };
const selected = (process.env.CHAZHAOLAN_ENGINES || 'chromium,firefox,webkit').split(',').filter(Boolean);
for (const name of selected)
  if (!engines[name]) throw new Error(`no engine named ${name} (engines: ${Object.keys(engines).join(', ')})`);

const work = fs.mkdtempSync(path.join(os.tmpdir(), 'chazhaolan-engines-'));
let generator;
let names;
let defaults;

before(async () => {
  generator = await loadModule();
  const table = generator.settingsTable();
  names = table.map((setting) => setting.name);
  defaults = Object.fromEntries(table.map((setting) => [setting.name, setting.defaultText]));
});

after(() => fs.rmSync(work, { recursive: true, force: true }));

// The settings a test works with, with what the generator treats apart:
// Chinese, quotes, hot words and a custom code of two lines (CR LF, as the
// multi-line field gives it).
const someSettings = {
  edtdizhi: 'http://妙笔-shop.taobao.com',
  edtguanjianzi: '"新品" 连衣裙',
  edtreci: '春装|夏装|"引号"',
  edtanniuwenzi: '搜 索',
  edtanniukuan: '90',
  mmozidingyi: '<div style="height:150px;background:#eee">第一行</div>\r\n<div>第二行</div>\r\n',
};

// The fields' texts, by setting name; what the fields show for `settings`
// (the rest at their defaults: a multi-line field shows each line break as LF).
const readFields = (list) => Object.fromEntries(list.map((name) => [name, document.getElementById(name).value]));
function shownFields(settings) {
  const shown = (name, text) => (name.startsWith('mmo') ? text.replace(/\r\n?/g, '\n') : text);
  return Object.fromEntries(names.map((name) => [name, shown(name, settings[name] ?? defaults[name])]));
}

function designBytes(settings) {
  return gen('settings', settings).bytes;
}

// files.html as chazhaolan-gen's preview writes it for `settings`.
function genFilesHtml(settings) {
  const folder = fs.mkdtempSync(path.join(work, 'gen-'));
  const settingsFile = path.join(folder, 'settings.json');
  fs.writeFileSync(settingsFile, JSON.stringify(settings));
  const run = spawnSync(genFile, ['--settings', settingsFile, 'preview'], { cwd: folder });
  assert.equal(run.status, 0, `chazhaolan-gen preview: ${run.stderr}`);
  return fs.readFileSync(path.join(folder, 'files.html'));
}

// In the page: puts `text` into the field `id` as a paste does (one input
// event), the field focused and its text replaced.
const pasteInto = ([id, text]) => {
  const field = document.getElementById(id);
  field.focus();
  field.select();
  if (!document.execCommand('insertText', false, text)) {
    field.value = text;
    field.dispatchEvent(new InputEvent('input', { bubbles: true, inputType: 'insertFromPaste', data: text }));
  }
};

// In the page: axe-core's default run over it (every rule it runs unasked;
// the pane, where no script runs, it cannot enter and leaves untested), and
// the violations it found, each rule's id, impact and the elements it
// names. An engine evaluates a function from its text, so axe-core's source
// is put into the function's own text: the page's policy lets none of its
// scripts compile text.
const axeSource = fs.readFileSync(path.join(path.dirname(require.resolve('axe-core')), 'axe.min.js'), 'utf8');
const axeViolations = new Function(`if (!window.axe) {\n${axeSource}\n}\n` +
  'return axe.run(document).then((results) => results.violations.map((rule) => ' +
  '({ id: rule.id, impact: rule.impact, nodes: rule.nodes.map((node) => node.target.join(" ")) })));');

const shownCount = () => Number(document.getElementById('wb1').dataset.shown || 0);
const statusText = () => document.getElementById('status').textContent;
const dialogIsOpen = () => document.getElementById('dlg').open;

// A custom code whose script, where it ran, would mark its page, change the
// tool's field, title and storage and open boxes.
const attack = `<div style="height:150px">横幅</div><script>
document.documentElement.dataset.scriptRan = 'yes';
try { parent.document.getElementById('edtanniuwenzi').value = 'pwned'; } catch (e) {}
try { top.document.title = 'pwned'; } catch (e) {}
try { parent.localStorage.setItem('pwned', '1'); } catch (e) {}
try { alert('pwned'); } catch (e) {}
try { confirm('pwned'); } catch (e) {}
</script><img src="data:," onerror="document.documentElement.dataset.scriptRan = 'yes'; alert('pwned')">`;

for (const engineName of selected) {
  describe(engineName, () => {
    const engine = engines[engineName];
    let browser;

    before(async () => {
      browser = await engine.start(fs.mkdtempSync(path.join(work, `${engineName}-`)));
    });

    after(async () => {
      await browser?.close();
    });

    // A tab of its own with the page open, closed after `body`.
    async function withPage(body) {
      const tab = await browser.newTab();
      try {
        await tab.open();
        return await body(tab);
      } finally {
        await tab.close().catch(() => {});
      }
    }

    // Waits until the pane has shown a preview after the count `before`.
    const shownAfter = (tab, count) => until(async () => (await tab.evaluate(shownCount)) > count,
                                             'the next preview in the pane');
    const fieldShows = (tab, name, text) =>
      until(async () => (await tab.evaluate((id) => document.getElementById(id).value, name)) === text,
            `${name} showing ${text}`);

    // Replaces a field's text by typing it, a key at a time.
    async function typeInto(tab, name, text) {
      await tab.click(`#${name}`);
      await tab.press('Control+a');
      await tab.press('Backspace');
      await tab.type(text);
      await fieldShows(tab, name, text);
    }

    async function paste(tab, settings) {
      for (const [name, text] of Object.entries(settings))
        await tab.evaluate(pasteInto, [name, text.replace(/\r\n/g, '\n')]);
    }

    // Chooses a 文件 entry with the mouse, opening the menu first.
    async function choose(tab, id) {
      await tab.click('#mnuwenjian');
      await until(() => tab.evaluate((entry) => document.getElementById(entry)?.offsetParent !== null, id),
                  `the menu entry ${id}`);
      await tab.click(`#${id}`);
    }

    // Answers the page's own box with the button `id` once it is open, and
    // gives the buttons it showed.
    async function answer(tab, id) {
      await until(() => tab.evaluate(dialogIsOpen), 'the page\'s question');
      const shown = await tab.evaluate(() => ['dlgok', 'dlgsave', 'dlgdiscard', 'dlgcancel'].filter((button) => {
        const element = document.getElementById(button);
        return element && element.offsetParent !== null && !element.hidden;
      }));
      await tab.click(`#${id}`);
      return shown;
    }

    it('opens from disk with no request of its own and shows the defaults', testTimeout, async () => {
      await withPage(async (tab) => {
        const banner = await until(() => tab.evaluate(() => {
          const image = document.getElementById('wb1').contentDocument.images[0];
          return image && image.complete && image.naturalWidth > 0 && [image.naturalWidth, image.naturalHeight];
        }), 'the banner');
        assert.deepEqual(banner, [950, 150]);
        const box = await tab.evaluate(() => {
          const pane = document.getElementById('wb1').contentDocument;
          return {
            visible: ['input.keyword', 'input.submit'].every((selector) => {
              const rect = pane.querySelector(selector).getBoundingClientRect();
              return rect.width > 0 && rect.height > 0;
            }),
            caption: pane.querySelector('input.submit').value,
          };
        });
        assert.deepEqual(box, { visible: true, caption: defaults.edtanniuwenzi });
        assert.deepEqual(await tab.evaluate(readFields, names), shownFields({}));
        assert.equal(await tab.evaluate(statusText), '');
        // What the page and the pane loaded: the page itself, no address of
        // the network.
        const loaded = await tab.evaluate(() => [window, document.getElementById('wb1').contentWindow]
          .flatMap((view) => view.performance.getEntriesByType('resource').map((entry) => entry.name))
          .filter((name) => !/^(file|data|blob|about):/.test(name)));
        assert.deepEqual(loaded, []);
        assert.deepEqual(await tab.requests(), []);
        assert.deepEqual(await tab.dialogs(), []);
      });
    });

    it('follows typing in the pane without a button', testTimeout, async () => {
      // A field, what is typed into it, and what the pane then shows.
      const followed = [
        ['edtanniuwenzi', '搜一下', 'caption', '搜一下'],
        ['edtanniukuan', '120', 'width', '120px'],
        ['edtreci', '春装|夏装', 'hot words', '春装|夏装'],
      ];
      // What the pane's page shows of the box (read from the tool's page: no
      // script runs in the pane).
      const paneShows = (what) => {
        const pane = document.getElementById('wb1').contentDocument;
        const button = pane.querySelector('input.submit');
        if (what === 'caption') return button.value;
        if (what === 'width') return getComputedStyle(button).width;
        return [...pane.querySelectorAll('form + div a')].map((a) => a.textContent).join('|');
      };
      await withPage(async (tab) => {
        for (const [name, text, what, expected] of followed) {
          await typeInto(tab, name, text);
          const shown = await until(async () => {
            const got = await tab.evaluate(paneShows, what).catch(() => undefined);
            return got === expected && got;
          }, `${name} in the pane`).catch((error) => error.message);
          assert.equal(shown, expected, name);
          assert.equal(await tab.evaluate(statusText), '', name);
        }
        assert.deepEqual(await tab.dialogs(), []);
      });
    });

    it('names a setting that is not an integer in the quiet line, no dialog, the last good page kept',
       testTimeout, async () => {
         await withPage(async (tab) => {
           const error = generator.runPreview({ ...defaults, edtanniukuan: '12a' }).error;
           assert.ok(error);
           // 12 shown first, then the key that makes it no integer.
           const goodPage = () => document.getElementById('wb1').contentDocument.documentElement.outerHTML;
           await typeInto(tab, 'edtanniukuan', '12');
           // The width the page gives the button, not its drawn width: "1"'s
           // button is drawn 12 px wide too, as wide as its padding.
           await until(() => tab.evaluate(() => document.getElementById('wb1').contentDocument
             .querySelector('input.submit').style.width === '12px'), 'the button given 12 px');
           const good = await tab.evaluate(goodPage);
           await tab.type('a');
           await until(async () => (await tab.evaluate(statusText)).includes(error), 'the quiet line');
           await tab.evaluate(() => new Promise((resolve) => requestAnimationFrame(() => requestAnimationFrame(resolve))));
           const now = await tab.evaluate(goodPage);
           let at = 0;
           while (at < good.length && now[at] === good[at]) at++;
           // Where they part, if they do: what the pane shows there now and what it showed.
           assert.ok(now === good, `the pane keeps the last good page: at ${at} it shows ` +
             `${JSON.stringify(now.slice(Math.max(0, at - 120), at + 120))} instead of ` +
             `${JSON.stringify(good.slice(Math.max(0, at - 120), at + 120))}`);
           assert.equal(await tab.evaluate(dialogIsOpen), false);
           assert.deepEqual(await tab.dialogs(), []);
           const before = await tab.evaluate(shownCount);
           await typeInto(tab, 'edtanniukuan', defaults.edtanniukuan);
           await shownAfter(tab, before);
           assert.equal(await tab.evaluate(statusText), '');
         });
       });

    it('copies what chazhaolan-gen gives after 调试效果, which downloads its files.html', testTimeout, async () => {
      await withPage(async (tab) => {
        await paste(tab, someSettings);
        await fieldShows(tab, 'edtanniukuan', someSettings.edtanniukuan);
        const settings = { ...defaults, ...someSettings };
        const before = await tab.evaluate(shownCount);
        const preview = await tab.download(() => tab.click('#btntiaoshi'));
        await shownAfter(tab, before);
        assert.equal(preview.name, 'files.html');
        assert.ok(preview.bytes.equals(genFilesHtml(settings)), 'files.html as chazhaolan-gen writes it');
        assert.equal(await tab.evaluate(dialogIsOpen), false);

        // 调试效果 puts the address as it normalised it into its field, which
        // 提取代码 reads.
        const searchBox = genText('search-box', settings);
        const address = await tab.evaluate(() => document.getElementById('edtdizhi').value);
        const copies = [
          ['btnchazhaolan', searchBox],
          ['btntiqu', genText('combined-code', { ...settings, edtdizhi: address }, searchBox)],
        ];
        for (const [button, expected] of copies) {
          await tab.writeClipboard('剪贴板原来的字');
          await tab.click(`#${button}`);
          const copied = await until(async () => {
            const text = await tab.readClipboard();
            return text !== '剪贴板原来的字' && text;
          }, `what ${button} copied`);
          assert.equal(copied, expected, button);
          // A box titled 提示信息 says what was copied; 确定 closes it.
          await until(() => tab.evaluate(dialogIsOpen), `the box after ${button}`);
          assert.equal(await tab.evaluate(() => document.getElementById('dlgtitle').textContent), '提示信息');
          await tab.click('#dlgok');
          await until(async () => !(await tab.evaluate(dialogIsOpen)), `the box after ${button} closed`);
        }
        assert.deepEqual(await tab.dialogs(), []);
      });
    });

    it('drags the box with the mouse, which sets the margins', testTimeout, async () => {
      await withPage(async (tab) => {
        const [dx, dy] = [-120, 30];
        const settings = await tab.evaluate(readFields, names);
        // The button's centre in the page, and the pane's scale.
        const from = await tab.evaluate(() => {
          const frame = document.getElementById('wb1');
          const outer = frame.getBoundingClientRect();
          const scale = outer.width / frame.offsetWidth;
          const rect = frame.contentDocument.querySelector('input.submit').getBoundingClientRect();
          return {
            x: Math.round(outer.x + (frame.clientLeft + rect.x + rect.width / 2) * scale),
            y: Math.round(outer.y + (frame.clientTop + rect.y + rect.height / 2) * scale),
            scale,
          };
        });
        const points = [0, 1, 2, 3, 4, 5].map((step) => ({
          x: from.x + Math.round((dx * step) / 5), y: from.y + Math.round((dy * step) / 5),
        }));
        const moved = movedMargins(settings, Math.round(dx / from.scale), Math.round(dy / from.scale));
        // A blur of the page's window ends a drag, as a release it cannot
        // see: the failure says so if one came (from the browser's own UI).
        await tab.evaluate(() => {
          window.blursSeen = 0;
          window.addEventListener('blur', () => { window.blursSeen += 1; });
        });
        await tab.drag(points);
        // The margins follow the release in the same task.
        await until(() => tab.evaluate((margin) => document.getElementById('edtyoubianju').value === margin,
                                       moved.edtyoubianju), 'the right margin set by the drag', 30000)
          .catch(() => {});
        assert.deepEqual(await tab.evaluate(readFields, names), { ...settings, ...moved },
                         `the drag's margins; the page lost the focus ${await tab.evaluate(() => window.blursSeen)} ` +
                         'times during it');
      });
    });

    it('runs none of the user\'s code in the pane', testTimeout, async () => {
      await withPage(async (tab) => {
        const title = await tab.evaluate(() => document.title);
        const before = await tab.evaluate(shownCount);
        await paste(tab, { mmozidingyi: attack });
        await shownAfter(tab, before);
        await until(() => tab.evaluate(() => document.getElementById('wb1').contentDocument.readyState === 'complete'),
                    'the pane loaded');
        // The frames after the update, in which a script that ran would have
        // reached the tool's page.
        await tab.evaluate(() => new Promise((resolve) => requestAnimationFrame(() => requestAnimationFrame(resolve))));
        assert.equal(await tab.evaluate(() => document.getElementById('wb1').contentDocument.documentElement
          .dataset.scriptRan ?? 'no'), 'no');
        assert.deepEqual(await tab.evaluate(readFields, names), shownFields({ mmozidingyi: attack }));
        assert.equal(await tab.evaluate(() => document.title), title);
        assert.equal(await tab.evaluate(() => localStorage.getItem('pwned')), null);
        assert.deepEqual(await tab.dialogs(), []);
        assert.notEqual(await tab.evaluate(statusText), '', 'the quiet line says the script does not run');
      });
    });

    // The answer to 保存/不保存/取消 over unsaved work, and what follows.
    const answers = [
      ['dlgcancel', 'the work kept'],
      ['dlgdiscard', 'the defaults'],
      ['dlgsave', 'the work downloaded, then the defaults'],
    ];
    for (const [button, outcome] of answers) {
      it(`asks before 恢复默认设置 replaces unsaved work; ${button}: ${outcome}`, testTimeout, async () => {
        await withPage(async (tab) => {
          const typed = { edtanniuwenzi: '没保存的字', edtyoubianju: '12' };
          for (const [name, text] of Object.entries(typed)) await typeInto(tab, name, text);
          await choose(tab, 'mnumoren');
          if (button === 'dlgsave') {
            let shown;
            const saved = await tab.download(async () => {
              shown = await answer(tab, button);
            });
            assert.deepEqual(shown, ['dlgsave', 'dlgdiscard', 'dlgcancel']);
            assert.ok(saved.bytes.equals(designBytes(typed)), 'the saved design');
          } else {
            assert.deepEqual(await answer(tab, button), ['dlgsave', 'dlgdiscard', 'dlgcancel']);
          }
          const expected = shownFields(button === 'dlgcancel' ? typed : {});
          await fieldShows(tab, 'edtanniuwenzi', expected.edtanniuwenzi);
          assert.deepEqual(await tab.evaluate(readFields, names), expected);
          assert.equal(await tab.evaluate(dialogIsOpen), false);
          assert.deepEqual(await tab.dialogs(), []);
        });
      });
    }

    it('takes a question closed without a button (dlg.close()) for 取消, and takes edits after it', testTimeout,
       async () => {
         await withPage(async (tab) => {
           const typed = { edtanniuwenzi: '没保存的字' };
           await typeInto(tab, 'edtanniuwenzi', typed.edtanniuwenzi);
           await choose(tab, 'mnumoren');
           await until(() => tab.evaluate(dialogIsOpen), 'the page\'s question');
           // Closed by close(), the box gives its answer with the close event
           // (the browser sends it with the next frame): typing waits for it.
           await tab.evaluate(() => new Promise((resolve) => {
             const dlg = document.getElementById('dlg');
             dlg.addEventListener('close', () => resolve(), { once: true });
             dlg.close();
           }));
           // The work kept, and the page takes typing and asks again.
           const after = { edtanniuwenzi: '关掉以后打的字' };
           const before = await tab.evaluate(shownCount);
           await typeInto(tab, 'edtanniuwenzi', after.edtanniuwenzi);
           await shownAfter(tab, before);
           assert.deepEqual(await tab.evaluate(readFields, names), shownFields(after));
           await choose(tab, 'mnumoren');
           await answer(tab, 'dlgdiscard');
           await fieldShows(tab, 'edtanniuwenzi', defaults.edtanniuwenzi);
           assert.deepEqual(await tab.dialogs(), []);
         });
       });

    it('passes axe-core: the page, with its 文件 menu open, with its question open', testTimeout, async () => {
      await withPage(async (tab) => {
        const found = [];
        const check = async (state) => {
          for (const rule of await tab.evaluate(axeViolations))
            found.push(`${state}: ${rule.id} (${rule.impact}) at ${rule.nodes.join(', ')}`);
        };
        await check('the page');
        await tab.click('#mnuwenjian');
        await until(() => tab.evaluate(() => document.getElementById('mnumoren')?.offsetParent !== null),
                    'the 文件 menu open');
        await check('the 文件 menu open');
        await tab.press('Escape');
        await typeInto(tab, 'edtanniuwenzi', '没保存的字');
        await choose(tab, 'mnumoren');
        await until(() => tab.evaluate(dialogIsOpen), 'the page\'s question');
        await check('the question open');
        await answer(tab, 'dlgcancel');
        assert.deepEqual(found, []);
      });
    });

    it('opens a design through the file input and saves it as a download, as chazhaolan-gen writes it',
       testTimeout, async () => {
         await withPage(async (tab) => {
           assert.deepEqual(await tab.evaluate(() => [typeof window.showOpenFilePicker, typeof window.showSaveFilePicker]),
                            ['undefined', 'undefined'], 'no File System Access');
           const original = path.join(work, `${engineName}-我的设计.json`);
           fs.writeFileSync(original, designBytes(someSettings));
           await tab.chooseFile(original, () => choose(tab, 'mnudakai'));
           await fieldShows(tab, 'edtanniuwenzi', someSettings.edtanniuwenzi);
           assert.deepEqual(await tab.evaluate(readFields, names), shownFields(someSettings));
           assert.ok((await tab.evaluate(() => document.title)).startsWith(`${engineName}-我的设计`));

           const changed = { ...someSettings, edtanniuwenzi: '改过的字' };
           await typeInto(tab, 'edtanniuwenzi', changed.edtanniuwenzi);
           const saved = await tab.download(() => choose(tab, 'mnubaocun'));
           assert.match(saved.name, /\.json$/);
           assert.ok(saved.bytes.equals(designBytes(changed)), 'the saved design');
           assert.ok(fs.readFileSync(original).equals(designBytes(someSettings)), 'the opened file is untouched');
           assert.deepEqual(await tab.dialogs(), []);
         });
       });

    // Waits until the browser keeps a session of what the fields hold: the
    // page writes its visit's session a while after a change.
    async function kept(tab) {
      const fields = await tab.evaluate(readFields, names);
      await until(async () => (await tab.evaluate(keptSettings)).some((settings) => names.every(
        (name) => shownFields(settings)[name] === fields[name])), 'the session kept');
    }

    // 恢复上次的设置, answering 不保存 should the page ask first.
    async function restore(tab, name, text) {
      await choose(tab, 'mnushangci');
      await until(() => tab.evaluate(([id, want]) => document.getElementById('dlg').open ||
                                     document.getElementById(id).value === want, [name, text]), 'the restore');
      if (await tab.evaluate(dialogIsOpen)) await answer(tab, 'dlgdiscard');
      await fieldShows(tab, name, text);
    }

    const last = { edtguanjianzi: '上次打的字', edtanniuwenzi: '上次的按钮' };

    it('brings back the last visit (恢复上次的设置) after its tab is closed', testTimeout, async (t) => {
      const own = await engine.start(fs.mkdtempSync(path.join(work, `${engineName}-tab-`)));
      try {
        let tab = await own.newTab();
        await tab.open();
        for (const [name, text] of Object.entries(last)) await typeInto(tab, name, text);
        await kept(tab);
        const next = await own.newTab();
        // The session keeps the unnamed design: closing its tab asks nothing.
        const warned = await tab.close();
        if (typeof warned === 'string')
          t.diagnostic(`whether closing the tab asks is not seen here: ${warned}`);
        else
          assert.equal(warned, false, 'closing the tab asks nothing');

        tab = next;
        await tab.open();
        assert.deepEqual(await tab.evaluate(readFields, names), shownFields({}));
        // This visit's own work, kept, does not take the last visit's place.
        await typeInto(tab, 'edtgaodu', '40');
        await kept(tab);
        await restore(tab, 'edtguanjianzi', last.edtguanjianzi);
        assert.deepEqual(await tab.evaluate(readFields, names), shownFields(last));
      } finally {
        await own.close().catch(() => {});
      }
    });

    // The last key, typed once the browser keeps the rest, then `gapMs`
    // from the key to what the test does next (a reload, a closed tab), well
    // before the page's write that waits for a pause: the text the field
    // shows, with the key.
    const gapMs = 100;
    async function lastKey(tab, name, text, key) {
      await typeInto(tab, name, text);
      await kept(tab);
      await tab.type(key);
      const sent = Date.now();
      await fieldShows(tab, name, text + key);
      await sleep(sent + gapMs - Date.now());
      return text + key;
    }

    // A custom code of 1 MiB (one UTF-16 unit a byte, the most a record
    // stored at once can take of the browser's quota for it), one row a line.
    const largeCode = () => {
      const rows = [];
      for (let size = 0; size < 1 << 20;) {
        rows.push(`<div class="row">row ${rows.length}: plain text of the row</div>\n`);
        size += rows[rows.length - 1].length;
      }
      return rows.join('');
    };

    it(`keeps the last key through a reload ${gapMs} ms after it, with a custom code of 1 MiB`, testTimeout,
       async () => {
         await withPage(async (tab) => {
           // Put in as a paste gives it (one input event): Chromium's own
           // insertText takes minutes over so long a text.
           await tab.evaluate((code) => {
             const field = document.getElementById('mmozidingyi');
             field.value = code;
             field.dispatchEvent(new InputEvent('input', { bubbles: true, inputType: 'insertFromPaste' }));
           }, largeCode());
           const shown = await lastKey(tab, 'edtguanjianzi', '重新载入', '前');
           const fields = await tab.evaluate(readFields, names);
           await tab.reload();
           await fieldShows(tab, 'edtguanjianzi', shown);
           assert.deepEqual(await tab.evaluate(readFields, names), fields);
           assert.deepEqual(await tab.evaluate(() => Object.keys(localStorage)), [],
                            'the record stored as the page went is taken into the kept sessions');
         });
       });

    it(`keeps the last key of a tab closed ${gapMs} ms after it (恢复上次的设置 in a new tab)`, testTimeout,
       async () => {
         const own = await engine.start(fs.mkdtempSync(path.join(work, `${engineName}-last-key-`)));
         try {
           // The tab typed into is the one in front: the next one is made first.
           const next = await own.newTab();
           const tab = await own.newTab();
           await tab.open();
           const shown = await lastKey(tab, 'edtguanjianzi', '关标签', '页');
           await tab.close();
           await next.open();
           await restore(next, 'edtguanjianzi', shown);
           assert.deepEqual(await next.evaluate(readFields, names), shownFields({ edtguanjianzi: shown }));
         } finally {
           await own.close().catch(() => {});
         }
       });

    it('brings back the last visit (恢复上次的设置) after the browser is closed',
       { ...testTimeout, skip: engine.keepsData === true ? false : engine.keepsData }, async () => {
         const profile = fs.mkdtempSync(path.join(work, `${engineName}-browser-`));
         let own = await engine.start(profile);
         try {
           let tab = await own.newTab();
           await tab.open();
           for (const [name, text] of Object.entries(last)) await typeInto(tab, name, text);
           await kept(tab);
           await own.close();

           own = await engine.start(profile);
           tab = await own.newTab();
           await tab.open();
           assert.deepEqual(await tab.evaluate(readFields, names), shownFields({}));
           await restore(tab, 'edtguanjianzi', last.edtguanjianzi);
           assert.deepEqual(await tab.evaluate(readFields, names), shownFields(last));
         } finally {
           await own.close().catch(() => {});
         }
       });
  });
}
