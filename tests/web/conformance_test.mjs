// The page against the form, on the conformance scripts every view runs: form_script writes a
// seeded random script of user actions (tests/form/conformance_script.h) and, for each step, the
// state line the window must show. Here each action is done in Chromium with real input (key
// presses, mouse clicks at the controls' places), and after each the page's properties are read
// from the document and compared with the line: every field's text, read-only, visible, background
// and text colour (as the browser computes them); the direction; the check box; the focus; the
// default button; the focused field's cursor and selection; every label's, item's and button's text;
// the real error box's title, shown text and button; what Ctrl+C in it really put on the clipboard;
// the program closed. Pastes go through the clipboard with Ctrl+V or Shift+Insert; a script made
// for "," runs in a German browser.
// The same scripts run once more on a phone (360 x 740, touch), where the page lays the window out
// in one column: the same events, the same state, only drawn otherwise.
//   node --test conformance_test.mjs   (KORVALIN_CONFORMANCE_SEEDS=40 or =7,8; KORVALIN_CONFORMANCE_ACTIONS=40;
//                                       KORVALIN_CONFORMANCE_PHONE_SEEDS=10;
//                                       KORVALIN_FORM_SCRIPT to point at another form_script)
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { spawnSync } from 'node:child_process';
import { existsSync } from 'node:fs';
import { formScript, OpenPage, ServedBrowser } from './harness.mjs';
import { LoadBindings } from './module.mjs';

// A count of seeds (0, the directed script, and 1 to N) or a list of them.
const SeedsOf = (setting) => (setting.includes(',')
  ? setting.split(',').map(Number)
  : Array.from({ length: Number(setting) + 1 }, (_, i) => i));
const SEEDS = SeedsOf(process.env.KORVALIN_CONFORMANCE_SEEDS ?? '40');
const PHONE_SEEDS = SeedsOf(process.env.KORVALIN_CONFORMANCE_PHONE_SEEDS ?? '10');
const ACTIONS = Number(process.env.KORVALIN_CONFORMANCE_ACTIONS ?? 40);
// Each script is made for a separator (form_script --separator SEED), which the page learns from
// the browser's language; the error box is titled with the page's program name.
const LOCALES = { '.': 'en-US', ',': 'de-DE' };
const SEPARATOR = '.';
const PROGRAM = 'Korvalin';

// form_script, under a deadline of its own.
function FormScript(args, input = '') {
  const run = spawnSync(formScript, args, { input, encoding: 'utf8', timeout: 30000 });
  if (run.error || run.status !== 0) {
    throw new Error(`form_script ${args.join(' ')}: ${run.error ?? run.stderr}`);
  }
  return run.stdout.split('\n').filter((line) => line !== '');
}

// Where the controls stand, in window coordinates, and the script's text escapes undone (only
// control characters are escaped, as \xHH; other text stands as it is, in UTF-8).
if (!existsSync(formScript)) {
  throw new Error(`no ${formScript}: cmake --preset dev && cmake --build --preset dev --target form_script`);
}
const LAYOUT = JSON.parse(FormScript([SEPARATOR], 'layout\n')[1]);
function Unescaped(text) {
  return text.replace(/\\(x[0-9a-fA-F]{2}|.)/g, (_, code) => {
    if (code === 'n') return '\n';
    if (code === 't') return '\t';
    if (code[0] === 'x' && code.length === 3) return String.fromCharCode(parseInt(code.slice(1), 16));
    return code;
  });
}

const served = ServedBrowser();
const { systemColours } = (await LoadBindings()).layout;

// The test's one look into the page beyond reading it: which control of the window had the focus
// last, so that while the error box has it (or after "Schließen") the window's own focus and its
// field's selection can be read, as the browser will give them back.
function WatchWindowFocus() {
  window.korvalinWindowFocus = document.getElementById('window').contains(document.activeElement) ? document.activeElement : null;
  document.addEventListener('focusin', (event) => {
    if (event.target.closest?.('#window')) {
      window.korvalinWindowFocus = event.target;
    }
  });
}

