// SPDX-License-Identifier: MIT
// The pane's copy of a preview page shows the sample pictures from inside
// the page wherever a URL parser reads their addresses (web/pictured_code.mjs,
// addressPattern), and leaves every other address alone. Plain node:
//
//   node web/test/sample_pictures.js MODULE.js
'use strict';
const assert = require('assert');
const path = require('path');

const [modulePath] = process.argv.slice(2);
if (!modulePath) {
  console.error('usage: node web/test/sample_pictures.js MODULE.js');
  process.exit(2);
}

Promise.all([require(path.resolve(modulePath))(), import('../pictured_code.mjs')]).then(([generator, live]) => {
  const banner = generator.sampleBannerAddress;
  const background = generator.previewBackgroundAddress;
  const replaced = (text, address) => text.replace(live.addressPattern(address), 'PICTURE');

  // The default preview page: the custom code breaks the banner's address
  // with CR LF, the background is in the page's style.
  const page = generator.runPreview({}).page;
  const shown = replaced(replaced(page, banner), background);
  assert.strictEqual(shown.match(/PICTURE/g).length, 2, shown);
  assert(!shown.includes('alicdn'), shown);

  // An address as the parser reads it, and addresses it does not read as one.
  const cases = [
    [banner, true],
    [banner.replace('demo-', 'demo\t-'), true],
    [banner.replace('//', '//\n').replace('.jpg', '\r\n.jpg'), true],
    [banner.replace('http://img.alicdn.com', 'HTTP://IMG.ALICDN.COM'), true],
    [banner.replace('http:', 'https:'), false],
    [banner.replace('demo-banner', 'DEMO-BANNER'), false],
    [banner.replace('.jpg', '.png'), false],
    [banner.replace('demo-', 'demo -'), false],
  ];
  for (const [address, isBanner] of cases) {
    const text = `<img src="${address}">`;
    assert.strictEqual(replaced(text, banner), isBanner ? '<img src="PICTURE">' : text, JSON.stringify(address));
  }
  // Random splices of a custom code made of pieces of the addresses: the
  // pictured copy the splices give is the whole code's, pictured.
  const pictures = {banner: 'data:B', background: 'data:G'};
  const whole = live.createPicturedCode(pictures, generator);
  const pieces = [banner, background, banner.slice(0, 30), banner.slice(30), background.slice(12), '\n', '\t',
                  '"', 'x', '<img src="', 'IMG.ALICDN', 'http://'];
  let seed = 34;
  const random = (n) => {
    seed = (seed * 1103515245 + 12345) % 2147483648;
    return seed % n;
  };
  const text = (count) => Array.from({length: count}, () => pieces[random(pieces.length)]).join('');
  for (let run = 0; run < 200; ++run) {
    let code = text(random(8));
    const kept = live.createPicturedCode(pictures, generator);
    let pictured = kept.set(code);
    for (let step = 0; step < 30; ++step) {
      const at = random(code.length + 1);
      const removed = random(Math.min(code.length - at, 90) + 1);
      const inserted = random(3) === 0 ? text(random(3)) : pieces[random(pieces.length)].slice(random(20));
      const splice = kept.splice(at, removed, inserted);
      code = code.slice(0, at) + inserted + code.slice(at + removed);
      pictured = pictured.slice(0, splice.at) + splice.inserted + pictured.slice(splice.at + splice.removed);
      assert.strictEqual(pictured, whole.withPictures(code), `run ${run}, step ${step}: ${JSON.stringify(code)}`);
    }
  }
  console.log(`sample_pictures: the default page, ${cases.length} addresses as the URL parser reads them, ` +
              'and 6 000 splices of a pictured code');
}).catch((error) => {
  console.error(error);
  process.exit(1);
});
