// The page on phones, in Debian's Chromium with phone emulation (touch, a phone's viewport and
// pixel ratio): the window reflowed into one column, measured as the user meets it: text sizes as
// drawn, touch targets by tapping near their edges, no sideways panning, results whole in their
// fields, the buttons at the bottom of the screen, the error box inside it. Above the phone width
// the window keeps the places its layout gives.
//   node --test phone_test.mjs        (after make web)
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { FreshPage, ServedBrowser } from './harness.mjs';
import { LoadBindings } from './module.mjs';

const served = ServedBrowser();

const PHONES = [
  { name: '320x568', viewport: { width: 320, height: 568 }, deviceScaleFactor: 2 },
  { name: '360x740', viewport: { width: 360, height: 740 }, deviceScaleFactor: 3 },
  { name: '390x844', viewport: { width: 390, height: 844 }, deviceScaleFactor: 3 },
  { name: '414x896', viewport: { width: 414, height: 896 }, deviceScaleFactor: 2 },
  { name: '740x360 sideways', viewport: { width: 740, height: 360 }, deviceScaleFactor: 3 },
];
const OnPhone = (t, phone) => FreshPage(t, served, {
  viewport: phone.viewport, deviceScaleFactor: phone.deviceScaleFactor, isMobile: true, hasTouch: true,
});

const MIN_TEXT = 16;
const MIN_TARGET = 44;
const MIN_ROOM = 8;

const selectorOf = (name) => `[data-name="${name}"]`;
const RADIO_ITEMS = ['DeltaToStar', 'StarToDelta'];
const radioItem = (direction) => `#window input[value="${direction}"]`;

// Scrolls the target to the middle of the screen (clear of the buttons at its bottom) unless it is
// one of those buttons, and gives its box in the viewport. The target is what a finger aims at: a
// direction item's or the check box's whole label, else the element itself.
function TargetBox(page, selector) {
  return page.evaluate((s) => {
    const found = document.querySelector(s);
    const element = found.closest('label.control, .radiogroup > label') ?? found;
    if (!element.matches('.button')) {
      element.scrollIntoView({ block: 'center' });
    }
    const box = element.getBoundingClientRect();
    return { left: box.left, top: box.top, right: box.right, bottom: box.bottom, width: box.width, height: box.height };
  }, selector);
}

// Waits for a condition in the page; fails with message if it does not come.
const Until = (page, condition, argument, message) =>
  page.waitForFunction(condition, argument, { timeout: 5000 }).catch(() => assert.fail(message));

// Points a finger lands on at the target's edges: its corners and the middles of its sides, a few
// pixels inside.
function EdgePoints(box) {
  const inset = 3;
  const xs = [box.left + inset, (box.left + box.right) / 2, box.right - inset];
  const ys = [box.top + inset, (box.top + box.bottom) / 2, box.bottom - inset];
  return xs.flatMap((x) => ys.map((y) => ({ x, y }))).filter((p, at) => at !== 4);
}

// A tap, done once the browser has turned it into its click (which comes after the touch events
// and moves the caret), so that keys typed next go where the tap left the caret.
async function Tap(page, point) {
  await page.evaluate(() => {
    window.tapClicked = false;
    document.addEventListener('click', () => { window.tapClicked = true; }, { once: true, capture: true });
  });
  await page.touchscreen.tap(point.x, point.y);
  await Until(page, () => window.tapClicked, null, `no click from the tap at ${JSON.stringify(point)}`);
}
async function TapMiddle(page, selector) {
  const box = await TargetBox(page, selector);
  await Tap(page, { x: (box.left + box.right) / 2, y: (box.top + box.bottom) / 2 });
}
const value = (page, name) => page.locator(selectorOf(name)).inputValue();
const untilValue = (page, name, text) => page.waitForFunction(
  ([n, v]) => document.querySelector(`[data-name="${n}"]`).value === v, [name, text], { timeout: 5000 }).catch(async () => {
  const fields = await page.evaluate(() => [...document.querySelectorAll('input[data-field]')].map((i) => `${i.dataset.name}=${i.value}`));
  assert.fail(`${name} is not «${text}»: ${fields.join(' ')}`);
});

