// The page in Debian's Chromium, with real key presses and mouse clicks: served from a local
// server as a web server would serve it, and the single file opened from disk.
//   node --test page_test.mjs        (after make web)
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { pathToFileURL } from 'node:url';
import { FreshPage, OpenPage, ReportPolicyViolations, ServedBrowser, singlePage } from './harness.mjs';
import { Drawn, LoadBindings } from './module.mjs';

const served = ServedBrowser();

const Fresh = (t, options = {}) => FreshPage(t, served, options);

const control = (page, name) => page.locator(`[data-name="${name}"]`).first();
const value = (page, name) => control(page, name).inputValue();
const focused = (page) => page.evaluate(() => document.activeElement?.dataset?.name ?? '');
const texts = (page, names) => Promise.all(names.map((name) => value(page, name)));
const until = (page, condition, argument) => page.waitForFunction(condition, argument);
const untilFocus = (page, name) => until(page, (n) => document.activeElement?.dataset?.name === n, name);
const untilValue = (page, name, text) =>
  until(page, ([n, v]) => document.querySelector(`[data-name="${n}"]`).value === v, [name, text]);

const CONVERSION = ['Edit1', 'Edit2', 'Edit3', 'Edit4', 'Edit5', 'Edit6'];
const START_RESULTS = ['20.0000000000', '10.0000000000', '6.6666666667'];

// Types text into a field as the user does: click into it, select all, type.
async function Type(page, name, text) {
  await control(page, name).click();
  await page.keyboard.press('Control+A');
  await page.keyboard.type(text);
}

test('start values: the cursor in Rd1, then Berechnen by Enter and by mouse', async (t) => {
  for (const how of ['Enter', 'click']) {
    await t.test(how, async (t) => {
      const page = await Fresh(t);
      await untilFocus(page, 'Edit1');
      assert.deepEqual(await texts(page, CONVERSION), ['40', '60', '20', '', '', '']);
      if (how === 'Enter') {
        await page.keyboard.press('Enter');
      } else {
        await control(page, 'BitBtn2').click();
      }
      await untilValue(page, 'Edit6', START_RESULTS[2]);
      assert.deepEqual(await texts(page, ['Edit4', 'Edit5', 'Edit6']), START_RESULTS);
      assert.equal(await control(page, 'Edit4').isEditable(), false);
      assert.equal(await control(page, 'Edit1').isEditable(), true);
    });
  }
});

test('a result wider than its field is shown from its first digit and can be copied', async (t) => {
  const page = await Fresh(t);
  await page.context().grantPermissions(['clipboard-read', 'clipboard-write']);
  await Type(page, 'Edit1', '40000');
  await Type(page, 'Edit2', '60000');
  await Type(page, 'Edit3', '20000');
  // The focus in the result field itself, the case where writing would scroll to the end.
  await control(page, 'Edit4').click();
  await page.keyboard.press('Enter');
  await untilValue(page, 'Edit4', '20000.0000000000');
  const shown = await control(page, 'Edit4').evaluate((input) => ({
    overflows: input.scrollWidth > input.clientWidth, scrollLeft: input.scrollLeft, caret: input.selectionStart,
  }));
  assert.deepEqual(shown, { overflows: true, scrollLeft: 0, caret: 0 });
  await page.keyboard.press('Control+A');
  await page.keyboard.press('Control+C');
  assert.equal(await page.evaluate(() => navigator.clipboard.readText()), '20000.0000000000');
});

