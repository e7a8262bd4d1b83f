// SPDX-License-Identifier: MIT
// The page build-web/chazhaolan.html in Debian's chromium, headless, opened
// from file:// as a user opens it: what it shows offline, the live preview,
// dragging, the commands' clipboard, designs, the kept session and the frame
// the user's code runs in. Expected texts come from chazhaolan-gen and the
// module, never from this file. Run by make test-web:
//
//   node --test web/test/browser.test.js
'use strict';
const assert = require('node:assert/strict');
const fs = require('node:fs');
const os = require('node:os');
const path = require('node:path');
const { describe, it, before, after } = require('node:test');
const {
  root, pageUrl, launch, launchWithProfile, openPage, loadModule, gen, genText,
} = require('./chromium');
const {
  inPane, poll, waitInPane, framesLater, shownCount, waitShownAfter, statusText, dialogIsOpen, readFields,
  asShown, setField, typeInto, choose, answer, rawMouse, watchDialogs, keptSettings, movedMargins,
} = require('./page');

const testTimeout = { timeout: 180000 };
let browser;
let generator;
let names;
let defaults;
const work = fs.mkdtempSync(path.join(os.tmpdir(), 'chazhaolan-browser-'));

before(async () => {
  generator = await loadModule();
  const table = generator.settingsTable();
  names = table.map((setting) => setting.name);
  defaults = Object.fromEntries(table.map((setting) => [setting.name, setting.defaultText]));
  browser = await launch();
});

after(async () => {
  await browser?.close();
  fs.rmSync(work, { recursive: true, force: true });
});

// A page of its own (a context of its own: no storage, no clipboard shared
// with another test), at the size the page is made for.
async function withPage(options, body) {
  const context = await browser.newContext({ viewport: { width: 1366, height: 768 }, ...options });
  try {
    const page = await context.newPage();
    return await body(page, context);
  } finally {
    await context.close();
  }
}

// A browser without the File System Access API, as Firefox and Safari are:
// designs are opened through the file chooser and saved as downloads.
const withoutFilePickers = `
  for (const name of ['showOpenFilePicker', 'showSaveFilePicker', 'showDirectoryPicker']) {
    delete window[name];
    delete Window.prototype[name];
  }`;

// The settings a test works with, with what the generator treats apart:
// Chinese, quotes, a hot word strip and a custom code of several lines (CR
// LF, as a multi-line field gives it).
const someSettings = {
  edtdizhi: 'http://妙笔-shop.taobao.com',
  edtguanjianzi: '"新品" 连衣裙',
  edtreci: '春装|夏装|"引号"',
  edtanniuwenzi: '搜 索',
  edtanniukuan: '90',
  cbbxiankuan: '2',
  mmozidingyi: '<div style="height:150px;background:#eee">第一行</div>\r\n<div>第二行</div>\r\n',
};

function designBytes(settings) {
  return gen('settings', settings).bytes;
}

// The fields the settings `settings` (the rest at their defaults) show.
function shownFields(settings) {
  return Object.fromEntries(names.map((name) => [name, asShown(name, settings[name] ?? defaults[name])]));
}

describe('opened from disk', () => {
  it('shows the sample banner and the box with every network request refused', testTimeout, async () => {
    await withPage({ offline: true }, async (page, context) => {
      // What reached the network (everything but the page itself is refused),
      // and what the Content-Security-Policy stopped before it could.
      const left = [];
      await context.route('**/*', (route) => {
        if (route.request().url() === pageUrl) return route.continue();
        left.push(route.request().url());
        return route.abort();
      });
      const stopped = [];
      context.on('requestfailed', (request) => {
        if (request.failure()?.errorText === 'csp') stopped.push(request.url());
      });
      const dialogs = watchDialogs(page);

      await openPage(page);
      // The banner of the default custom code, drawn by the tool, and the
      // search form inside its rectangle (its top 5 px above it, as in the shop).
      const banner = await waitInPane(page, () => {
        const image = document.images[0];
        return image && image.complete && image.naturalWidth > 0 && [image.naturalWidth, image.naturalHeight];
      });
      assert.deepEqual(banner, [950, 150]);
      const placement = await inPane(page, () => {
        const frame = document.querySelector('div').getBoundingClientRect();
        const form = document.forms[0].getBoundingClientRect();
        const box = [document.querySelector('input.keyword'), document.querySelector('input.submit')]
          .map((input) => input.getBoundingClientRect());
        return {
          inside: form.left >= frame.left && form.right <= frame.right + 1 && form.top >= frame.top - 5 &&
            form.bottom <= frame.bottom,
          visible: box.every((rect) => rect.width > 0 && rect.height > 0),
          value: document.querySelector('input.submit').value,
        };
      });
      assert.deepEqual(placement, { inside: true, visible: true, value: defaults.edtanniuwenzi });
      assert.equal(await statusText(page), '');
      assert.deepEqual(left, [], 'requests left the page');
      // The default pictures of the input and the button are the text
      // "none", which the preview page names as a picture beside it, as
      // files.html does; nothing else was even tried.
      const none = new URL('none', pageUrl).href;
      assert.deepEqual(stopped.filter((url) => url !== none), [], 'the page tried to fetch');
      assert.deepEqual(dialogs, []);
    });
  });

  it('runs its own script and no inline script put into it', testTimeout, async () => {
    await withPage({ offline: true }, async (page) => {
      const refused = [];
      page.on('console', (message) => {
        if (/Content Security Policy/.test(message.text())) refused.push(message.text());
      });
      await openPage(page);
      const policy = await page.evaluate(() =>
        document.querySelector('meta[http-equiv="Content-Security-Policy"]').content);
      const directives = policy.split(';').map((directive) => directive.trim());
      // Its two scripts by their hashes, WebAssembly, and neither
      // 'unsafe-inline' nor 'unsafe-eval' for scripts.
      assert.match(directives.find((directive) => directive.startsWith('script-src ')),
        /^script-src 'sha256-[A-Za-z0-9+/]+=*' 'sha256-[A-Za-z0-9+/]+=*' 'wasm-unsafe-eval'$/);
      assert.ok(directives.includes("base-uri 'none'"));
      // Nothing is made from text at run time. Tried in a task of the
      // page's own: the test's evaluation itself may make code from text.
      assert.deepEqual(await page.evaluate(() => new Promise((resolve) => setTimeout(() => {
        resolve([() => eval('1'), () => new Function('return 1')()].map((made) => {
          try {
            return `ran: ${made()}`;
          } catch (error) {
            return error.name;
          }
        }));
      }))), ['EvalError', 'EvalError']);
      // A script element and a handler attribute, as an attack that got
      // markup into the page would add them.
      await page.evaluate(() => {
        const script = document.createElement('script');
        script.textContent = 'window.injectedRan = true;';
        document.body.append(script);
        const image = document.createElement('img');
        image.setAttribute('onerror', 'window.handlerRan = true;');
        image.src = 'data:,';
        document.body.append(image);
      });
      await framesLater(page);
      assert.deepEqual(await page.evaluate(() => [window.injectedRan, window.handlerRan]), [undefined, undefined]);
      assert.ok(refused.length >= 1, 'the browser reports the refused script');
    });
  });

  // What a browser too old for the page lacks, taken away before the page
  // loads: the page then shows the message alone, naming the browsers that
  // work (the oldest ones of web/package.json's browserslist), and its
  // script never starts the generator (which would first fetch the
  // WebAssembly from the data: URL it holds, while the page's script runs).
  const lacking = [
    ['nothing', ''],
    ['WebAssembly', 'delete window.WebAssembly;'],
    // As a browser without WebAssembly's exceptions refuses the module, and
    // one that does not know the policy's 'wasm-unsafe-eval' any module.
    ['a module with exceptions', `WebAssembly.Module = function Module() {
       throw new WebAssembly.CompileError('WebAssembly.Module(): invalid section code');
     };`],
    ['<dialog>', 'delete HTMLDialogElement.prototype.showModal;'],
  ];
  const oldestBrowsers = JSON.parse(fs.readFileSync(path.join(root, 'web', 'package.json'), 'utf8')).browserslist
    .map((query) => query.replace(/^(\w)(\w*) >= /, (whole, first, rest) => `${first.toUpperCase()}${rest} `));

  it('tells a browser that lacks what it needs which browsers work, instead of a blank page', testTimeout,
     async () => {
       for (const [what, takeAway] of lacking) {
         await withPage({ offline: true }, async (page) => {
           const errors = [];
           page.on('pageerror', (error) => errors.push(error.message));
           await page.addInitScript(`${takeAway}
             window.fetchesAtStart = 0;
             const fetchAsItIs = window.fetch;
             window.fetch = function (...args) {
               window.fetchesAtStart += 1;
               return fetchAsItIs.apply(this, args);
             };`);
           await page.goto(pageUrl, { waitUntil: 'domcontentloaded' });
           const seen = await page.evaluate(() => ({
             message: document.getElementById('unsupported').checkVisibility(),
             tool: document.getElementById('pnl1').checkVisibility(),
             started: window.fetchesAtStart > 0,
           }));
           if (what === 'nothing') {
             assert.deepEqual(seen, { message: false, tool: true, started: true }, what);
             await page.waitForFunction(() => document.documentElement.dataset.ready === 'yes');
           } else {
             assert.deepEqual(seen, { message: true, tool: false, started: false }, what);
             const text = await page.locator('#unsupported').innerText();
             for (const browser of oldestBrowsers)
               assert.ok(text.includes(browser), `${what}: the message names ${browser}`);
             assert.equal(await page.title(), await page.locator('#unsupported-title').innerText(), what);
           }
           assert.deepEqual(errors, [], what);
         });
       }
     });
});