// Every text the window and the error box draw, with its size as drawn, and the text fields'.
function SmallTexts(page) {
  return page.evaluate((least) => {
    const small = [];
    const shown = (element) => element.checkVisibility({ visibilityProperty: true });
    for (const root of [document.getElementById('window'), document.getElementById('error-box')]) {
      const walker = document.createTreeWalker(root, NodeFilter.SHOW_TEXT);
      for (let node = walker.nextNode(); node; node = walker.nextNode()) {
        const element = node.parentElement;
        // The picture's own names are part of the drawing, scaled with it.
        if (!node.textContent.trim() || element.closest('svg') || !shown(element)) {
          continue;
        }
        const size = parseFloat(getComputedStyle(element).fontSize);
        if (size < least) {
          small.push(`«${node.textContent.trim()}» ${size}px`);
        }
      }
      for (const input of root.querySelectorAll('input[type="text"]')) {
        const size = parseFloat(getComputedStyle(input).fontSize);
        if (shown(input) && size < least) {
          small.push(`${input.dataset.name} ${size}px`);
        }
      }
    }
    return small;
  }, MIN_TEXT);
}

function NoSidewaysPanning(page) {
  return page.evaluate(() => document.scrollingElement.scrollWidth <= innerWidth);
}

// The box lies wholly inside the viewport.
async function InsideViewport(page, selector, what) {
  const box = await page.locator(selector).boundingBox();
  const viewport = page.viewportSize();
  assert.ok(box && box.x >= 0 && box.y >= 0 && box.x + box.width <= viewport.width + 0.5 &&
            box.y + box.height <= viewport.height + 0.5, `${what}: ${JSON.stringify(box)} in ${JSON.stringify(viewport)}`);
}

// Each result field shows its whole text from its first character.
function ResultsWhole(page, names) {
  return page.evaluate((list) => list.map((name) => {
    const input = document.querySelector(`[data-name="${name}"]`);
    return { name, text: input.value, whole: input.scrollWidth <= input.clientWidth, first: input.scrollLeft === 0 };
  }), names);
}

// Taps every edge point of a target; after each, check(target) must hold. prepare runs before each
// tap, to leave the state where the tap must change it.
async function TapEdges(page, selector, prepare, check, sizes) {
  await prepare();
  const box = await TargetBox(page, selector);
  sizes.push({ selector, width: box.width, height: box.height });
  assert.ok(box.width >= MIN_TARGET && box.height >= MIN_TARGET, `${selector}: ${box.width} x ${box.height}`);
  for (let at = 0; at < EdgePoints(box).length; at++) {
    await prepare();
    // Measured again: preparing may have scrolled the page.
    const point = EdgePoints(await TargetBox(page, selector))[at];
    await Tap(page, point);
    await check(point);
  }
}