test('the direction: by mouse and by arrow key, with the focus in the first input after it', async (t) => {
  const page = await Fresh(t);
  await untilFocus(page, 'Edit1');
  await page.keyboard.press('Enter');
  await untilValue(page, 'Edit4', START_RESULTS[0]);
  const rows = [
    { step: 'click the second item', act: () => page.getByRole('radio', { name: 'Stern nach Dreieck' }).click(),
      typed: 'Edit1', direction: 1, focus: 'Edit4', editable: 'Edit4', readOnly: 'Edit1' },
    { step: 'Shift+Tab to the selector, arrow up',
      act: async () => {
        for (let i = 0; i < 4; i++) {
          await page.keyboard.press('Shift+Tab');
        }
        assert.equal(await focused(page), 'RadioGroup1');
        await page.keyboard.press('ArrowUp');
      },
      typed: 'Edit4', direction: 0, focus: 'Edit1', editable: 'Edit1', readOnly: 'Edit4' },
    { step: 'arrow down from the selector',
      act: async () => {
        await page.keyboard.press('Shift+Tab');
        await page.keyboard.press('ArrowDown');
      },
      typed: 'Edit1', direction: 1, focus: 'Edit4', editable: 'Edit4', readOnly: 'Edit1' },
  ];
  for (const row of rows) {
    await Type(page, row.typed, '7');
    await row.act();
    await untilFocus(page, row.focus);
    assert.deepEqual(await texts(page, CONVERSION), ['', '', '', '', '', ''], row.step);
    assert.equal(await page.getByRole('radio').nth(row.direction).isChecked(), true, row.step);
    assert.equal(await control(page, row.editable).isEditable(), true, row.step);
    assert.equal(await control(page, row.readOnly).isEditable(), false, row.step);
    assert.deepEqual(await control(page, row.readOnly).evaluate((e) => [e.style.background, e.style.color]),
                     ['rgb(0, 0, 0)', 'rgb(0, 255, 0)'], row.step);
  }
  // Selecting the item already selected changes nothing.
  await Type(page, 'Edit4', '5');
  await page.getByRole('radio', { name: 'Stern nach Dreieck' }).click();
  assert.equal(await value(page, 'Edit4'), '5');
});

test('Löschen and Escape empty the six fields; the total fields keep theirs', async (t) => {
  for (const how of ['Escape', 'click']) {
    await t.test(how, async (t) => {
      const page = await Fresh(t);
      await control(page, 'Rges_CheckBox1').click();
      await Type(page, 'Edit7', '10');
      await Type(page, 'Edit8', '20');
      await page.keyboard.press('Enter');
      await untilValue(page, 'Edit9', '30.7142857143');
      if (how === 'Escape') {
        await page.keyboard.press('Escape');
      } else {
        await control(page, 'BitBtn3').click();
      }
      await untilValue(page, 'Edit1', '');
      assert.deepEqual(await texts(page, CONVERSION), ['', '', '', '', '', '']);
      assert.deepEqual(await texts(page, ['Edit7', 'Edit8', 'Edit9']), ['10', '20', '30.7142857143']);
    });
  }
});

test('the total: checking shows three empty fields, a run fills Rges, unchecking hides them', async (t) => {
  const page = await Fresh(t);
  const totals = ['Edit7', 'Edit8', 'Edit9'];
  const visible = () => Promise.all(totals.map((name) => control(page, name).isVisible()));
  assert.deepEqual(await visible(), [false, false, false]);
  await control(page, 'Rges_CheckBox1').click();
  assert.deepEqual(await visible(), [true, true, true]);
  assert.deepEqual(await texts(page, totals), ['', '', '']);
  await Type(page, 'Edit7', '10');
  await Type(page, 'Edit8', '20');
  await control(page, 'BitBtn2').click();
  await untilValue(page, 'Edit9', '30.7142857143');
  assert.equal(await control(page, 'Edit9').isEditable(), false);
  await control(page, 'Rges_CheckBox1').click();
  assert.deepEqual(await visible(), [false, false, false]);
  await control(page, 'Rges_CheckBox1').click();
  assert.deepEqual(await texts(page, totals), ['', '', '']);
});