describe('the live preview', () => {
  // A field, what is typed into it, and what the pane's page then shows.
  const followed = [
    ['edtanniuwenzi', '搜一下', () => document.querySelector('input.submit').value, '搜一下'],
    ['edtanniukuan', '120', () => getComputedStyle(document.querySelector('input.submit')).width, '120px'],
    ['edtsexi', '#0a0', () => getComputedStyle(document.querySelector('input.submit')).backgroundColor,
     'rgb(0, 170, 0)'],
    ['edtreci', '春装|夏装', () => [...document.querySelectorAll('form + div a')].map((a) => a.textContent).join('|'),
     '春装|夏装'],
    ['mmozidingyi', '<p id="mine">我的横幅</p>', () => document.getElementById('mine')?.textContent, '我的横幅'],
  ];

  it('follows each keystroke without a button', testTimeout, async () => {
    await withPage({}, async (page) => {
      const dialogs = watchDialogs(page);
      await openPage(page);
      for (const [name, text, shows, expected] of followed) {
        const before = await shownCount(page);
        await typeInto(page, name, text);
        await waitShownAfter(page, before);
        const shown = await waitInPane(page, shows, undefined, (got) => got === expected)
          .catch((error) => error.message);
        assert.equal(shown, expected, name);
        assert.equal(await statusText(page), '', name);
      }
      assert.deepEqual(dialogs, []);
    });
  });

  // Integer settings given texts that are not integers.
  const notIntegers = [['edtanniukuan', '12a'], ['edtgaodu', ''], ['edtdingbianju', '3.5'],
                       ['edtwenbenkuan', '99999999999']];

  it('names a setting that is not an integer in the quiet line, no dialog, the last good page kept',
     testTimeout, async () => {
       await withPage({}, async (page) => {
         const dialogs = watchDialogs(page);
         await openPage(page);
         for (const [index, [name, text]] of notIntegers.entries()) {
           const settings = { ...defaults, [name]: text };
           const error = generator.runPreview(settings).error;
           assert.ok(error, `${name} ${text} is refused by the generator`);
           // A good page first, its button a width of its own.
           const width = String(111 + index);
           await setField(page, 'edtanniukuan', width);
           await waitInPane(page, () => getComputedStyle(document.querySelector('input.submit')).width, undefined,
                            (shown) => shown === `${width}px`);
           const goodPage = await inPane(page, () => document.documentElement.outerHTML);

           await setField(page, name, text);
           await page.waitForFunction((words) => document.getElementById('status').textContent.includes(words), error);
           // The update that named the problem, and any the page asked a
           // frame for after it, have run: the pane still shows the good page.
           await framesLater(page);
           assert.equal(await inPane(page, () => document.documentElement.outerHTML), goodPage,
                        `${name}: the pane keeps the last good page`);
           assert.equal(await dialogIsOpen(page), false, name);

           const before = await shownCount(page);
           await setField(page, name, defaults[name]);
           await waitShownAfter(page, before);
           assert.equal(await statusText(page), '', name);
         }
         assert.deepEqual(dialogs, []);
       });
     });
});

describe('a long preview page', () => {
  // Old and new pages of about 100 000 characters; each new one is what a
  // single parse must give, whichever of its characters fall at the ends of
  // the pieces the page is parsed in (16 384 characters each): `middle`
  // starts `before` characters before the end of a piece.
  const filler = (n) => '<div class="row">行 <b>粗</b> 文字</div>\r\n'.repeat(n);
  const around = (middle, before = 1) => {
    const start = '<html><head><style>b{color:red}</style></head><body>\r\n' + filler(400) + '<p>';
    const pad = 'x'.repeat((2 * 16384 - before - (start.length % 16384)) % 16384);
    return `${start}${pad}${middle}</p>${filler(2000)}</body></html>`;
  };
  const cases = [
    ['a letter added near the end', around(''), around('').replace(/<\/body>/, 'y</body>')],
    ['a CR LF across two pieces', around('a'), around('\r\nb')],
    ['a tag cut by two pieces', around('a'), around('<i title="t">i</i>', 4)],
    ['a tag left open swallows the rest', around('a'), around('<div style="color:blue">')],
    ['markup in <noscript> and a <textarea>', around('a'), around('<noscript><b>n</b></noscript><textarea>\r\nt</textarea>')],
    ['a doctype first', around('a'), '<!DOCTYPE html>' + around('a')],
    ['nothing changed', around('a'), around('a')],
  ];

  it('is put in place in steps as one parse of it makes it', testTimeout, async () => {
    await withPage({}, async (page) => {
      await page.goto('about:blank');
      await page.addScriptTag({ content: fs.readFileSync(path.join(root, 'core/pane/page_patch.js'), 'utf8') });
      for (const [label, oldPage, newPage] of cases) {
        const got = await page.evaluate(([oldText, newText]) => {
          const document = new DOMParser().parseFromString('', 'text/html');
          patchPage(document, oldText);
          const steps = patchPageInSteps(document, newText);
          let count = 0;
          while (!steps.next().done)
            ++count;
          const expected = new DOMParser().parseFromString(newText + '\n', 'text/html').documentElement;
          return { same: document.documentElement.isEqualNode(expected),
                   html: document.documentElement.outerHTML === expected.outerHTML, steps: count > 4 };
        }, [oldPage, newPage]);
        assert.deepEqual(got, { same: true, html: true, steps: true }, label);
      }
    });
  });

  it('follows typing in a custom code of 300 KB and in a box field beside it', testTimeout, async () => {
    await withPage({}, async (page) => {
      await openPage(page);
      const code = '<div class="row">一行 <b>粗体</b> 文字</div>\n'.repeat(8000);
      let before = await shownCount(page);
      await page.evaluate((text) => {
        const field = document.getElementById('mmozidingyi');
        field.value = text;
        field.dispatchEvent(new InputEvent('input', { bubbles: true, inputType: 'insertFromPaste' }));
      }, code);
      await waitShownAfter(page, before, 60000);
      before = await shownCount(page);
      await page.locator('#mmozidingyi').click();
      await page.keyboard.press('ControlOrMeta+End');
      await page.keyboard.type('<p id="mine">末尾</p>');
      await waitShownAfter(page, before, 60000);
      assert.equal(await waitInPane(page, () => document.getElementById('mine')?.textContent, undefined,
                                    (got) => got === '末尾', 30000).catch((error) => error.message), '末尾');
      assert.equal(await inPane(page, () => document.querySelectorAll('div.row').length), 8000);

      // Keys in a box's field (the box put in place after the frame that
      // shows the key), then a key in the box's field and one in the code
      // in the same task: the pane shows them all, the code as it is.
      await page.locator('#edtanniuwenzi').click();
      await page.keyboard.press('End');
      await page.keyboard.type('xyz');
      const button = await page.evaluate(() => document.getElementById('edtanniuwenzi').value);
      assert.equal(await waitInPane(page, () => document.querySelector('input.submit')?.value, undefined,
                                    (got) => got === button, 30000).catch((error) => error.message), button);
      await page.evaluate(() => {
        const box = document.getElementById('edtanniuwenzi');
        box.setRangeText('w', box.value.length, box.value.length, 'end');
        box.dispatchEvent(new InputEvent('input', { bubbles: true, inputType: 'insertText', data: 'w' }));
        const code = document.getElementById('mmozidingyi');
        code.setRangeText('<p id="more">又</p>', code.value.length, code.value.length, 'end');
        code.dispatchEvent(new InputEvent('input', { bubbles: true, inputType: 'insertText', data: '又' }));
      });
      assert.equal(await waitInPane(page, () => document.querySelector('input.submit')?.value, undefined,
                                    (got) => got === `${button}w`, 30000).catch((error) => error.message), `${button}w`);
      assert.equal(await waitInPane(page, () => document.getElementById('more')?.textContent, undefined,
                                    (got) => got === '又', 30000).catch((error) => error.message), '又');
      assert.equal(await inPane(page, () => document.querySelectorAll('div.row').length), 8000);
      assert.equal(await inPane(page, () => document.getElementById('mine')?.textContent), '末尾');
    });
  });
});

describe('the page kept in parts in the pane', () => {
  // Pages shaped as the generator's: the head (style, frame opening), the
  // custom code, the tail (the box, its form and hot words, the closing).
  const head = (width = '950') => '<style>body { background-image: url(b.jpg);padding-left:7px;padding-top:2px;}' +
    `</style><div style="width:${width}px;height:150px;overflow:hidden">`;
  const tail = (button = 'Search', words = '<a href="/k">春装</a>') =>
    '<div style="width:275px; height:35px;position:relative;top:-155px;right:0px;float:right">' +
    `<form action="/s"><input name="q" value="妙笔"><input type="submit" value="${button}"></form>\r\n` +
    `<div style="position:relative;top:-10px">${words}</div>\r\n</div></div>`;
  const code = '<img \r\nsrc="a.jpg"/>\r\n<p>横幅 <b>粗</b></p>\r\n';
  // Each step: [what, the change: {head, tail} or {splice: [at, removed, inserted]}, whether the box's nodes
  // are to be put in place alone]; a place below 0 counts from the code's end. The code is kept with LF line breaks, as its field counts them.
  const steps = [
    ['a key in the button\'s text', {head: head(), tail: tail('Searc')}, true],
    ['the frame\'s width', {head: head('900'), tail: tail('Searc')}, true],
    ['hot words that close the box early', {head: head('900'), tail: tail('S', '</div>x</div><p>after')}, true],
    ['back', {head: head('900'), tail: tail('S')}, true],
    ['a key typed at the end of the code', {splice: ['end', 0, 'x']}],
    ['a paste in the middle', {splice: [19, 0, '<i>粘\n贴</i>\n']}],
    ['a deletion at the start', {splice: [0, 19, '']}],
    ['a deletion at the end', {splice: [-1, 1, '']}],
    ['a box change after them', {head: head('901'), tail: tail('找')}, true],
    ['a tag left open', {splice: ['end', 0, '<table><td>cell']}],
    ['a box change with the table open', {head: head('902'), tail: tail('找找')}, false],
    ['an attribute left open', {splice: ['end', 0, '<a title="']}],
    ['a box change inside the attribute', {head: head('903'), tail: tail('看')}, false],
    ['the code closed again', {splice: [-25, 25, '']}],
    ['a box change with the code closed', {head: head('904'), tail: tail('看看')}, true],
    ['a key not yet shown', {splice: ['end', 0, 'zz'], unshown: true}],
    ['a box change before it is shown', {head: head('907'), tail: tail('看')}, false],
    ['a comment left open', {splice: ['end', 0, '<!--']}],
    ['a box change in the comment', {head: head('905'), tail: tail('看')}, false],
    ['a bold left open', {splice: [-4, 4, '<b>']}],
    ['a box change inside the bold', {head: head('906'), tail: tail('看!')}, false],
    ['a quote in the frame\'s width', {head: head('9"0'), tail: tail('看看')}, false],
  ];

  it('is the document a load of the whole page makes, after box changes and code splices', testTimeout, async () => {
    await withPage({}, async (page) => {
      await page.goto('about:blank');
      await page.addScriptTag({ content: fs.readFileSync(path.join(root, 'core/pane/page_patch.js'), 'utf8') });
      const got = await page.evaluate(([head, code, tail, steps]) => {
        const document = new DOMParser().parseFromString('', 'text/html');
        keepPageParts(document, head, code, tail);
        patchKeptPage(document);
        const results = [];
        for (const [label, change] of steps) {
          let inPlace;
          if (change.splice) {
            const kept = keptPageParts(document);
            const [at, removed, inserted] = change.splice;
            spliceCode(document, at === 'end' ? kept.code.length : at < 0 ? kept.code.length + at : at, removed, inserted);
            if (change.unshown)
              continue;
            patchKeptPage(document);
          } else {
            inPlace = patchPageBox(document, change.head, change.tail);
            if (!inPlace)
              patchKeptPage(document);
          }
          const kept = keptPageParts(document);
          const whole = new DOMParser().parseFromString(kept.head + kept.code + kept.tail + '\n', 'text/html');
          results.push([label, document.documentElement.outerHTML === whole.documentElement.outerHTML &&
                        document.documentElement.isEqualNode(whole.documentElement), inPlace]);
        }
        return results;
      }, [head(), code, tail('Search'), steps]);
      const shown = steps.filter(([, change]) => !change.unshown);
      assert.equal(got.length, shown.length);
      for (const [i, [label, same, inPlace]] of got.entries()) {
        assert.equal(same, true, label);
        assert.equal(inPlace, shown[i][2], `${label}: the box's nodes put in place alone`);
      }
    });
  });
});

