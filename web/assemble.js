// SPDX-License-Identifier: MIT
// Writes the page: the template (argument 1) with the bundled script
// (argument 2), the files the template names and the settings form written
// into it, to argument 3; argument 4 is the module, whose settings form
// web/form.js writes. The template's markers, each on a line of its own:
//   <!-- bundle -->                      the bundled script, once
//   <!-- form -->                        the settings form, once
//   <!-- script: FILE -->                FILE as a script element
//   <!-- style: FILE -->                 FILE as a style element
// FILE is relative to the template's folder. The Content-Security-Policy's
// "'inline-script-hashes'" becomes the SHA-256 hash of each inline script
// written in, so that the page runs those scripts and no other inline one.
// The template holds no script element of its own.
'use strict';
const crypto = require('crypto');
const fs = require('fs');
const path = require('path');

const {formMarkup} = require('./form.js');

const [template, bundlePath, output, modulePath] = process.argv.slice(2);
const folder = path.dirname(template);
const page = fs.readFileSync(template, 'utf8');

function fail(message) {
  console.error(`assemble: ${message}`);
  process.exit(1);
}

// An inline element's text ends the element where it holds its end tag.
function inline(tag, text, file) {
  if (new RegExp(`</${tag}`, 'i').test(text))
    fail(`${file} holds "</${tag}" and cannot be inlined`);
  return `<${tag}>\n${text}\n</${tag}>`;
}

// The hash of each inline script, as the policy names it: over the UTF-8
// bytes of the element's text.
const scriptHashes = [];

function script(file) {
  const element = inline('script', fs.readFileSync(file, 'utf8'), file);
  const text = element.slice('<script>'.length, -'</script>'.length);
  scriptHashes.push(`'sha256-${crypto.createHash('sha256').update(text, 'utf8').digest('base64')}'`);
  return element;
}

async function main() {
  const form = formMarkup((await require(path.resolve(modulePath))()).settingsForm());
  if (/<script/i.test(page))
    fail(`${template} holds a script element: its scripts are written in by markers, each with its hash`);
  let bundles = 0;
  let forms = 0;
  // Each marker's element is given by a function: nothing in a file is read
  // as a replacement pattern.
  const assembled = page.replace(/^<!-- (bundle|form|script: |style: )(.*?) ?-->$/gm, (marker, kind, argument) => {
    if (kind === 'form') {
      ++forms;
      return form;
    }
    if (kind === 'bundle') {
      ++bundles;
      return script(bundlePath);
    }
    if (kind === 'script: ')
      return script(path.join(folder, argument));
    return inline('style', fs.readFileSync(path.join(folder, argument), 'utf8'), argument);
  });
  if (bundles !== 1)
    fail(`${template} must hold "<!-- bundle -->" once`);
  if (forms !== 1)
    fail(`${template} must hold "<!-- form -->" once`);
  const marker = "'inline-script-hashes'";
  if (assembled.split(marker).length !== 2)
    fail(`${template} must hold ${marker} once, in its Content-Security-Policy`);
  fs.writeFileSync(output, assembled.replace(marker, () => scriptHashes.join(' ')));
}

main().catch((error) => fail(error.message));