test('the error box: the German text, OK by Enter, Ctrl+C, the focus back in the field', async (t) => {
  const rows = [
    { text: 'abc', message: "'abc' ist kein gültiger Gleitkommawert." },
    { text: '5 Ω', message: "'5 Ω' ist kein gültiger Gleitkommawert." },
  ];
  for (const row of rows) {
    await t.test(row.text, async (t) => {
      const page = await Fresh(t);
      await page.context().grantPermissions(['clipboard-read', 'clipboard-write']);
      await Type(page, 'Edit2', row.text);
      await page.keyboard.press('Enter');
      const box = page.getByRole('alertdialog', { name: 'Korvalin' });
      await box.waitFor();
      assert.equal(await page.locator('#error-message').textContent(), row.message);
      assert.equal(await focused(page), '');
      assert.equal(await page.evaluate(() => document.activeElement.id), 'error-ok');
      // Modal: a click on "Löschen" behind the box does not reach it.
      const behind = await control(page, 'BitBtn3').boundingBox();
      await page.mouse.click(behind.x + behind.width / 2, behind.y + behind.height / 2);
      assert.equal(await page.locator('#error-box').evaluate((box) => box.matches(':modal')), true);
      assert.equal(await value(page, 'Edit1'), '40');
      await page.keyboard.press('Control+C');
      assert.equal(await page.evaluate(() => navigator.clipboard.readText()), row.message);
      // A word selected with the mouse is copied alone, and Enter still presses OK.
      const word = await page.evaluate(() => {
        const text = document.getElementById('error-after').firstChild;
        const range = document.createRange();
        const start = text.data.indexOf('gültiger');
        range.setStart(text, start);
        range.setEnd(text, start + 'gültiger'.length);
        const r = range.getBoundingClientRect();
        return { x: r.x + r.width / 2, y: r.y + r.height / 2 };
      });
      await page.mouse.dblclick(word.x, word.y);
      await page.keyboard.press('Control+C');
      assert.equal(await page.evaluate(() => navigator.clipboard.readText()), 'gültiger');
      await page.keyboard.press('Enter');
      await box.waitFor({ state: 'hidden' });
      await untilFocus(page, 'Edit2');
      assert.equal(await value(page, 'Edit2'), row.text);
      assert.deepEqual(await texts(page, ['Edit4', 'Edit5', 'Edit6']), ['', '', '']);
      // The window goes on working.
      await Type(page, 'Edit2', '60');
      await page.keyboard.press('Enter');
      await untilValue(page, 'Edit4', START_RESULTS[0]);
    });
  }
});

test('the error box: a field text with direction controls turns only itself around', async (t) => {
  const page = await Fresh(t);
  // A right-to-left override that the text never closes, and a stray end of isolate.
  const text = '\u202Eabc\u2069xyz';
  await Type(page, 'Edit1', text);
  await page.keyboard.press('Enter');
  await page.getByRole('alertdialog').waitFor();
  const boxes = await page.evaluate(() => {
    const quoted = document.getElementById('error-quoted').getBoundingClientRect();
    const after = document.getElementById('error-after').getClientRects()[0];
    const before = document.getElementById('error-before').getBoundingClientRect();
    return { before: before.right, quotedLeft: quoted.left, quotedRight: quoted.right, after: after.left };
  });
  // Left to right: the opening quote, the field text, then the rest of the message.
  assert.ok(boxes.before <= boxes.quotedLeft + 0.5 && boxes.quotedRight <= boxes.after + 0.5, JSON.stringify(boxes));
  assert.equal(await page.locator('#error-after').textContent(), "' ist kein gültiger Gleitkommawert.");
  await page.keyboard.press('Enter');
  await untilFocus(page, 'Edit1');
});

test('the error box: a long field text shown shortened inside the box, Ctrl+C copies all of it', async (t) => {
  const page = await Fresh(t, { viewport: { width: 800, height: 600 } });
  await page.context().grantPermissions(['clipboard-read', 'clipboard-write']);
  const text = '9'.repeat(3000) + 'x';
  await control(page, 'Edit3').click();
  await page.keyboard.press('Control+A');
  await page.keyboard.insertText(text);
  await page.keyboard.press('Enter');
  await page.getByRole('alertdialog').waitFor();
  const shape = await page.evaluate(() => {
    const box = document.getElementById('error-box').getBoundingClientRect();
    const message = document.getElementById('error-message');
    return { right: box.right, bottom: box.bottom, overflows: message.scrollWidth > message.clientWidth };
  });
  assert.ok(shape.right <= 800 && shape.bottom <= 600 && !shape.overflows, JSON.stringify(shape));
  // Sized by the form's rule as it opened, from its own font and the window's width.
  const measured = await page.evaluate(() => {
    const message = document.getElementById('error-message');
    const style = getComputedStyle(message);
    const context = document.createElement('canvas').getContext('2d');
    context.font = `${style.fontWeight} ${style.fontSize} ${style.fontFamily}`;
    const alphabet = 'abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ';
    return { average: context.measureText(alphabet).width / alphabet.length, width: document.documentElement.clientWidth,
             maxWidth: message.style.maxWidth };
  });
  const api = await LoadBindings();
  assert.equal(measured.maxWidth, `${api.errorBoxTextWidth(measured.average, measured.width)}px`, JSON.stringify(measured));
  assert.ok(await page.getByRole('button', { name: 'OK' }).isVisible());
  // The box shows the field text shortened in its middle; copying takes it whole.
  const quoted = await page.locator('#error-quoted').textContent();
  assert.ok(quoted.startsWith('999') && quoted.includes('…') && quoted.endsWith('9x') && quoted.length < 400, quoted);
  await page.keyboard.press('Control+C');
  assert.equal(await page.evaluate(() => navigator.clipboard.readText()), `'${text}' ist kein gültiger Gleitkommawert.`);
  await page.keyboard.press('Escape');
  await untilFocus(page, 'Edit3');
});

