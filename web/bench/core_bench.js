// SPDX-License-Identifier: MIT
// The design core as the page runs it (the WebAssembly module, in node): what
// one key in a custom code of 1 MB costs the page's call of the core, the key
// told as the page tells it (a splice of the field's text: where, how many
// units removed, what inserted) and the record of what changed given back,
// typing joined into one step (core_key_ms); and what fifty typing steps
// there, each after a pause, keep beside the design. The native figures are
// bench/core_bench.cpp's (make bench). Prints one line of JSON per figure, as
// page_bench.js does.
//
//   node web/bench/core_bench.js build-web/module/chazhaolan-checks.js
'use strict';
const path = require('path');

const keys = 200;
const modulePath = path.resolve(process.argv[2] || 'build-web/module/chazhaolan-checks.js');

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
  const code = largeCode(1 << 20);
  // The custom code's length as its text area counts it (a line break one).
  const shownLength = (design) => design.text('mmozidingyi').replace(/\r\n?/g, '\n').length;
  const middle = code.length >> 1;

  // A key typed in the middle of the code, and Backspace taking it back.
  const design = new generator.DesignCore();
  design.edit('mmozidingyi', 0, shownLength(design), code, 0);
  const calls = [];
  for (let key = 1; key <= keys; ++key) {
    const start = performance.now();
    if (key % 2)
      design.edit('mmozidingyi', middle, 0, '新', key);
    else
      design.edit('mmozidingyi', middle, 1, '', key);
    calls.push(performance.now() - start);
  }
  console.log(summary('core_key_ms', calls.slice(10)));
  design.delete();

  const steps = new generator.DesignCore();
  steps.edit('mmozidingyi', 0, shownLength(steps), code, 0);
  let length = code.length;
  for (let step = 1; step <= 50; ++step) {
    steps.edit('mmozidingyi', (length / 3 | 0) + step * 7, 0, '夏季新品', step * 5000);
    length += 4;
  }
  console.log(JSON.stringify({figure: 'core_fifty_steps_kib', history: Math.round(steps.historyBytes() / 1024),
                              design: Math.round(Buffer.byteLength(steps.text('mmozidingyi')) / 1024)}));
  steps.delete();
});
