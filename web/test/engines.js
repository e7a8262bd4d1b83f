// SPDX-License-Identifier: MIT
// The three engines the page is tested in, each behind the same small
// interface, so that one table of behaviours (engines.test.js) runs in all:
//
//   chromium  Debian's chromium, headless, through playwright-core
//   firefox   Debian's firefox-esr, headless, over WebDriver BiDi through
//             puppeteer-core (no driver of its own)
//   webkit    WebKitGTK's MiniBrowser through WebKitWebDriver (classic
//             WebDriver, our own client in webdriver.js) on an Xvfb display
//
// engines[name].keepsData is true where a browser started again on the same
// profile finds what the last one kept, else the reason why not.
// engines[name].start(profile) starts a browser keeping its data in the
// folder `profile` and gives:
//   newTab()            a tab (below) at the page's size
//   close()             ends the browser
// and a tab:
//   open()              the page from file://, waiting until its first
//                       preview is shown
//   reload()            the page loaded again as the user's F5 does, waiting
//                       as open() does
//   evaluate(fn, arg)   fn(arg) in the page (its promise settled), as JSON
//   click(selector)     a real click at the element's centre
//   press(keys)         a chord such as 'Control+z', as real key events
//   type(text)          text typed a key at a time where the focus is
//   drag(points)        the left button pressed at the first point, moved
//                       through the rest, let go at the last: real events
//   chooseFile(file, trigger)  runs trigger(), which makes the page ask for
//                       a file through <input type=file>, and gives it `file`
//   download(trigger)   runs trigger() and gives {name, bytes} of the
//                       download it starts
//   readClipboard(), writeClipboard(text)  the clipboard the user pastes from
//   requests()          the network requests this tab made (http, https,
//                       ws), for a page that is to make none
//   dialogs()           the window dialogs (alert, confirm, prompt) seen
//   close()             closes the tab as the user does; gives whether the
//                       browser warned of unsaved changes first (beforeunload),
//                       or a reason why that cannot be seen in this engine
//
// In every engine the page is without the File System Access API, as
// Firefox and Safari are: designs are opened through the file input and
// saved as downloads. Chromium has the API; its pickers are removed before
// the page's script runs.
'use strict';
const fs = require('fs');
const net = require('net');
const path = require('path');
const { spawn, spawnSync } = require('child_process');
const { pageUrl } = require('./chromium');
const { keepTrackOf } = require('./process_groups');

// A run stopped by a signal ends through 'exit' as well, where the browsers
// started here are killed.
for (const [signal, number] of [['SIGHUP', 1], ['SIGINT', 2], ['SIGTERM', 15]])
  process.once(signal, () => process.exit(128 + number));

const viewport = { width: 1366, height: 768 };
const long = 60000;
const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));

// Removes the File System Access pickers before the page's script runs.
const withoutFilePickers = `
  for (const name of ['showOpenFilePicker', 'showSaveFilePicker', 'showDirectoryPicker']) {
    delete window[name];
    delete Window.prototype[name];
  }`;

// Whether the page's first preview is shown.
const pageReady = () => document.documentElement.dataset.ready === 'yes';

// What the page's document says of itself, for a wait that timed out: a
// page in a window the browser keeps in the background gets no animation
// frame, and so never shows its first preview.
const pageState = () => JSON.stringify({
  url: location.href, readyState: document.readyState, visibility: document.visibilityState,
  focus: document.hasFocus(), dataset: { ...document.documentElement.dataset },
});

// Waits until the page in `session` shows its first preview; a timeout
// names the page's state.
async function untilPageReady(session) {
  try {
    await until(() => session.execute(pageReady), 'the page ready');
  } catch (error) {
    const state = await session.execute(pageState).catch((why) => `unreadable: ${why.message}`);
    throw new Error(`${error.message}; the page: ${state}`);
  }
}

async function until(read, what, timeout = long) {
  const end = Date.now() + timeout;
  let last;
  for (;;) {
    try {
      last = await read();
      if (last) return last;
    } catch (error) {
      last = error;
    }
    if (Date.now() > end) throw new Error(`${what} never came (last: ${last && (last.message || last)})`);
    await sleep(50);
  }
}

// A file a download is being written to has a name of its own until done.
const unfinished = (name) => /\.(part|crdownload|download|wkdownload)$/.test(name) || name.startsWith('.');