test('the decimal separator follows the browser language', async (t) => {
  const rows = [
    { locale: 'de-DE', text: '2,5', results: ['0.5555555556', '0.2222222222', '0.5555555556'] },
    { locale: 'en-US', text: '2.5', results: ['0.5555555556', '0.2222222222', '0.5555555556'] },
    { locale: 'en-US', text: '2,5', error: "'2,5' ist kein gültiger Gleitkommawert." },
    // Arabic writes U+066B, which the number syntax cannot take: the point stands in.
    { locale: 'ar-EG', text: '2.5', results: ['0.5555555556', '0.2222222222', '0.5555555556'] },
  ];
  for (const row of rows) {
    await t.test(`${row.locale} «${row.text}»`, async (t) => {
      const page = await Fresh(t, { locale: row.locale });
      await Type(page, 'Edit1', row.text);
      await Type(page, 'Edit2', '1');
      await Type(page, 'Edit3', '1');
      await page.keyboard.press('Enter');
      if (row.error) {
        await page.getByRole('alertdialog').waitFor();
        assert.equal(await page.locator('#error-message').textContent(), row.error);
      } else {
        await untilValue(page, 'Edit6', row.results[2]);
        assert.deepEqual(await texts(page, ['Edit4', 'Edit5', 'Edit6']), row.results);
      }
    });
  }
});

test('the keyboard alone: typing replaces, Tab selects the whole text, the total, Schließen', async (t) => {
  const page = await Fresh(t);
  await untilFocus(page, 'Edit1');
  const selection = () => page.evaluate(() => {
    const input = document.activeElement;
    return [input.dataset.name, input.selectionStart, input.selectionEnd, input.value.length];
  });
  assert.deepEqual(await selection(), ['Edit1', 0, 2, 2]);
  await page.keyboard.type('30');
  await page.keyboard.press('Tab');
  assert.deepEqual(await selection(), ['Edit2', 0, 2, 2]);
  await page.keyboard.type('60');
  await page.keyboard.press('Tab');
  await page.keyboard.type('30');
  await page.keyboard.press('Enter');
  await untilValue(page, 'Edit4', '15.0000000000');
  assert.deepEqual(await texts(page, CONVERSION), ['30', '60', '30', '15.0000000000', '15.0000000000', '7.5000000000']);
  // Through the results and the buttons to the check box.
  const order = ['Edit4', 'Edit5', 'Edit6', 'BitBtn1', 'BitBtn2', 'BitBtn3', 'Rges_CheckBox1'];
  for (const name of order) {
    await page.keyboard.press('Tab');
    assert.equal(await focused(page), name);
  }
  await page.keyboard.press('Space');
  await page.keyboard.press('Tab');
  assert.equal(await focused(page), 'Edit7');
  await page.keyboard.type('10');
  await page.keyboard.press('Tab');
  await page.keyboard.type('20');
  await page.keyboard.press('Enter');
  await untilValue(page, 'Edit9', '26.6666666667');
  // Enter on a focused button clicks that button: Löschen.
  for (let i = 0; i < 3; i++) {
    await page.keyboard.press('Shift+Tab');
  }
  assert.equal(await focused(page), 'BitBtn3');
  assert.equal(await control(page, 'BitBtn3').evaluate((b) => b.classList.contains('default')), true);
  await page.keyboard.press('Enter');
  await untilValue(page, 'Edit1', '');
  // A mouse click into a field places the cursor instead of selecting.
  await Type(page, 'Edit1', '12345');
  await control(page, 'BitBtn2').focus();
  await control(page, 'Edit1').click({ position: { x: 5, y: 14 } });
  const [, start, end] = await selection();
  assert.equal(start, end);
  // Schließen, by its accelerator's button reached with Tab: the program ends and says so.
  await page.keyboard.press('Shift+Tab');
  assert.equal(await focused(page), 'RadioGroup1');
  for (let i = 0; i < 7; i++) {
    await page.keyboard.press('Tab');
  }
  assert.equal(await focused(page), 'BitBtn1');
  await page.keyboard.press('Enter');
  await page.locator('#ended').waitFor();
  assert.equal(await page.locator('#window').isVisible(), false);
  await page.keyboard.press('Enter');
  await untilFocus(page, 'Edit1');
  assert.deepEqual(await texts(page, CONVERSION), ['40', '60', '20', '', '', '']);
});

