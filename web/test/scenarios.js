// SPDX-License-Identifier: MIT
// The scenarios of tests/core/scenarios.json (its "about" says what a step
// does), played over the module's design core by the same scripted front as
// tests/core/scenarios_test.cpp plays them over the native core. Each
// scenario's expectations must hold, and the results must be
// tests/core/scenario_results.json byte for byte, which the native runner
// compares with too: so the page's core and the window's are shown to agree.
// The scripted front tells each edit as the page does, a splice of what the
// field shows, and draws each record's splices into the texts its fields
// show: after every step each must show the core's text.
// Plain node, no packages:
//
//   node web/test/scenarios.js MODULE.js
//   node web/test/scenarios.js MODULE.js --random DIR
//
// CHAZHAOLAN_WRITE_SCENARIO_RESULTS=1 writes the results file instead of
// comparing with it (for a change made on purpose; review its diff).
//
// With --random, the scenarios are DIR/scenarios.json, random ones that
// chazhaolan-scenarios COUNT SEED --out DIR played over the native core with
// every promise checked, and the module's results must be its
// DIR/results.json byte for byte.
'use strict';
const fs = require('fs');
const path = require('path');

const [modulePath, option, randomDir] = process.argv.slice(2);
if (!modulePath || (option !== undefined && (option !== '--random' || !randomDir))) {
  console.error('usage: node web/test/scenarios.js MODULE.js [--random DIR]');
  process.exit(2);
}
const dir = path.join(__dirname, '..', '..', 'tests', 'core');

// The step's action: the first of these keys it holds (the same list as the
// native runner's).
const actions = ['type', 'paste', 'pickColour', 'stepInteger', 'endTyping', 'drag', 'moveBox', 'undo', 'redo',
                 'preview', 'openDesign', 'readyMade', 'restoreDefaults', 'save', 'saveAs', 'close', 'restoreSession',
                 'keepSession', 'newRun', 'putFile', 'deleteFile', 'expect', 'answer', 'continueSession',
                 'putLargeFile'];

// Keys sorted at every level: with two-space indentation and a final
// newline, the bytes nlohmann/json's dump(2) gives of the same values.
function sorted(value) {
  if (Array.isArray(value)) return value.map(sorted);
  if (value === null || typeof value !== 'object') return value;
  const object = {};
  for (const key of Object.keys(value).sort()) object[key] = sorted(value[key]);
  return object;
}
const canonical = (value) => JSON.stringify(sorted(value), null, 2) + '\n';
const utf8 = (text) => Buffer.from(text, 'utf8');

// Whether `actual` is what `expected` asks: objects by the expected keys,
// arrays element by element, anything else equal.
function matches(expected, actual) {
  if (Array.isArray(expected))
    return Array.isArray(actual) && actual.length === expected.length &&
      expected.every((value, i) => matches(value, actual[i]));
  if (expected !== null && typeof expected === 'object')
    return actual !== null && typeof actual === 'object' && !Array.isArray(actual) &&
      Object.keys(expected).every((key) => key in actual && matches(expected[key], actual[key]));
  return expected === actual;
}

function requestJson(request) {
  const { kind, succeeded, text, file, name } = request;
  return { kind, succeeded, text, file, name, bytes: request.bytes ? request.bytes.length : 0 };
}

// Whether a record of what a call changed holds anything.
const changedAnything = (changes) => changes.fields.length > 0 || changes.show.length > 0 ||
  changes.paint.length > 0 || changes.replaced || changes.title || changes.held;