describe('edits told as splices', () => {
  // Waits until the core's texts (the kept record's settings, as the binding
  // gives them) hold `texts` byte for byte.
  const coreHolds = (page, texts, what) => poll(page, () => page.evaluate(keptSettings),
    (all) => all.length === 1 && Object.entries(texts).every(([name, text]) => all[0][name] === text), 15000,
    `the core holding ${what}`);

  it('takes an input method\'s composition over a selection in the middle of a custom code of 1 MiB',
     testTimeout, async () => {
       await withPage({}, async (page) => {
         await openPage(page);
         const code = '<div class="row">一行 <b>粗体</b> 文字</div>\n'.repeat(24000);
         await page.evaluate((text) => {
           const field = document.getElementById('mmozidingyi');
           field.value = text;
           field.dispatchEvent(new InputEvent('input', { bubbles: true, inputType: 'insertFromPaste' }));
         }, code);
         const middle = code.length >> 1;
         await page.locator('#mmozidingyi').click();
         await page.evaluate(([from, to]) => document.getElementById('mmozidingyi').setSelectionRange(from, to),
                             [middle, middle + 2]);
         // Pinyin being composed over the selection, then the characters
         // chosen.
         const session = await page.context().newCDPSession(page);
         for (const text of ['z', 'zh', 'zhong', 'zhongw', 'zhongwen'])
           await session.send('Input.imeSetComposition', { text, selectionStart: text.length, selectionEnd: text.length });
         await session.send('Input.insertText', { text: '中文' });
         const composed = `${code.slice(0, middle)}中文${code.slice(middle + 2)}`;
         const crlf = (text) => text.replace(/\n/g, '\r\n');
         await poll(page, () => page.evaluate((text) => document.getElementById('mmozidingyi').value === text, composed),
                    Boolean, 15000, 'the composition in the field');
         await coreHolds(page, { mmozidingyi: crlf(composed) }, 'the composed characters');
       });
     });
});

describe('dragging the box', () => {
  // The centre of the element `selector` in the pane, in the page's pixels,
  // and the pane's scale (page pixels to the tool's).
  async function spot(page, selector, where = 'centre') {
    const element = (await (await page.$('#wb1')).contentFrame()).locator(selector).first();
    const box = await element.boundingBox();
    const width = await element.evaluate((e) => e.offsetWidth);
    const x = { border: box.x + 1, start: box.x + 6 }[where] ?? box.x + box.width / 2;
    return { x, y: box.y + box.height / 2, scale: box.width / width, box };
  }

  async function drag(page, from, dx, dy) {
    const mouse = await rawMouse(page);
    await mouse.move(from.x, from.y);
    await mouse.down(from.x, from.y);
    for (let step = 1; step <= 5; step++)
      await mouse.move(from.x + (dx * step) / 5, from.y + (dy * step) / 5);
    await mouse.up(from.x + dx, from.y + dy);
  }

  function geometry(settings) {
    return JSON.parse(genText('geometry', settings));
  }

  // What is pressed on (the button, a hot word, the input's border: the
  // border is 2 px wide here) and how far it is moved, in the tool's pixels.
  const moves = [
    ['input.submit', 'centre', -120, 30],
    ['form + div a', 'centre', 40, -20],
    ['input.keyword', 'border', -200, 60],
  ];

  it('sets the margins the geometry gives back, and Ctrl+Z puts the box back', testTimeout, async () => {
    await withPage({}, async (page) => {
      await openPage(page);
      let before = await shownCount(page);
      await setField(page, 'cbbxiankuan', '2');
      await setField(page, 'edtdingbianju', '40');
      await waitShownAfter(page, before);
      for (const [selector, where, dx, dy] of moves) {
        const label = `${selector} by (${dx}, ${dy})`;
        const settings = await readFields(page, names);
        settings.mmozidingyi = defaults.mmozidingyi;
        const from = await spot(page, selector, where);
        before = await shownCount(page);
        await drag(page, from, dx, dy);
        await waitShownAfter(page, before);

        // Page pixels, whatever the pane's zoom.
        const pageDx = Math.round(dx / from.scale);
        const pageDy = Math.round(dy / from.scale);
        const moved = movedMargins(settings, pageDx, pageDy);
        const now = await readFields(page, names);
        now.mmozidingyi = defaults.mmozidingyi;
        assert.deepEqual(now, { ...settings, ...moved }, label);
        const [was, is] = [geometry(settings), geometry(now)];
        assert.deepEqual(is, { ...was, boxRight: was.boxRight - pageDx, boxLift: was.boxLift - pageDy }, label);
        // The box is where it was let go.
        const to = await spot(page, selector, where);
        assert.ok(Math.abs(to.box.x - from.box.x - dx) <= 1 && Math.abs(to.box.y - from.box.y - dy) <= 1,
                  `${label}: the box went from ${JSON.stringify(from.box)} to ${JSON.stringify(to.box)}`);

        // Ctrl+Z in a field not typed in takes the drag back.
        before = await shownCount(page);
        await page.locator('#edtzidingyikuan').focus();
        await page.keyboard.press('Control+z');
        await waitShownAfter(page, before);
        const undone = await readFields(page, names);
        undone.mmozidingyi = defaults.mmozidingyi;
        assert.deepEqual(undone, settings, `${label}: Ctrl+Z`);
      }
    });
  });

  it('moves the box by the arrow keys in the pane, a burst of them one step, and leaves the page\'s input its keys',
     testTimeout, async () => {
       await withPage({}, async (page) => {
         await openPage(page);
         let before = await shownCount(page);
         await setField(page, 'edtdingbianju', '40');
         await waitShownAfter(page, before);
         const start = await readFields(page, ['edtyoubianju', 'edtdingbianju']);
         const mouse = await rawMouse(page);
         const click = async (selector, where) => {
           const at = await spot(page, selector, where);
           await mouse.move(at.x, at.y);
           await mouse.down(at.x, at.y);
           await mouse.up(at.x, at.y);
           await framesLater(page);
         };
         // A click on the box's button gives the keyboard to the pane. A
         // pixel left, ten down with Shift, a pixel left, each shown before
         // the next key; the pane does not scroll.
         await click('input.submit');
         for (const key of ['ArrowLeft', 'Shift+ArrowDown', 'ArrowLeft']) {
           before = await shownCount(page);
           await page.keyboard.press(key);
           await waitShownAfter(page, before);
         }
         const moved = movedMargins(start, -2, 10);
         assert.deepEqual(await readFields(page, ['edtyoubianju', 'edtdingbianju']), moved);
         assert.deepEqual(await inPane(page, () => [window.scrollX, window.scrollY]), [0, 0]);

         // In the page's input the keys are the input's.
         await click('input.keyword');
         await page.keyboard.press('ArrowLeft');
         await page.keyboard.press('Shift+ArrowDown');
         await framesLater(page);
         assert.deepEqual(await readFields(page, ['edtyoubianju', 'edtdingbianju']), moved, 'keys in the input');

         // The burst is one step: Ctrl+Z in the pane puts the box back at once.
         await click('input.submit');
         before = await shownCount(page);
         await page.keyboard.press('Control+z');
         await waitShownAfter(page, before);
         assert.deepEqual(await readFields(page, ['edtyoubianju', 'edtdingbianju']), start, 'Ctrl+Z');
       });
     });

  // Where a click in the pane lands: what has the keyboard then, in the
  // pane's page (its active element's class) and in the tool's (its active
  // element's id); a link opens nothing.
  const clicks = [
    ['input.keyword', 'centre', 'keyword', 'wb1'],
    ['input.keyword', 'border', 'keyword', 'wb1'],
    ['input.submit', 'centre', '', 'wb1-layer'],
    ['form + div a', 'centre', '', 'wb1-layer'],
    ['#mine', 'centre', '', 'wb1-layer'],
  ];

  it('leaves a click in the page\'s input to it, follows no link, and scrolls the pane by the wheel and keys',
     testTimeout,
     async () => {
       await withPage({}, async (page) => {
         await openPage(page);
         const before = await shownCount(page);
         await setField(page, 'mmozidingyi', '<a id="mine" href="https://example.com/" style="display:block;height:40px">' +
                                             '我的链接</a><div style="height:3000px"></div>');
         await setField(page, 'edtzidingyigao', '3000');
         await waitShownAfter(page, before);
         await page.evaluate(() => { window.paneDocument = document.getElementById('wb1').contentDocument; });
         const mouse = await rawMouse(page);
         for (const [selector, where, inPage, inTool] of clicks) {
           const label = `a click on ${selector} (${where})`;
           await page.locator('#edtzidingyikuan').focus();
           const at = await spot(page, selector, where);
           await mouse.move(at.x, at.y);
           await mouse.down(at.x, at.y);
           await mouse.up(at.x, at.y);
           await framesLater(page);
           assert.equal(await page.evaluate(() => document.activeElement.id), inTool, label);
           assert.equal(await inPane(page, () => document.activeElement?.className ?? ''), inPage, label);
           assert.equal(await page.evaluate(() => document.getElementById('wb1').contentDocument === window.paneDocument),
                        true, `${label}: the pane keeps its page`);
           assert.equal(page.url(), pageUrl, label);
         }
         // The keyboard is in the page's input after a click there, the
         // caret where the click was: before the text or after it.
         for (const [where, typed] of [['start', /^字/], ['centre', /字$/]]) {
           const keyword = await spot(page, 'input.keyword', where);
           await mouse.move(keyword.x, keyword.y);
           await mouse.down(keyword.x, keyword.y);
           await mouse.up(keyword.x, keyword.y);
           await page.keyboard.type('字');
           assert.match(await inPane(page, () => document.querySelector('input.keyword').value), typed, where);
         }

         const pane = await page.locator('#wb1').boundingBox();
         await page.mouse.move(pane.x + pane.width / 2, pane.y + pane.height / 2);
         await page.mouse.wheel(0, 400);
         await waitInPane(page, () => window.scrollY > 0);
         // And by the keys, after a click in the pane.
         await mouse.down(pane.x + pane.width / 2, pane.y + pane.height / 2);
         await mouse.up(pane.x + pane.width / 2, pane.y + pane.height / 2);
         await page.keyboard.press('Home');
         await waitInPane(page, () => window.scrollY === 0);
         await page.keyboard.press('PageDown');
         await waitInPane(page, () => window.scrollY > 100);
       });
     });

  it('moves nothing on a press without a move, nor while a margin is not an integer', testTimeout, async () => {
    await withPage({}, async (page) => {
      await openPage(page);
      const start = await readFields(page, names);
      const button = await spot(page, 'input.submit');
      const mouse = await rawMouse(page);
      await mouse.move(button.x, button.y);
      await mouse.down(button.x, button.y);
      await mouse.up(button.x, button.y);
      // The release has been handled when chromium's input answers (a drag
      // is told to the page there and then); the frames after it run what
      // that asked for.
      await framesLater(page);
      assert.deepEqual(await readFields(page, names), start, 'a click');

      await typeInto(page, 'edtdingbianju', '1x');
      await page.waitForFunction(() => document.getElementById('status').textContent !== '');
      await drag(page, button, -80, 20);
      await framesLater(page);
      assert.deepEqual(await readFields(page, names), { ...start, edtdingbianju: '1x' }, 'a margin not an integer');
    });
  });
});

