// The page against the form: seeded random scripts of what a user does (typing valid, bad, long
// and comma texts, clicking, tabbing, Enter and Escape with and without modifiers, the direction,
// the total option, confirming the error box, closing and starting again), played in Chromium with
// real key presses and mouse clicks, and on a second instance of the module under node, driven
// through the bindings directly as the reference. After every action what the page shows (field
// texts, visibility, read-only, the direction, the check box, the focused control, the error box
// and its text, the end of the program) must be what the reference's state says.
//   node --test conformance_test.mjs     (KORVALIN_CONFORMANCE_SEEDS=7,8 KORVALIN_CONFORMANCE_STEPS=80)
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { OpenPage, ServedBrowser } from './harness.mjs';
import { LoadBindings } from './module.mjs';

const SEEDS = (process.env.KORVALIN_CONFORMANCE_SEEDS ?? '11,23,37,41').split(',').map(Number);
const STEPS = Number(process.env.KORVALIN_CONFORMANCE_STEPS ?? 60);

const served = ServedBrowser();

// A pseudo-random sequence that is the same on every machine (mulberry32).
function Random(seed) {
  let state = seed >>> 0;
  const next = (n) => {
    state = (state + 0x6d2b79f5) >>> 0;
    let t = state;
    t = Math.imul(t ^ (t >>> 15), t | 1);
    t ^= t + Math.imul(t ^ (t >>> 7), t | 61);
    return ((t ^ (t >>> 14)) >>> 0) % n;
  };
  next.pick = (list) => list[next(list.length)];
  return next;
}

const TEXTS = {
  valid: ['12', '7', '40', '0,5', '1234,5678', '3e2'],
  bad: ['abc', '1e', '5 Ω', '--1', '0x10'],
  comma: ['1,5', '1,2,3', ',5', '2,'],
  empty: [''],
};
const MODIFIERS = [[], ['Shift'], ['Control'], ['Alt'], ['Shift', 'Control']];

// The reference: the form in a module of its own, with what the page has open besides its state.
class Reference {
  constructor(api) {
    this.api = api;
    this.errorBox = null;
    this.ended = false;
  }
  // One event of the form, and what follows it.
  Do(event) {
    event(this.api);
    const state = this.api.state();
    if (state.step.error) {
      this.errorBox = state.step.error;
    }
    if (state.step.close) {
      this.ended = true;
    }
  }
  // What the page must show.
  View() {
    const state = this.api.state();
    const box = this.errorBox;
    return {
      fields: state.fields.map((f) => ({ text: f.text, visible: f.visible, readOnly: f.readOnly })),
      direction: state.direction,
      withTotal: state.withTotal,
      focus: box || this.ended ? '' : state.focus,
      errorBox: box && { title: box.title, before: box.shown.before, quoted: box.shown.quoted, after: box.shown.after },
      ended: this.ended,
    };
  }
}

// What the page shows, read from the document.
const PageView = (page) => page.evaluate(() => {
  const inputs = [...document.querySelectorAll('input[data-field]')].sort((a, b) => a.dataset.field - b.dataset.field);
  const dialog = document.getElementById('error-box');
  const text = (id) => document.getElementById(id).textContent;
  return {
    fields: inputs.map((input) => ({
      text: input.value, visible: getComputedStyle(input).visibility === 'visible', readOnly: input.readOnly,
    })),
    direction: document.querySelector('input[type="radio"]:checked')?.value ?? '',
    withTotal: document.querySelector('input[type="checkbox"]').checked,
    focus: document.activeElement?.dataset?.name ?? '',
    errorBox: dialog.open
      ? { title: text('error-title'), before: text('error-before'), quoted: text('error-quoted'), after: text('error-after') }
      : null,
    ended: !document.getElementById('ended').hidden,
  };
});