// One scenario played by the scripted front. `spliceBetween`: the page's
// splice between two texts of a field (web/fields.mjs).
function play(m, scenario, failures, spliceBetween) {
  let core = new m.DesignCore();
  let runId = 'visit-1';
  const files = new Map();
  // The front's files have a stamp of their own for each content put in
  // them: "stamp-" and a count.
  const stamps = new Map();
  // Files larger than the largest design file: reading one fails so.
  const large = new Set();
  let lastStamp = 0;
  const putFile = (file, bytes) => {
    files.set(file, bytes);
    large.delete(file);
    stamps.set(file, `stamp-${++lastStamp}`);
  };
  const kept = [];
  const log = [];
  let lastRequests = [];
  let where = '';
  // What each field shows, as the page draws it: the user's edit in it,
  // then the splices of every record the core gave (`show`). After every
  // step each field must show the core's text.
  const settingNames = m.settingsTable().map((setting) => setting.name);
  // A field's units: a line break (CR LF, CR or LF) is one, as the
  // multi-line field shows it.
  const shownIn = (name, text) => text.replace(/\r\n?/g, '\n');
  const coreShows = () => Object.fromEntries(settingNames.map((name) => [name, shownIn(name, core.text(name))]));
  let fields = coreShows();
  const drawnFrom = (changes) => {
    for (const { name, at, removed, inserted } of changes.show)
      fields[name] = fields[name].slice(0, at) + inserted + fields[name].slice(Math.min(at + removed, fields[name].length));
    return changes;
  };
  // The field's edit to its whole `text`, told as the page tells it: the
  // splice from what the field shows to what it shows with the edit (a
  // multi-line field each line break as one LF).
  const editTo = (name, text, ms) => {
    const { at, removed, inserted } = spliceBetween(fields[name], shownIn(name, text));
    fields[name] = shownIn(name, text);
    return drawnFrom(core.edit(name, at, removed, inserted, ms));
  };

  const state = () => ({
    settings: core.settings(), name: core.name(), file: core.file(), modified: core.modified(),
    title: core.title(), canUndo: core.canUndo(), canRedo: core.canRedo(), busy: core.busy(),
    picked: Object.keys(core.settings()).filter((name) => core.pickedColour(name) !== '')
      .map((name) => `${name} ${core.pickedColour(name)}`),
    choosable: m.fileMenu().filter((entry) => core.canChoose(entry.enabled)).map((entry) => entry.id),
  });
  function check(expect, result) {
    for (const [key, expected] of Object.entries(expect)) {
      let actual;
      if (key === 'requests') {
        actual = lastRequests;
      } else if (key in result.settings) {
        actual = result.settings[key];
      } else if (key.length > 3 && key.endsWith('Has')) {
        let text = result[key.slice(0, -3)] ?? null;
        if (text !== null && typeof text === 'object') text = text.text ?? null;
        if (typeof text !== 'string' || !text.includes(expected))
          failures.push(`${where}: ${key}: ${JSON.stringify(text)} does not hold ${JSON.stringify(expected)}`);
        continue;
      } else {
        actual = result[key] ?? null;
      }
      if (!matches(expected, actual))
        failures.push(`${where}: ${key} is ${JSON.stringify(actual)}, expected ${JSON.stringify(expected)}`);
    }
  }
  const answerTo = (step) => core.answer(step.answer);
  // Carries out the requests of a command until it is over, or until a
  // question the step does not answer.
  function drive(request, step) {
    lastRequests = [];
    for (;;) {
      drawnFrom(request.changes);
      lastRequests.push(requestJson(request));
      log.push({ request: requestJson(request) });
      switch (request.kind) {
        case 'done':
        case 'showError':
        case 'showNote':
          return;
        case 'ask':
          if (!('answer' in step)) return;
          request = answerTo(step);
          break;
        case 'askToOverwrite':
          if (!('overwrite' in step)) return;
          request = core.answer(step.overwrite === 'save' ? 'save' : 'cancel');
          break;
        case 'chooseFileToOpen': {
          const open = step.openDesign || {};
          request = 'file' in open ? core.fileChosen(open.file, open.fileName) : core.cancelled();
          break;
        }
        case 'chooseFileToSave':
          request = step.saveTo ? core.fileChosen(step.saveTo[0], step.saveTo[1]) : core.cancelled();
          break;
        case 'readFile':
          if (!files.has(request.file)) request = core.fileUnreadable(`找不到文件“${request.name}”`);
          else if (large.has(request.file)) request = core.fileUnreadable(`文件“${request.name}”太大`);
          else request = core.fileRead(files.get(request.file), stamps.get(request.file));
          break;
        case 'stampFile':
          request = core.fileStamped(files.has(request.file) ? stamps.get(request.file) : '');
          break;
        case 'writeFile':
          if ('writeFails' in step) {
            request = core.fileNotWritten(request.file, step.writeFails, files.has(request.file));
          } else {
            putFile(request.file, Uint8Array.from(request.bytes));
            request = core.fileWritten(stamps.get(request.file));
          }
          break;
        default:
          throw new Error(`${where}: a request of no known kind: ${request.kind}`);
      }
    }
  }
  function act(step) {
    const action = actions.find((key) => key in step);
    const data = step[action];
    switch (action) {
      case 'type':
      case 'paste': {
        // What the core holds (the page's text area is given its edit's
        // text back for the custom code, whose line breaks it shows as LF).
        editTo(data[0], data[1], data[2]);
        const held = core.text(data[0]);
        if (held !== data[1]) log.push({ fieldHolds: held });
        break;
      }
      case 'stepInteger': {
        // The field's key as the fronts carry it out: the stepped text put
        // in as typing would.
        const stepped = m.isIntegerField(data[0]) ? m.steppedInteger(core.text(data[0]), data[1]) : undefined;
        log.push({ stepped: stepped ?? null });
        if (stepped !== undefined) editTo(data[0], stepped, data[2]);
        break;
      }
      case 'pickColour': drawnFrom(core.pickColour(data[0], data[1], data[2])); break;
      case 'endTyping': core.endTyping(); break;
      case 'drag': drawnFrom(core.changeAsOneStep(data)); break;
      case 'moveBox': log.push({ moveBox: changedAnything(drawnFrom(core.moveBox(data[0], data[1], data[2]))) }); break;
      case 'undo': {
        const undone = core.canUndo();
        drawnFrom(core.undo());
        log.push({ undo: undone });
        break;
      }
      case 'redo': {
        const redone = core.canRedo();
        drawnFrom(core.redo());
        log.push({ redo: redone });
        break;
      }
      case 'preview': {
        const run = core.preview();
        drawnFrom(run.changes);
        const made = {};
        if (run.searchBox !== undefined) made.searchBox = utf8(run.searchBox).length;
        if (run.page !== undefined) made.page = utf8(run.page).length;
        if (run.error !== undefined) made.error = run.error;
        log.push({ preview: made });
        break;
      }
      case 'openDesign':
        if ('bytes' in data) putFile(data.file, utf8(data.bytes));
        drive(core.open(), step);
        break;
      case 'readyMade': drive(core.openReadyMade(data), step); break;
      case 'restoreDefaults': drive(core.restoreDefaults(), step); break;
      case 'save': drive(core.save(), step); break;
      case 'saveAs': drive(core.saveAs(), step); break;
      case 'close': drive(core.close(), step); break;
      case 'restoreSession': {
        const offered = m.sessionToOffer(kept, runId, []);
        log.push({ offered: offered && { id: offered.id, worthNoting: m.worthNoting(offered) } });
        drive(core.restoreSession(offered ?? null), step);
        break;
      }
      case 'continueSession': {
        const own = kept.find((record) => record.id === data);
        if (own) drive(core.continueSession(own), step);
        break;
      }
      case 'keepSession': {
        const record = core.sessionToKeep(runId, data);
        log.push({ kept: record && record.id });
        if (record) {
          const old = kept.findIndex((other) => other.id === record.id);
          if (old >= 0) kept.splice(old, 1);
          kept.push(record);
        }
        break;
      }
      case 'newRun':
        core.delete();
        core = new m.DesignCore();
        fields = coreShows();
        runId = data;
        break;
      case 'putFile': putFile(data[0], utf8(data[1])); break;
      case 'putLargeFile':
        putFile(data, utf8('{}'));
        large.add(data);
        break;
      case 'deleteFile':
        files.delete(data);
        large.delete(data);
        break;
      case 'expect': {
        const texts = Object.fromEntries([...files].map(([file, bytes]) => [file, Buffer.from(bytes).toString('utf8')]));
        check(data, { ...state(), log, files: texts });
        break;
      }
      case 'answer': drive(answerTo(step), step); break;
      default: throw new Error(`${where}: no action in ${JSON.stringify(step)}`);
    }
  }

  scenario.steps.forEach((step, i) => {
    where = `${scenario.name}, step ${i + 1}`;
    act(typeof step === 'string' ? { [step]: true } : step);
    const changed = core.takeChangedFields();
    if (changed.length > 0) log.push({ changed });
    // The text area shows a line or paragraph separator the user put in as
    // it is, where the core holds a line break, and the core's record leaves
    // it so: one unit either way.
    const held = coreShows();
    const asBreaks = (name, text) => (name.startsWith('mmo') ? text.replace(/[\u2028\u2029]/g, '\n') : text);
    for (const name of settingNames) {
      if (asBreaks(name, fields[name]) !== held[name]) {
        failures.push(`${where}: ${name} shows ${JSON.stringify(fields[name]).slice(0, 200)} as the records ` +
                      `drew it, the core holds ${JSON.stringify(held[name]).slice(0, 200)}`);
        fields[name] = held[name];
      }
    }
  });
  const result = { ...state(), scenario: scenario.name, log, code: null, designFile: null };
  result.kept = kept.map(({ id, time, name, file, modified, settings, fileStamp }) =>
    ({ id, time, name, file, modified, settings, fileStamp }));
  // 提取代码 after 调试效果, and the bytes 设计另存为 writes.
  if (!core.busy()) {
    core.preview();
    result.code = core.combineCode();
    const choose = core.saveAs();
    const write = core.fileChosen('design-file', choose.name);
    if (write.kind === 'writeFile') result.designFile = Buffer.from(write.bytes).toString('utf8');
    core.fileWritten('');
  }
  where = `${scenario.name}, the end`;
  check(scenario.expect ?? {}, result);
  core.delete();
  return result;
}