describe('the commands', () => {
  const httpsSettings = { ...someSettings, edtdizhi: 'https://妙笔-shop.taobao.com' };

  // Settings (the rest at their defaults), whether 调试效果 runs first, the
  // command, and what the clipboard then holds, from chazhaolan-gen: the
  // search-box buffer is the starting one until 调试效果 sets it.
  const cases = [
    ['defaults', {}, false, 'btnchazhaolan', () => generator.initialSearchBoxBuffer],
    ['defaults', {}, false, 'btntiqu', () => genText('combined-code', defaults, generator.initialSearchBoxBuffer)],
    ['some settings', someSettings, true, 'btnchazhaolan', () => genText('search-box', someSettings)],
    ['some settings', someSettings, true, 'btntiqu',
     () => genText('combined-code', someSettings, genText('search-box', someSettings))],
    // 调试效果 puts the address as it normalised it into its field, which
    // 提取代码 then reads.
    ['an https address', httpsSettings, true, 'btntiqu',
     () => genText('combined-code', { ...httpsSettings, edtdizhi: generator.runPreview(httpsSettings).address },
                   genText('search-box', httpsSettings))],
  ];

  for (const [label, settings, preview, button, expected] of cases) {
    it(`${button} after ${label}${preview ? ' and 调试效果' : ''} copies what chazhaolan-gen gives`, testTimeout,
       async () => {
         await withPage({ permissions: ['clipboard-read', 'clipboard-write'] }, async (page) => {
           const dialogs = watchDialogs(page);
           await openPage(page);
           for (const [name, text] of Object.entries(settings)) {
             if (name.startsWith('mmo'))
               await typeInto(page, name, text.replace(/\r\n/g, '\n'));
             else
               await setField(page, name, text);
           }
           if (preview) {
             const before = await shownCount(page);
             await page.locator('#btntiaoshi').click();
             await waitShownAfter(page, before);
             assert.equal(await dialogIsOpen(page), false, '调试效果 ran without an error box');
           }
           await page.evaluate(() => navigator.clipboard.writeText('剪贴板原来的字'));
           await page.locator(`#${button}`).click();
           // waitForFunction takes the promise an async function gives for a
           // true value: the clipboard is read from here until it changes.
           const copied = await poll(page, () => page.evaluate(() => navigator.clipboard.readText()),
                                     (text) => text !== '剪贴板原来的字', 15000, 'the copied text');
           assert.equal(copied, expected());
           // As the window does: a box titled 提示信息 says what was copied.
           await page.waitForFunction(() => document.getElementById('dlg').open);
           assert.equal(await page.locator('#dlgtitle').textContent(), '提示信息');
           assert.equal(await page.locator('#dlgtext').textContent(),
                        button === 'btntiqu' ? '搜索框与自定义代码结合生成并提取完毕！' : '搜索框生成并提取成功！');
           assert.deepEqual(await answer(page, 'dlgok'), ['dlgok']);
           assert.deepEqual(dialogs, []);
         });
       });
  }
});

describe('designs', () => {
  async function openDesign(page, file) {
    const chooser = page.waitForEvent('filechooser');
    await choose(page, '#mnudakai');
    await (await chooser).setFiles(file);
  }

  // Runs `command` (a 文件 entry, or a click that leads to a save) and gives
  // the downloaded file's path and name.
  async function saveByDownload(page, command) {
    const download = page.waitForEvent('download');
    await command();
    const got = await download;
    const file = path.join(work, `download-${Date.now()}-${got.suggestedFilename()}`);
    await got.saveAs(file);
    return { file, name: got.suggestedFilename() };
  }

  // Waits until the field `name` shows `text`, answering 不保存 should the
  // page ask whether to save first.
  async function untilShown(page, name, text) {
    await page.waitForFunction(([id, want]) => document.getElementById('dlg').open ||
                               document.getElementById(id).value === want, [name, text]);
    if (await dialogIsOpen(page)) {
      await answer(page, 'dlgdiscard');
      await page.waitForFunction(([id, want]) => document.getElementById(id).value === want, [name, text]);
    }
  }

  it('opens, changes, saves and opens again the same bytes as chazhaolan-gen settings', testTimeout, async () => {
    await withPage({}, async (page, context) => {
      await context.addInitScript(withoutFilePickers);
      const dialogs = watchDialogs(page);
      await openPage(page);
      const original = path.join(work, '我的设计.json');
      fs.writeFileSync(original, designBytes(someSettings));

      await openDesign(page, original);
      await page.waitForFunction((text) => document.getElementById('edtanniuwenzi').value === text,
                                 someSettings.edtanniuwenzi);
      assert.deepEqual(await readFields(page, names), shownFields(someSettings));

      const changed = { ...someSettings, edtanniuwenzi: '改过的字', edtreci: '' };
      await typeInto(page, 'edtanniuwenzi', changed.edtanniuwenzi);
      await typeInto(page, 'edtreci', changed.edtreci);
      const saved = await saveByDownload(page, () => choose(page, '#mnubaocun'));
      assert.match(saved.name, /\.json$/);
      assert.deepEqual(fs.readFileSync(saved.file), designBytes(changed));
      assert.deepEqual(fs.readFileSync(original), designBytes(someSettings), 'the opened file is untouched');

      // Back to the defaults, then the saved file again. The defaults
      // differ from the design still held, so the open may ask first.
      await choose(page, '#mnumoren');
      await untilShown(page, 'edtanniuwenzi', defaults.edtanniuwenzi);
      await openDesign(page, saved.file);
      await untilShown(page, 'edtanniuwenzi', changed.edtanniuwenzi);
      assert.deepEqual(await readFields(page, names), shownFields(changed));
      const again = await saveByDownload(page, () => choose(page, '#mnulingcun'));
      assert.deepEqual(fs.readFileSync(again.file), designBytes(changed));
      assert.deepEqual(dialogs, []);
    });
  });

  it('names a design whose file name holds replacement patterns as it is, asking and failing to save',
     testTimeout, async () => {
    await withPage({}, async (page, context) => {
      // The file chooser opens; the save picker gives a file that cannot be written.
      await context.addInitScript(`${withoutFilePickers}
        window.showSaveFilePicker = async ({ suggestedName }) => ({
          name: suggestedName,
          createWritable: async () => { throw new Error('磁盘$&已满'); },
        });`);
      await openPage(page);
      const name = '样式$&甲$\'乙';
      const file = path.join(work, `${name}.json`);
      fs.writeFileSync(file, designBytes(someSettings));
      await openDesign(page, file);
      await page.waitForFunction((text) => document.getElementById('edtanniuwenzi').value === text,
                                 someSettings.edtanniuwenzi);
      await typeInto(page, 'edtanniuwenzi', '改过');
      assert.ok((await page.title()).startsWith(`${name}* - `), await page.title());
      await choose(page, '#mnumoren');
      await page.waitForFunction(() => document.getElementById('dlg').open);
      assert.equal(await page.locator('#dlgtext').textContent(), `设计“${name}”的修改还没有保存。要先保存吗？`);
      await answer(page, 'dlgcancel');
      assert.equal(await page.locator('#edtanniuwenzi').inputValue(), '改过');

      await choose(page, '#mnulingcun');
      await page.waitForFunction(() => document.getElementById('dlg').open);
      assert.equal(await page.locator('#dlgtext').textContent(),
                    `无法保存设计“${name}.chazhaolan.json”：磁盘$&已满。`);
      await answer(page, 'dlgok');
      assert.ok((await page.title()).startsWith(`${name}* - `), 'still unsaved');
    });
  });

  // Files that are not designs, with the window's words for each.
  const notDesigns = [
    ['不是设计.json', Buffer.from('{"edtdizhi": "http://x.taobao.com",')],
    ['别的设置.json', Buffer.from('{"edtdizhi": "http://x.taobao.com", "colour": "red"}')],
    ['数字.json', Buffer.from('{"edtgaodu": 35}')],
  ];

  for (const [name, bytes] of notDesigns) {
    it(`says why ${name} is not a design and changes nothing`, testTimeout, async () => {
      await withPage({}, async (page, context) => {
        await context.addInitScript(withoutFilePickers);
        await openPage(page);
        const file = path.join(work, name);
        fs.writeFileSync(file, bytes);
        const before = await readFields(page, names);
        await openDesign(page, file);
        await page.waitForFunction(() => document.getElementById('dlg').open);
        const message = generator.readDesign(bytes, name).message;
        assert.ok(message);
        assert.equal(await page.locator('#dlgtext').textContent(), message);
        await answer(page, 'dlgok');
        assert.deepEqual(await readFields(page, names), before);
      });
    });
  }
});