test('phones: text, targets, panning, results and the error box, tapped as a user does', async (t) => {
  for (const phone of PHONES) {
    await t.test(phone.name, async (t) => {
      const page = await OnPhone(t, phone);
      await page.waitForFunction(() => document.activeElement?.dataset?.name === 'Edit1');
      assert.deepEqual(await SmallTexts(page), []);
      assert.equal(await NoSidewaysPanning(page), true);

      // The buttons in the lowest part of the screen at the page's top, where it opens.
      await page.evaluate(() => scrollTo(0, 0));
      for (const name of ['BitBtn1', 'BitBtn2', 'BitBtn3']) {
        const box = await page.locator(selectorOf(name)).boundingBox();
        const height = phone.viewport.height;
        assert.ok(box.y >= height * 0.6 && box.y + box.height <= height, `${name} at ${box.y} of ${height}`);
      }

      const sizes = [];
      // Fields: a tap near an edge puts the focus into the field tapped, from another field.
      const fields = ['Edit1', 'Edit2', 'Edit3', 'Edit4', 'Edit5', 'Edit6'];
      for (const [at, name] of fields.entries()) {
        const other = fields[(at + 1) % fields.length];
        await TapEdges(page, selectorOf(name), () => TapMiddle(page, selectorOf(other)), (point) => Until(
          page, (n) => document.activeElement?.dataset?.name === n, name, `${name} tapped at ${JSON.stringify(point)}`), sizes);
      }

      // The direction: a tap near an item's edge selects it, from the other item.
      for (const [at, direction] of RADIO_ITEMS.entries()) {
        const other = RADIO_ITEMS[1 - at];
        await TapEdges(page, radioItem(direction), () => TapMiddle(page, radioItem(other)), (point) => Until(
          page, (s) => document.querySelector(s).checked, radioItem(direction), `${direction} at ${JSON.stringify(point)}`), sizes);
      }
      await TapMiddle(page, radioItem('DeltaToStar'));

      // The check box: each tap turns it over.
      const checkbox = selectorOf('Rges_CheckBox1');
      let checked = false;
      await TapEdges(page, checkbox, async () => {}, (point) => {
        checked = !checked;
        return Until(page, ([s, c]) => document.querySelector(`${s} input`).checked === c, [checkbox, checked],
                     `check box at ${JSON.stringify(point)}`);
      }, sizes);
      if (!checked) {
        await TapMiddle(page, checkbox);
      }
      await page.locator(selectorOf('Edit7')).waitFor({ state: 'visible' });
      const totals = ['Edit7', 'Edit8', 'Edit9'];
      for (const [at, name] of totals.entries()) {
        const other = totals[(at + 1) % totals.length];
        await TapEdges(page, selectorOf(name), () => TapMiddle(page, selectorOf(other)), (point) => Until(
          page, (n) => document.activeElement?.dataset?.name === n, name, `${name} tapped at ${JSON.stringify(point)}`), sizes);
      }

      // A short run (the direction taps above emptied the fields): type the resistors, tap
      // Berechnen, read the results whole.
      // Tapped twice: in headless Chromium's phone emulation the first tap after the page was
      // scrolled by script focuses the field but its keys (End, Backspace) do nothing.
      const TypeInto = async (name, text) => {
        await TapMiddle(page, selectorOf(name));
        await TapMiddle(page, selectorOf(name));
        await Until(page, (n) => document.activeElement?.dataset?.name === n, name, `${name} tapped`);
        await page.keyboard.press('End');
        for (let left = (await value(page, name)).length; left > 0; left--) {
          await page.keyboard.press('Backspace');
        }
        await page.keyboard.insertText(text);
      };
      for (const [name, text] of [['Edit1', '40'], ['Edit2', '60'], ['Edit3', '20'], ['Edit7', '10'], ['Edit8', '20']]) {
        await TypeInto(name, text);
      }
      await TapMiddle(page, selectorOf('BitBtn2'));
      await untilValue(page, 'Edit9', '30.7142857143');
      assert.deepEqual(await ResultsWhole(page, ['Edit4', 'Edit5', 'Edit6', 'Edit9']), [
        { name: 'Edit4', text: '20.0000000000', whole: true, first: true },
        { name: 'Edit5', text: '10.0000000000', whole: true, first: true },
        { name: 'Edit6', text: '6.6666666667', whole: true, first: true },
        { name: 'Edit9', text: '30.7142857143', whole: true, first: true },
      ]);
      // Results of twenty-one characters still fit on the narrowest phone.
      for (const name of ['Edit1', 'Edit2', 'Edit3']) {
        await TypeInto(name, '987654321');
      }
      await TapMiddle(page, selectorOf('BitBtn2'));
      await untilValue(page, 'Edit4', '329218107.0000000000');
      const long = await ResultsWhole(page, ['Edit4', 'Edit5', 'Edit6', 'Edit9']);
      assert.deepEqual(long.filter((field) => !field.whole || !field.first), [], JSON.stringify(long));
      assert.equal(await NoSidewaysPanning(page), true);
      assert.deepEqual(await SmallTexts(page), []);

      // The total group and the buttons both on the screen at the page's end, buttons at the bottom.
      await page.evaluate(() => scrollTo(0, document.scrollingElement.scrollHeight));
      await InsideViewport(page, selectorOf('Rges_GroupBox1'), 'the total group');
      for (const name of ['BitBtn1', 'BitBtn2', 'BitBtn3']) {
        await InsideViewport(page, selectorOf(name), name);
      }

      // Löschen empties Rd1, typed in before each tap.
      const clear = selectorOf('BitBtn3');
      await TapEdges(page, clear, async () => {
        if (await value(page, 'Edit1') === '') {
          await TapMiddle(page, selectorOf('Edit1'));
          await page.keyboard.insertText('1');
        }
      }, (point) => Until(page, () => document.querySelector('[data-name="Edit1"]').value === '', null,
                          `Löschen at ${JSON.stringify(point)}`), sizes);

      // Berechnen on the emptied fields opens the error box, inside the screen, its OK a target too.
      const box = page.getByRole('alertdialog');
      await TapEdges(page, selectorOf('BitBtn2'), async () => {
        if (await box.isVisible()) {
          await TapMiddle(page, '#error-ok');
          await box.waitFor({ state: 'hidden' });
        }
      }, async (point) => {
        await Until(page, () => document.getElementById('error-box').open, null, `Berechnen at ${JSON.stringify(point)}`);
        await InsideViewport(page, '#error-box', 'error box');
      }, sizes);
      assert.equal(await page.locator('#error-quoted').textContent(), '');
      assert.deepEqual(await SmallTexts(page), []);
      assert.equal(await NoSidewaysPanning(page), true);
      const ok = await TargetBox(page, '#error-ok');
      assert.ok(ok.width >= MIN_TARGET && ok.height >= MIN_TARGET, `OK: ${ok.width} x ${ok.height}`);
      await Tap(page, { x: ok.left + 3, y: ok.bottom - 3 });
      await box.waitFor({ state: 'hidden' });

      // Schließen ends the program; "Neu starten" brings the window back for the next tap.
      await TapEdges(page, selectorOf('BitBtn1'), async () => {
        if (await page.locator('#ended').isVisible()) {
          await TapMiddle(page, '#restart');
          await page.locator('#window').waitFor({ state: 'visible' });
        }
      }, (point) => Until(page, () => !document.getElementById('ended').hidden, null,
                          `Schließen at ${JSON.stringify(point)} did not end the program`), sizes);

      // Room between any two targets, measured on the page as drawn.
      await TapMiddle(page, '#restart');
      await page.locator('#window').waitFor({ state: 'visible' });
      await TapMiddle(page, checkbox);
      await page.locator(selectorOf('Edit7')).waitFor({ state: 'visible' });
      const tight = await page.evaluate(([selectors, room]) => {
        const boxes = selectors.map((s) => {
          const found = document.querySelector(s);
          const element = found.closest('label.control, .radiogroup > label') ?? found;
          const box = element.getBoundingClientRect();
          return { s, left: box.left + scrollX, top: box.top + scrollY, right: box.right + scrollX, bottom: box.bottom + scrollY };
        }).filter((box) => !document.querySelector(box.s).matches('.button'));
        const gaps = [];
        boxes.forEach((a, i) => boxes.slice(i + 1).forEach((b) => {
          const dx = Math.max(0, Math.max(a.left, b.left) - Math.min(a.right, b.right));
          const dy = Math.max(0, Math.max(a.top, b.top) - Math.min(a.bottom, b.bottom));
          if (Math.max(dx, dy) < room) {
            gaps.push(`${a.s} ${b.s}: ${Math.max(dx, dy)}`);
          }
        }));
        return gaps;
      }, [[...new Set(sizes.map((s) => s.selector))], MIN_ROOM]);
      assert.deepEqual(tight, []);
      const buttonGaps = await page.evaluate(() => {
        const boxes = ['BitBtn3', 'BitBtn2', 'BitBtn1'].map((n) => document.querySelector(`[data-name="${n}"]`).getBoundingClientRect());
        return [boxes[1].left - boxes[0].right, boxes[2].left - boxes[1].right];
      });
      assert.ok(buttonGaps.every((gap) => gap >= MIN_ROOM), JSON.stringify(buttonGaps));
      t.diagnostic(`targets: ${sizes.map((s) => `${s.selector} ${s.width.toFixed(0)}x${s.height.toFixed(0)}`).join(', ')}`);
    });
  }
});

