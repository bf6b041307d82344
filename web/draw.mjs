// The window as the layout places it, and the state drawn into it. Every text goes in as
// textContent or as a property, never as markup: a field text is the user's and must stay text.

const SVG = 'http://www.w3.org/2000/svg';

// The page's own changes to the document (moving the focus where the form has it, opening and
// closing the error box) reach the page's listeners as if the user had made them (focusin above
// all). Every such change runs inside OwnDrawing, and the input listeners forward nothing while
// it runs: only what the user does becomes an event of the form.
let ownDrawing = 0;
export function OwnDrawing(change) {
  ownDrawing++;
  try {
    return change();
  } finally {
    ownDrawing--;
  }
}
export const IsOwnDrawing = () => ownDrawing > 0;

function Svg(name, attributes) {
  const element = document.createElementNS(SVG, name);
  for (const [key, value] of Object.entries(attributes)) {
    element.setAttribute(key, String(value));
  }
  return element;
}

const Rectangle = (element, bounds) => Object.assign(element.style, {
  left: bounds.left + 'px', top: bounds.top + 'px', width: bounds.width + 'px', height: bounds.height + 'px',
});

function Place(element, control, layout) {
  element.classList.add('control', control.kind);
  element.dataset.name = control.name;
  Rectangle(element, control.bounds);
  Object.assign(element.style, {
    fontFamily: layout.fontFamily,
    fontSize: control.fontPixels + 'px',
    fontWeight: control.bold ? 'bold' : 'normal',
    color: control.textColour,
    background: control.background,
  });
  return element;
}

// The picture, from the shapes the module gives: background, wires, boxes, dots, captions.
function Picture(layout) {
  const drawing = layout.drawing;
  const svg = Svg('svg', {
    width: drawing.width, height: drawing.height, viewBox: `0 0 ${drawing.width} ${drawing.height}`,
    role: 'img', 'aria-labelledby': 'picture-title', 'aria-describedby': 'picture-description',
  });
  const title = Svg('title', { id: 'picture-title' });
  title.textContent = layout.pictureName;
  const description = Svg('desc', { id: 'picture-description' });
  description.textContent = layout.pictureDescription;
  svg.append(title, description);
  svg.append(Svg('rect', { x: 0, y: 0, width: drawing.width, height: drawing.height, fill: drawing.background }));
  for (const wire of drawing.wires) {
    svg.append(Svg('line', {
      x1: wire.from.x, y1: wire.from.y, x2: wire.to.x, y2: wire.to.y,
      stroke: wire.colour, 'stroke-width': drawing.wireWidth, 'stroke-linecap': 'butt',
    }));
  }
  for (const box of drawing.boxes) {
    const b = box.bounds;
    svg.append(Svg('rect', {
      x: b.left, y: b.top, width: b.width, height: b.height, fill: '#ffffff', stroke: box.colour,
      'stroke-width': drawing.wireWidth,
    }));
  }
  for (const dot of drawing.dots) {
    svg.append(Svg('circle', { cx: dot.centre.x, cy: dot.centre.y, r: dot.radius, fill: '#000000' }));
  }
  const anchors = { left: ['start', 0], centre: ['middle', 0.5], right: ['end', 1] };
  for (const caption of drawing.captions) {
    const b = caption.bounds;
    const [anchor, share] = anchors[caption.align];
    const text = Svg('text', {
      x: b.left + b.width * share, y: b.top + b.height / 2, 'text-anchor': anchor, 'dominant-baseline': 'central',
      fill: caption.colour, 'font-size': drawing.captionPixels, 'font-family': layout.fontFamily,
    });
    text.textContent = caption.text;
    svg.append(text);
  }
  return svg;
}

// A button's glyph from its shapes on the glyph grid, in the form's order: strokes, polygons, discs.
function Glyph(glyphs, name) {
  const grid = glyphs.grid;
  const svg = Svg('svg', { class: 'glyph', width: grid, height: grid, viewBox: `0 0 ${grid} ${grid}`, 'aria-hidden': 'true' });
  const points = (list) => list.map((p) => `${p.x},${p.y}`).join(' ');
  const shapes = glyphs[name];
  for (const stroke of shapes.strokes) {
    svg.append(Svg(stroke.closed ? 'polygon' : 'polyline', {
      points: points(stroke.points), fill: 'none', stroke: stroke.colour, 'stroke-width': stroke.width,
      'stroke-linecap': 'round', 'stroke-linejoin': 'round',
    }));
  }
  for (const polygon of shapes.polygons) {
    svg.append(Svg('polygon', {
      points: points(polygon.points), fill: polygon.fill, stroke: polygon.outline, 'stroke-width': polygon.outlineWidth,
    }));
  }
  for (const disc of shapes.discs) {
    svg.append(Svg('circle', { cx: disc.centre.x, cy: disc.centre.y, r: disc.radius, fill: disc.colour }));
  }
  return svg;
}

