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

// The caption bar and the window, and the style sheet that places them, from the layout and the
// state the window is first shown in (the module's state after start).
export function WindowMarkup(layout, state) {
  const rules = [];
  const Rule = (selector, properties) => rules.push(`${selector}{${Declarations(properties)}}`);
  Rule('#program', { '--client-width': Px(layout.clientWidth) });
  Rule('#window', {
    height: Px(layout.clientHeight), background: layout.windowColour, color: layout.textColour,
    fontFamily: layout.fontFamily, fontSize: Px(layout.smallFontPixels),
  });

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
      zIndex: index,
    };
    const attributes = { class: `control ${control.kind}`, 'data-name': control.name };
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
  return { markup: `${Serialize(caption)}\n${Serialize(window)}`, style: rules.join('\n'), title: Escape(layout.caption) };
}
