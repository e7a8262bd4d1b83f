// SPDX-License-Identifier: MIT
// The pane's copy of a preview page shows the sample pictures from inside
// the page wherever a URL parser reads their addresses (web/live.mjs,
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

Promise.all([require(path.resolve(modulePath))(), import('../live.mjs')]).then(([generator, live]) => {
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
  console.log(`sample_pictures: the default page and ${cases.length} addresses as the URL parser reads them`);
}).catch((error) => {
  console.error(error);
  process.exit(1);
});
