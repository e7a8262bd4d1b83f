// SPDX-License-Identifier: MIT
// The oldest browsers the page supports, web/package.json's browserslist:
// the page's own JavaScript checked against them by web/eslint.config.js
// (eslint-plugin-compat for the browser's APIs, eslint-plugin-es-x for the
// language), with no finding, not even a warning; the check shown to find
// what those browsers lack; and the page's message for a browser too old and
// the README naming the same browsers and versions. Run by make test-web:
//
//   node web/test/floor.js
'use strict';
const assert = require('node:assert/strict');
const fs = require('node:fs');
const path = require('node:path');
const { ESLint } = require('eslint');

const root = path.resolve(__dirname, '..', '..');
const { browserslist } = require('../package.json');
const checked = ['web/*.mjs', 'core/pane/*.js', 'web/requirements.js'];

// "Chrome 97" for "chrome >= 97".
const oldest = browserslist.map((query) => {
  const found = /^(chrome|edge|firefox|safari) >= ([0-9.]+)$/.exec(query);
  assert.ok(found, `"${query}" in browserslist is not "BROWSER >= VERSION"`);
  return `${found[1][0].toUpperCase()}${found[1].slice(1)} ${found[2]}`;
});

const messages = (results) => results.flatMap((result) =>
  result.messages.map((message) => `${path.relative(root, result.filePath)}:${message.line}: ${message.message}`));

(async () => {
  const eslint = new ESLint({ cwd: root, overrideConfigFile: path.join(__dirname, '..', 'eslint.config.js') });
  const results = await eslint.lintFiles(checked);
  assert.deepEqual(messages(results), [], 'the page uses what the oldest browsers it supports lack');

  // What the oldest of them lack is found: an API (CompressionStream came
  // to Firefox in 113), a built-in newer than ES2022 (Object.groupBy), and
  // syntax newer than ES5 in the first script.
  const lacking = [
    ['web/page.mjs', 'export const packed = new CompressionStream("gzip");\n', /CompressionStream is not supported in Firefox 102/],
    ['web/page.mjs', 'export const grouped = Object.groupBy([], String);\n', /Object\.groupBy/],
    ['web/requirements.js', 'var one = () => 1;\n', /Parsing error/],
  ];
  for (const [file, text, expected] of lacking) {
    const found = messages(await eslint.lintText(text, { filePath: path.join(root, file) }));
    assert.ok(found.some((message) => expected.test(message)), `${text.trim()}: found ${JSON.stringify(found)}`);
  }

  // The message of a browser too old, and the README, name the same ones.
  const page = fs.readFileSync(path.join(root, 'web', 'page.html'), 'utf8');
  const message = /<div id="unsupported">([\s\S]*?)<\/div>/.exec(page);
  assert.ok(message, 'page.html holds the message #unsupported');
  const readme = fs.readFileSync(path.join(root, 'README.md'), 'utf8');
  for (const browser of oldest) {
    assert.ok(message[1].includes(browser), `the message names ${browser}`);
    assert.ok(readme.includes(browser), `the README names ${browser}`);
  }
  console.log(`floor: ${results.length} files checked against ${oldest.join(', ')}: nothing they lack`);
})().catch((error) => {
  console.error(error.message || error);
  process.exit(1);
});
