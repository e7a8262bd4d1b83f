// SPDX-License-Identifier: MIT
// The design core as the page runs it (the WebAssembly module, in node): what
// one key in a custom code of 1 MB costs it, the field's whole text reported
// as the page reports it (a text area's value, every line break a bare LF),
// typing joined into one step: the core's own time (core_key_ms) and the
// call's with the text's way in and out (core_call_ms); and what fifty
// typing steps there, each after a pause, keep beside the design. The native
// figures are bench/core_bench.cpp's (make bench). Prints one line of JSON
// per figure, as page_bench.js does.
//
//   node web/bench/core_bench.js build-web/module/chazhaolan-module.js
'use strict';
const path = require('path');

const keys = 200;
const modulePath = path.resolve(process.argv[2] || 'build-web/module/chazhaolan-module.js');

function largeCode(bytes) {
  const line = '<p class="price" style="color:#f30">¥128.00 包邮 限时折扣</p>\n';
  return line.repeat(Math.ceil(bytes / Buffer.byteLength(line)));
}

function summary(name, values) {
  const sorted = [...values].sort((a, b) => a - b);
  const at = (q) => sorted[Math.min(sorted.length - 1, Math.floor(q * sorted.length))];
  return JSON.stringify({summary: name, n: sorted.length, median: +at(0.5).toFixed(3),
                         p95: +at(0.95).toFixed(3), max: +sorted[sorted.length - 1].toFixed(3)});
}

require(modulePath)().then((generator) => {
  const without = largeCode(1 << 20);
  const middle = without.length >> 1;
  const withKey = without.slice(0, middle) + '新' + without.slice(middle);

  const design = new generator.DesignCore();
  design.edit('mmozidingyi', without, 0);
  const calls = [];
  const own = [];
  for (let key = 1; key <= keys; ++key) {
    const start = performance.now();
    design.edit('mmozidingyi', key % 2 ? withKey : without, key);
    calls.push(performance.now() - start);
    own.push(design.lastEditMs());
  }
  console.log(summary('core_key_ms', own.slice(10)));
  console.log(summary('core_call_ms', calls.slice(10)));
  design.delete();

  const steps = new generator.DesignCore();
  let text = without;
  steps.edit('mmozidingyi', text, 0);
  for (let step = 1; step <= 50; ++step) {
    const at = (text.length / 3 | 0) + step * 7;
    text = text.slice(0, at) + '夏季新品' + text.slice(at);
    steps.edit('mmozidingyi', text, step * 5000);
  }
  console.log(JSON.stringify({figure: 'core_fifty_steps_kib', history: Math.round(steps.historyBytes() / 1024),
                              design: Math.round(Buffer.byteLength(steps.text('mmozidingyi')) / 1024)}));
  steps.delete();
});
