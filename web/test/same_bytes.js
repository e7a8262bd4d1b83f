// SPDX-License-Identifier: MIT
// The module and chazhaolan-gen give the same bytes for the golden settings,
// the ready-made designs and random settings: every command that gives text,
// the preview file's bytes (files.html, which the command line's preview
// writes) and the design file, which the module also reads back; and the
// version. chazhaolan-gen makes every case's texts in two runs of many
// designs. Plain node, no packages:
//
//   node web/test/same_bytes.js MODULE.js CHAZHAOLAN-GEN [CASES]
//
// CASES random settings (2000 unless given; CHAZHAOLAN_SEED picks the
// sequence). A difference names the command and leaves the case's settings
// file (and buffer file) to rerun it with chazhaolan-gen --settings (--buffer).
'use strict';
const assert = require('assert');
const fs = require('fs');
const os = require('os');
const path = require('path');
const { spawnSync } = require('child_process');

const [modulePath, genArg, casesArg] = process.argv.slice(2);
const gen = genArg && path.resolve(genArg);
if (!modulePath || !genArg) {
  console.error('usage: node web/test/same_bytes.js MODULE.js CHAZHAOLAN-GEN [CASES]');
  process.exit(2);
}
const caseCount = casesArg === undefined ? 2000 : Number(casesArg);
const commands = ['geometry', 'hot-words', 'hot-word-strip', 'preview-strip', 'search-box',
                  'preview-form', 'preview-page', 'combined-code', 'settings'];
const golden = path.join(__dirname, '..', '..', 'tests', 'data', 'golden');
const work = fs.mkdtempSync(path.join(os.tmpdir(), 'chazhaolan-web-'));

// A small seeded generator (mulberry32), so that a failing run can be repeated.
let seed = Number(process.env.CHAZHAOLAN_SEED || 20261216) >>> 0;
function random() {
  seed = (seed + 0x6D2B79F5) >>> 0;
  let t = seed;
  t = Math.imul(t ^ (t >>> 15), t | 1);
  t ^= t + Math.imul(t ^ (t >>> 7), t | 61);
  return ((t ^ (t >>> 14)) >>> 0) / 4294967296;
}
const pick = (list) => list[Math.floor(random() * list.length)];

// Texts of the kinds the generator treats apart: integers in and out of
// range, with signs, blanks and hex; addresses with and without a scheme;
// hot words with quotes, bars and blanks; markup; Chinese; line breaks of
// every kind; control characters and NUL.
const pieces = ['0', '1', '-1', '35', '200', '950', '2147483647', '2147483648', '-2147483648',
                '-2147483649', '$1F', '0x10', ' 7', '7 ', '+5', '', 'abc', '1e3',
                'http://', 'https://', 'shop.taobao.com', 'www.example.com/a?b=c&d', 'HTTP://X',
                '|', '"', '""', ' ', '\t', '\r\n', '\n', '\r', '\u0000', '\u0001', '\u007f',
                '春装', '新款', '连衣裙', '搜索', '€', '😀', '<div>', '</div>', '<img src="x">',
                '<script>alert(1)</script>', "'", '&amp;', '#fff', '#336699', 'none', 'Search'];
function randomText() {
  let text = '';
  for (let n = Math.floor(random() * 6); n > 0; n--)
    text += pick(pieces);
  return text;
}
// An integer setting's text: in most cases a decimal integer, at times one
// at or past the edges of 32 bits; in a broken case, at times any text.
function randomInteger(broken) {
  const r = random();
  if (broken && r < 0.3) return randomText();
  if (r < 0.9) return String(Math.floor(random() * 2000) - 200);
  return pick(['0', '-1', '2147483647', '-2147483648', '$7F', ' 12', '+3', '99999999999']);
}

const table = [];
// Settings with a quarter left at their defaults. Seven cases in ten have
// every integer setting an integer, so that most texts are made; the others
// show where each command stops.
function randomSettings() {
  const broken = random() < 0.3;
  const settings = {};
  for (const setting of table) {
    if (random() < 0.25) continue; // the default
    settings[setting.name] = setting.integerOrder > 0 ? randomInteger(broken) : randomText();
  }
  return settings;
}