// Builds the window from the layout into #window, and returns the view: its elements and the
// means to draw a state, open the error box and close the program.
export function BuildWindow(layout, selectsWholeTextOnProgramFocus) {
  const root = document.getElementById('window');
  const elements = new Map();   // control name -> its element
  const fieldInputs = [];       // field index -> input
  let radios = [];
  let checkbox = null;

  for (const element of [root, document.getElementById('caption')]) {
    element.style.setProperty('--client-width', layout.clientWidth + 'px');
  }
  Object.assign(root.style, {
    height: layout.clientHeight + 'px', background: layout.windowColour, color: layout.textColour,
    fontFamily: layout.fontFamily, fontSize: layout.smallFontPixels + 'px',
  });
  document.getElementById('caption').textContent = layout.caption;
  document.title = layout.caption;

  // A viewport narrower than the window (a phone) shows the window whole, scaled down to its
  // width as a browser scales a page laid out for a wider screen; the layout inside stays as
  // designed, and zoom (unlike a transform) lays the text out again at the smaller size, crisp.
  const program = document.getElementById('program');
  const windowWidth = layout.clientWidth + 2;  // the window's one-pixel border on either side
  function FitToViewport() {
    const body = getComputedStyle(document.body);
    const room = document.documentElement.clientWidth - parseFloat(body.marginLeft) - parseFloat(body.marginRight);
    const scale = Math.min(1, room / windowWidth);
    program.style.zoom = scale < 1 ? String(scale) : '';
  }
  FitToViewport();
  window.addEventListener('resize', FitToViewport);

  // Creates the controls; the focusable ones go into the document in tab order, so Tab walks
  // them as the window does, and each keeps its place by its coordinates and its layer by its
  // creation index.
  layout.controls.forEach((control, index) => {
    let element;
    switch (control.kind) {
      case 'picture':
        element = Place(document.createElement('div'), control, layout);
        element.append(Picture(layout));
        break;
      case 'label':
        element = Place(document.createElement('div'), control, layout);
        element.textContent = control.text;
        break;
      case 'radiogroup':
        element = Place(document.createElement('div'), control, layout);
        element.setAttribute('role', 'radiogroup');
        element.setAttribute('aria-label', control.accessibleName);
        radios = layout.directionItems.map((item) => {
          const label = document.createElement('label');
          Rectangle(label, item.bounds);
          const radio = document.createElement('input');
          radio.type = 'radio';
          radio.name = 'direction';
          radio.value = item.direction;
          radio.setAttribute('aria-label', item.name);
          radio.dataset.name = control.name;
          const text = document.createElement('span');
          text.textContent = item.text;
          label.append(radio, text);
          element.append(label);
          return radio;
        });
        break;
      case 'edit':
        element = Place(document.createElement('input'), control, layout);
        element.type = 'text';
        // A phone's keypad with digits and the decimal separator.
        element.inputMode = 'decimal';
        element.spellcheck = false;
        element.autocomplete = 'off';
        element.setAttribute('aria-label', control.accessibleName);
        element.dataset.field = String(control.field);
        fieldInputs[control.field] = element;
        break;
      case 'button': {
        element = Place(document.createElement('button'), control, layout);
        element.type = 'button';
        const caption = document.createElement('span');
        if (control.accessKey) {
          const key = document.createElement('u');
          key.textContent = control.accessKey;
          caption.append(control.textBefore, key, control.textAfter);
          element.accessKey = control.accessKey;
        } else {
          caption.textContent = control.text;
        }
        if (control.glyph) {
          element.append(Glyph(layout.glyphs, control.glyph));
        }
        element.append(caption);
        break;
      }
      case 'groupbox': {
        element = Place(document.createElement('div'), control, layout);
        element.setAttribute('role', 'group');
        element.setAttribute('aria-labelledby', 'groupbox-caption');
        const caption = document.createElement('span');
        caption.id = 'groupbox-caption';
        caption.className = 'groupbox-caption';
        Object.assign(caption.style, {
          background: control.background, left: layout.groupCaptionInset + 'px',
          paddingRight: layout.groupCaptionPadding + 'px',
        });
        caption.textContent = control.text;
        element.append(caption);
        break;
      }
      case 'checkbox': {
        element = Place(document.createElement('label'), control, layout);
        checkbox = document.createElement('input');
        checkbox.type = 'checkbox';
        checkbox.dataset.name = control.name;
        const text = document.createElement('span');
        text.textContent = control.text;
        element.append(checkbox, text);
        break;
      }
      default:
        return;
    }
    element.style.zIndex = String(index);
    elements.set(control.name, element);
  });
  const parentOf = (control) => (control.parent ? elements.get(control.parent) : root);
  for (const control of layout.controls) {
    if (!control.focusable && control.kind !== 'groupbox') {
      parentOf(control).append(elements.get(control.name));
    }
  }
  for (const name of layout.tabOrder) {
    const control = layout.controls.find((c) => c.name === name);
    if (control.parent && !elements.get(control.parent).isConnected) {
      root.append(elements.get(control.parent));
    }
    parentOf(control).append(elements.get(name));
  }
  const buttons = layout.controls.filter((c) => c.kind === 'button').map((c) => c.name);

  // The element that takes the focus for a control of the form.
  function FocusTarget(name, state) {
    if (name === 'RadioGroup1') {
      return radios.find((radio) => radio.value === state.direction) ?? radios[0];
    }
    if (name === 'Rges_CheckBox1') {
      return checkbox;
    }
    return elements.get(name) ?? null;
  }

  // Brings every control in line with the state.
  function Draw(state) {
    state.fields.forEach((field, index) => {
      const input = fieldInputs[index];
      if (input.value !== field.text) {
        input.value = field.text;
        // A written result is shown from its first character, as is an emptied field.
        input.setSelectionRange(0, 0);
        input.scrollLeft = 0;
      }
      input.readOnly = field.readOnly;
      input.style.visibility = field.visible ? 'visible' : 'hidden';
      input.style.background = field.background;
      input.style.color = field.textColour;
    });
    for (const radio of radios) {
      radio.checked = radio.value === state.direction;
    }
    checkbox.checked = state.withTotal;
    for (const name of buttons) {
      elements.get(name).classList.toggle('default', name === state.defaultButton);
    }
    if (state.focus && ControlNameOf(document.activeElement) !== state.focus) {
      const target = FocusTarget(state.focus, state);
      if (target) {
        OwnDrawing(() => target.focus());
        if (target.tagName === 'INPUT' && target.type === 'text' && selectsWholeTextOnProgramFocus()) {
          SelectWhole(target);
        }
      }
    }
  }

  // The error box: modal, OK takes Enter, Escape closes it as OK does; closed, the browser gives
  // the focus back to the control that had it before, with its cursor and selection.
  const dialog = document.getElementById('error-box');
  const ok = document.getElementById('error-ok');
  const errorBox = { message: '' };
  function OpenErrorBox(error) {
    errorBox.message = error.message;
    document.getElementById('error-title').textContent = error.title;
    document.getElementById('error-before').textContent = error.shown.before;
    document.getElementById('error-quoted').textContent = error.shown.quoted;
    document.getElementById('error-after').textContent = error.shown.after;
    OwnDrawing(() => {
      dialog.showModal();
      ok.focus();
    });
  }
  const CloseErrorBox = () => OwnDrawing(() => dialog.close());

  // "Schließen": a page cannot close a tab it did not open, so the program ends here and says
  // so; the tab stays for the user to close, or to start again.
  const ended = document.getElementById('ended');
  function CloseWindow() {
    window.close();
    OwnDrawing(() => {
      root.hidden = true;
      ended.hidden = false;
      document.getElementById('restart').focus();
    });
  }
  function Reopen() {
    ended.hidden = true;
    root.hidden = false;
    announcement.replaceChildren();
  }

  // The results of a calculation, said once by a screen reader while the focus stays where it
  // is. A new node each time, so that the same results after another run are said again.
  const announcement = document.getElementById('announcement');
  function Announce(text) {
    const said = document.createElement('span');
    said.textContent = text;
    announcement.replaceChildren(said);
  }

  return {
    root, dialog, ok, errorBox, ended, elements, radios, checkbox, fieldInputs,
    Draw, Announce, OpenErrorBox, CloseErrorBox, CloseWindow, Reopen,
  };
}

export function ControlNameOf(element) {
  return element && element.dataset ? element.dataset.name || '' : '';
}

export function SelectWhole(input) {
  // Selected from the end back to the start, so the field shows its first character.
  input.setSelectionRange(0, input.value.length, 'backward');
  input.scrollLeft = 0;
}
