// The window as markup, written into the page at build time (page_data.mjs) so that the browser
// draws it while it parses, before any script has run: every control where the layout places it,
// the picture and the glyphs from the form's shapes, and the form's start state already drawn in
// (field texts, read-only fields, hidden fields, the direction, the default button). The script
// then only finds these elements (draw.mjs, ViewOfWindow) and draws later states into them.
//
// Places, fonts and colours go into a style sheet (WindowStyle), not into style attributes: the
// page's Content-Security-Policy admits its one style element by hash and no inline style
// attribute. Each control's rule is keyed by its name: `.control[data-name="Edit1"]`, which
// outranks the rules page.css has for a kind of control, as the script's inline styles did.
//   const { markup, style } = WindowMarkup(layout, state);
import { FieldLook } from './draw.mjs';

const Escape = (text) => String(text).replace(/[&<>"']/g, (c) => `&#${c.charCodeAt(0)};`);

// An element: { tag, attributes, children } with text children as strings; attributes whose
// value is false or null are left out, true writes the bare name.
const El = (tag, attributes = {}, children = []) => ({ tag, attributes, children });

const VOID = new Set(['input']);

function Serialize(node) {
  if (typeof node === 'string') {
    return Escape(node);
  }
  const attributes = Object.entries(node.attributes)
    .filter(([, value]) => value !== false && value !== null && value !== undefined)
    .map(([name, value]) => (value === true ? ` ${name}` : ` ${name}="${Escape(value)}"`)).join('');
  if (VOID.has(node.tag)) {
    return `<${node.tag}${attributes}>`;
  }
  return `<${node.tag}${attributes}>${node.children.map(Serialize).join('')}</${node.tag}>`;
}

// CSS declarations from property names and values; a value is plain CSS (a colour, a length, a
// font list), and a text value that could end the rule or the style element is refused.
function Declarations(properties) {
  return Object.entries(properties).map(([name, value]) => {
    const text = String(value);
    if (/[;{}<>]/.test(text)) {
      throw new Error(`window_markup: ${name}: ${text} is no plain CSS value`);
    }
    return `${name.replace(/[A-Z]/g, (c) => '-' + c.toLowerCase())}:${text}`;
  }).join(';');
}

const Px = (value) => `${value}px`;
const Box = (bounds) => ({ left: Px(bounds.left), top: Px(bounds.top), width: Px(bounds.width), height: Px(bounds.height) });

// The picture, from the shapes the module gives: background, wires, boxes, dots, captions.
function Picture(layout) {
  const drawing = layout.drawing;
  const shapes = [
    El('title', { id: 'picture-title' }, [layout.pictureName]),
    El('desc', { id: 'picture-description' }, [layout.pictureDescription]),
    El('rect', { x: 0, y: 0, width: drawing.width, height: drawing.height, fill: drawing.background }),
  ];
  for (const wire of drawing.wires) {
    shapes.push(El('line', {
      x1: wire.from.x, y1: wire.from.y, x2: wire.to.x, y2: wire.to.y,
      stroke: wire.colour, 'stroke-width': drawing.wireWidth, 'stroke-linecap': 'butt',
    }));
  }
  for (const box of drawing.boxes) {
    const b = box.bounds;
    shapes.push(El('rect', {
      x: b.left, y: b.top, width: b.width, height: b.height, fill: box.fill, stroke: box.colour,
      'stroke-width': drawing.wireWidth,
    }));
  }
  for (const dot of drawing.dots) {
    shapes.push(El('circle', { cx: dot.centre.x, cy: dot.centre.y, r: dot.radius, fill: dot.colour }));
  }
  const anchors = { left: ['start', 0], centre: ['middle', 0.5], right: ['end', 1] };
  for (const caption of drawing.captions) {
    const b = caption.bounds;
    const [anchor, share] = anchors[caption.align];
    shapes.push(El('text', {
      x: b.left + b.width * share, y: b.top + b.height / 2, 'text-anchor': anchor, 'dominant-baseline': 'central',
      fill: caption.colour, 'font-size': drawing.captionPixels, 'font-family': layout.fontFamily,
    }, [caption.text]));
  }
  return El('svg', {
    width: drawing.width, height: drawing.height, viewBox: `0 0 ${drawing.width} ${drawing.height}`,
    role: 'img', 'aria-labelledby': 'picture-title', 'aria-describedby': 'picture-description',
  }, shapes);
}

// A button's glyph from its shapes on the glyph grid, in the form's order: strokes, polygons, discs.
function Glyph(glyphs, name) {
  const grid = glyphs.grid;
  const points = (list) => list.map((p) => `${p.x},${p.y}`).join(' ');
  const shapes = glyphs[name];
  return El('svg', { class: 'glyph', width: grid, height: grid, viewBox: `0 0 ${grid} ${grid}`, 'aria-hidden': 'true' }, [
    ...shapes.strokes.map((stroke) => El(stroke.closed ? 'polygon' : 'polyline', {
      points: points(stroke.points), fill: 'none', stroke: stroke.colour, 'stroke-width': stroke.width,
      'stroke-linecap': 'round', 'stroke-linejoin': 'round',
    })),
    ...shapes.polygons.map((polygon) => El('polygon', {
      points: points(polygon.points), fill: polygon.fill, stroke: polygon.outline, 'stroke-width': polygon.outlineWidth,
    })),
    ...shapes.discs.map((disc) => El('circle', { cx: disc.centre.x, cy: disc.centre.y, r: disc.radius, fill: disc.colour })),
  ]);
}

// The page's margin beside the window on a narrow screen and the window's frame (page.css): a
// viewport narrower than the window with these around it shows the phone layout (phone.css).
const NARROW_PAGE_MARGIN = 8;
const WINDOW_FRAME = 1;

const Inside = (inner, outer) => inner.left >= outer.left && inner.top >= outer.top &&
  inner.left + inner.width <= outer.left + outer.width && inner.top + inner.height <= outer.top + outer.height;

// The order of the tab order's controls down the phone layout: in tab order, except that within a
// run of controls of one kind in one parent, those on one row of the window (starting within the
// first one's height) stand in their order along it; acrossRows: a run spans every row of the
// window, row after row, rather than only the one its first control is on. In steps of two, so that the label beside a
// control can take the place just before it.
function PhoneOrder(order, acrossRows) {
  const numbers = new Map(order.map((control, at) => [control.name, 2 * at + 2]));
  for (let at = 0; at < order.length;) {
    const first = order[at];
    const oneRow = (control) => control.bounds.top === first.bounds.top;
    let end = at + 1;
    while (end < order.length && order[end].kind === first.kind && order[end].parent === first.parent &&
           (acrossRows || oneRow(order[end]))) {
      end++;
    }
    const run = order.slice(at, end);
    const rowOf = new Map();
    let rowTop = -Infinity;
    let row = -1;
    for (const control of [...run].sort((a, b) => a.bounds.top - b.bounds.top)) {
      if (control.bounds.top >= rowTop + control.bounds.height) {
        rowTop = control.bounds.top;
        row++;
      }
      rowOf.set(control.name, row);
    }
    const places = run.map((control) => numbers.get(control.name));
    [...run].sort((a, b) => rowOf.get(a.name) - rowOf.get(b.name) || a.bounds.left - b.bounds.left)
      .forEach((control, rank) => numbers.set(control.name, places[rank]));
    at = end;
  }
  return numbers;
}

// What the phone layout (phone.css) needs to know of the window's places, as custom properties in
// each control's rule, which the window's own layout does not read:
//   --phone-order        the control's place in the one column: the controls in tab order, each
//                        field after the label beside it (the nearest label to its left on its
//                        row), buttons that share a row in the window in their order there, a
//                        group box where its first control is, every other control first
//   --phone-order-wide   the same for a phone held sideways, two fields to a line: the fields of a
//                        run row by row as the window has them (Rd1 beside Rs1)
//   --over-*             a label over the picture: its place and size as shares of the picture's
//                        width, so that it stays where it is on the drawing when the picture is scaled
function PhonePlaces(layout) {
  const orders = { '--phone-order': false, '--phone-order-wide': true };
  const places = new Map(layout.controls.map((control) => [control.name, { '--phone-order': 0, '--phone-order-wide': 0 }]));
  const byName = new Map(layout.controls.map((control) => [control.name, control]));
  const picture = layout.controls.find((control) => control.kind === 'picture');
  const order = layout.tabOrder.map((name) => byName.get(name));
  for (const [property, acrossRows] of Object.entries(orders)) {
    for (const [name, number] of PhoneOrder(order, acrossRows)) {
      places.get(name)[property] = number;
    }
    // A group box stands where its first control in tab order does.
    for (const control of [...order].reverse()) {
      if (control.parent) {
        places.get(control.parent)[property] = places.get(control.name)[property];
      }
    }
  }
  const middle = (bounds) => bounds.top + bounds.height / 2;
  for (const label of layout.controls.filter((control) => control.kind === 'label')) {
    if (picture && !label.parent && Inside(label.bounds, picture.bounds)) {
      const share = (value) => String(value / picture.bounds.width);
      Object.assign(places.get(label.name), {
        '--over-left': share(label.bounds.left - picture.bounds.left), '--over-top': share(label.bounds.top - picture.bounds.top),
        '--over-width': share(label.bounds.width), '--over-height': share(label.bounds.height),
      });
      continue;
    }
    const right = label.bounds.left + label.bounds.width;
    const beside = layout.controls
      .filter((control) => control.kind === 'edit' && control.parent === label.parent && control.bounds.left >= right &&
                           Math.abs(middle(control.bounds) - middle(label.bounds)) < control.bounds.height / 2)
      .sort((a, b) => a.bounds.left - b.bounds.left)[0];
    if (beside) {
      for (const property of Object.keys(orders)) {
        places.get(label.name)[property] = places.get(beside.name)[property] - 1;
      }
    }
  }
  return places;
}

// The caption bar and the window, and the style sheet that places them, from the layout and the
// state the window is first shown in (the module's state after start). phoneMaxWidth: the widest
// viewport that cannot show the window beside the page's margins, for phone.css's media query.
export function WindowMarkup(layout, state) {
  const rules = [];
  const Rule = (selector, properties) => rules.push(`${selector}{${Declarations(properties)}}`);
  Rule('#program', { '--client-width': Px(layout.clientWidth) });
  const picture = layout.controls.find((control) => control.kind === 'picture');
  Rule('#window', {
    height: Px(layout.clientHeight), background: layout.windowColour, color: layout.textColour,
    fontFamily: layout.fontFamily, fontSize: Px(layout.smallFontPixels),
    '--window-colour': layout.windowColour,
    ...(picture ? { '--picture-ratio': String(picture.bounds.height / picture.bounds.width) } : {}),
  });
  const phonePlaces = PhonePlaces(layout);

  // The etched frame of the direction selector and the group box: a shadow line, and a highlight
  // one pixel right of and below it.
  Rule('.radiogroup, .groupbox', {
    borderColor: layout.groupFrameShadow, boxShadow: `inset 1px 1px 0 ${layout.groupFrameHighlight}`,
  });
  const controlSelector = (name) => `.control[data-name="${name}"]`;
  // Every input with autocomplete off: a reload shows the start state, not what the browser
  // remembers of the visit before.
  const elements = new Map();  // control name -> its element
  layout.controls.forEach((control, index) => {
    const look = {
      ...Box(control.bounds), fontFamily: layout.fontFamily, fontSize: Px(control.fontPixels),
      fontWeight: control.bold ? 'bold' : 'normal', color: control.textColour, background: control.background,
      zIndex: index, ...phonePlaces.get(control.name),
    };
    const over = '--over-left' in phonePlaces.get(control.name);
    const attributes = { class: `control ${control.kind}${over ? ' over-picture' : ''}`, 'data-name': control.name };
    let element;
    switch (control.kind) {
      case 'picture':
        element = El('div', attributes, [Picture(layout)]);
        break;
      case 'label':
        element = El('div', attributes, [control.text]);
        break;
      case 'radiogroup':
        element = El('div', { ...attributes, role: 'radiogroup', 'aria-label': control.accessibleName },
          layout.directionItems.map((item, at) => {
            Rule(`${controlSelector(control.name)}>label:nth-child(${at + 1})`, Box(item.bounds));
            return El('label', {}, [
              El('input', {
                type: 'radio', name: 'direction', value: item.direction, 'aria-label': item.name,
                'data-name': control.name, checked: item.direction === state.direction, autocomplete: 'off',
              }),
              El('span', {}, [item.text]),
            ]);
          }));
        break;
      case 'edit': {
        const field = state.fields[control.field];
        Object.assign(look, FieldLook(field));
        // inputmode: a phone's keypad with digits and the decimal separator.
        element = El('input', {
          ...attributes, type: 'text', inputmode: 'decimal', spellcheck: 'false', autocomplete: 'off',
          'aria-label': control.accessibleName, 'data-field': control.field, value: field.text, readonly: field.readOnly,
        });
        break;
      }
      case 'button': {
        const caption = control.accessKey
          ? El('span', {}, [control.textBefore, El('u', {}, [control.accessKey]), control.textAfter])
          : El('span', {}, [control.text]);
        element = El('button', {
          ...attributes, class: `${attributes.class}${control.name === state.defaultButton ? ' default' : ''}`,
          type: 'button', accesskey: control.accessKey || null,
        }, [...(control.glyph ? [Glyph(layout.glyphs, control.glyph)] : []), caption]);
        break;
      }
      case 'groupbox':
        Rule('#groupbox-caption', {
          background: control.background, left: Px(layout.groupCaptionInset), paddingRight: Px(layout.groupCaptionPadding),
        });
        element = El('div', { ...attributes, role: 'group', 'aria-labelledby': 'groupbox-caption' }, [
          El('span', { id: 'groupbox-caption', class: 'groupbox-caption' }, [control.text]),
        ]);
        break;
      case 'checkbox':
        element = El('label', attributes, [
          El('input', { type: 'checkbox', 'data-name': control.name, checked: state.withTotal, autocomplete: 'off' }),
          El('span', {}, [control.text]),
        ]);
        break;
      default:
        return;
    }
    Rule(controlSelector(control.name), look);
    elements.set(control.name, element);
  });

  // The controls that take no focus first, in the layout's order; then the focusable ones in tab
  // order, so that Tab walks them as the window does (each keeps its place by its coordinates and
  // its layer by its index). A group box enters the window with its first focusable control.
  const window = El('div', { id: 'window', class: 'window', inert: true });
  const parentOf = (control) => (control.parent ? elements.get(control.parent) : window);
  const placed = new Set();
  const Append = (parent, child) => {
    parent.children.push(child);
    placed.add(child);
  };
  for (const control of layout.controls) {
    if (!control.focusable && control.kind !== 'groupbox' && elements.has(control.name)) {
      Append(parentOf(control), elements.get(control.name));
    }
  }
  for (const name of layout.tabOrder) {
    const control = layout.controls.find((c) => c.name === name);
    if (control.parent && !placed.has(elements.get(control.parent))) {
      Append(window, elements.get(control.parent));
    }
    Append(parentOf(control), elements.get(name));
  }

  const caption = El('h1', { id: 'caption', class: 'caption' }, [layout.caption]);
  const phoneMaxWidth = `${layout.clientWidth + 2 * WINDOW_FRAME + 2 * NARROW_PAGE_MARGIN - 1}.98px`;
  return {
    markup: `${Serialize(caption)}\n${Serialize(window)}`, style: rules.join('\n'), title: Escape(layout.caption), phoneMaxWidth,
  };
}