// The next finished file that appears in `folder` (taken out of it, so that
// the next download of the same name is a new file again): {name, bytes}.
async function nextFileIn(folder, trigger) {
  const before = new Set(fs.readdirSync(folder));
  await trigger();
  const name = await until(() => fs.readdirSync(folder).find((file) => !before.has(file) && !unfinished(file) &&
                                                                      !fs.readdirSync(folder).includes(`${file}.part`)),
                           `a download into ${folder}`);
  // Written whole: the size holds still.
  const file = path.join(folder, name);
  let size = -1;
  await until(() => {
    const now = fs.statSync(file).size;
    const still = now === size && now > 0;
    size = now;
    return still;
  }, `the end of the download ${name}`);
  const bytes = fs.readFileSync(file);
  fs.rmSync(file);
  return { name, bytes };
}

// The centre of the element `selector` in the page, brought into sight.
const centreOf = (selector) => {
  const element = document.querySelector(selector);
  element.scrollIntoView({ block: 'nearest', inline: 'nearest' });
  const rect = element.getBoundingClientRect();
  return { x: Math.round(rect.x + rect.width / 2), y: Math.round(rect.y + rect.height / 2) };
};

// The next file input the page clicks is kept in the page (and put in its
// document, hidden, so that a driver can reach it) instead of opening a
// chooser: the drivers of Firefox and WebKit answer a chooser they were not
// told of beforehand with "cancel", which the page takes as the user's.
const keepNextFileInput = () => {
  const click = HTMLInputElement.prototype.click;
  window.fileInputAsked = null;
  HTMLInputElement.prototype.click = function keptClick() {
    if (this.type !== 'file') return click.call(this);
    HTMLInputElement.prototype.click = click;
    this.hidden = true;
    document.body.append(this);
    window.fileInputAsked = this;
    return undefined;
  };
};

// ---------------------------------------------------------------------------
// Chromium

const chromiumFile = process.env.CHAZHAOLAN_CHROMIUM || '/usr/bin/chromium';
let saidSandboxOff = false;

async function startChromium(profile) {
  const { chromium } = require('playwright-core');
  const args = [];
  if (process.getuid && process.getuid() === 0) {
    if (!saidSandboxOff) console.error('chazhaolan web: running as root, so chromium\'s sandbox is off');
    saidSandboxOff = true;
    args.push('--no-sandbox');
  }
  const context = await chromium.launchPersistentContext(profile, {
    executablePath: chromiumFile, headless: true, args, viewport, acceptDownloads: true,
    permissions: ['clipboard-read', 'clipboard-write'], timeout: long,
  });
  await context.addInitScript(withoutFilePickers);
  const downloads = path.join(profile, 'caught');
  fs.mkdirSync(downloads, { recursive: true });
  return {
    async newTab() {
      const page = await context.newPage();
      page.setDefaultTimeout(long);
      const seen = [];
      const requests = [];
      page.on('dialog', (dialog) => {
        if (dialog.type() !== 'beforeunload') {
          seen.push(`${dialog.type()}: ${dialog.message()}`);
          dialog.dismiss().catch(() => {});
        }
      });
      page.on('request', (request) => {
        if (/^(https?|wss?):/.test(request.url())) requests.push(request.url());
      });
      const cdp = await context.newCDPSession(page);
      return {
        open: async () => {
          await page.goto(pageUrl);
          await page.waitForFunction(pageReady, undefined, { timeout: long });
        },
        reload: async () => {
          await page.reload();
          await page.waitForFunction(pageReady, undefined, { timeout: long });
        },
        evaluate: (fn, arg) => page.evaluate(fn, arg),
        click: async (selector) => {
          const { x, y } = await page.evaluate(centreOf, selector);
          await page.mouse.click(x, y);
        },
        press: (keys) => page.keyboard.press(keys),
        type: (text) => page.keyboard.type(text),
        // playwright's own mouse, while a button is held, waits for a drag
        // check of its own in every frame, which never ends in a frame whose
        // scripts do not run: chromium's input is driven directly.
        async drag(points) {
          let buttons = 0;
          const send = (type, { x, y }) => cdp.send('Input.dispatchMouseEvent', {
            type, x, y, buttons, button: type === 'mouseMoved' && !buttons ? 'none' : 'left',
            clickCount: type === 'mouseMoved' ? 0 : 1,
          });
          await send('mouseMoved', points[0]);
          buttons = 1;
          await send('mousePressed', points[0]);
          for (const point of points.slice(1)) await send('mouseMoved', point);
          buttons = 0;
          await send('mouseReleased', points[points.length - 1]);
        },
        async chooseFile(file, trigger) {
          const chooser = page.waitForEvent('filechooser', { timeout: long });
          await trigger();
          await (await chooser).setFiles(file);
        },
        async download(trigger) {
          const download = page.waitForEvent('download', { timeout: long });
          await trigger();
          const got = await download;
          const file = path.join(downloads, `${Date.now()}`);
          await got.saveAs(file);
          const bytes = fs.readFileSync(file);
          fs.rmSync(file);
          return { name: got.suggestedFilename(), bytes };
        },
        readClipboard: () => page.evaluate(() => navigator.clipboard.readText()),
        writeClipboard: (text) => page.evaluate((t) => navigator.clipboard.writeText(t), text),
        requests: () => requests,
        dialogs: () => seen,
        async close() {
          const warned = new Promise((resolve) => {
            page.on('dialog', (dialog) => {
              if (dialog.type() === 'beforeunload') {
                resolve(true);
                dialog.accept().catch(() => {});
              }
            });
            page.on('close', () => resolve(false));
          });
          await page.close({ runBeforeUnload: true });
          return warned;
        },
      };
    },
    close: () => context.close(),
  };
}

