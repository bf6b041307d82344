// The page on a phone (tapped, not clicked), for a screen reader, on paper and in a dark colour
// scheme, in Debian's Chromium.
//   node --test screens_test.mjs        (after make web)
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { mkdtempSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { dirname, join } from 'node:path';
import { FreshPage, ServedBrowser } from './harness.mjs';

const served = ServedBrowser();

const Fresh = (t, options = {}) => FreshPage(t, served, options);

const control = (page, name) => page.locator(`[data-name="${name}"]`).first();
const untilValue = (page, name, text) => page.waitForFunction(
  ([n, v]) => document.querySelector(`[data-name="${n}"]`).value === v, [name, text]);

// The element's box lies wholly inside the viewport, as the user sees it.
async function InsideViewport(page, locator, what) {
  const box = await locator.boundingBox();
  const viewport = page.viewportSize();
  assert.ok(box, `${what}: not shown`);
  assert.ok(box.x >= 0 && box.y >= 0 && box.x + box.width <= viewport.width + 0.5 &&
            box.y + box.height <= viewport.height + 0.5, `${what}: ${JSON.stringify(box)} in ${JSON.stringify(viewport)}`);
}

const PHONES = [
  { name: '360x740', viewport: { width: 360, height: 740 }, deviceScaleFactor: 3 },
  { name: '414x896', viewport: { width: 414, height: 896 }, deviceScaleFactor: 2 },
];

test('phones: the whole window after tapping Berechnen, the error box inside the screen', async (t) => {
  for (const phone of PHONES) {
    await t.test(phone.name, async (t) => {
      const page = await Fresh(t, {
        viewport: phone.viewport, deviceScaleFactor: phone.deviceScaleFactor, isMobile: true, hasTouch: true,
      });
      const noSidewaysPanning = () => page.evaluate(() => document.scrollingElement.scrollWidth <= innerWidth);
      assert.equal(await noSidewaysPanning(), true);
      assert.equal(await control(page, 'Edit1').getAttribute('inputmode'), 'decimal');
      await control(page, 'Rges_CheckBox1').tap();
      await control(page, 'Edit7').tap();
      await page.keyboard.insertText('10');
      await control(page, 'Edit8').tap();
      await page.keyboard.insertText('20');
      await control(page, 'BitBtn2').tap();
      await untilValue(page, 'Edit9', '30.7142857143');
      for (const name of ['Edit4', 'Edit5', 'Edit6', 'Edit9', 'BitBtn1', 'BitBtn2', 'BitBtn3']) {
        await InsideViewport(page, control(page, name), name);
      }
      // A result is shown whole in its field, not cut to its first digits.
      assert.equal(await control(page, 'Edit4').evaluate((input) => input.scrollWidth <= input.clientWidth), true);
      assert.equal(await noSidewaysPanning(), true);

      // Each button and the check box takes a tap anywhere in a band at least 24 pixels high.
      for (const name of ['BitBtn1', 'BitBtn2', 'BitBtn3', 'Rges_CheckBox1']) {
        const hits = await control(page, name).evaluate((element) => {
          const box = element.getBoundingClientRect();
          const x = box.left + box.width / 2;
          const y = box.top + box.height / 2;
          const owner = (dy) => document.elementFromPoint(x, y + dy)?.closest('[data-name]') === element;
          return { height: box.height, above: owner(-12), below: owner(12) };
        });
        assert.deepEqual({ above: hits.above, below: hits.below }, { above: true, below: true },
                         `${name}: drawn ${hits.height.toFixed(1)} pixels high`);
      }

      await control(page, 'Edit2').tap();
      await page.keyboard.press('Control+A');
      await page.keyboard.insertText('abc');
      await control(page, 'BitBtn2').tap();
      const box = page.getByRole('alertdialog');
      await box.waitFor();
      await InsideViewport(page, box, 'error box');
      // The whole message, wrapped within the box rather than cut at its edge.
      const message = await page.locator('#error-message').evaluate((p) => ({
        text: p.textContent, fits: p.scrollWidth <= p.clientWidth,
      }));
      assert.deepEqual(message, { text: "'abc' ist kein gültiger Gleitkommawert.", fits: true });
      await InsideViewport(page, page.locator('#error-message'), 'message');
      await InsideViewport(page, page.getByRole('button', { name: 'OK' }), 'OK');
      assert.equal(await noSidewaysPanning(), true);
      await page.getByRole('button', { name: 'OK' }).tap();
      await box.waitFor({ state: 'hidden' });
      await InsideViewport(page, control(page, 'BitBtn1'), 'Schließen after the box');
    });
  }
});

test('a desktop window wider than the window shows it at its designed size', async (t) => {
  const page = await Fresh(t, { viewport: { width: 1024, height: 768 } });
  const box = await page.locator('#window').boundingBox();
  const layoutWidth = await page.evaluate(() => parseFloat(getComputedStyle(document.getElementById('window')).width));
  assert.equal(box.width, layoutWidth + 2);
});

test('a screen reader hears the results once after each run, the focus stays in the field', async (t) => {
  const page = await Fresh(t);
  await page.waitForFunction(() => document.activeElement?.dataset?.name === 'Edit1');
  const region = page.getByRole('status');
  assert.equal(await region.getAttribute('aria-live'), 'polite');
  assert.equal(await region.textContent(), '');
  const expected = 'Rs1 20.0000000000, Rs2 10.0000000000, Rs3 6.6666666667';
  // Each run puts its announcement in anew, even with the same results; nothing else does.
  await page.evaluate(() => {
    window.announced = [];
    new MutationObserver((records) => {
      for (const record of records) {
        window.announced.push(...[...record.addedNodes].map((node) => node.textContent));
      }
    }).observe(document.getElementById('announcement'), { childList: true, subtree: true });
  });
  await page.keyboard.press('Enter');
  await page.waitForFunction(() => window.announced.length === 1);
  assert.equal(await page.evaluate(() => document.activeElement.dataset.name), 'Edit1');
  assert.match(await page.locator('#program').ariaSnapshot(), new RegExp(`- status: ${expected}`));
  await control(page, 'Rges_CheckBox1').click();
  await control(page, 'Edit7').fill('10');
  await control(page, 'Edit8').fill('20');
  await control(page, 'Edit8').press('Enter');
  await page.waitForFunction(() => window.announced.length === 2);
  await control(page, 'BitBtn2').click();
  await page.waitForFunction(() => window.announced.length === 3);
  // A failed run says nothing here: the error box speaks.
  await control(page, 'Edit1').fill('abc');
  await control(page, 'Edit1').press('Enter');
  await page.getByRole('alertdialog').waitFor();
  await page.keyboard.press('Enter');
  await control(page, 'BitBtn3').click();
  const withTotal = `${expected}, Rges 30.7142857143`;
  assert.deepEqual(await page.evaluate(() => window.announced), [expected, withTotal, withTotal]);
  assert.equal(await region.textContent(), withTotal);
});

// Printed to PDF by Chromium, as the print dialog would: pdftotext reads what stands on the paper.
function PrintedText(pdf) {
  const file = join(mkdtempSync(join(tmpdir(), 'korvalin-print-')), 'printed.pdf');
  writeFileSync(file, pdf);
  try {
    return execFileSync('pdftotext', ['-layout', file, '-'], { encoding: 'utf8', timeout: 30000 });
  } finally {
    rmSync(dirname(file), { recursive: true, force: true });
  }
}
const pagesOf = (pdf) => pdf.toString('latin1').match(/\/Type\s*\/Page(?![a-z])/g).length;

// In each direction, with the total: what the user typed and what the run wrote.
const PRINTED = [
  {
    direction: 'Dreieck >>---->  Stern', other: 'Stern     >>---->  Dreieck', typed: [],
    inputs: ['Edit1', 'Edit2', 'Edit3', 'Edit7', 'Edit8'], results: ['Edit4', 'Edit5', 'Edit6', 'Edit9'],
    written: { Edit4: '20.0000000000', Edit9: '30.7142857143' },
  },
  {
    direction: 'Stern     >>---->  Dreieck', other: 'Dreieck >>---->  Stern',
    typed: [['Edit4', '20'], ['Edit5', '10'], ['Edit6', '5']],
    inputs: ['Edit4', 'Edit5', 'Edit6', 'Edit7', 'Edit8'], results: ['Edit1', 'Edit2', 'Edit3', 'Edit9'],
    written: { Edit1: '35.0000000000', Edit2: '70.0000000000', Edit9: '30.0000000000' },
  },
];

test('printed: the direction chosen, inputs and results told apart, black on white, no focus frame, one page', async (t) => {
  for (const printed of PRINTED) {
    await t.test(printed.direction, async (t) => {
      const page = await Fresh(t);
      await page.getByRole('radio', { name: new RegExp(`^${printed.direction.split(' ')[0]}`) }).check();
      await control(page, 'Rges_CheckBox1').click();
      for (const [name, text] of [...printed.typed, ['Edit7', '10'], ['Edit8', '20']]) {
        await control(page, name).fill(text);
      }
      // The focus in a field, as after typing: its frame must not be printed.
      await control(page, printed.inputs[0]).focus();
      await page.keyboard.press('Enter');
      for (const [name, text] of Object.entries(printed.written)) {
        await untilValue(page, name, text);
      }
      await page.emulateMedia({ media: 'print' });
      const look = (name) => control(page, name).evaluate((element) => {
        const style = getComputedStyle(element);
        return {
          color: style.color, background: style.backgroundColor, display: style.display,
          frame: `${style.borderTopStyle} ${style.borderTopWidth}`, weight: style.fontWeight,
          outline: style.outlineStyle === 'none' || style.outlineWidth === '0px' ? 'none' : style.outlineStyle,
        };
      });
      const looks = new Map();
      for (const name of [...printed.inputs, ...printed.results, 'Label1', 'Label5', 'Label8']) {
        const shown = await look(name);
        assert.equal(shown.color, 'rgb(0, 0, 0)', name);
        assert.match(shown.background, /^rgb\(255, 255, 255\)$|^rgba\(0, 0, 0, 0\)$/, name);
        looks.set(name, shown);
      }
      // One look for every field of a kind, whatever the screen's colours, and two kinds.
      const kind = (names) => new Set(names.map((name) => JSON.stringify({ ...looks.get(name), outline: null })));
      assert.equal(kind(printed.inputs).size, 1, 'inputs');
      assert.equal(kind(printed.results).size, 1, 'results');
      assert.notDeepEqual([...kind(printed.inputs)], [...kind(printed.results)]);
      assert.equal(await page.evaluate(() => document.activeElement.dataset.name), printed.inputs[0]);
      assert.equal(looks.get(printed.inputs[0]).outline, 'none');
      for (const name of ['BitBtn1', 'BitBtn2', 'BitBtn3']) {
        assert.equal((await look(name)).display, 'none', name);
      }

      // On paper, on A4 and on Letter: one sheet, the chosen item with the filled disc before it,
      // the other with the empty one, the fields' texts beside their names.
      const squeeze = (text) => text.replace(/ +/g, ' ');
      for (const format of ['A4', 'Letter']) {
        const pdf = await page.pdf({ format });
        assert.equal(pagesOf(pdf), 1, format);
        const lines = PrintedText(pdf).split('\n').map((line) => squeeze(line.trim()));
        assert.ok(lines.includes(squeeze(`● ${printed.direction}`)), `${format}:\n${lines.join('\n')}`);
        assert.ok(lines.includes(squeeze(`○ ${printed.other}`)), `${format}:\n${lines.join('\n')}`);
        const text = lines.join('\n');
        for (const written of Object.values(printed.written)) {
          assert.ok(text.includes(written), `${format}: ${written}`);
        }
      }
      await page.emulateMedia({ media: 'screen' });
      assert.equal((await look(printed.results[0])).color, 'rgb(0, 255, 0)');
    });
  }
});

test('a dark colour scheme darkens the page around the window, not the window', async (t) => {
  const page = await Fresh(t);
  const colours = () => page.evaluate(() => {
    const of = (element) => {
      const style = getComputedStyle(element);
      return [style.backgroundColor, style.color];
    };
    return {
      body: of(document.body), footer: of(document.querySelector('footer')), window: of(document.getElementById('window')),
      field: of(document.querySelector('[data-name="Edit1"]')), button: of(document.querySelector('[data-name="BitBtn2"]')),
    };
  });
  const luminance = (rgb) => rgb.match(/\d+/g).slice(0, 3).map(Number).reduce((a, b) => a + b, 0) / 3;
  await page.emulateMedia({ colorScheme: 'light' });
  const light = await colours();
  await page.emulateMedia({ colorScheme: 'dark' });
  const dark = await colours();
  assert.ok(luminance(dark.body[0]) < 64 && luminance(dark.body[1]) > 192, JSON.stringify(dark.body));
  assert.ok(luminance(dark.footer[1]) > 128, JSON.stringify(dark.footer));
  assert.deepEqual([dark.window, dark.field, dark.button], [light.window, light.field, light.button]);
});