// The form hears nothing of the cursor keys in a field: coming back by Tab, the field's whole text
// is selected as the form says, not as the browser left it.
test('Tab back into a field selects its whole text again after the cursor moved in it', async (t) => {
  const page = await Fresh(t);
  await untilFocus(page, 'Edit1');
  await page.keyboard.press('Tab');
  await page.keyboard.press('End');
  await page.keyboard.press('Tab');
  await page.keyboard.press('Shift+Tab');
  assert.deepEqual(await page.evaluate(() => {
    const input = document.activeElement;
    return [input.dataset.name, input.selectionStart, input.selectionEnd, input.selectionDirection];
  }), ['Edit2', 0, 2, 'backward']);
});

// What the browser would do itself with these keys, and what the window does instead (the same in
// every view): Meta is no modifier, a button never acts on Enter itself, the arrows in the
// direction selector are the form's. After a calculation, so that a click that got through shows.
test('keys: Meta+Enter calculates, a modifier+Enter on a button and Shift+arrow in the selector do nothing', async (t) => {
  const rows = [
    { keys: 'Meta+Enter', on: 'Edit1', results: START_RESULTS, focus: 'Edit1' },
    ...['Shift', 'Control', 'Alt', 'Meta+Shift'].map((modifier) => (
      { keys: `${modifier}+Enter`, on: 'BitBtn3', calculated: true, results: START_RESULTS, focus: 'BitBtn3' })),
    { keys: 'Shift+ArrowDown', on: 'RadioGroup1', calculated: true, results: START_RESULTS, focus: 'RadioGroup1', direction: 0 },
  ];
  for (const row of rows) {
    await t.test(`${row.keys} on ${row.on}`, async (t) => {
      const page = await Fresh(t);
      await untilFocus(page, 'Edit1');
      if (row.calculated) {
        await page.keyboard.press('Enter');
        await untilValue(page, 'Edit6', START_RESULTS[2]);
      }
      if (row.on === 'RadioGroup1') {
        await page.keyboard.press('Shift+Tab');
      } else if (row.on !== 'Edit1') {
        for (let i = 0; i < 8; i++) {
          await page.keyboard.press('Tab');
        }
      }
      assert.equal(await focused(page), row.on);
      await page.keyboard.press(row.keys);
      if (!row.calculated) {
        await untilValue(page, 'Edit6', START_RESULTS[2]);
      }
      // Whatever the keys started has run.
      await page.evaluate(() => new Promise((resolve) => setTimeout(resolve)));
      assert.deepEqual(await texts(page, ['Edit4', 'Edit5', 'Edit6']), row.results);
      assert.equal(await focused(page), row.focus);
      assert.equal(await page.getByRole('radio').nth(row.direction ?? 0).isChecked(), true);
    });
  }
});

test('accessible names: fields by resistor, results read-only, the picture described', async (t) => {
  const page = await Fresh(t);
  for (const name of ['Rd1', 'Rd2', 'Rd3', 'Rs1', 'Rs2', 'Rs3']) {
    assert.equal(await page.getByRole('textbox', { name, exact: true }).count(), 1, name);
  }
  assert.equal(await page.getByRole('textbox', { name: 'Rs1', exact: true }).isEditable(), false);
  assert.equal(await page.getByRole('textbox', { name: 'Rd1', exact: true }).isEditable(), true);
  const picture = page.getByRole('img', { name: 'Schaltbild Dreieck und Stern' });
  assert.match(await picture.evaluate((svg) => svg.querySelector('desc').textContent), /^Links das Dreieck/);
  assert.equal(await page.getByRole('radiogroup', { name: 'Richtung' }).count(), 1);
  for (const name of ['Berechnen', 'Löschen', 'Schließen']) {
    assert.equal(await page.getByRole('button', { name }).count(), 1, name);
  }
  assert.equal(await page.getByRole('checkbox', { name: 'Rges berechnen' }).count(), 1);
  assert.match(await page.locator('footer').textContent(), /Korvalin \d+\.\d+\.\d+ .*MIT/);
});