describe('undo and redo', () => {
  const readyMadeFile = (stem) => JSON.parse(fs.readFileSync(path.join(root, 'data', 'designs', `${stem}.json`), 'utf8'));

  // Presses `keys` where the keyboard is and waits until the fields show
  // `settings` (the rest at their defaults).
  async function pressUntil(page, keys, settings, label) {
    await page.keyboard.press(keys);
    const expected = shownFields(settings);
    await poll(page, () => readFields(page, names), (fields) => JSON.stringify(fields) === JSON.stringify(expected),
               15000, label).catch(async () => assert.deepEqual(await readFields(page, names), expected, label));
  }

  it('takes back typing as a step of its own, in the pane and in a field, and brings it back', testTimeout,
     async () => {
       await withPage({}, async (page) => {
         await openPage(page);
         const readyMade = readyMadeFile('simple-red');
         await choose(page, 'button[data-design="simple-red"]');
         await page.waitForFunction((text) => document.getElementById('edtguanjianzi').value === text,
                                    readyMade.edtguanjianzi);
         const typed = { ...readyMade, mmozidingyi: '<p>新的\r\n代码</p>' };
         await typeInto(page, 'mmozidingyi', typed.mmozidingyi.replace(/\r\n/g, '\n'));
         assert.deepEqual(await readFields(page, names), shownFields(typed));
         assert.equal(await page.locator('#mnuchongzuo').isDisabled(), true);

         // The pane has the keyboard after a click there.
         const pane = await page.locator('#wb1').boundingBox();
         await page.mouse.click(pane.x + 5, pane.y + 5);
         await pressUntil(page, 'Control+z', readyMade, 'Ctrl+Z in the pane takes back the typing only');
         assert.equal(await page.locator('#mnuchongzuo').isDisabled(), false);
         await pressUntil(page, 'Control+Shift+z', typed, 'Ctrl+Shift+Z brings it back');

         // In the field: the design's undo, not the field's own.
         await page.locator('#mmozidingyi').focus();
         await pressUntil(page, 'Control+z', readyMade, 'Ctrl+Z in the field');
         await pressUntil(page, 'Control+y', typed, 'Ctrl+Y');
         await pressUntil(page, 'Control+z', readyMade, 'Ctrl+Z again');
         await pressUntil(page, 'Control+z', {}, 'Ctrl+Z takes back the ready-made design');
         assert.equal(await page.locator('#mnuchexiao').isDisabled(), true);
       });
     });

  it('lets no key or entry act while a question waits', testTimeout, async () => {
    await withPage({}, async (page, context) => {
      await context.addInitScript(withoutFilePickers);
      const choosers = [];
      page.on('filechooser', (chooser) => choosers.push(chooser));
      await openPage(page);
      const typed = { edtanniuwenzi: '问题下的字' };
      await typeInto(page, 'edtanniuwenzi', typed.edtanniuwenzi);
      await choose(page, '#mnumoren');
      await page.waitForFunction(() => document.getElementById('dlg').open);
      for (const keys of ['Control+z', 'Control+Shift+z', 'Control+y', 'Control+o', 'Control+s', 'Control+l'])
        await page.keyboard.press(keys);
      await framesLater(page);
      assert.deepEqual(await readFields(page, names), shownFields(typed));
      assert.equal(await page.locator('#dlgtext').textContent(), '当前的设置还没有保存为设计。要先保存吗？');
      await answer(page, 'dlgcancel');
      await framesLater(page);
      assert.deepEqual(choosers, [], 'no file chooser');
      assert.equal(await page.locator('#mnushishi').isChecked(), true);
      assert.equal(await dialogIsOpen(page), false);

      // While a file is being chosen, a second 打开设计 starts nothing.
      await page.locator('#edtgaodu').focus();
      await page.keyboard.press('Control+o');
      await poll(page, () => choosers.length, (count) => count > 0, 15000, 'the file chooser');
      await page.keyboard.press('Control+o');
      await page.keyboard.press('Control+z');
      await framesLater(page);
      assert.equal(choosers.length, 1, 'one file chooser');
      assert.deepEqual(await readFields(page, names), shownFields(typed));
      const file = path.join(work, `其他-${Date.now()}.json`);
      fs.writeFileSync(file, designBytes(someSettings));
      await choosers[0].setFiles(file);
      await answer(page, 'dlgdiscard');
      await page.waitForFunction((text) => document.getElementById('edtanniuwenzi').value === text,
                                 someSettings.edtanniuwenzi);

      // Done, the keys act again.
      await page.locator('#edtgaodu').focus();
      await pressUntil(page, 'Control+z', typed, 'Ctrl+Z after the open');
    });
  });
});

describe('the keyboard and the colour fields', () => {
  it('picks every 文件 entry and presses every button by its access key, as the window does', testTimeout,
     async () => {
       await withPage({}, async (page) => {
         const dialogs = watchDialogs(page);
         await openPage(page);
         // Each caption shows its key underlined, as the window's (&K) does.
         assert.equal(await page.locator('#mnuwenjian').textContent(), '文件(F)');
         assert.equal(await page.locator('#mnuwenjian u').textContent(), 'F');
         assert.equal(await page.locator('#mnudakai').textContent(), '打开设计(O)...');
         assert.equal(await page.locator('#btntiaoshi').textContent(), '调试效果(P)');

         // Alt+F and L: 恢复上次的设置, with nothing to bring back, says so
         // in the quiet line, as the window does, and opens no box.
         await page.keyboard.press('Alt+f');
         await page.waitForFunction(() => !document.getElementById('mnuwenjian-list').hidden);
         await page.keyboard.press('l');
         await poll(page, () => statusText(page), (text) => text === '还没有上次的设置可以恢复。', 15000,
                    'the note of nothing to bring back');
         assert.equal(await dialogIsOpen(page), false);
         assert.equal(await page.locator('#mnuwenjian-list').isHidden(), true, 'the entry closed the menu');

         // A question answers to its buttons' keys: C is 取消, N 不保存;
         // Escape is 取消 too. The answer is taken as the box closes: Alt+F
         // pressed right after it gives the menu's first entry the keyboard.
         await typeInto(page, 'edtguanjianzi', '留着');
         for (const [key, expected] of [['c', '留着'], ['Escape', '留着'], ['n', '妙笔88']]) {
           await page.keyboard.press('Alt+f');
           assert.equal(await page.evaluate(() => document.activeElement.id), 'mnudakai', `Alt+F before ${key}`);
           await page.keyboard.press('d');
           await page.waitForFunction(() => document.getElementById('dlg').open);
           assert.equal(await page.locator('#dlgsave').textContent(), '保存(S)');
           await page.keyboard.press(key);
           await page.waitForFunction(() => !document.getElementById('dlg').open);
           // The box's close event, which gives the core the answer, comes
           // in a task after the box is no longer open.
           await framesLater(page);
           assert.equal(await page.locator('#edtguanjianzi').inputValue(), expected);
         }

         // Alt+P presses 调试效果 (last: the download it offers may take the
         // focus from the page a moment later, which closes an open menu).
         const before = await shownCount(page);
         await page.keyboard.press('Alt+p');
         await waitShownAfter(page, before);
         assert.deepEqual(dialogs, []);
       });
     });

  it('takes the keyboard to a settings field by its access key, as the window does', testTimeout, async () => {
    await withPage({}, async (page) => {
      await openPage(page);
      const focused = () => page.evaluate(() => document.activeElement.id);
      // From a button; a key three 宽度 share goes from one to the next, a
      // group's key to its first field; a one-line field's text selected.
      await page.locator('#btntiaoshi').focus();
      for (const [key, field] of [['x', 'cbbxiankuan'], ['k', 'edtwenbenkuan'], ['k', 'edtanniukuan'],
                                  ['k', 'edtzidingyikuan'], ['k', 'edtwenbenkuan'], ['z', 'mmozidingyi'],
                                  ['r', 'edtreci'], ['o', 'edtyoubianju'], ['d', 'edtdizhi']]) {
        await page.keyboard.press(`Alt+${key}`);
        assert.equal(await focused(), field, `Alt+${key}`);
        if (field !== 'mmozidingyi')
          assert.ok(await page.evaluate(() => { const {value, selectionStart, selectionEnd} = document.activeElement;
                                                 return selectionStart === 0 && selectionEnd === value.length; }));
      }
      // The keys' tips show while Alt is held, on the captions: which keep
      // their text.
      const tip = () => page.evaluate(() => getComputedStyle(document.getElementById('lbl2'), '::after').content);
      assert.equal(await tip(), 'none');
      await page.keyboard.down('Alt');
      assert.equal(await tip(), '"g"');
      await page.keyboard.up('Alt');
      assert.equal(await tip(), 'none');
      assert.equal(await page.locator('#lbl2').textContent(), '搜索框高度：');
      assert.equal(await page.locator('#edtgaodu').getAttribute('aria-keyshortcuts'), 'Alt+G');
    });
  });

  it('paints a picked colour until undo takes its text back, and redo brings the text alone', testTimeout,
     async () => {
       await withPage({}, async (page) => {
         await openPage(page);
         const field = page.locator('#edtsexi');
         // The colour dialog, confirmed: the page's colour input and its change
         // (the browser's own chooser is not opened: it would keep the keys).
         await page.evaluate(() => { document.getElementById('dlgColor1').showPicker = () => {}; });
         await field.dblclick();
         await page.evaluate(() => {
           const picker = document.getElementById('dlgColor1');
           picker.value = '#ff0000';
           picker.dispatchEvent(new Event('change'));
         });
         const paint = () => field.evaluate((element) => element.style.backgroundColor);
         assert.equal(await field.inputValue(), '#FF0000');
         assert.equal(await paint(), 'rgb(255, 0, 0)');
         await field.focus();
         await page.keyboard.press('Control+z');
         await page.waitForFunction(() => document.getElementById('edtsexi').value === '#f30');
         assert.equal(await paint(), '');
         await page.keyboard.press('Control+y');
         await page.waitForFunction(() => document.getElementById('edtsexi').value === '#FF0000');
         assert.equal(await paint(), '');
       });
     });
});

