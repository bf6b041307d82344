// The page's event texts (web/bindings.mjs, Events) against the form's own (form/event_text.h):
// every event the script can send, with every name of the layout's codes and every control, is
// read by the form and written back by EventText to the same text (form_script --events), so the
// script writes no event the module reads otherwise or not at all. And the module the page loads
// reads the keys as the form means them: Enter and Escape taken without Shift, Ctrl and Alt.
//   node --test events_test.mjs   (after make web; KORVALIN_FORM_SCRIPT to point at another form_script)
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { spawnSync } from 'node:child_process';
import { existsSync } from 'node:fs';
import { Events, LoadBindings } from './module.mjs';
import { formScript } from './paths.mjs';

if (!existsSync(formScript)) {
  throw new Error(`no ${formScript}: cmake --preset dev && cmake --build --preset dev --target form_script`);
}

const api = await LoadBindings();
const { codes, controls, directionItems, tabOrder } = api.layout;

// Each text as the form reads and writes it back, "none" for no event.
function FormSpelling(texts) {
  const run = spawnSync(formScript, ['--events'], { input: texts.map((text) => `${text}\n`).join(''),
    encoding: 'utf8', timeout: 30000 });
  if (run.error || run.status !== 0) {
    throw new Error(`form_script --events: ${run.error ?? run.stderr}`);
  }
  return run.stdout.split('\n').slice(0, -1);
}

// Every set of modifiers the page can send, as bindings.mjs takes them.
const MODIFIER_SETS = Array.from({ length: 16 }, (_, bits) =>
  ({ shift: (bits & 1) !== 0, control: (bits & 2) !== 0, alt: (bits & 4) !== 0, meta: (bits & 8) !== 0 }));

test('every event text of the page is the form\'s own spelling of it', () => {
  const focusable = controls.filter((control) => control.focusable).map((control) => control.name);
  const fields = controls.filter((control) => control.field !== null).map((control) => control.field);
  const texts = [
    Events.activate(), Events.restart(), Events.setTotal(true), Events.setTotal(false),
    Events.changeSeparator(','), Events.changeSeparator('.'),
    ...controls.filter((control) => control.kind === 'button').map((control) => Events.click(control.name)),
    ...directionItems.map((item) => Events.selectDirection(item.direction)),
    ...codes.directions.map((direction) => Events.selectDirection(direction)),
    ...fields.flatMap((field) => [Events.editText(field, '40', 2), Events.editText(field, '', 0),
      Events.editText(field, ' 8  1 ', 4), Events.editText(field, '\u00e4\u202e9', 3)]),
    ...focusable.flatMap((name) => codes.focusReasons.map((reason) => Events.moveFocus(name, reason))),
    Events.moveFocus('Edit3', 'Mouse', 17),
    ...codes.keys.flatMap((key) => MODIFIER_SETS.map((modifiers) => Events.key(key, modifiers))),
  ];
  assert.ok(focusable.length >= 14 && fields.length === 9 && codes.keys.length >= 6, 'the layout lists them all');
  const spelled = FormSpelling(texts);
  assert.equal(spelled.length, texts.length);
  texts.forEach((text, i) => assert.equal(spelled[i], text));
});

test('Tab and Shift+Tab are the form\'s key, which moves along its tab order', () => {
  assert.deepEqual(FormSpelling([Events.tab(true), Events.tab(false), Events.closeErrorBox()]),
    ['key Tab', 'key Tab shift', 'close-box']);
  api.start('.');
  api.dispatch(Events.activate());  // the focus in the first field, Edit1
  const at = tabOrder.indexOf('Edit1');
  for (const [forward, next] of [[true, at + 1], [false, at]]) {
    const step = api.dispatch(Events.tab(forward));
    assert.equal(step.toolkitActs, false);
    assert.equal(step.effects.find((effect) => effect.draw)?.draw.focus?.control, tabOrder[next]);
  }
});

test('the form reads no event from a name the codes do not hold', () => {
  assert.deepEqual(FormSpelling(['key Space', 'key Enter control', 'focus Edit1 Touch 0', 'direction Up', 'click Label1']),
    ['none', 'none', 'none', 'none', 'none']);
  assert.throws(() => api.dispatch(Events.key('Space', {})), RangeError);
});

test('the module takes Enter and Escape with the Windows key alone or no modifier, not with Shift, Ctrl or Alt', () => {
  for (const key of ['Enter', 'Escape']) {
    for (const modifiers of MODIFIER_SETS) {
      api.start('.');
      api.dispatch(Events.activate());
      const step = api.dispatch(Events.key(key, modifiers));
      // Taken, the key is the form's alone; left, the browser keeps its meaning.
      assert.equal(step.toolkitActs, modifiers.shift || modifiers.control || modifiers.alt,
        `${key} ${JSON.stringify(modifiers)}`);
    }
  }
});

test('the page asks the form for the reason of a focus change, by what the browser tells', () => {
  const reasons = [];
  for (const windowComingBack of [false, true]) {
    for (const mouseButton of [false, true]) {
      reasons.push(api.focusReason({ windowComingBack, mouseButton, key: true }));
    }
  }
  assert.deepEqual(reasons, ['Keyboard', 'Mouse', 'WindowActivation', 'WindowActivation']);
  assert.equal(api.focusReason({}), 'Program');
});