// ---------------------------------------------------------------------------
// Firefox

const firefoxFile = process.env.CHAZHAOLAN_FIREFOX || '/usr/bin/firefox-esr';

async function startFirefox(profile) {
  const puppeteer = require('puppeteer-core');
  const downloads = path.join(profile, 'caught');
  fs.mkdirSync(downloads, { recursive: true });
  const browser = await puppeteer.launch({
    browser: 'firefox', executablePath: firefoxFile, headless: true, userDataDir: profile,
    timeout: long, protocolTimeout: 180000, defaultViewport: viewport,
    extraPrefsFirefox: {
      // Downloads go into a folder of the test's, without a question.
      'browser.download.dir': downloads,
      'browser.download.folderList': 2,
      'browser.download.useDownloadDir': true,
      'browser.download.always_ask_before_handling_new_types': false,
      'browser.download.start_downloads_in_tmp_dir': false,
      // Nor the downloads panel, which takes the focus from the page as a
      // download starts: a later test's drag would end at that blur.
      'browser.download.alwaysOpenPanel': false,
      // The asynchronous clipboard without the paste menu and the
      // activation a page's own read needs, so that the test reads it.
      'dom.events.testing.asyncClipboard': true,
    },
  });
  const child = browser.process();
  keepTrackOf(child);
  const ended = new Promise((resolve) => child.on('exit', resolve));
  return {
    async newTab() {
      const page = await browser.newPage();
      page.setDefaultTimeout(long);
      await page.evaluateOnNewDocument(withoutFilePickers);
      const seen = [];
      const requests = [];
      let beforeUnload = null;
      page.on('dialog', (dialog) => {
        if (dialog.type() === 'beforeunload') {
          beforeUnload?.();
          dialog.accept().catch(() => {});
          return;
        }
        seen.push(`${dialog.type()}: ${dialog.message()}`);
        dialog.dismiss().catch(() => {});
      });
      page.on('request', (request) => {
        if (/^(https?|wss?):/.test(request.url())) requests.push(request.url());
      });
      const chord = async (keys) => {
        const parts = keys.split('+');
        for (const key of parts.slice(0, -1)) await page.keyboard.down(key);
        await page.keyboard.press(parts[parts.length - 1]);
        for (const key of parts.slice(0, -1).reverse()) await page.keyboard.up(key);
      };
      return {
        open: async () => {
          await page.goto(pageUrl);
          await page.waitForFunction(pageReady, { timeout: long });
        },
        reload: async () => {
          await page.reload();
          await page.waitForFunction(pageReady, { timeout: long });
        },
        evaluate: (fn, arg) => page.evaluate(fn, arg),
        click: async (selector) => {
          const { x, y } = await page.evaluate(centreOf, selector);
          await page.mouse.click(x, y);
        },
        press: chord,
        type: (text) => page.keyboard.type(text),
        async drag(points) {
          await page.mouse.move(points[0].x, points[0].y);
          await page.mouse.down();
          for (const point of points.slice(1)) await page.mouse.move(point.x, point.y);
          await page.mouse.up();
        },
        async chooseFile(file, trigger) {
          await page.evaluate(keepNextFileInput);
          await trigger();
          const input = await until(async () => {
            const handle = await page.evaluateHandle(() => window.fileInputAsked);
            return (await handle.evaluate((element) => element !== null)) ? handle : null;
          }, 'the page\'s file input');
          await input.uploadFile(file);
          await page.evaluate(() => window.fileInputAsked.remove());
        },
        download: (trigger) => nextFileIn(downloads, trigger),
        readClipboard: () => page.evaluate(() => navigator.clipboard.readText()),
        writeClipboard: (text) => page.evaluate((t) => navigator.clipboard.writeText(t), text),
        requests: () => requests,
        dialogs: () => seen,
        async close() {
          const warned = new Promise((resolve) => {
            beforeUnload = () => resolve(true);
            page.once('close', () => resolve(false));
          });
          await page.close({ runBeforeUnload: true });
          // The tab closes once the warning is answered.
          return Promise.race([warned, until(() => page.isClosed(), 'the tab closed').then(() => warned)]);
        },
      };
    },
    async close() {
      await browser.close();
      await ended;
    },
  };
}

