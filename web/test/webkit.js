// SPDX-License-Identifier: MIT
// WebKitGTK's MiniBrowser driven through webkit2gtk-driver's WebKitWebDriver,
// over classic WebDriver (HTTP and JSON, node's own fetch): the engine behind
// Safari, for the tests that run the page in it. MiniBrowser needs a display:
// run under xvfb-run where there is none.
//
// CHAZHAOLAN_MINIBROWSER names another MiniBrowser than Debian's.
'use strict';
const fs = require('fs');
const net = require('net');
const { spawn } = require('child_process');

const miniBrowserFile = process.env.CHAZHAOLAN_MINIBROWSER ||
  ['/usr/lib/x86_64-linux-gnu/webkit2gtk-4.1/MiniBrowser', '/usr/lib/x86_64-linux-gnu/webkit2gtk-4.0/MiniBrowser',
   '/usr/libexec/webkit2gtk-4.1/MiniBrowser'].find((file) => fs.existsSync(file));

// A free port on the loopback interface, for the driver to listen on.
function freePort() {
  return new Promise((resolve, reject) => {
    const server = net.createServer();
    server.on('error', reject);
    server.listen(0, '127.0.0.1', () => {
      const { port } = server.address();
      server.close(() => resolve(port));
    });
  });
}

// Starts the driver and a MiniBrowser session; gives {call(method, path,
// body) (a command of the session: path after /session/<id>), run(script,
// ...args) (a script in the page, its value), actions(sources) (the Actions
// API's input sources, then released), open(url), close()}.
async function launchWebKit() {
  if (!miniBrowserFile)
    throw new Error('no MiniBrowser: install webkit2gtk-driver');
  if (!process.env.DISPLAY && !process.env.WAYLAND_DISPLAY)
    throw new Error('MiniBrowser needs a display: run under xvfb-run');
  const port = await freePort();
  const driver = spawn('WebKitWebDriver', [`--port=${port}`], { stdio: ['ignore', 'ignore', 'inherit'] });
  const exited = new Promise((resolve) => driver.on('exit', resolve));
  const base = `http://127.0.0.1:${port}`;

  async function request(method, path, body) {
    const response = await fetch(base + path, {
      method, headers: { 'content-type': 'application/json' },
      body: body === undefined ? undefined : JSON.stringify(body),
    });
    const answer = await response.json();
    if (answer.value && answer.value.error)
      throw new Error(`WebDriver ${method} ${path}: ${answer.value.error}: ${answer.value.message}`);
    return answer.value;
  }

  for (let tries = 0; ; ++tries) {
    try {
      await fetch(`${base}/status`);
      break;
    } catch (error) {
      if (tries === 100 || driver.exitCode !== null)
        throw new Error(`WebKitWebDriver did not start: ${error.message}`);
      await new Promise((resolve) => setTimeout(resolve, 100));
    }
  }
  let session;
  try {
    session = await request('POST', '/session', {
      capabilities: {
        alwaysMatch: {
          browserName: 'MiniBrowser',
          'webkitgtk:browserOptions': { binary: miniBrowserFile, args: ['--automation'] },
        },
      },
    });
  } catch (error) {
    driver.kill();
    throw error;
  }
  const call = (method, path, body) => request(method, `/session/${session.sessionId}${path}`, body);
  return {
    call,
    run: (script, ...args) => call('POST', '/execute/sync', { script, args }),
    async actions(sources) {
      await call('POST', '/actions', { actions: sources });
      await call('DELETE', '/actions');
    },
    open: (url) => call('POST', '/url', { url }),
    async close() {
      await call('DELETE', '').catch(() => {});
      driver.kill();
      await exited;
    },
  };
}

module.exports = { launchWebKit, miniBrowserFile };
