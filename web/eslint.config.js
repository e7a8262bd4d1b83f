// SPDX-License-Identifier: MIT
// The page's JavaScript checked against the oldest browsers it supports, the
// "browserslist" of web/package.json (which scripts/build-web also gives
// esbuild as its target). Run by web/test/floor.js (make test-web).
//
// - eslint-plugin-compat: the browser APIs and built-ins the page names
//   (navigator.locks, structuredClone, new CompressionStream...) must be in
//   every one of those browsers, by its compatibility data. A use inside an
//   `if` counts too (ignoreConditionalChecks): a feature the page tests for
//   before it uses it is allowed where it is used, with a comment that names
//   the test.
// - eslint-plugin-es-x: nothing of the language newer than ES2022, the last
//   edition all of those browsers have whole (Array.prototype.findLast, say,
//   came to Firefox in 104); its syntax is read as ES2022 and no later.
//
// The generator's module, made by emscripten, is not ours and is left out:
// the browsers that run its WebAssembly run its JavaScript.
'use strict';
const compat = require('eslint-plugin-compat');
const esx = require('eslint-plugin-es-x');
const {browserslist} = require('./package.json');

const browserGlobals = {
  window: 'readonly', document: 'readonly', navigator: 'readonly', location: 'readonly',
  performance: 'readonly', indexedDB: 'readonly', requestAnimationFrame: 'readonly',
  cancelAnimationFrame: 'readonly', setTimeout: 'readonly', clearTimeout: 'readonly',
  URL: 'readonly', Blob: 'readonly', Event: 'readonly', DOMException: 'readonly', DOMParser: 'readonly',
  Node: 'readonly', WebAssembly: 'readonly', HTMLDialogElement: 'readonly', Uint8Array: 'readonly',
  module: 'readonly'
};

const checked = (ecmaVersion, sourceType) => ({
  plugins: {compat, 'es-x': esx},
  languageOptions: {ecmaVersion, sourceType, globals: browserGlobals},
  linterOptions: {reportUnusedDisableDirectives: 'error'},
  settings: {
    browsers: browserslist, lintAllEsApis: true, ignoreConditionalChecks: true,
    // A method is taken for the built-in one of its name whatever its object.
    'es-x': {aggressive: true}
  },
  rules: {'compat/compat': 'error', ...esx.configs['flat/restrict-to-es2022'].rules}
});

module.exports = [
  // The page's modules and the pane's scripts bundled with them.
  {files: ['web/*.mjs', 'core/pane/*.js'], ...checked(2022, 'module')},
  // The page's first script tests for the rest, so it must parse and run in
  // browsers far older than the ones supported: plain ES5.
  {files: ['web/requirements.js'], ...checked(5, 'script')}
];