// The layout's places of every control in its parent's client area.
async function LayoutPlaces() {
  const api = await LoadBindings();
  api.start('.');
  const layout = api.layout;
  const places = {};
  for (const control of layout.controls) {
    places[control.name] = { ...control.bounds };
  }
  return { places, clientWidth: layout.clientWidth, clientHeight: layout.clientHeight };
}

// Each control's place in its parent's client area (the window's or the group box's), as drawn.
async function DrawnPlaces(page) {
  return page.evaluate(() => {
    const window = document.getElementById('window');
    const places = {};
    for (const element of window.querySelectorAll('.control[data-name]')) {
      places[element.dataset.name] = { left: element.offsetLeft, top: element.offsetTop,
                                       width: element.offsetWidth, height: element.offsetHeight };
    }
    return { places, clientWidth: window.clientWidth, clientHeight: window.clientHeight };
  });
}

test('above the phone width the window keeps its layout\'s places; just below it the column', async (t) => {
  const expected = await LayoutPlaces();
  const rows = [
    { name: 'the narrowest that holds the window', viewport: { width: 549, height: 800 } },
    { name: 'a desktop', viewport: { width: 1280, height: 720 } },
    { name: 'a tablet held sideways', viewport: { width: 1024, height: 768 }, isMobile: true, hasTouch: true },
  ];
  for (const row of rows) {
    await t.test(row.name, async (t) => {
      const page = await FreshPage(t, served, { viewport: row.viewport, isMobile: row.isMobile, hasTouch: row.hasTouch });
      assert.deepEqual(await DrawnPlaces(page), expected);
    });
  }
  await t.test('one pixel narrower', async (t) => {
    const page = await FreshPage(t, served, { viewport: { width: 548, height: 800 } });
    const drawn = await DrawnPlaces(page);
    assert.ok(drawn.clientWidth < expected.clientWidth, JSON.stringify(drawn.clientWidth));
    assert.ok(drawn.places.Edit2.top > drawn.places.Edit1.top + drawn.places.Edit1.height, 'one field under the other');
  });
  // A narrow desktop window has no touch screen, yet it shows the phone layout: the error box's OK
  // and "Neu starten" are its targets and text too, clicked here near their corners.
  await t.test('one pixel narrower, with a mouse: OK and "Neu starten" as on a phone', async (t) => {
    const page = await FreshPage(t, served, { viewport: { width: 548, height: 800 } });
    const ClickCorner = async (selector) => {
      const box = await TargetBox(page, selector);
      assert.ok(box.width >= MIN_TARGET && box.height >= MIN_TARGET, `${selector}: ${box.width} x ${box.height}`);
      await page.mouse.click(box.left + 3, box.bottom - 3);
    };
    await page.locator(selectorOf('BitBtn3')).click();
    await page.locator(selectorOf('BitBtn2')).click();
    const box = page.getByRole('alertdialog');
    await box.waitFor({ state: 'visible' });
    assert.deepEqual(await SmallTexts(page), []);
    await ClickCorner('#error-ok');
    await box.waitFor({ state: 'hidden' });

    await page.locator(selectorOf('BitBtn1')).click();
    await page.locator('#restart').waitFor({ state: 'visible' });
    const size = await page.locator('#restart').evaluate((element) => parseFloat(getComputedStyle(element).fontSize));
    assert.ok(size >= MIN_TEXT, `"Neu starten" in ${size} px`);
    await ClickCorner('#restart');
    await page.locator('#window').waitFor({ state: 'visible' });
  });
});