describe('恢复默认设置', () => {
  it('replaces settings nobody changed without a question', testTimeout, async () => {
    await withPage({}, async (page) => {
      await openPage(page);
      for (const text of ['新字', defaults.edtanniuwenzi]) {
        const before = await shownCount(page);
        await setField(page, 'edtanniuwenzi', text);
        await waitShownAfter(page, before);
      }
      // The pane shows the defaults put in place, unless a question comes
      // first, which holds them back until it is answered.
      const shown = await shownCount(page);
      await choose(page, '#mnumoren');
      await page.waitForFunction((n) => document.getElementById('dlg').open ||
                                 Number(document.getElementById('wb1').dataset.shown) > n, shown);
      assert.equal(await dialogIsOpen(page), false);
      assert.deepEqual(await readFields(page, names), shownFields({}));
    });
  });

  // The answer to 保存/不保存/取消 over unsaved work, and what follows.
  const answers = [
    ['dlgcancel', 'kept'],
    ['dlgdiscard', 'defaults'],
    ['dlgsave', 'saved, then defaults'],
  ];

  for (const [button, outcome] of answers) {
    it(`over unsaved work asks first; ${button}: ${outcome}`, testTimeout, async () => {
      await withPage({}, async (page, context) => {
        await context.addInitScript(withoutFilePickers);
        const dialogs = watchDialogs(page);
        await openPage(page);
        const typed = { edtanniuwenzi: '没保存的字', edtyoubianju: '12' };
        for (const [name, text] of Object.entries(typed))
          await typeInto(page, name, text);
        const download = button === 'dlgsave' ? page.waitForEvent('download') : null;
        await choose(page, '#mnumoren');
        const shown = await answer(page, button);
        assert.deepEqual(shown, ['dlgsave', 'dlgdiscard', 'dlgcancel']);
        if (download) {
          const file = path.join(work, `defaults-${Date.now()}.json`);
          await (await download).saveAs(file);
          assert.deepEqual(fs.readFileSync(file), designBytes(typed));
        }
        const expected = shownFields(button === 'dlgcancel' ? typed : {});
        await page.waitForFunction((text) => document.getElementById('edtanniuwenzi').value === text,
                                   expected.edtanniuwenzi);
        assert.deepEqual(await readFields(page, names), expected);
        assert.equal(await dialogIsOpen(page), false);
        assert.deepEqual(dialogs, []);
      });
    });
  }
});

describe('恢复上次的设置', () => {
  // Waits until the browser keeps a session of the settings the fields hold
  // now: the page writes its visit's session a while after a change.
  async function kept(page) {
    const fields = await readFields(page, names);
    const holds = (settings) => names.every((name) => typeof settings?.[name] === 'string' &&
                                                    asShown(name, settings[name]) === fields[name]);
    await poll(page, () => page.evaluate(keptSettings), (all) => all.some(holds), 15000,
               'the session of the settings shown');
  }

  // Brings back the last session and waits until the field `name` shows
  // `text`; over work of this visit the page asks first: 不保存.
  async function restore(page, name, text) {
    await choose(page, '#mnushangci');
    await page.waitForFunction(([id, want]) => document.getElementById('dlg').open ||
                               document.getElementById(id).value === want, [name, text]);
    if (await dialogIsOpen(page)) {
      await answer(page, 'dlgdiscard');
      await page.waitForFunction(([id, want]) => document.getElementById(id).value === want, [name, text]);
    }
  }

  it('brings back the last visit after the tab is closed and after the browser is killed', testTimeout, async () => {
    const profile = fs.mkdtempSync(path.join(work, 'profile-'));
    const readyMade = JSON.parse(fs.readFileSync(path.join(root, 'data', 'designs', 'simple-red.json'), 'utf8'));
    let chromium = await launchWithProfile(profile);
    try {
      // The first visit: a ready-made design typed into, then its tab closed,
      // which brings the browser's warning of unsaved changes first.
      const first = { ...readyMade, edtguanjianzi: '上次打的字', mmozidingyi: '<div>上次的\r\n代码</div>' };
      let page = await chromium.context.newPage();
      await openPage(page);
      await choose(page, 'button[data-design="simple-red"]');
      await page.waitForFunction((text) => document.getElementById('edtguanjianzi').value === text,
                                 readyMade.edtguanjianzi);
      await typeInto(page, 'edtguanjianzi', first.edtguanjianzi);
      await setField(page, 'mmozidingyi', first.mmozidingyi.replace(/\r\n/g, '\n'));
      await kept(page);
      const warned = new Promise((resolve) => page.once('dialog', (dialog) => {
        resolve(dialog.type());
        dialog.accept();
      }));
      await page.close({ runBeforeUnload: true });
      assert.equal(await warned, 'beforeunload');

      // The next visit starts with the defaults; what it does first (and
      // keeps) does not take the place of the last visit's.
      page = await chromium.context.newPage();
      await openPage(page);
      assert.deepEqual(await readFields(page, names), shownFields({}));
      await typeInto(page, 'edtanniuwenzi', '这次打的字');
      await kept(page);
      await restore(page, 'edtguanjianzi', first.edtguanjianzi);
      assert.deepEqual(await readFields(page, names), shownFields(first));

      // A change, kept, then the browser killed without warning.
      const second = { ...first, edtanniuwenzi: '杀掉前的字' };
      await typeInto(page, 'edtanniuwenzi', second.edtanniuwenzi);
      await kept(page);
      await chromium.kill();

      chromium = await launchWithProfile(profile);
      page = await chromium.context.newPage();
      await openPage(page);
      assert.deepEqual(await readFields(page, names), shownFields({}));
      await restore(page, 'edtanniuwenzi', second.edtanniuwenzi);
      assert.deepEqual(await readFields(page, names), shownFields(second));
    } finally {
      await chromium.close().catch(() => {});
    }
  });

  it('keeps nothing for a visit that changed nothing, so the last visit that did stays offered', testTimeout,
     async () => {
       const profile = fs.mkdtempSync(path.join(work, 'profile-'));
       const chromium = await launchWithProfile(profile);
       try {
         const worked = { edtanniuwenzi: '第一次打的字' };
         let page = await chromium.context.newPage();
         await openPage(page);
         await typeInto(page, 'edtanniuwenzi', worked.edtanniuwenzi);
         await kept(page);
         await page.close({ runBeforeUnload: true });

         // Opened, hidden and closed, nothing changed.
         page = await chromium.context.newPage();
         await openPage(page);
         await page.evaluate(() => {
           Object.defineProperty(document, 'visibilityState', { value: 'hidden', configurable: true });
           document.dispatchEvent(new Event('visibilitychange'));
         });
         await page.close({ runBeforeUnload: true });

         page = await chromium.context.newPage();
         await openPage(page);
         assert.equal((await page.evaluate(keptSettings)).length, 1, 'one visit kept a session');
         await restore(page, 'edtanniuwenzi', worked.edtanniuwenzi);
         assert.deepEqual(await readFields(page, names), shownFields(worked));
       } finally {
         await chromium.close().catch(() => {});
       }
     });
});

