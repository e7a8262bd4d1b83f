const { launch, openPage } = require('./test/chromium');
const fs = require('fs');
(async () => {
  const browser = await launch();
  const context = await browser.newContext({ viewport: { width: 1366, height: 768 } });
  const page = await context.newPage();
  await openPage(page);
  const rows = [];
  for (let row = 0; rows.join('').length < 1 << 20; row++) rows.push(`<div class="row">row ${row}: <b>bold</b> plain text of the row</div>\n`);
  await page.evaluate((code) => {
    const field = document.getElementById('mmozidingyi');
    field.value = code;
    field.dispatchEvent(new InputEvent('input', { bubbles: true, inputType: 'insertFromPaste' }));
  }, rows.join(''));
  await page.waitForTimeout(4000);
  await page.locator('#edtanniuwenzi').click();
  await page.keyboard.press('End');
  await browser.startTracing(page, { path: '/tmp/trace.json', categories: ['devtools.timeline', 'blink', 'v8.execute'] });
  for (let k = 0; k < 8; k++) { await page.keyboard.press('abcdefgh'[k]); await page.waitForTimeout(100); }
  await browser.stopTracing();
  await browser.close();
  const events = JSON.parse(fs.readFileSync('/tmp/trace.json')).traceEvents.filter((e) => e.ph === 'X' && e.dur > 3000);
  const by = {};
  for (const e of events) { by[e.name] = (by[e.name] || []); by[e.name].push((e.dur / 1000).toFixed(1)); }
  for (const [n, d] of Object.entries(by)) console.log(n, d.length, d.slice(0, 12).join(' '));
})();
