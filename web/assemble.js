// SPDX-License-Identifier: MIT
// Writes the page: the template (argument 1) with the module's JavaScript
// (argument 2) in place of the line "<!-- module -->", to argument 3.
'use strict';
const fs = require('fs');
const [template, modulePath, output] = process.argv.slice(2);
const page = fs.readFileSync(template, 'utf8');
const code = fs.readFileSync(modulePath, 'utf8');
// The module's text ends the script element where it holds "</script".
if (/<\/script/i.test(code)) {
  console.error(`assemble: ${modulePath} holds "</script" and cannot be inlined`);
  process.exit(1);
}
const marker = '<!-- module -->';
if (page.split(marker).length !== 2) {
  console.error(`assemble: ${template} must hold "${marker}" once`);
  process.exit(1);
}
fs.writeFileSync(output, page.replace(marker, () => `<script>\n${code}\n</script>`));