// Where two results part, to start from.
function whereTheyPart(made, kept, what) {
  let at = 0;
  while (at < made.length && made[at] === kept[at]) at++;
  const line = made.slice(0, at).split('\n').length;
  return `the results differ from ${what} from line ${line}: ` +
    `${JSON.stringify(made.slice(Math.max(0, at - 40), at + 80))} where it has ${JSON.stringify(kept.slice(Math.max(0, at - 40), at + 80))}`;
}

// The random scenarios the native core played, played again over the
// module's core: the same results byte for byte.
async function playRandom(m, spliceBetween) {
  const { scenarios } = JSON.parse(fs.readFileSync(path.join(randomDir, 'scenarios.json'), 'utf8'));
  const started = process.hrtime.bigint();
  const failures = [];
  const made = canonical(scenarios.map((scenario) => play(m, scenario, failures, spliceBetween)));
  const seconds = Number(process.hrtime.bigint() - started) / 1e9;
  const kept = fs.readFileSync(path.join(randomDir, 'results.json'));
  if (!utf8(made).equals(kept)) failures.push(whereTheyPart(made, kept.toString('utf8'), `the native core's`));
  for (const failure of failures) console.error(failure);
  if (failures.length > 0) process.exit(1);
  console.log(`scenarios: ${scenarios.length} random scenarios, the same bytes as the native core's ` +
              `(${Math.round(scenarios.length / seconds)} scenarios a second in the module)`);
}

