// SPDX-License-Identifier: MIT
// What the page needs of the browser, tested before the page's own script
// starts the generator: WebAssembly with its exceptions, which the generator
// is built with (-fwasm-exceptions; every browser that has them has the
// bulk memory operations too), allowed by the page's Content-Security-Policy
// ('wasm-unsafe-eval'), and the <dialog> of the page's own box. A browser
// that lacks any of them gets the message #unsupported of the page, naming
// the browsers that work, in place of the tool, and the page's script
// (main.mjs) leaves the generator unstarted there.
//
// An inline script of its own (web/assemble.js writes it in), in the syntax
// of the oldest browsers (ES5), so that a browser far too old still runs it.
(function () {
  'use strict';

  // A module with one exception tag and one function that throws it inside
  // a try and catches it. It is compiled, not only validated, so that the
  // Content-Security-Policy is asked too: a browser that does not know
  // 'wasm-unsafe-eval' refuses to compile any WebAssembly under it.
  var withExceptions = [
    0x00, 0x61, 0x73, 0x6d, 0x01, 0x00, 0x00, 0x00, // "\0asm", version 1
    0x01, 0x04, 0x01, 0x60, 0x00, 0x00, // types: () -> ()
    0x03, 0x02, 0x01, 0x00, // functions: one of type 0
    0x0d, 0x03, 0x01, 0x00, 0x00, // tags: one of type 0
    0x0a, 0x0b, 0x01, 0x09, 0x00, // code: one body, no locals
    0x06, 0x40, 0x08, 0x00, 0x07, 0x00, 0x0b, // try; throw 0; catch 0; end
    0x0b // end
  ];

  function webAssemblyWorks() {
    try {
      return typeof WebAssembly === 'object' &&
        new WebAssembly.Module(new Uint8Array(withExceptions)) instanceof WebAssembly.Module;
    } catch (error) {
      return false;
    }
  }

  function dialogWorks() {
    return typeof HTMLDialogElement === 'function' &&
      typeof HTMLDialogElement.prototype.showModal === 'function';
  }

  if (webAssemblyWorks() && dialogWorks())
    return;
  // page.css shows #unsupported alone on a page so marked.
  document.documentElement.setAttribute('data-unsupported', '');
  document.title = document.getElementById('unsupported-title').textContent;
})();