test('the single file, opened from disk, works without a server', async (t) => {
  const opened = await OpenPage(served.browser, pathToFileURL(singlePage).href);
  const requests = [];
  opened.page.on('request', (request) => requests.push(request.url()));
  t.after(() => opened.context.close());
  await untilFocus(opened.page, 'Edit1');
  await opened.page.keyboard.press('Enter');
  await untilValue(opened.page, 'Edit6', START_RESULTS[2]);
  assert.deepEqual(await texts(opened.page, ['Edit4', 'Edit5', 'Edit6']), START_RESULTS);
  assert.deepEqual(requests.filter((url) => !url.startsWith('data:')), []);
  assert.deepEqual(opened.problems, []);
});

// The window is written into the page at build time and drawn before the module has loaded: every
// control where the module's layout places it, in tab order, in the module's start state; shut to
// input until the page is ready, open after.
const WindowShown = (page) => page.evaluate(() => {
  const root = document.getElementById('window');
  const byName = (a, b) => (a.name < b.name ? -1 : 1);
  const inputs = [...root.querySelectorAll('input[data-field]')].sort((a, b) => a.dataset.field - b.dataset.field);
  return {
    controls: [...root.querySelectorAll('.control')].map((element) => ({
      name: element.dataset.name,
      parent: element.parentElement.closest('.control')?.dataset.name ?? '',
      bounds: { left: element.offsetLeft, top: element.offsetTop, width: element.offsetWidth, height: element.offsetHeight },
    })).sort(byName),
    tabOrder: [...root.querySelectorAll('input, button')].map((element) => element.dataset.name)
      .filter((name, at, all) => name !== all[at - 1]),
    fields: inputs.map((input) => ({
      text: input.value, visible: getComputedStyle(input).visibility === 'visible', readOnly: input.readOnly,
    })),
    direction: root.querySelector('input[type="radio"]:checked')?.value ?? '',
    withTotal: root.querySelector('input[type="checkbox"]').checked,
    defaultButtons: [...root.querySelectorAll('.button.default')].map((button) => button.dataset.name),
    inert: root.inert,
  };
});

test('both forms carry the window as the module lays it out, in its start state, drawn before the module runs', async (t) => {
  const api = await LoadBindings();
  api.start('.');
  const { layout } = api;
  const start = Drawn([api.drawAll()]);
  const expected = (inert) => ({
    controls: layout.controls.map((c) => ({ name: c.name, parent: c.parent, bounds: c.bounds }))
      .sort((a, b) => (a.name < b.name ? -1 : 1)),
    tabOrder: layout.tabOrder,
    fields: start.fields.map((f) => ({ text: f.text, visible: f.visible, readOnly: f.readOnly })),
    direction: start.direction,
    withTotal: start.withTotal,
    defaultButtons: [start.defaultButton],
    inert,
  });
  await t.test('served, the wasm held back until the window has been read', async () => {
    const context = await served.browser.newContext({ locale: 'de-DE' });
    t.after(() => context.close());
    await ReportPolicyViolations(context);
    let release;
    const held = new Promise((resolve) => {
      release = resolve;
    });
    await context.route('**/korvalin.wasm', async (route) => {
      await held;
      await route.continue();
    });
    const page = await context.newPage();
    const problems = [];
    page.on('console', (message) => message.type() === 'error' && problems.push(message.text()));
    await page.goto(served.server.url);
    assert.deepEqual(await WindowShown(page), expected(true));
    assert.equal(await page.locator('#program').getAttribute('aria-busy'), 'true');
    release();
    await page.waitForSelector('#program[data-ready="true"]');
    assert.deepEqual(await WindowShown(page), expected(false));
    assert.deepEqual(problems, []);
  });
  await t.test('korvalin.html', async (t) => {
    const opened = await OpenPage(served.browser, pathToFileURL(singlePage).href);
    t.after(() => opened.context.close());
    assert.deepEqual(await WindowShown(opened.page), expected(false));
    assert.deepEqual(opened.problems, []);
  });
});
