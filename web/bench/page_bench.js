// SPDX-License-Identifier: MIT
// The page's speed in Debian's chromium, headless, as bench/gui measures the
// window's live preview (live_preview_bench.cpp):
//
//   open      the file opened in a fresh tab, timed from the navigation's
//             start to the first animation frame after the pane's first
//             chazhaolan-shown event, OPENS times;
//   live      keystrokes into the button's text field (edtanniuwenzi), each
//             a letter added (so that each gives new settings), each timed
//             from its keydown to the first animation frame after the next chazhaolan-shown event, CHANGES
//             times after a few unrecorded ones;
//   1 MB      the custom code set to about 1 MB of script-free markup, then
//             bursts of keystrokes 100 ms apart into the button's text field
//             and, separately, appended to the custom code itself: for each
//             keystroke the longest the page's main thread was blocked (the
//             longest gap between two ticks of a 1 ms interval timer, which
//             the browser stretches to 4 ms), and for each burst the catch-up
//             from its last keydown to the frame after the pane showed it;
//   floor     the same bursts into the same two fields with the page's own
//             work left out, so that the 1 MB rows can be read against what
//             the browser's field costs by itself: "preview off" with the
//             live preview switched off (实时预览: the fields still report
//             every key to the design core), "browser" with no listener of
//             the page's told of the fields' input (a listener of the
//             bench's, before them, stops it), the browser's field alone.
//             The last keystroke's block is measured to keystrokeMs after it.
//
// A frame is marked in a requestAnimationFrame callback, which runs just
// before the frame is drawn, as live_preview_bench marks the window's. The
// page may show a change in an animation frame callback of its own: then
// that very frame draws it, and the mark is the shown event itself (a rAF
// asked for then would run a frame later; its time is kept too, as
// "next_frame"). Which case holds is seen from a rAF loop of the bench's:
// its callback of a frame runs before any the page asked for during the
// frame before, and a message it posts arrives once the frame is drawn. All
// times are the page's own clock (performance.now()). Prints one line of
// JSON for each figure, as live_preview_bench does; scripts/web-bench makes
// the table.
//
//   node web/bench/page_bench.js   (PAGE_BENCH_CHANGES, PAGE_BENCH_OPENS)
'use strict';
const { launch, openPage, pageUrl } = require('../test/chromium');

const changes = Number(process.env.PAGE_BENCH_CHANGES || 80);
const warmUp = 6;
const opens = Number(process.env.PAGE_BENCH_OPENS || 10);
const bursts = 6;
const burstKeystrokes = 8;
const keystrokeMs = 100;
const largeCodeBytes = 1 << 20;

// Marks kept by the page for the bench: keydowns, the pane's shown events
// and the animation frame after each, and the ticks of a 1 ms timer while
// asked for.
const marker = `
  window.chazhaolanBench = { keys: [], frames: [], ticks: [], ticking: false };
  document.addEventListener('keydown', (event) => chazhaolanBench.keys.push(performance.now()), true);
  let inFrame = false;
  const drawn = new MessageChannel();
  drawn.port1.onmessage = () => { inFrame = false; };
  (function everyFrame() {
    requestAnimationFrame(() => {
      inFrame = true;
      drawn.port2.postMessage(0);
      everyFrame();
    });
  })();
  window.addEventListener('chazhaolan-shown', () => {
    const shown = performance.now();
    const shownInFrame = inFrame;
    requestAnimationFrame(() => {
      const next = performance.now();
      chazhaolanBench.frames.push({ shown, frame: shownInFrame ? shown : next, nextFrame: next });
    });
  });
  setInterval(() => { if (chazhaolanBench.ticking) chazhaolanBench.ticks.push(performance.now()); }, 1);
`;

function summary(name, values) {
  const sorted = [...values].sort((a, b) => a - b);
  const at = (q) => sorted[Math.min(sorted.length - 1, Math.ceil(q * sorted.length) - 1)];
  const median = sorted.length % 2 ? sorted[(sorted.length - 1) / 2]
                                   : (sorted[sorted.length / 2 - 1] + sorted[sorted.length / 2]) / 2;
  const line = { program: 'page', summary: name, n: sorted.length, median: round(median),
                 p95: round(at(0.95)), max: round(sorted[sorted.length - 1]) };
  console.log(JSON.stringify(line));
}

const letter = (i) => 'abcdefghijklmnopqrstuvwxyz'[i % 26];
const round = (value) => Math.round(value * 10) / 10;
const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));

// The first frame marked after the pane showed something at or after `time`.
async function frameAfter(page, time) {
  const handle = await page.waitForFunction((t) => chazhaolanBench.frames.find((f) => f.shown >= t),
                                            time, { timeout: 30000, polling: 'raf' });
  return handle.jsonValue();
}

const lastKey = (page) => page.evaluate(() => chazhaolanBench.keys[chazhaolanBench.keys.length - 1]);