// What the page shows, read from the document, with the names and units of the state line.
const PageView = (page) => page.evaluate(() => {
  const characters = (text, units) => [...text.slice(0, units)].length;
  // A field's cursor and the other end of its selection: the cursor is the end it was drawn to.
  const CaretOf = (input) => {
    const backward = input.selectionDirection === 'backward';
    return {
      cursor: characters(input.value, backward ? input.selectionStart : input.selectionEnd),
      anchor: characters(input.value, backward ? input.selectionEnd : input.selectionStart),
    };
  };
  const root = document.getElementById('window');
  const dialog = document.getElementById('error-box');
  const ended = !document.getElementById('ended').hidden;
  const active = document.activeElement;
  const inWindow = root.contains(active) && active !== root;
  const focused = inWindow ? active : (dialog.open || ended) ? window.korvalinWindowFocus ?? null : null;
  const fields = {};
  for (const input of [...root.querySelectorAll('input[data-field]')]) {
    const style = getComputedStyle(input);
    fields[input.dataset.name] = {
      text: input.value, readOnly: input.readOnly, visible: style.visibility === 'visible',
      background: style.backgroundColor, textColour: style.color,
      cursor: CaretOf(input).cursor,
    };
  }
  let caret = null;
  if (focused?.dataset?.field !== undefined) {
    caret = CaretOf(focused);
  }
  const quoted = document.getElementById('error-quoted');
  const text = (id) => document.getElementById(id).textContent;
  // What a control says, "&" before an underlined access key.
  const Caption = (element) => [...element.childNodes].map((node) => {
    if (node.nodeType === Node.TEXT_NODE) return node.textContent;
    if (node.nodeType !== Node.ELEMENT_NODE || node.matches('svg, input')) return '';
    return (node.tagName === 'U' ? '&' : '') + Caption(node);
  }).join('');
  const texts = {};
  for (const element of root.querySelectorAll('.control[data-name]')) {
    if (element.matches('.label, .button, .checkbox')) {
      texts[element.dataset.name] = Caption(element);
    } else if (element.matches('.groupbox')) {
      texts[element.dataset.name] = Caption(element.querySelector('.groupbox-caption'));
    }
  }
  root.querySelectorAll('.radiogroup > label').forEach((item, index) => { texts[`item${index}`] = Caption(item); });
  const radio = root.querySelector('input[type="radio"]:checked');
  return {
    fields,
    direction: radio ? [...root.querySelectorAll('input[type="radio"]')].indexOf(radio) : -1,
    total: root.querySelector('input[type="checkbox"]').checked,
    focus: focused?.dataset?.name ?? 'none',
    default: [...root.querySelectorAll('.button.default')].map((button) => button.dataset.name).join(',') || 'none',
    caret,
    texts,
    box: dialog.open
      ? {
        title: text('error-title'),
        text: text('error-before') + (quoted.hidden ? '' : `\u2068${quoted.textContent}\u2069`) + text('error-after'),
        button: text('error-ok'),
      }
      : null,
    closed: ended,
  };
});

// The state line with its colours as the browser computes them (a desktop colour by the CSS colour
// the page's module draws it with).
const Resolved = (page, line, systemColours) => page.evaluate(([line, systemColours]) => {
  const probe = document.createElement('div');
  document.body.append(probe);
  const Computed = (colour) => {
    probe.style.color = '';
    probe.style.color = systemColours[colour] ?? colour;
    return getComputedStyle(probe).color;
  };
  for (const field of Object.values(line.fields)) {
    field.background = Computed(field.background);
    field.textColour = Computed(field.textColour);
  }
  probe.remove();
  return line;
}, [line, systemColours]);

// The middle of a control (or a direction item, "item0") of the layout, on the screen.
async function DesktopMiddle(page, name) {
  const origin = await page.evaluate(() => {
    const root = document.getElementById('window');
    const box = root.getBoundingClientRect();
    return { x: box.left + root.clientLeft, y: box.top + root.clientTop };
  });
  const [left, top, width, height] = LAYOUT[name];
  return { x: origin.x + left + width / 2, y: origin.y + top + height / 2 };
}

