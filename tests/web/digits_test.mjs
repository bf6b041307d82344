// The page's digits against the console tool's, byte for byte: the module the page loads runs
// under node, driven through the page's own bindings (web/bindings.mjs) (start, direction, total
// option, field texts, "Berechnen"), on the cross-comparison table and on 10,000 networks from a
// fixed pseudo-random sequence. The tool is the reference.
//   node --test digits_test.mjs      (KORVALIN_CALC, KORVALIN_CROSS_TABLE to point elsewhere)
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { spawnSync } from 'node:child_process';
import { readFileSync } from 'node:fs';
import { join } from 'node:path';
import { Drawn, Events, LoadBindings } from './module.mjs';
import { buildDirectory, repository } from './paths.mjs';

const tool = process.env.KORVALIN_CALC ?? join(repository, 'build', 'cli', 'korvalin-calc');
const tablePath = process.env.KORVALIN_CROSS_TABLE ?? join(buildDirectory, 'cross-table.txt');
const NETWORKS = Number(process.env.KORVALIN_WEB_NETWORKS ?? 10000);

const api = await LoadBindings();

// The fields by the names the tool writes, which are the fields' accessible names in the layout.
const FIELD = Object.fromEntries(api.layout.controls.filter((c) => c.kind === 'edit').map((c) => [c.accessibleName, c.field]));
const NAMES = Object.fromEntries(Object.entries(FIELD).map(([name, field]) => [field, name]));
const DELTA = ['Rd1', 'Rd2', 'Rd3'].map((name) => FIELD[name]);
const STAR = ['Rs1', 'Rs2', 'Rs3'].map((name) => FIELD[name]);

// The tool writes control characters and bidirectional formatting characters of a message escaped,
// byte by byte of their UTF-8, so that input cannot drive a terminal or reorder what it shows.
const Escaped = (text) =>
  text.replace(/[\x00-\x1f\x7f\u202a-\u202e\u2066-\u2069]/g, (c) =>
    [...Buffer.from(c, 'utf8')].map((byte) => '\\x' + byte.toString(16).padStart(2, '0')).join(''));

// One network through the page's form; the results it wrote and its message, if any.
function PageRun(separator, direction, texts) {
  api.start(separator);
  const toStar = direction === 'delta-to-star';
  const steps = [api.drawAll()];
  const Do = (event) => steps.push(api.dispatch(event));
  Do(Events.selectDirection(toStar ? 'DeltaToStar' : 'StarToDelta'));
  Do(Events.setTotal(texts.length === 5));
  const inputs = [...(toStar ? DELTA : STAR), FIELD.R4, FIELD.R5];
  texts.forEach((text, i) => Do(Events.editText(inputs[i], text, 0)));
  Do(Events.click('BitBtn2'));
  const state = Drawn(steps);
  const results = [...(toStar ? STAR : DELTA), FIELD.Rges]
    .filter((field) => state.fields[field].text !== '')
    .map((field) => `${NAMES[field]}=${state.fields[field].text}`);
  // The whole message, as Ctrl+C in the error box copies it (the box may show its quote shortened).
  const failed = steps.at(-1).effects.some((effect) => effect.report);
  return { results, error: failed ? Escaped(api.copiedFromErrorBox(0, 0)) : null };
}

// A pseudo-random sequence that is the same on every machine (mulberry32).
function Random(seed) {
  let state = seed >>> 0;
  return (n) => {
    state = (state + 0x6d2b79f5) >>> 0;
    let t = state;
    t = Math.imul(t ^ (t >>> 15), t | 1);
    t ^= t + Math.imul(t ^ (t >>> 7), t | 61);
    return (((t ^ (t >>> 14)) >>> 0) % n);
  };
}