// chazhaolan-gen, once for every case: its texts of each command ({text}
// when made, {error} with the message it gives when refused), and the bytes
// of each case's files.html. Two runs of many designs: the commands as JSON
// lines in and out, then the preview file of each case written in a folder.
function cliRuns(cases) {
  const lines = (commandsOfLine, name) => cases.map(({ settings, buffer }, n) => JSON.stringify({
    name: name(n), settings, commands: commandsOfLine, ...(buffer === undefined ? {} : { buffer }),
  }) + '\n').join('');
  const runGen = (args, input) => {
    const run = spawnSync(gen, args, { cwd: work, input, maxBuffer: 1 << 30 });
    if (run.error || (run.status !== 0 && run.status !== 1))
      throw new Error(`chazhaolan-gen ${args.join(' ')} ended with ${run.error || run.status}: ${run.stderr}`);
    return run;
  };
  const texts = runGen(['--json-lines'], lines(commands, (n) => cases[n].label))
    .stdout.toString('utf8').split('\n').slice(0, -1).map((line) => JSON.parse(line));
  assert.strictEqual(texts.length, cases.length, 'one JSON line a case');
  const previews = path.join(work, 'previews');
  runGen(['--json-lines', '--output-dir', previews], lines(['preview'], String));
  return cases.map((_, n) => {
    assert.strictEqual(texts[n].name, cases[n].label);
    if (texts[n].error !== undefined) assert.fail(`${cases[n].label}: chazhaolan-gen says ${texts[n].error}`);
    const results = {};
    for (const command of commands) {
      if (texts[n].errors[command] !== undefined) results[command] = { error: texts[n].errors[command] };
      else results[command] = { bytes: Buffer.from(texts[n].texts[command], 'utf8') };
    }
    const previewFile = path.join(previews, `${n}.files.html`);
    results.preview = fs.existsSync(previewFile) ? { bytes: fs.readFileSync(previewFile) } : { error: true };
    return results;
  });
}

let compared = 0;
let refused = 0; // the texts both refused with the same message
function compareCase({ label, settings, buffer }, cli) {
  const fail = (what, detail) => {
    // The work folder stays after a failure, with the case's settings.json
    // (and buffer.txt) to give chazhaolan-gen again.
    fs.writeFileSync(path.join(work, 'settings.json'), JSON.stringify(settings));
    if (buffer !== undefined) fs.writeFileSync(path.join(work, 'buffer.txt'), buffer);
    assert.fail(`${label}: ${what} differs (the case is in ${work})${detail ? ': ' + detail : ''}`);
  };
  for (const command of commands) {
    const expected = cli[command];
    const got = generator.runCommand(command, settings,
                                     buffer === undefined ? generator.initialSearchBoxBuffer : buffer);
    if (expected.error !== undefined || got.error !== undefined) {
      if (expected.error !== got.error)
        fail(command, `chazhaolan-gen says ${JSON.stringify(expected.error)}, the module ${JSON.stringify(got.error)}`);
      refused++;
    } else if (!Buffer.from(got.text, 'utf8').equals(expected.bytes)) {
      fail(command);
    }
    compared++;
  }
  // The preview file: chazhaolan-gen's preview writes files.html; the module
  // gives the same bytes for the download.
  const written = cli.preview;
  const preview = generator.runPreview(settings);
  if (written.error === undefined) {
    if (preview.error !== undefined) fail('files.html', preview.error);
    if (!Buffer.from(generator.filesHtml(preview.page)).equals(written.bytes))
      fail('files.html');
  } else if (preview.error === undefined) {
    fail('files.html', 'chazhaolan-gen made none');
  }
  compared++;
  // The design file written by the module reads back as the same settings,
  // and is the text chazhaolan-gen's settings gives.
  const design = generator.writeDesign(settings);
  if (!Buffer.from(design).equals(cli.settings.bytes))
    fail('the design file written');
  const read = generator.readDesign(design, 'design.json');
  const full = generator.readDesign(new TextEncoder().encode('{}'), 'empty.json').settings;
  Object.assign(full, settings);
  if (read.settings === undefined) fail('the design file read back', read.message);
  assert.deepStrictEqual(read.settings, full, `${label}: the design file read back`);
  compared++;
}