(async () => {
  const m = await require(path.resolve(modulePath))();
  const { spliceBetween } = await import('../fields.mjs');
  if (option === '--random') return playRandom(m, spliceBetween);
  const table = JSON.parse(fs.readFileSync(path.join(dir, 'scenarios.json'), 'utf8'));
  const failures = [];
  const made = canonical(table.scenarios.map((scenario) => play(m, scenario, failures, spliceBetween)));
  // The kept list as the page stores it, structured clones: a record the
  // module made is offered and stays; a damaged entry with an id goes.
  const core = new m.DesignCore();
  core.edit('edtguanjianzi', 0, core.text('edtguanjianzi').length, '上次的', 0);
  const stored = [structuredClone(core.sessionToKeep('visit-1', 1)), { id: 'damaged', time: 2 }, null, 7];
  core.delete();
  const offered = m.sessionToOffer(stored, 'visit-2', []);
  if (!offered || offered.id !== 'visit-1' || !m.worthNoting(offered))
    failures.push(`a stored record is not offered: ${JSON.stringify(offered)}`);
  const pruned = m.sessionsToPrune(stored, 'visit-2', []);
  if (JSON.stringify(pruned) !== '["damaged"]') failures.push(`the stored list prunes ${JSON.stringify(pruned)}`);
  for (const failure of failures) console.error(failure);

  const resultsPath = path.join(dir, 'scenario_results.json');
  if (process.env.CHAZHAOLAN_WRITE_SCENARIO_RESULTS === '1') {
    fs.writeFileSync(resultsPath, made);
    console.log(`scenarios: wrote ${resultsPath}`);
  } else if (!utf8(made).equals(fs.readFileSync(resultsPath))) {
    // Where they part, to start from; the file rewritten as above shows all.
    failures.push(whereTheyPart(made, fs.readFileSync(resultsPath, 'utf8'), resultsPath));
    console.error(failures[failures.length - 1]);
  }
  if (failures.length > 0) process.exit(1);
  console.log(`scenarios: ${table.scenarios.length} scenarios, their expectations met and their results the same bytes`);
})().catch((error) => {
  console.error(error.stack || error.message || error);
  process.exit(1);
});
