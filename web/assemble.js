// SPDX-License-Identifier: MIT
// Writes the page: the template (argument 1) with the module's JavaScript
// (argument 2) and the files the template names written into it, to
// argument 3. The template's markers, each on a line of its own:
//   <!-- module -->                      the module, once
//   <!-- style: FILE -->                 FILE as a style element
//   <!-- script: FILE -->                FILE as a script element
//   <!-- pictures: NAME=FILE ... -->     a script that defines samplePictures,
//                                        each NAME's JPEG picture as a data: URL
// FILE is relative to the template's folder.
'use strict';
const fs = require('fs');
const path = require('path');

const [template, modulePath, output] = process.argv.slice(2);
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

const read = (file) => fs.readFileSync(path.join(folder, file), 'utf8');

function pictures(list) {
  const entries = list.trim().split(/\s+/).map((pair) => {
    const [name, file] = pair.split('=');
    const bytes = fs.readFileSync(path.join(folder, file));
    return `  ${JSON.stringify(name)}: 'data:image/jpeg;base64,${bytes.toString('base64')}'`;
  });
  return inline('script', `'use strict';\nconst samplePictures = {\n${entries.join(',\n')}\n};`, 'pictures');
}

let modules = 0;
const assembled = page.replace(/^<!-- (module|style: |script: |pictures: )(.*?) ?-->$/gm,
  (marker, kind, argument) => {
    switch (kind) {
    case 'module':
      ++modules;
      return inline('script', fs.readFileSync(modulePath, 'utf8'), modulePath);
    case 'style: ':
      return inline('style', read(argument), argument);
    case 'script: ':
      return inline('script', read(argument), argument);
    default:
      return pictures(argument);
    }
  });
if (modules !== 1)
  fail(`${template} must hold "<!-- module -->" once`);
fs.writeFileSync(output, assembled);