// The next action for the state the reference is in: a description, what the user does on the
// page, and the events the page must hand the form for it.
function NextAction(random, reference, layout) {
  const state = reference.api.state();
  if (reference.ended) {
    return {
      what: 'click "Neu starten"',
      user: (page) => page.locator('#restart').click(),
      form: (r) => {
        r.api.start(',');
        r.ended = false;
        r.Do((api) => api.activate());
      },
    };
  }
  if (reference.errorBox) {
    const how = random.pick(['Enter', 'Escape', 'click']);
    return {
      what: `confirm the error box by ${how}`,
      user: (page) => (how === 'click' ? page.locator('#error-ok').click() : page.keyboard.press(how)),
      form: (r) => {
        r.errorBox = null;
      },
    };
  }
  const control = (name) => layout.controls.find((c) => c.name === name);
  const visibleFields = layout.controls.filter((c) => c.kind === 'edit' && state.fields[c.field].visible);
  const focusable = layout.tabOrder.filter((name) => control(name).kind !== 'edit' || state.fields[control(name).field].visible);
  const at = focusable.indexOf(state.focus);
  const kind = random.pick(['type', 'type', 'type', 'button', 'tab', 'key', 'key', 'direction', 'total']);
  switch (kind) {
    case 'type': {
      const field = random.pick(visibleFields);
      const sort = random.pick(['valid', 'valid', 'bad', 'comma', 'empty', 'long']);
      const text = sort === 'long' ? '9'.repeat(320 + random(200)) + random.pick(['', 'x']) : random.pick(TEXTS[sort]);
      return {
      what: `type ${sort} ${JSON.stringify(text.length > 20 ? text.slice(0, 8) + '…' + text.length : text)} into ${field.name}`,
        user: async (page) => {
          await page.locator(`[data-name="${field.name}"]`).click();
          await page.keyboard.press('Control+A');
          if (text === '') {
            await page.keyboard.press('Backspace');
          } else if (text.length > 40) {
            await page.keyboard.insertText(text);
          } else {
            await page.keyboard.type(text);
          }
        },
        form: (r) => {
          r.Do((api) => api.moveFocus(field.name));
          if (!state.fields[field.field].readOnly) {
            r.Do((api) => api.editText(field.field, text));
          }
        },
      };
    }
    case 'button': {
      const name = random.pick(['BitBtn2', 'BitBtn2', 'BitBtn3', 'BitBtn3', 'BitBtn1']);
      return {
        what: `click ${name}`,
        user: (page) => page.locator(`[data-name="${name}"]`).click(),
        form: (r) => {
          r.Do((api) => api.moveFocus(name));
          r.Do((api) => api.click(name));
        },
      };
    }
    case 'tab': {
      // Tab never leaves the window: from its last control it would go to the browser.
      const back = at === focusable.length - 1 || (at > 0 && random(2) === 0);
      const next = focusable[at + (back ? -1 : 1)];
      return {
        what: back ? 'Shift+Tab' : 'Tab',
        user: (page) => page.keyboard.press(back ? 'Shift+Tab' : 'Tab'),
        form: (r) => r.Do((api) => api.moveFocus(next)),
      };
    }
    case 'key': {
      const key = random.pick(['Enter', 'Escape']);
      // Enter with a modifier on a focused button keeps the browser's meaning, which is the
      // browser's own and not the form's: left out.
      const onButton = control(state.focus)?.kind === 'button';
      const modifiers = key === 'Enter' && onButton ? [] : random.pick(MODIFIERS);
      const chord = [...modifiers, key].join('+');
      return {
        what: `press ${chord}`,
        user: (page) => page.keyboard.press(chord),
        form: (r) => r.Do((api) => api.key(key, {
          shift: modifiers.includes('Shift'), control: modifiers.includes('Control'), alt: modifiers.includes('Alt'),
        })),
      };
    }
    case 'direction': {
      const item = random.pick(layout.directionItems);
      return {
        what: `click the item "${item.name}"`,
        user: (page) => page.locator(`input[type="radio"][value="${item.direction}"]`).click(),
        form: (r) => {
          r.Do((api) => api.moveFocus('RadioGroup1'));
          if (item.direction !== state.direction) {
            r.Do((api) => api.selectDirection(item.direction));
          }
        },
      };
    }
    default:
      return {
        what: 'click "Rges berechnen"',
        user: (page) => page.locator('input[type="checkbox"]').click(),
        form: (r) => {
          r.Do((api) => api.moveFocus('Rges_CheckBox1'));
          r.Do((api) => api.setTotal(!state.withTotal));
        },
      };
  }
}

// Where two views first differ, key by key.
function Differences(shown, expected) {
  return Object.keys(expected)
    .filter((key) => JSON.stringify(shown[key]) !== JSON.stringify(expected[key]))
    .map((key) => `  ${key}: page ${JSON.stringify(shown[key])}\n  ${' '.repeat(key.length)}  form ${JSON.stringify(expected[key])}`)
    .join('\n');
}

for (const seed of SEEDS) {
  test(`seed ${seed}: ${STEPS} actions, the page shows what the form's state says after each`, async (t) => {
    const opened = await OpenPage(served.browser, served.server.url);
    t.after(async () => {
      await opened.context.close();
      assert.deepEqual(opened.problems, []);
    });
    const { page } = opened;
    await page.waitForFunction(() => document.activeElement?.dataset?.name === 'Edit1');
    const reference = new Reference(await LoadBindings());
    reference.api.start(',');
    reference.Do((api) => api.activate());
    const random = Random(seed);
    const script = ['start: the page activated'];
    for (let step = 0; step <= STEPS; step++) {
      if (step > 0) {
        const action = NextAction(random, reference, reference.api.layout);
        script.push(action.what);
        await action.user(page);
        action.form(reference);
      }
      const shown = await PageView(page);
      const expected = reference.View();
      if (JSON.stringify(shown) !== JSON.stringify(expected)) {
        assert.fail(`seed ${seed}: the page differs from the form after action ${step}\n` +
                    `script:\n${script.map((line, i) => `  ${i}. ${line}`).join('\n')}\n` +
                    `differences:\n${Differences(shown, expected)}`);
      }
    }
    const count = (start) => script.filter((line) => line.startsWith(start)).length;
    console.log(`seed ${seed}: ${count('confirm')} error boxes confirmed, ${count('click "Neu')} restarts, ` +
                `${count('press')} keys, ${count('type')} texts typed`);
  });
}