// ---------------------------------------------------------------------------
// WebKit

// A proxy that takes every request the browser sends (http, and https or
// ws through CONNECT), answers it 403 and notes its first line: where the
// page's requests are seen, as this driver shows none.
async function startRecordingProxy() {
  const seen = [];
  const server = net.createServer((socket) => {
    socket.on('error', () => {});
    socket.once('data', (chunk) => {
      seen.push(chunk.toString('latin1').split('\r\n')[0]);
      socket.end('HTTP/1.1 403 Forbidden\r\nContent-Length: 0\r\nConnection: close\r\n\r\n');
    });
  });
  server.unref();
  await new Promise((resolve) => server.listen(0, '127.0.0.1', resolve));
  return { address: `http://127.0.0.1:${server.address().port}`, seen, close: () => server.close() };
}

// The X display's clipboard, as a user pastes from it (xclip).
function xclip(display, args, input) {
  const run = spawnSync('xclip', ['-selection', 'clipboard', ...args], {
    env: { ...process.env, DISPLAY: display }, input, timeout: 10000, stdio: input === undefined ? 'pipe' : ['pipe', 'ignore', 'pipe'],
  });
  if (run.error) throw run.error;
  return run;
}

async function startWebKit(profile) {
  const { startWebKit: startDriver, keys } = require('./webdriver');
  // MiniBrowser saves a download into the user's download folder, named
  // by the user-dirs file under XDG_CONFIG_HOME; HOME is the profile too.
  const downloads = path.join(profile, 'caught');
  fs.mkdirSync(path.join(profile, 'config'), { recursive: true });
  fs.mkdirSync(downloads, { recursive: true });
  fs.writeFileSync(path.join(profile, 'config', 'user-dirs.dirs'), `XDG_DOWNLOAD_DIR="${downloads}"\n`);
  const driver = await startDriver({
    HOME: profile, XDG_CONFIG_HOME: path.join(profile, 'config'), XDG_DATA_HOME: path.join(profile, 'data'),
    XDG_CACHE_HOME: path.join(profile, 'cache'),
  });
  const proxy = await startRecordingProxy();
  let session;
  try {
    session = await driver.newSession({ proxy: proxy.address });
  } catch (error) {
    await driver.stop();
    throw error;
  }
  // xclip serves what it was given to paste until another program takes the
  // clipboard: the one still serving, if any.
  let clipboardServer = null;
  const keyOf = (name) => keys[name] ?? name.toLowerCase();
  // The window the driver's commands go to.
  let current = null;
  const use = async (handle) => {
    if (current !== handle) {
      await session.switchTo(handle);
      current = handle;
    }
  };

  return {
    async newTab() {
      // A window of its own: a new tab of MiniBrowser's stays in the
      // background, where the page's animation frames never come. The
      // session's first window stays open, so that closing a tab never ends
      // the browser.
      const { handle } = await session.newWindow();
      await use(handle);
      await session.setWindowRect({ width: viewport.width, height: viewport.height + 94 }).catch(() => {});
      const chord = (combination) => {
        const parts = combination.split('+').map(keyOf);
        return session.perform([{
          type: 'key', id: 'keyboard',
          actions: [...parts.map((value) => ({ type: 'keyDown', value })),
                    ...parts.reverse().map((value) => ({ type: 'keyUp', value }))],
        }]);
      };
      const tab = {
        open: async () => {
          await session.navigate(pageUrl);
          await untilPageReady(session);
        },
        reload: async () => {
          await session.refresh();
          await untilPageReady(session);
        },
        evaluate: (fn, arg) => session.execute(fn, arg),
        click: async (selector) => {
          const { x, y } = await session.execute(centreOf, selector);
          await session.perform([{
            type: 'pointer', id: 'mouse', parameters: { pointerType: 'mouse' },
            actions: [{ type: 'pointerMove', x, y, origin: 'viewport', duration: 0 },
                      { type: 'pointerDown', button: 0 }, { type: 'pointerUp', button: 0 }],
          }]);
        },
        press: chord,
        type: (text) => session.perform([{
          type: 'key', id: 'keyboard',
          actions: [...text].flatMap((value) => [{ type: 'keyDown', value }, { type: 'keyUp', value }]),
        }]),
        drag: (points) => session.perform([{
          type: 'pointer', id: 'mouse', parameters: { pointerType: 'mouse' },
          actions: [
            { type: 'pointerMove', ...points[0], origin: 'viewport', duration: 0 },
            { type: 'pointerDown', button: 0 },
            ...points.slice(1).map((point) => ({ type: 'pointerMove', ...point, origin: 'viewport', duration: 0 })),
            { type: 'pointerUp', button: 0 },
          ],
        }]),
        async chooseFile(file, trigger) {
          await session.execute(keepNextFileInput);
          await trigger();
          const input = await until(() => session.execute(() => window.fileInputAsked), 'the page\'s file input');
          // Sending a path to a file input chooses that file.
          await session.sendKeys(input, file);
          await session.execute(() => window.fileInputAsked.remove());
        },
        download: (trigger) => nextFileIn(downloads, trigger),
        readClipboard: async () => xclip(driver.display, ['-o']).stdout.toString('utf8'),
        async writeClipboard(text) {
          if (clipboardServer && clipboardServer.exitCode === null) clipboardServer.kill();
          clipboardServer = spawn('xclip', ['-selection', 'clipboard', '-i', '-quiet'], {
            env: { ...process.env, DISPLAY: driver.display }, stdio: ['pipe', 'ignore', 'ignore'],
          });
          clipboardServer.stdin.end(text);
          await until(() => xclip(driver.display, ['-o']).stdout.toString('utf8') === text, 'the clipboard written');
        },
        requests: () => proxy.seen,
        // A prompt stays open (unhandledPromptBehavior 'ignore') and every
        // command fails while it is; this asks whether one is open now.
        async dialogs() {
          try {
            return [`dialog: ${await session.alertText()}`];
          } catch (error) {
            if (error.error === 'no such alert') return [];
            throw error;
          }
        },
        async close() {
          await session.closeWindow();
          // Commands need a window to go to: the session's first.
          const [home] = await session.windowHandles();
          await session.switchTo(home);
          current = home;
          return 'WebKitWebDriver closes a window without its beforeunload question (Close Window runs no unload prompt)';
        },
      };
      // Each of the tab's commands goes to its window.
      for (const [name, fn] of Object.entries(tab)) {
        tab[name] = async (...args) => {
          await use(handle);
          return fn(...args);
        };
      }
      return tab;
    },
    async close() {
      if (clipboardServer && clipboardServer.exitCode === null) clipboardServer.kill();
      await session.end();
      await driver.stop();
      proxy.close();
    },
  };
}

const engines = {
  chromium: { start: startChromium, keepsData: true },
  firefox: { start: startFirefox, keepsData: true },
  webkit: {
    start: startWebKit,
    keepsData: 'MiniBrowser in automation mode keeps its website data in memory only (an ephemeral session): ' +
      'nothing outlives the browser, so a restart on the same profile cannot be tried',
  },
};

module.exports = { engines, until, sleep };