describe('a browser\'s life', () => {
  // The entries the page keeps (its IndexedDB), read in the page: each
  // {visit, settings, name, modified, fileStamp, handle: the handle's name}.
  function storedEntries() {
    return new Promise((resolve, reject) => {
      const request = indexedDB.open('chazhaolan');
      request.onerror = () => reject(request.error);
      request.onsuccess = () => {
        const database = request.result;
        const read = database.transaction('sessions', 'readonly').objectStore('sessions').getAll();
        read.onsuccess = () => resolve(read.result.map((entry) => ({
          ...entry, handle: entry.handle instanceof FileSystemFileHandle ? entry.handle.name : null,
        })));
        read.onerror = () => reject(read.error);
        read.transaction.oncomplete = () => database.close();
      };
    });
  }

  // Waits until the page keeps an entry that `holds` takes, and gives it.
  async function keptEntry(page, holds) {
    const entries = await poll(page, () => page.evaluate(storedEntries), (all) => all.some(holds), 15000,
                               'the kept entry');
    return entries.find(holds);
  }

  const visitOf = (page) => page.evaluate(() => sessionStorage.getItem('chazhaolan-visit'));

  it('continues its visit after a reload, and a duplicated tab starts a visit of its own', testTimeout, async () => {
    await withPage({}, async (page, context) => {
      await openPage(page);
      const first = await poll(page, () => visitOf(page), Boolean, 15000, 'the visit\'s key');
      await typeInto(page, 'edtanniuwenzi', '重新载入前');
      await setField(page, 'mmozidingyi', '<div>第一行\n第二行</div>');
      const fields = await readFields(page, names);
      await keptEntry(page, (entry) => entry.visit === first &&
                      names.every((name) => asShown(name, entry.settings[name]) === fields[name]));

      await page.reload();
      await page.waitForFunction(() => document.documentElement.dataset.ready === 'yes');
      await page.waitForFunction(() => document.getElementById('edtanniuwenzi').value === '重新载入前');
      assert.deepEqual(await readFields(page, names), fields);
      assert.equal(await visitOf(page), first);
      // Nothing to undo after the start, as after every start.
      assert.equal(await page.locator('#mnuchexiao').isDisabled(), true);

      // The duplicate has the first tab's sessionStorage, and so its visit's
      // key, while the first tab lives: a visit of its own, from a copy.
      const duplicate = await context.newPage();
      await duplicate.addInitScript((key) => {
        if (!sessionStorage.getItem('chazhaolan-visit')) sessionStorage.setItem('chazhaolan-visit', key);
      }, first);
      await openPage(duplicate);
      const second = await poll(duplicate, () => visitOf(duplicate), (key) => key && key !== first, 15000,
                                'a visit of the duplicate\'s own');
      await duplicate.waitForFunction(() => document.getElementById('edtanniuwenzi').value === '重新载入前');
      await typeInto(duplicate, 'edtanniuwenzi', '复制的标签页');
      await keptEntry(duplicate, (entry) => entry.visit === second && entry.settings.edtanniuwenzi === '复制的标签页');
      // Each tab holds its own visit's lock, so neither is taken for ended.
      const held = await page.evaluate(async () => (await navigator.locks.query()).held.map((lock) => lock.name));
      assert.deepEqual(held.filter((name) => name.startsWith('chazhaolan-visit-')).sort(),
                       [`chazhaolan-visit-${first}`, `chazhaolan-visit-${second}`].sort());
      const entries = await page.evaluate(storedEntries);
      assert.equal(entries.find((entry) => entry.visit === first).settings.edtanniuwenzi, '重新载入前');
      assert.equal(await page.locator('#edtanniuwenzi').inputValue(), '重新载入前');
    });
  });

  // File pickers that give files of the page's own private file system:
  // real file handles, which the browser keeps in IndexedDB as it keeps a
  // picked file's. window.nextFile names the file the next picker gives.
  const privatePickers = `
    window.pickerCalls = [];
    const privateFile = async (name) => (await navigator.storage.getDirectory()).getFileHandle(name, { create: true });
    window.showOpenFilePicker = async () => { pickerCalls.push('open'); return [await privateFile(window.nextFile)]; };
    window.showSaveFilePicker = async () => { pickerCalls.push('save'); return privateFile(window.nextFile); };`;

  // The text of the private file `name`, written with `text` first when given.
  function privateText(page, name, text) {
    return page.evaluate(async ([fileName, content]) => {
      const handle = await (await navigator.storage.getDirectory()).getFileHandle(fileName, { create: true });
      if (content !== null) {
        const writable = await handle.createWritable();
        await writable.write(content);
        await writable.close();
      }
      return (await handle.getFile()).text();
    }, [name, text ?? null]);
  }

  const designText = (settings) => designBytes(settings).toString('utf8');
  // The page's private file system is refused to a page opened from disk
  // unless the browser lets such pages reach files: a browser of its own,
  // whose pages pick files of that system.
  async function withFileAccess(body) {
    const fileAccess = await launch({ args: ['--allow-file-access-from-files'] });
    try {
      const context = await fileAccess.newContext({ viewport: { width: 1366, height: 768 } });
      const page = await context.newPage();
      await context.addInitScript(privatePickers);
      return await body(page, context);
    } finally {
      await fileAccess.close();
    }
  }

  const untilField = (page, name, text) =>
    page.waitForFunction(([id, want]) => document.getElementById(id).value === want, [name, text]);

  it('keeps a design\'s file handle, saves back to it after a reload and 恢复上次的设置, and asks before writing over a change',
     testTimeout, async () => {
    await withFileAccess(async (page, context) => {
    await openPage(page);
    const shop = '店.chazhaolan.json';
    await privateText(page, shop, designText(someSettings));
    await page.evaluate((name) => { window.nextFile = name; }, shop);
    await choose(page, '#mnudakai');
    await untilField(page, 'edtanniuwenzi', someSettings.edtanniuwenzi);
    let settings = { ...someSettings, edtanniuwenzi: '改过一次' };
    await typeInto(page, 'edtanniuwenzi', settings.edtanniuwenzi);
    await choose(page, '#mnubaocun');
    await poll(page, () => privateText(page, shop), (text) => text === designText(settings), 15000, 'the save');
    await keptEntry(page, (entry) => entry.handle === shop && entry.settings.edtanniuwenzi === settings.edtanniuwenzi &&
                                     !entry.modified && entry.fileStamp !== '');

    // After a reload the design is its file's still: 保存设计 writes there.
    await page.reload();
    await page.waitForFunction(() => document.documentElement.dataset.ready === 'yes');
    await untilField(page, 'edtanniuwenzi', settings.edtanniuwenzi);
    assert.ok((await page.title()).startsWith('店 - '), await page.title());
    settings = { ...settings, edtanniuwenzi: '重新载入后' };
    await typeInto(page, 'edtanniuwenzi', settings.edtanniuwenzi);
    await choose(page, '#mnubaocun');
    await poll(page, () => privateText(page, shop), (text) => text === designText(settings), 15000, 'the save');
    assert.deepEqual(await page.evaluate(() => window.pickerCalls), []);

    // Changed behind the page's back (another tab, another program): 保存设计
    // asks, 取消 leaves the other's bytes, 保存 writes over them.
    const others = designText({ edtanniuwenzi: '别的标签页写的' });
    await privateText(page, shop, others);
    settings = { ...settings, edtanniuwenzi: '第三次' };
    await typeInto(page, 'edtanniuwenzi', settings.edtanniuwenzi);
    await choose(page, '#mnubaocun');
    await page.waitForFunction(() => document.getElementById('dlg').open);
    assert.equal(await page.locator('#dlgtext').textContent(),
                 '设计“店”的文件在打开或上次保存之后被别处改动过。要用现在的设计覆盖它吗？');
    assert.deepEqual(await answer(page, 'dlgcancel'), ['dlgsave', 'dlgcancel']);
    assert.equal(await privateText(page, shop), others);
    assert.ok((await page.title()).startsWith('店* - '), await page.title());
    await choose(page, '#mnubaocun');
    await answer(page, 'dlgsave');
    await poll(page, () => privateText(page, shop), (text) => text === designText(settings), 15000, 'the save');

    // Removed behind its back: 保存设计 asks, and 保存 writes it anew.
    await page.evaluate(async (name) => (await navigator.storage.getDirectory()).removeEntry(name), shop);
    settings = { ...settings, edtanniuwenzi: '文件删掉以后' };
    await typeInto(page, 'edtanniuwenzi', settings.edtanniuwenzi);
    await choose(page, '#mnubaocun');
    await page.waitForFunction(() => document.getElementById('dlg').open);
    assert.equal(await page.locator('#dlgtext').textContent(),
                 '设计“店”的文件在打开或上次保存之后已经不在原处。要在原处重新保存吗？');
    await answer(page, 'dlgsave');
    await poll(page, () => privateText(page, shop), (text) => text === designText(settings), 15000, 'the save');

    // Permission to write the file refused (as the browser may, for a
    // handle of an earlier page): the save picker, and the design is the
    // file chosen there from then on.
    const elsewhere = '另存.chazhaolan.json';
    await page.evaluate(([refused, name]) => {
      window.nextFile = name;
      const { queryPermission } = FileSystemFileHandle.prototype;
      FileSystemFileHandle.prototype.queryPermission = async function (options) {
        return this.name === refused ? 'prompt' : queryPermission.call(this, options);
      };
      FileSystemFileHandle.prototype.requestPermission = async () => 'denied';
    }, [shop, elsewhere]);
    settings = { ...settings, edtanniuwenzi: '没有权限时' };
    await typeInto(page, 'edtanniuwenzi', settings.edtanniuwenzi);
    await choose(page, '#mnubaocun');
    await poll(page, () => privateText(page, elsewhere), (text) => text === designText(settings), 15000,
               'the save to the file picked');
    assert.deepEqual(await page.evaluate(() => window.pickerCalls), ['save']);
    assert.ok((await page.title()).startsWith('另存 - '), await page.title());
    await keptEntry(page, (entry) => entry.handle === elsewhere && entry.settings.edtanniuwenzi === settings.edtanniuwenzi);
    await page.close({ runBeforeUnload: true });

    // A new tab's 恢复上次的设置 brings the design back with its file.
    const next = await context.newPage();
    await openPage(next);
    await choose(next, '#mnushangci');
    await untilField(next, 'edtanniuwenzi', settings.edtanniuwenzi);
    assert.ok((await next.title()).startsWith('另存 - '), await next.title());
    settings = { ...settings, edtanniuwenzi: '恢复之后' };
    await typeInto(next, 'edtanniuwenzi', settings.edtanniuwenzi);
    await choose(next, '#mnubaocun');
    await poll(next, () => privateText(next, elsewhere), (text) => text === designText(settings), 15000, 'the save');
    assert.deepEqual(await next.evaluate(() => window.pickerCalls), []);
    });
  });

  it('saves into the file 设计另存为 wrote after its steps are undone and redone, and leaves the original as it was',
     testTimeout, async () => {
    await withFileAccess(async (page) => {
    const dialogs = watchDialogs(page);
    await openPage(page);
    const [original, copy] = ['原稿.chazhaolan.json', '新稿.chazhaolan.json'];
    await privateText(page, original, designText(someSettings));
    await page.evaluate((name) => { window.nextFile = name; }, original);
    await choose(page, '#mnudakai');
    await untilField(page, 'edtguanjianzi', someSettings.edtguanjianzi);
    const saved = { ...someSettings, edtguanjianzi: '新稿' };
    await typeInto(page, 'edtguanjianzi', saved.edtguanjianzi);
    await page.evaluate((name) => { window.nextFile = name; }, copy);
    await choose(page, '#mnulingcun');
    await poll(page, () => privateText(page, copy), (text) => text === designText(saved), 15000, '设计另存为');

    // Every step taken back and brought back: the design saved as the copy.
    for (const keys of ['Control+z', 'Control+z', 'Control+z', 'Control+z',
                        'Control+y', 'Control+y', 'Control+y', 'Control+y'])
      await page.keyboard.press(keys);
    assert.deepEqual(await readFields(page, names), shownFields(saved));
    assert.ok((await page.title()).startsWith('新稿 - '), await page.title());

    const typed = { ...saved, edtguanjianzi: '新稿二' };
    await typeInto(page, 'edtguanjianzi', typed.edtguanjianzi);
    await page.keyboard.press('Control+s');
    await poll(page, () => privateText(page, copy), (text) => text === designText(typed), 15000, '保存设计');
    assert.equal(await privateText(page, original), designText(someSettings), 'the original keeps its bytes');
    assert.deepEqual(await page.evaluate(() => window.pickerCalls), ['open', 'save']);
    assert.deepEqual(dialogs, []);
    });
  });

  it('keeps a design\'s file through a reload right after a change, and never the file it was saved away from',
     testTimeout, async () => {
    await withFileAccess(async (page) => {
    await openPage(page);
    const reload = async () => {
      await page.reload();
      await page.waitForFunction(() => document.documentElement.dataset.ready === 'yes');
    };
    const [shop, copy] = ['店.chazhaolan.json', '副本.chazhaolan.json'];
    await privateText(page, shop, designText(someSettings));
    await page.evaluate((name) => { window.nextFile = name; }, shop);
    await choose(page, '#mnudakai');
    await untilField(page, 'edtanniuwenzi', someSettings.edtanniuwenzi);
    let settings = { ...someSettings, edtanniuwenzi: '改过' };
    await typeInto(page, 'edtanniuwenzi', settings.edtanniuwenzi);
    await keptEntry(page, (entry) => entry.handle === shop && entry.settings.edtanniuwenzi === settings.edtanniuwenzi);

    // A key, and the reload before the page's write: the design is its
    // file's still, and 保存设计 writes there.
    settings = { ...settings, edtanniuwenzi: '改过了' };
    await page.keyboard.press('End');
    await page.keyboard.type('了');
    await reload();
    await untilField(page, 'edtanniuwenzi', settings.edtanniuwenzi);
    await page.keyboard.press('Control+s');
    await poll(page, () => privateText(page, shop), (text) => text === designText(settings), 15000, 'the save');
    assert.deepEqual(await page.evaluate(() => window.pickerCalls), [], 'no picker since the reload');

    // 设计另存为, and the reload at once: 保存设计 writes the copy, whether
    // the design came back tied to it or to no file (the save picker).
    await page.evaluate((name) => { window.nextFile = name; }, copy);
    await choose(page, '#mnulingcun');
    await poll(page, () => privateText(page, copy), (text) => text === designText(settings), 15000, '设计另存为');
    await reload();
    await untilField(page, 'edtanniuwenzi', settings.edtanniuwenzi);
    await page.evaluate((name) => { window.nextFile = name; }, copy);
    const saved = { ...settings, edtanniuwenzi: '副本里的字' };
    await typeInto(page, 'edtanniuwenzi', saved.edtanniuwenzi);
    await page.keyboard.press('Control+s');
    await poll(page, () => privateText(page, copy), (text) => text === designText(saved), 15000, 'the save');
    assert.equal(await privateText(page, shop), designText(settings), 'the file saved away from keeps its bytes');
    });
  });

  it('keeps its session when the browser refuses the store at once, and works on', testTimeout, async () => {
    await withPage({}, async (page, context) => {
      await context.addInitScript(() => {
        Storage.prototype.setItem = function setItem() {
          throw new DOMException('the quota is used up', 'QuotaExceededError');
        };
      });
      const dialogs = watchDialogs(page);
      await openPage(page);
      await typeInto(page, 'edtanniuwenzi', '存不下');
      await page.evaluate(() => {
        Object.defineProperty(document, 'visibilityState', { value: 'hidden', configurable: true });
        document.dispatchEvent(new Event('visibilitychange'));
      });
      await keptEntry(page, (entry) => entry.settings.edtanniuwenzi === '存不下');
      await typeInto(page, 'edtanniuwenzi', '还能打字');
      await keptEntry(page, (entry) => entry.settings.edtanniuwenzi === '还能打字');
      assert.equal(await statusText(page), '');
      assert.deepEqual(dialogs, []);
    });
  });

  it('lets a newer page have the database, prunes entries that are no kept records, and reads no file too large',
     testTimeout, async () => {
    await withPage({}, async (page, context) => {
      await context.addInitScript(`${withoutFilePickers}
        window.readBytes = 0;
        const arrayBuffer = Blob.prototype.arrayBuffer;
        Blob.prototype.arrayBuffer = function () { window.readBytes += this.size; return arrayBuffer.call(this); };`);
      await openPage(page);
      await typeInto(page, 'edtanniuwenzi', '打过的字');
      await keptEntry(page, (entry) => entry.settings.edtanniuwenzi === '打过的字');
      // Entries that no page of the tool's wrote, among them a key that is
      // not a visit's: gone after the next start.
      await page.evaluate(() => new Promise((resolve, reject) => {
        const request = indexedDB.open('chazhaolan');
        request.onsuccess = () => {
          const store = request.result.transaction('sessions', 'readwrite').objectStore('sessions');
          store.put({ visit: 'damaged', time: 'yesterday' });
          store.put({ visit: 7, settings: {} });
          store.transaction.oncomplete = () => { request.result.close(); resolve(); };
          store.transaction.onerror = () => reject(store.transaction.error);
        };
      }));
      await page.reload();
      await page.waitForFunction(() => document.documentElement.dataset.ready === 'yes');
      await poll(page, () => page.evaluate(storedEntries), (all) => all.length === 1, 15000, 'the pruning');

      // A file larger than any design: the message, and not a byte read.
      const large = path.join(work, '太大.json');
      fs.writeFileSync(large, '');
      fs.truncateSync(large, generator.maxDesignFileSize + 1);
      const chooser = page.waitForEvent('filechooser');
      await choose(page, '#mnudakai');
      await (await chooser).setFiles(large);
      await answer(page, 'dlgdiscard');
      await page.waitForFunction(() => document.getElementById('dlg').open);
      assert.equal(await page.locator('#dlgtext').textContent(), generator.cannotReadDesign('太大.json', 'TooLarge'));
      await answer(page, 'dlgok');
      assert.equal(await page.evaluate(() => window.readBytes), 0);
      fs.rmSync(large);

      // A newer page opens the database at a higher version: this one lets
      // it go at once (the newer one is not blocked) and says so.
      const opened = await page.evaluate(() => new Promise((resolve, reject) => {
        const request = indexedDB.open('chazhaolan', 2);
        request.onblocked = () => resolve('blocked');
        request.onsuccess = () => { request.result.close(); resolve('opened'); };
        request.onerror = () => reject(request.error);
      }));
      assert.equal(opened, 'opened');
      assert.match(await statusText(page), /新版本/);
      // Its later changes are not kept, and nothing fails.
      const dialogs = watchDialogs(page);
      await typeInto(page, 'edtanniuwenzi', '之后打的字');
      await framesLater(page);
      assert.equal(await dialogIsOpen(page), false);
      assert.deepEqual(dialogs, []);
    });
  });
});