async function measureOpens(browser) {
  const firstFrame = [];
  for (let i = 0; i <= opens; i++) {
    const context = await browser.newContext({ viewport: { width: 1366, height: 768 } });
    const page = await context.newPage();
    await page.addInitScript(marker);
    await page.goto(pageUrl);
    const frame = await frameAfter(page, 0);
    if (i > 0) firstFrame.push(frame.frame); // the first one warms the disk cache
    await context.close();
  }
  summary('page_open_first_frame_ms', firstFrame);
}

async function measureLive(page) {
  const toFrame = [];
  const toNextFrame = [];
  const toShown = [];
  await page.locator('#edtanniuwenzi').click();
  await page.keyboard.press('End');
  for (let i = 0; i < warmUp + changes; i++) {
    await page.keyboard.press(letter(i));
    const key = await lastKey(page);
    const frame = await frameAfter(page, key);
    if (i >= warmUp) {
      toFrame.push(frame.frame - key);
      toNextFrame.push(frame.nextFrame - key);
      toShown.push(frame.shown - key);
    }
  }
  summary('page_change_frame_ms', toFrame);
  summary('page_change_shown_ms', toShown);
  summary('page_change_next_frame_ms', toNextFrame);
}

// About `bytes` of script-free markup, one row a line, as bench/gui makes it.
function largeCustomCode(bytes) {
  const rows = [];
  let size = 0;
  for (let row = 0; size < bytes; row++) {
    const line = `<div class="row">row ${row}: <b>bold</b> plain text of the row</div>\n`;
    rows.push(line);
    size += line.length;
  }
  return rows.join('');
}

// `shows`: whether the pane shows each burst (the live preview on).
async function measureLarge(page, name, field, shows = true) {
  const blocks = [];
  const catchUps = [];
  for (let burst = 0; burst < bursts; burst++) {
    await page.locator(`#${field}`).click();
    await page.keyboard.press('ControlOrMeta+End');
    await page.evaluate(() => { chazhaolanBench.ticks = []; chazhaolanBench.ticking = true; });
    const keys = [];
    const start = Date.now();
    for (let k = 0; k < burstKeystrokes; k++) {
      await sleep(Math.max(0, start + k * keystrokeMs - Date.now()));
      await page.keyboard.press(letter(k));
      keys.push(await lastKey(page));
    }
    let end;
    if (shows) {
      const frame = await frameAfter(page, keys[keys.length - 1]);
      end = frame.frame;
      catchUps.push(end - keys[keys.length - 1]);
    } else {
      await sleep(keystrokeMs);
      end = keys[keys.length - 1] + keystrokeMs;
    }
    const ticks = await page.evaluate(() => {
      chazhaolanBench.ticking = false;
      return chazhaolanBench.ticks;
    });
    // Each keystroke's interval runs to the next one, the last one's to its
    // frame (or keystrokeMs on).
    keys.push(end);
    for (let k = 0; k < burstKeystrokes; k++) {
      let longest = 0;
      let previous = null;
      for (const tick of ticks) {
        if (tick < keys[k]) { previous = tick; continue; }
        if (previous !== null) longest = Math.max(longest, tick - Math.max(previous, keys[k]));
        previous = tick;
        if (tick > keys[k + 1]) break;
      }
      blocks.push(longest);
    }
    await sleep(300);
  }
  summary(`large_${name}_block_ms`, blocks);
  if (shows)
    summary(`large_${name}_catch_up_ms`, catchUps);
}

(async () => {
  const browser = await launch();
  try {
    await measureOpens(browser);
    const context = await browser.newContext({ viewport: { width: 1366, height: 768 } });
    const page = await context.newPage();
    await page.addInitScript(marker);
    await openPage(page);
    await measureLive(page);

    const before = await page.evaluate(() => chazhaolanBench.frames.length);
    // Put in at once, as a paste would.
    await page.evaluate((code) => {
      const field = document.getElementById('mmozidingyi');
      field.value = code;
      field.dispatchEvent(new InputEvent('input', { bubbles: true, inputType: 'insertFromPaste' }));
    }, largeCustomCode(largeCodeBytes));
    await page.waitForFunction((n) => chazhaolanBench.frames.length > n, before, { timeout: 60000 });
    await measureLarge(page, 'box', 'edtanniuwenzi');
    await measureLarge(page, 'code', 'mmozidingyi');

    // The floors: the live preview switched off, then the page's listeners
    // of the fields' input left out (last: the fields then no longer match
    // the design).
    await page.evaluate(() => {
      const check = document.getElementById('mnushishi');
      check.checked = false;
      check.dispatchEvent(new Event('change'));
    });
    await measureLarge(page, 'box_preview_off', 'edtanniuwenzi', false);
    await measureLarge(page, 'code_preview_off', 'mmozidingyi', false);
    await page.evaluate(() => window.addEventListener('input', (event) => event.stopImmediatePropagation(), true));
    await measureLarge(page, 'box_browser', 'edtanniuwenzi', false);
    await measureLarge(page, 'code_browser', 'mmozidingyi', false);
  } finally {
    await browser.close();
  }
})().catch((error) => {
  console.error(`page_bench: ${error.message.split('\n')[0]}`);
  process.exit(1);
});
