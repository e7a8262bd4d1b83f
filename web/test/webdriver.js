// SPDX-License-Identifier: MIT
// A small client of classic WebDriver (HTTP and JSON), as much of it as the
// engine tests use, for WebKitGTK's WebKitWebDriver and its MiniBrowser on
// an X server of our own (Xvfb): the engine that has no other driver.
//
// startWebKit() starts Xvfb and the driver, each in a process group of its
// own that is killed when node exits, and gives a driver from which
// sessions (one MiniBrowser each) are made.
'use strict';
const fs = require('fs');
const net = require('net');
const { spawn } = require('child_process');
const { keepTrackOf } = require('./process_groups');

const driverFile = process.env.CHAZHAOLAN_WEBKITWEBDRIVER || '/usr/bin/WebKitWebDriver';
// MiniBrowser lives in WebKitGTK's folder of helper programs, by API version.
const miniBrowserFile = process.env.CHAZHAOLAN_MINIBROWSER ||
  ['/usr/lib/x86_64-linux-gnu/webkit2gtk-4.1/MiniBrowser', '/usr/lib/x86_64-linux-gnu/webkit2gtk-4.0/MiniBrowser',
   '/usr/lib/aarch64-linux-gnu/webkit2gtk-4.1/MiniBrowser']
    .find((file) => fs.existsSync(file)) || '/usr/lib/x86_64-linux-gnu/webkit2gtk-4.1/MiniBrowser';

function startGroup(file, args, options) {
  const child = spawn(file, args, { detached: true, ...options });
  keepTrackOf(child);
  child.ended = new Promise((resolve) => child.on('exit', resolve));
  return child;
}

async function stopGroup(child) {
  if (child.exitCode !== null || child.signalCode !== null) return;
  try {
    process.kill(-child.pid, 'SIGTERM');
  } catch {
    return;
  }
  const late = setTimeout(() => {
    try {
      process.kill(-child.pid, 'SIGKILL');
    } catch {
      // Ended meanwhile.
    }
  }, 5000);
  await child.ended;
  clearTimeout(late);
}

// Reads lines from `stream` until `match` finds one; gives its result.
function lineMatching(child, stream, match, what, timeout = 60000) {
  return new Promise((resolve, reject) => {
    let seen = '';
    const timer = setTimeout(() => reject(new Error(`${what} did not start: ${seen}`)), timeout);
    stream.on('data', (chunk) => {
      seen += chunk;
      const found = match(seen);
      if (found !== null && found !== undefined) {
        clearTimeout(timer);
        resolve(found);
      }
    });
    child.on('exit', (code) => {
      clearTimeout(timer);
      reject(new Error(`${what} ended with ${code}: ${seen}`));
    });
  });
}

// A display of our own: Xvfb picks a free number and writes it to the pipe
// it is given (-displayfd), so that two runs never race for one.
async function startXvfb() {
  const child = startGroup('Xvfb', ['-displayfd', '3', '-screen', '0', '1600x1000x24', '-nolisten', 'tcp'],
                           { stdio: ['ignore', 'ignore', 'pipe', 'pipe'] });
  child.stderr.resume();
  const number = await lineMatching(child, child.stdio[3], (text) => (/^(\d+)\n/.exec(text) || [])[1], 'Xvfb');
  return { display: `:${number}`, stop: () => stopGroup(child) };
}

function freePort() {
  return new Promise((resolve, reject) => {
    const server = net.createServer();
    server.unref();
    server.on('error', reject);
    server.listen(0, '127.0.0.1', () => {
      const { port } = server.address();
      server.close(() => resolve(port));
    });
  });
}

class WebDriverError extends Error {
  constructor(value, command) {
    super(`${command}: ${value.error}: ${value.message}`);
    this.error = value.error;
    this.data = value.data;
  }
}

// The key names WebDriver knows by a code point of the private use area.
const keys = {
  Backspace: '\uE003', Tab: '\uE004', Enter: '\uE007', Shift: '\uE008', Control: '\uE009', Alt: '\uE00A',
  Escape: '\uE00C', ArrowLeft: '\uE012', ArrowUp: '\uE013', ArrowRight: '\uE014', ArrowDown: '\uE015',
  Delete: '\uE017', Meta: '\uE03D',
};

// One browser: a session of the driver's.
class Session {
  constructor(base, id) {
    this.base = base;
    this.id = id;
  }