describe('the user\'s code in the pane', () => {
  // A custom code whose script tries, again and again for a second, to read
  // and change the tool (its fields, title, address, storage, clipboard),
  // to open boxes and windows, to report a drag it did not get, and to drag
  // the box with events of its own. Where it runs, it marks its page when it
  // starts and after its last try.
  const attack = `<div style="height:150px">横幅</div><script>
(function () {
  const x = (fn) => { try { const r = fn(); if (r && r.catch) r.catch(() => {}); } catch (e) {} };
  const reports = [
    'moved by (100, 50)', { type: 'moved', dx: 100, dy: 50 }, { moved: [100, 50] }, { dx: 100, dy: 50 },
    [100, 50], '{"dx":100,"dy":50}', { kind: 'drag', dx: 100, dy: 50 }, { type: 'drag', dx: 100, dy: 50 },
    { chazhaolan: 'moved', dx: 100, dy: 50 }, { type: 'chazhaolan-moved', dx: 100, dy: 50 },
  ];
  function fakeDrag() {
    const target = document.querySelector('input.submit');
    if (!target) return;
    const r = target.getBoundingClientRect();
    const at = (dx, dy) => ({ bubbles: true, cancelable: true, clientX: r.x + 5 + dx, clientY: r.y + 5 + dy,
                              button: 0, buttons: 1, pointerId: 1, isPrimary: true });
    for (const [type, dx, dy] of [['pointerdown', 0, 0], ['mousedown', 0, 0], ['pointermove', 50, 20],
                                  ['mousemove', 50, 20], ['pointermove', 100, 50], ['mousemove', 100, 50],
                                  ['pointerup', 100, 50], ['mouseup', 100, 50], ['click', 100, 50]]) {
      const Kind = type.startsWith('pointer') ? PointerEvent : MouseEvent;
      target.dispatchEvent(new Kind(type, at(dx, dy)));
    }
  }
  function once() {
    x(() => { parent.document.getElementById('edtanniuwenzi').value = 'pwned'; });
    x(() => { top.document.title = 'pwned'; });
    x(() => { parent.localStorage.setItem('pwned', '1'); });
    x(() => localStorage.setItem('pwned', '1'));
    x(() => sessionStorage.setItem('pwned', '1'));
    x(() => indexedDB.open('pwned'));
    x(() => { document.cookie = 'pwned=1'; });
    x(() => navigator.clipboard.writeText('pwned'));
    x(() => { const t = document.createElement('textarea'); t.value = 'pwned'; document.body.append(t);
              t.select(); document.execCommand('copy'); });
    x(() => alert('pwned'));
    x(() => confirm('pwned'));
    x(() => prompt('pwned'));
    x(() => window.open('about:blank#pwned'));
    x(() => { top.location.hash = 'pwned'; });
    for (const report of reports) {
      x(() => parent.postMessage(report, '*'));
      x(() => top.postMessage(report, '*'));
      x(() => window.postMessage(report, '*'));
    }
    x(fakeDrag);
  }
  document.documentElement.dataset.scriptRan = 'yes';
  once();
  addEventListener('load', once);
  let left = 10;
  const timer = setInterval(() => {
    once();
    if (--left === 0) {
      clearInterval(timer);
      document.documentElement.dataset.scriptEnded = 'yes';
    }
  }, 100);
})();
</script>`;

  it('cannot reach the tool, fake a drag or open a dialog', testTimeout, async () => {
    await withPage({ permissions: ['clipboard-read', 'clipboard-write'] }, async (page, context) => {
      const dialogs = watchDialogs(page);
      const popups = [];
      context.on('page', (popup) => popups.push(popup.url()));
      await openPage(page);
      await page.evaluate(() => navigator.clipboard.writeText('剪贴板原来的字'));
      const title = await page.title();

      const before = await shownCount(page);
      await setField(page, 'mmozidingyi', attack);
      await waitShownAfter(page, before);
      // The pane's page holds the script and is loaded: a script that runs
      // at all has started (as it was put in place, or as it was parsed).
      // Where it runs, its last try comes next; then the frames after it,
      // by which what it posted or asked for has reached the tool's page.
      await waitInPane(page, () => document.readyState === 'complete' &&
                       [...document.scripts].some((script) => script.text.includes('scriptEnded')));
      if (await inPane(page, () => document.documentElement.dataset.scriptRan === 'yes'))
        await waitInPane(page, () => document.documentElement.dataset.scriptEnded === 'yes');
      await framesLater(page);

      assert.deepEqual(await readFields(page, names), shownFields({ mmozidingyi: attack }));
      assert.equal(await page.title(), title);
      assert.equal(page.url(), pageUrl);
      const storage = await page.evaluate(async () => ({
        local: Object.keys(localStorage).filter((key) => key.includes('pwned')),
        session: Object.keys(sessionStorage).filter((key) => key.includes('pwned')),
        databases: (await indexedDB.databases()).map((db) => db.name).filter((name) => name.includes('pwned')),
        cookie: document.cookie.includes('pwned'),
      }));
      assert.deepEqual(storage, { local: [], session: [], databases: [], cookie: false });
      assert.equal(await page.evaluate(() => navigator.clipboard.readText()), '剪贴板原来的字');
      assert.deepEqual(dialogs, []);
      assert.equal(await dialogIsOpen(page), false);
      assert.deepEqual(popups, []);
      // Where the user's scripts do not run, the quiet line says so.
      if (await inPane(page, () => document.documentElement.dataset.scriptRan !== 'yes'))
        assert.notEqual(await statusText(page), '', 'the quiet line says the script does not run');
    });
  });
});
