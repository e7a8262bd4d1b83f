// SPDX-License-Identifier: MIT
// What the browser tests, the benchmark and the picture share: the page, the
// module and chazhaolan-gen it is checked against, and Debian's chromium
// started headless through playwright-core.
//
// CHAZHAOLAN_PAGE, CHAZHAOLAN_MODULE, CHAZHAOLAN_GEN and CHAZHAOLAN_CHROMIUM
// name other files than the build's (paths from the repository's root).
'use strict';
const fs = require('fs');
const os = require('os');
const path = require('path');
const { spawn, spawnSync } = require('child_process');
const { pathToFileURL } = require('url');
const { chromium } = require('playwright-core');
const { keepTrackOf } = require('./process_groups');

const root = path.resolve(__dirname, '..', '..');
const fromRoot = (variable, file) => path.resolve(root, process.env[variable] || file);
const pageFile = fromRoot('CHAZHAOLAN_PAGE', 'build-web/chazhaolan.html');
const moduleFile = fromRoot('CHAZHAOLAN_MODULE', 'build-web/module/chazhaolan-checks.js');
const genFile = fromRoot('CHAZHAOLAN_GEN', 'build-web/gen/cli/chazhaolan-gen');
const chromiumFile = process.env.CHAZHAOLAN_CHROMIUM || '/usr/bin/chromium';
const pageUrl = pathToFileURL(pageFile).href;

// Chromium refuses to start as root with its sandbox on: there, and only
// there, it runs without one, and says so once.
let saidSandboxOff = false;
function chromiumArgs() {
  if (process.getuid && process.getuid() === 0) {
    if (!saidSandboxOff) {
      console.error('chazhaolan web: running as root, so chromium\'s sandbox is off');
      saidSandboxOff = true;
    }
    return ['--no-sandbox'];
  }
  return [];
}

// `options.args` come after the arguments of our own.
function launch(options = {}) {
  return chromium.launch({
    executablePath: chromiumFile, headless: true, ...options, args: [...chromiumArgs(), ...(options.args || [])],
  });
}

// A chromium of our own with a profile folder that outlives it, reached over
// its debugging port, so that a test can close it or kill it (the whole
// process group, which holds its renderers) and start another on the same
// profile. Gives {browser, context (the profile's), kill(), close()}.
async function launchWithProfile(profile) {
  const child = spawn(chromiumFile, [
    ...chromiumArgs(), '--headless', '--remote-debugging-port=0', `--user-data-dir=${profile}`,
    '--no-first-run', '--no-default-browser-check', 'about:blank',
  ], { detached: true, stdio: ['ignore', 'ignore', 'pipe'] });
  keepTrackOf(child);
  const endpoint = await new Promise((resolve, reject) => {
    let seen = '';
    const timer = setTimeout(() => reject(new Error(`chromium did not start: ${seen}`)), 60000);
    child.stderr.on('data', (chunk) => {
      seen += chunk;
      const found = /DevTools listening on (ws:\/\/\S+)/.exec(seen);
      if (found) {
        clearTimeout(timer);
        resolve(found[1]);
      }
    });
    child.on('exit', (code) => {
      clearTimeout(timer);
      reject(new Error(`chromium ended with ${code}: ${seen}`));
    });
  });
  child.stderr.resume();
  const browser = await chromium.connectOverCDP(endpoint);
  const ended = new Promise((resolve) => child.on('exit', resolve));
  return {
    browser,
    context: browser.contexts()[0],
    async kill() {
      process.kill(-child.pid, 'SIGKILL');
      await ended;
    },
    async close() {
      await browser.close();
      if (child.exitCode === null && child.signalCode === null) {
        process.kill(-child.pid, 'SIGTERM');
        await ended;
      }
    },
  };
}

// Opens the page in `page` and waits until the module is loaded and the
// first preview is in the pane.
async function openPage(page) {
  await page.goto(pageUrl);
  await page.waitForFunction(() => document.documentElement.dataset.ready === 'yes');
}

let modulePromise;
// The module under node, as the page has it.
function loadModule() {
  modulePromise ??= require(moduleFile)();
  return modulePromise;
}

// chazhaolan-gen's output for `command` with `settings` (an object of
// setting names and texts) and, when given, the search-box buffer: {bytes}
// or {error} with its message.
function gen(command, settings, buffer) {
  const work = fs.mkdtempSync(path.join(os.tmpdir(), 'chazhaolan-gen-'));
  try {
    const settingsFile = path.join(work, 'settings.json');
    fs.writeFileSync(settingsFile, JSON.stringify(settings));
    const args = ['--settings', settingsFile];
    if (buffer !== undefined) {
      fs.writeFileSync(path.join(work, 'buffer.txt'), buffer);
      args.push('--buffer', path.join(work, 'buffer.txt'));
    }
    args.push(command);
    const run = spawnSync(genFile, args, { maxBuffer: 1 << 30 });
    if (run.status === 0) return { bytes: run.stdout };
    if (run.status === 1) return { error: run.stderr.toString('utf8').trim() };
    throw new Error(`chazhaolan-gen ${args.join(' ')} ended with ${run.status}: ${run.stderr}`);
  } finally {
    fs.rmSync(work, { recursive: true, force: true });
  }
}

// The same, as text, failing on an error.
function genText(command, settings, buffer) {
  const result = gen(command, settings, buffer);
  if (result.error !== undefined)
    throw new Error(`chazhaolan-gen ${command}: ${result.error}`);
  return result.bytes.toString('utf8');
}

module.exports = {
  root, pageFile, pageUrl, genFile, launch, launchWithProfile, openPage, loadModule, gen, genText,
};