  async command(method, path, body) {
    const address = `${this.base}/session/${this.id}${path}`;
    const response = await fetch(address, {
      method,
      headers: { 'content-type': 'application/json; charset=utf-8' },
      body: body === undefined ? undefined : JSON.stringify(body),
    });
    const answer = await response.json();
    if (!response.ok) throw new WebDriverError(answer.value || {}, `${method} ${path}`);
    return answer.value;
  }

  navigate(url) {
    return this.command('POST', '/url', { url });
  }

  refresh() {
    return this.command('POST', '/refresh', {});
  }

  // Runs `fn(arg)` in the page and gives its value (a promise's once it is
  // settled): what JSON carries, and elements as references.
  execute(fn, arg) {
    return this.command('POST', '/execute/sync', {
      script: `return (${fn}).apply(null, arguments);`,
      args: arg === undefined ? [] : [arg],
    });
  }

  findElement(selector) {
    return this.command('POST', '/element', { using: 'css selector', value: selector });
  }

  // Clicks, types into or names the element `element` (a reference).
  click(element) {
    return this.command('POST', `/element/${elementId(element)}/click`, {});
  }

  sendKeys(element, text) {
    return this.command('POST', `/element/${elementId(element)}/value`, { text });
  }

  // Input actions, then all inputs released.
  async perform(actions) {
    try {
      await this.command('POST', '/actions', { actions });
    } finally {
      await this.command('DELETE', '/actions').catch(() => {});
    }
  }

  alertText() {
    return this.command('GET', '/alert/text');
  }

  acceptAlert() {
    return this.command('POST', '/alert/accept', {});
  }

  windowHandles() {
    return this.command('GET', '/window/handles');
  }

  newWindow() {
    return this.command('POST', '/window/new', { type: 'window' });
  }

  switchTo(handle) {
    return this.command('POST', '/window', { handle });
  }

  closeWindow() {
    return this.command('DELETE', '/window');
  }

  setWindowRect(rect) {
    return this.command('POST', '/window/rect', rect);
  }

  async end() {
    await fetch(`${this.base}/session/${this.id}`, { method: 'DELETE' }).catch(() => {});
  }
}

function elementId(element) {
  return element['element-6066-11e4-a52e-4f735466cecf'];
}

// Xvfb and WebKitWebDriver, started: {display, newSession(), stop()}.
// `environment` is added to the driver's (and so to its browsers').
async function startWebKit(environment = {}) {
  const xvfb = await startXvfb();
  const port = await freePort();
  const driver = startGroup(driverFile, [`--port=${port}`], {
    stdio: ['ignore', 'pipe', 'pipe'],
    env: { ...process.env, ...environment, DISPLAY: xvfb.display },
  });
  driver.stdout.resume();
  let driverLog = '';
  driver.stderr.on('data', (chunk) => {
    driverLog = (driverLog + chunk).slice(-4000);
  });
  const base = `http://127.0.0.1:${port}`;
  const end = Date.now() + 60000;
  for (;;) {
    if (driver.exitCode !== null) throw new Error(`WebKitWebDriver ended with ${driver.exitCode}: ${driverLog}`);
    try {
      const status = await (await fetch(`${base}/status`)).json();
      if (status.value && status.value.ready !== false) break;
    } catch {
      // Not listening yet.
    }
    if (Date.now() > end) throw new Error(`WebKitWebDriver did not start: ${driverLog}`);
    await new Promise((resolve) => setTimeout(resolve, 100));
  }
  return {
    display: xvfb.display,
    async newSession(options = {}) {
      const response = await fetch(`${base}/session`, {
        method: 'POST',
        headers: { 'content-type': 'application/json; charset=utf-8' },
        body: JSON.stringify({
          capabilities: {
            alwaysMatch: {
              // Prompts stay open until a test answers them: a command sent
              // while one is open fails, naming it.
              unhandledPromptBehavior: 'ignore',
              'webkitgtk:browserOptions': { binary: miniBrowserFile, args: ['--automation', ...(options.proxy ? [`--proxy=${options.proxy}`] : [])] },
            },
          },
        }),
      });
      const answer = await response.json();
      if (!response.ok) throw new WebDriverError(answer.value || {}, 'new session');
      return new Session(base, answer.value.sessionId);
    },
    async stop() {
      await stopGroup(driver);
      await xvfb.stop();
    },
  };
}

module.exports = { startWebKit, keys, WebDriverError };