// In the phone layout the controls stand where the page flows them: the middle of the element a
// finger aims at (a direction item's or the check box's whole label), scrolled into the middle of
// the screen unless it is one of the buttons on the bar at the screen's foot.
function PhoneMiddle(page, name) {
  return page.evaluate((name) => {
    const item = /^item(\d)$/.exec(name);
    const found = item
      ? document.querySelectorAll('#window .radiogroup > label')[Number(item[1])]
      : document.querySelector(`#window [data-name="${name}"]`);
    const element = found.closest('label.control') ?? found;
    if (!element.matches('.button')) {
      element.scrollIntoView({ block: 'center' });
    }
    const box = element.getBoundingClientRect();
    return { x: box.left + box.width / 2, y: box.top + box.height / 2 };
  }, name);
}

let Middle = DesktopMiddle;

const KEYS = { Enter: 'Enter', Escape: 'Escape', Up: 'ArrowUp', Down: 'ArrowDown', Left: 'ArrowLeft', Right: 'ArrowRight' };
const MODIFIERS = { shift: 'Shift', ctrl: 'Control', alt: 'Alt', meta: 'Meta' };

// One action of the script, done as the user does it. Returns what the clipboard holds after
// "copy" and "paste". `ordinal`, the action's place in its script, picks Ctrl+V or Shift+Insert to paste.
async function Act(page, line, ordinal) {
  const [verb, ...words] = line.split(' ');
  const rest = line.slice(verb.length + 1);
  switch (verb) {
    case 'click': {
      const at = await Middle(page, rest);
      await page.mouse.click(at.x, at.y);
      return;
    }
    case 'direction': {
      const at = await Middle(page, `item${rest}`);
      await page.mouse.click(at.x, at.y);
      return;
    }
    case 'tab':
      await page.keyboard.press('Tab');
      return;
    case 'backtab':
      await page.keyboard.press('Shift+Tab');
      return;
    case 'key':
      await page.keyboard.press([...words.slice(1).map((word) => MODIFIERS[word]), KEYS[words[0]]].join('+'));
      return;
    case 'space':
      await page.keyboard.press('Space');
      return;
    case 'type': {
      const text = Unescaped(rest);
      await page.keyboard.press('Control+A');
      if (text === '') {
        await page.keyboard.press('Backspace');
      } else if (text.length > 40) {
        await page.keyboard.insertText(text);
      } else {
        await page.keyboard.type(text);
      }
      return;
    }
    case 'paste':
      await page.evaluate((text) => navigator.clipboard.writeText(text), Unescaped(rest));
      await page.keyboard.press('Control+A');
      await page.keyboard.press(ordinal % 2 === 0 ? 'Control+V' : 'Shift+Insert');
      return page.evaluate(() => navigator.clipboard.readText());
    case 'confirm': {
      const box = await page.locator('#error-ok').boundingBox();
      await page.mouse.click(box.x + box.width / 2, box.y + box.height / 2);
      return;
    }
    case 'copy':
      // Something else on the clipboard first, so that a copy that puts nothing there shows.
      await page.evaluate(() => navigator.clipboard.writeText('(nothing copied)'));
      await page.keyboard.press('Control+C');
      return page.evaluate(() => navigator.clipboard.readText());
    default:
      throw new Error(`no such action: ${line}`);
  }
}

// The differences between what the page shows and the line, property by property.
function Differences(shown, expected) {
  const lines = [];
  const Compare = (path, a, b) => {
    if (JSON.stringify(a) !== JSON.stringify(b)) {
      lines.push(`  ${path}: page ${JSON.stringify(a)}\n  ${' '.repeat(path.length)}  form ${JSON.stringify(b)}`);
    }
  };
  for (const key of Object.keys(expected)) {
    if (key === 'fields') {
      for (const name of Object.keys(expected.fields)) {
        for (const property of Object.keys(expected.fields[name])) {
          Compare(`${name}.${property}`, shown.fields[name]?.[property], expected.fields[name][property]);
        }
      }
    } else if (expected[key] && shown[key] && typeof expected[key] === 'object') {
      // The texts and the box, by their parts.
      for (const part of new Set([...Object.keys(expected[key]), ...Object.keys(shown[key])])) {
        Compare(`${key}.${part}`, shown[key][part], expected[key][part]);
      }
    } else {
      Compare(key, shown[key], expected[key]);
    }
  }
  return lines.join('\n');
}