let generator;
(async () => {
  const createChazhaolan = require(path.resolve(modulePath));
  generator = await createChazhaolan();
  table.push(...generator.settingsTable());

  // The table: every setting once, its default the text a fresh design holds.
  assert.strictEqual(table.length, 21);
  const fresh = generator.readDesign(new TextEncoder().encode('{}'), 'empty.json').settings;
  for (const setting of table)
    assert.strictEqual(fresh[setting.name], setting.defaultText, setting.name);

  // The version the page shows, chazhaolan-gen's.
  const version = spawnSync(gen, ['--version']);
  if (version.error || version.status !== 0)
    throw new Error(`chazhaolan-gen --version could not run: ${version.error || version.stderr}`);
  assert.strictEqual(`chazhaolan-gen ${generator.version}`, version.stdout.toString('utf8').trim());

  // The golden settings, with the default buffer and with the golden markup
  // as the buffer; and their golden files.
  const goldenSettings = JSON.parse(fs.readFileSync(path.join(golden, 'settings.json'), 'utf8'));
  const goldenFile = (name) => fs.readFileSync(path.join(golden, name));
  const cases = [{ label: 'golden', settings: goldenSettings },
                 { label: 'golden, golden buffer', settings: goldenSettings,
                   buffer: goldenFile('search-box.html').toString('utf8') }];
  const run = generator.runPreview(goldenSettings);
  assert.ok(Buffer.from(run.page, 'utf8').equals(goldenFile('preview-page.html')), 'golden preview page');
  assert.ok(Buffer.from(generator.filesHtml(run.page)).equals(goldenFile('files.html')), 'golden files.html');
  const combined = generator.runCommand('combined-code', goldenSettings, goldenFile('search-box.html').toString('utf8'));
  assert.ok(Buffer.from(combined.text, 'utf8').equals(goldenFile('combined-code.html')), 'golden combined code');

  // The ready-made designs, as the module reads them.
  const designs = path.join(__dirname, '..', '..', 'data', 'designs');
  let fixed = 2;
  for (const name of fs.readdirSync(designs).filter((file) => file.endsWith('.json')).sort()) {
    const read = generator.readDesign(fs.readFileSync(path.join(designs, name)), name);
    assert.ok(read.settings, read.message);
    cases.push({ label: name, settings: read.settings });
    fixed++;
  }

  for (let n = 0; n < caseCount; n++)
    cases.push({ label: `random case ${n}`, settings: randomSettings(), buffer: random() < 0.5 ? undefined : randomText() });
  const outputs = cliRuns(cases);
  cases.forEach((c, n) => compareCase(c, outputs[n]));

  // A design file that is not one: the reason and where, as the reader says.
  const bad = generator.readDesign(new Uint8Array([0x7b, 0x0a, 0xff, 0x7d]), 'bad.json');
  assert.strictEqual(bad.reason, 'InvalidUtf8');
  assert.deepStrictEqual([bad.line, bad.column], [2, 1]);
  assert.strictEqual(bad.message, '无法打开设计“bad.json”：文件不是 UTF-8 编码的文字（第 2 行第 1 个字有误），不是设计文件。');
  assert.strictEqual(generator.readDesign(new TextEncoder().encode('{"edtgaodu": 1}'), 'x.json').reason, 'NotAString');

  // A call made wrongly is a JavaScript Error that says why.
  assert.throws(() => generator.runCommand('search-box', { edtgaodu: 40 }, ''), /edtgaodu is not a string/);
  assert.throws(() => generator.runCommand('preview', {}, ''), /no command named preview/);
  // A lone surrogate is U+FFFD, as TextEncoder makes it, and the character
  // after it stays.
  const lone = generator.writeDesign({ edtreci: 'a\ud800b', edtgaodu: 'x\udc00' });
  const loneRead = generator.readDesign(lone, 'lone.json').settings;
  assert.deepStrictEqual([loneRead.edtreci, loneRead.edtgaodu], ['a\ufffdb', 'x\ufffd']);
  assert.strictEqual(generator.runCommand('hot-words', { edtreci: '\ud83d|x' }, '').text, '["\ufffd","x"]');

  fs.rmSync(work, { recursive: true });
  console.log(`same_bytes: ${fixed} fixed and ${caseCount} random cases, ${compared} texts the same, ${refused} of them the same refusal`);
})().catch((error) => {
  console.error(error.message || error);
  process.exit(1);
});