// Field texts of every sort the window meets: plain values, long digit strings, exponents up to
// the edges of the double range, zeros, signs, blanks, and text that is not a number.
function FieldText(random, separator) {
  const digits = (count) => Array.from({ length: count }, () => random(10)).join('');
  const kind = random(20);
  if (kind === 0) {
    return ['abc', '', ' ', '1e', '--1', '5 Ω', '0x10', 'inf', 'nan', '1' + separator + '2' + separator + '3',
            '\x1b[2J', '4\x000', '\u202Eabc'][random(13)];
  }
  if (kind === 1) {
    return ['0', '-0', '0' + separator + '0', '0e300'][random(4)];
  }
  const count = kind < 6 ? 15 + random(11) : 1 + random(8);
  let text = digits(count);
  const point = random(count + 1);
  if (point < count) {
    text = text.slice(0, point) + separator + text.slice(point);
  }
  if (random(3) === 0) {
    text += (random(2) ? 'e' : 'E') + (random(2) ? '-' : random(2) ? '+' : '') + random(random(4) === 0 ? 321 : 30);
  }
  if (random(10) === 0) {
    text = '-' + text;
  }
  if (random(25) === 0) {
    text = ' ' + text + ' ';
  }
  return text;
}

function Compare(label, page, expected) {
  const actual = [...page.results, ...(page.error === null ? [] : [`error=${page.error}`])].join('\t');
  assert.equal(actual, expected, label);
}

test('10,000 networks: the page writes what korvalin-calc --batch writes', () => {
  const random = Random(20261215);
  const networks = { '.': [], ',': [] };
  for (let i = 0; i < NETWORKS; i++) {
    const separator = random(3) === 0 ? ',' : '.';
    const direction = random(2) ? 'star-to-delta' : 'delta-to-star';
    const count = random(2) ? 5 : 3;
    networks[separator].push([direction, ...Array.from({ length: count }, () => FieldText(random, separator))]);
  }
  let compared = 0;
  let failed = 0;
  for (const [separator, lines] of Object.entries(networks)) {
    const input = lines.map((line) => line.join('\t') + '\n').join('');
    const run = spawnSync(tool, ['-d', separator, '--batch'], { input, encoding: 'utf8', maxBuffer: 1 << 28 });
    assert.ok(run.status === 0 || run.status === 1, `korvalin-calc --batch: exit ${run.status}: ${run.stderr}`);
    const answers = run.stdout.split('\n');
    assert.equal(answers.length, lines.length + 1);
    lines.forEach(([direction, ...texts], i) => {
      const page = PageRun(separator, direction, texts);
      Compare(`line ${i} (${separator}): ${[direction, ...texts].join(' | ')}`, page, answers[i]);
      compared++;
      failed += page.error === null ? 0 : 1;
    });
  }
  assert.equal(compared, NETWORKS);
  console.log(`random networks: ${compared} compared, ${failed} of them with a message`);
});

test('the cross-comparison table: the page writes what korvalin-calc writes', () => {
  const separators = { 'C.UTF-8': '.', 'de_DE.UTF-8': ',' };
  let compared = 0;
  for (const entry of readFileSync(tablePath, 'utf8').split('\n').filter((line) => line !== '')) {
    const [locale, direction, ...texts] = entry.split('|');
    // Calls that test the tool's options and usage have no counterpart in the window.
    if (!['delta-to-star', 'star-to-delta'].includes(direction) || ![3, 5].includes(texts.length)) {
      continue;
    }
    const separator = separators[locale];
    assert.ok(separator, `unknown locale in ${entry}`);
    const run = spawnSync(tool, [direction, ...texts], {
      encoding: 'utf8', env: { ...process.env, LANG: locale, LC_ALL: '', LC_NUMERIC: '' },
    });
    const page = PageRun(separator, direction, texts);
    assert.equal(run.stdout, page.results.map((line) => line + '\n').join(''), entry);
    assert.equal(run.stderr, page.error === null ? '' : page.error + '\n', entry);
    assert.equal(run.status, page.error === null ? 0 : 1, entry);
    compared++;
  }
  assert.ok(compared > 300, `only ${compared} calls of the table compared`);
  console.log(`cross-comparison table: ${compared} calls compared`);
});