async function RunScripts(t, seeds, contextOptions, CheckLayout = async () => {}) {
  const started = Date.now();
  let actions = 0;
  for (const seed of seeds) {
    await t.test(`seed ${seed}`, async (t) => {
      const script = FormScript(['--generate', String(seed), String(ACTIONS)]);
      const [separator] = FormScript(['--separator', String(seed)]);
      const expected = FormScript([separator, PROGRAM], script.map((line) => line + '\n').join('')).map((line) => JSON.parse(line));
      const opened = await OpenPage(served.browser, served.server.url, {
        locale: LOCALES[separator], permissions: ['clipboard-read', 'clipboard-write'], ...contextOptions,
      });
      t.after(async () => {
        await opened.context.close();
        assert.deepEqual(opened.problems, []);
      });
      const { page } = opened;
      // Ready, the page has activated the form (in the same task): the first line says where the
      // focus must be.
      await page.evaluate(WatchWindowFocus);
      await CheckLayout(page);
      let clipboard = null;
      for (let step = 0; step < expected.length; step++) {
        if (step > 0) {
          const result = await Act(page, script[step - 1], step - 1);
          if (result !== undefined) {
            clipboard = result;
          }
          actions++;
        }
        // Whatever the page left for later in the task queue has run.
        await page.evaluate(() => new Promise((resolve) => setTimeout(resolve)));
        const shown = { ...await PageView(page), clipboard };
        const line = await Resolved(page, expected[step], systemColours);
        const wanted = { ...line };
        if (line.caret?.cursor === 'click' && shown.caret && shown.caret.cursor === shown.caret.anchor) {
          shown.caret = line.caret;  // the cursor where the mouse put it, nothing selected
        }
        for (const [name, field] of Object.entries(line.fields)) {
          if (field.cursor === null && shown.fields[name]) {
            // Not compared: the focused field's (the caret), a hidden one's, or one the mouse placed.
            shown.fields[name].cursor = null;
          }
        }
        const ordered = Object.fromEntries(Object.keys(wanted).map((key) => [key, shown[key]]));
        if (JSON.stringify(ordered) !== JSON.stringify(wanted)) {
          assert.fail(`seed ${seed}: the page differs from the form after action ${step}\n` +
                      `script:\n${['(start)', ...script].slice(0, step + 1).map((l, i) => `  ${i}. ${l.slice(0, 80)}`).join('\n')}\n` +
                      `differences:\n${Differences(ordered, wanted)}`);
        }
      }
    });
  }
  console.log(`${seeds.length} seeds, ${actions} actions in ${((Date.now() - started) / 1000).toFixed(1)} s`);
}

test('the conformance scripts: the page shows what the form says after every action', async (t) => {
  Middle = DesktopMiddle;
  await RunScripts(t, SEEDS, { viewport: { width: 800, height: 800 } });
});

test('the same scripts on a phone, in the one-column layout', async (t) => {
  Middle = PhoneMiddle;
  await RunScripts(t, PHONE_SEEDS, { viewport: { width: 360, height: 740 }, deviceScaleFactor: 2, isMobile: true, hasTouch: true },
    async (page) => {
      // The column, not the window scaled: Rd1's field and Rs1's stand one above the other.
      const [rd1, rs1] = await Promise.all(['Edit1', 'Edit4'].map((name) => page.locator(`#window [data-name="${name}"]`).boundingBox()));
      assert.ok(rs1.y > rd1.y + rd1.height && Math.abs(rs1.x - rd1.x) < 1, `not the phone layout: ${JSON.stringify({ rd1, rs1 })}`);
    });
});
