// The page draws what the module's form says and hands every input back to it as an event; it
// decides nothing itself (no number is read or written here). Every text goes in as textContent
// or as a property, never as markup: a field text is the user's and must stay text.
'use strict';

(function () {
  const SVG = 'http://www.w3.org/2000/svg';
  const KEY_ENTER = 0;
  const KEY_ESCAPE = 1;
  const REASON_KEYBOARD = 0;
  const REASON_PROGRAM = 1;
  const REASON_MOUSE = 2;
  const REASON_WINDOW = 3;

  // The module's functions, with texts converted to and from UTF-8 in the module's memory.
  function Api(module) {
    const withText = (text, call) => {
      const size = module.lengthBytesUTF8(text) + 1;
      const pointer = module._malloc(size);
      module.stringToUTF8(text, pointer, size);
      try {
        return call(pointer, size - 1);
      } finally {
        module._free(pointer);
      }
    };
    return {
      layout: () => JSON.parse(module.UTF8ToString(module._korvalin_layout())),
      state: () => JSON.parse(module.UTF8ToString(module._korvalin_state())),
      start: (decimal) => withText(decimal, (p) => module._korvalin_start(p)),
      changeSeparator: (decimal) => withText(decimal, (p) => module._korvalin_change_separator(p)),
      activate: () => module._korvalin_activate(),
      click: (name) => withText(name, (p) => module._korvalin_click(p)),
      key: (key, event) => module._korvalin_key(key, event.shiftKey ? 1 : 0, event.ctrlKey ? 1 : 0, event.altKey ? 1 : 0),
      selectDirection: (index) => module._korvalin_select_direction(index),
      setTotal: (checked) => module._korvalin_set_total(checked ? 1 : 0),
      editText: (field, text) => withText(text, (p, length) => module._korvalin_edit_text(field, p, length)),
      moveFocus: (name) => withText(name, (p) => module._korvalin_move_focus(p)),
      selectsTextOnEntry: (reason) => module._korvalin_selects_text_on_entry(reason) !== 0,
      acknowledgeError: () => module._korvalin_acknowledge_error(),
    };
  }

  // The decimal separator of the browser's language, as it writes one and a half.
  function DecimalText() {
    try {
      const part = new Intl.NumberFormat(navigator.language).formatToParts(1.5).find((p) => p.type === 'decimal');
      return part ? part.value : '.';
    } catch (error) {
      return '.';
    }
  }

  function Place(element, control, layout) {
    const bounds = control.bounds;
    element.classList.add('control', control.kind);
    element.dataset.name = control.name;
    Object.assign(element.style, {
      left: bounds.left + 'px',
      top: bounds.top + 'px',
      width: bounds.width + 'px',
      height: bounds.height + 'px',
      fontFamily: layout.fontFamily,
      fontSize: control.fontPixels + 'px',
      fontWeight: control.bold ? 'bold' : 'normal',
      color: control.textColour,
      background: control.background,
    });
    return element;
  }

  function Svg(name, attributes) {
    const element = document.createElementNS(SVG, name);
    for (const [key, value] of Object.entries(attributes)) {
      element.setAttribute(key, String(value));
    }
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

  // Conventional glyphs: a check mark for OK, a cross for cancel, a door with an arrow for close.
  function Glyph(name) {
    const svg = Svg('svg', { class: 'glyph', width: 14, height: 14, viewBox: '0 0 14 14', 'aria-hidden': 'true' });
    if (name === 'BitBtn2') {
      svg.append(Svg('path', { d: 'M2 7.5 L5.5 11 L12 3', fill: 'none', stroke: '#008000', 'stroke-width': 2.2 }));
    } else if (name === 'BitBtn3') {
      svg.append(Svg('path', { d: 'M3 3 L11 11 M11 3 L3 11', fill: 'none', stroke: '#c00000', 'stroke-width': 2.2 }));
    } else {
      svg.append(Svg('path', { d: 'M2 1.5 H9 V12.5 H2 Z', fill: '#a0a0a0', stroke: '#404040' }));
      svg.append(Svg('path', { d: 'M6 7 H13 M10.5 4.5 L13 7 L10.5 9.5', fill: 'none', stroke: '#008000', 'stroke-width': 1.6 }));
    }
    return svg;
  }

  function Page(api, layout) {
    const root = document.getElementById('window');
    const dialog = document.getElementById('error-box');
    const elements = new Map();   // control name -> its element
    const fieldInputs = [];       // field index -> input
    let radios = [];
    let checkbox = null;
    let programFocus = false;     // the page itself is moving the focus
    let pointerTarget = null;     // the control a mouse button went down on
    let dialogShown = false;

    root.style.setProperty('--client-width', layout.clientWidth + 'px');
    document.getElementById('caption').style.setProperty('--client-width', layout.clientWidth + 'px');
    Object.assign(root.style, {
      height: layout.clientHeight + 'px', background: layout.windowColour, color: layout.textColour,
      fontFamily: layout.fontFamily, fontSize: layout.smallFontPixels + 'px',
    });
    document.getElementById('caption').textContent = layout.caption;
    document.title = layout.caption;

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
        case 'radiogroup': {
          element = Place(document.createElement('div'), control, layout);
          element.setAttribute('role', 'radiogroup');
          element.setAttribute('aria-label', control.accessibleName);
          radios = layout.directionItems.map((item, itemIndex) => {
            const label = document.createElement('label');
            const radio = document.createElement('input');
            radio.type = 'radio';
            radio.name = 'direction';
            radio.value = String(itemIndex);
            radio.setAttribute('aria-label', item.name);
            radio.dataset.name = control.name;
            const text = document.createElement('span');
            text.textContent = item.text;
            label.append(radio, text);
            element.append(label);
            radio.addEventListener('change', () => {
              if (radio.checked) {
                api.selectDirection(itemIndex);
                Render(REASON_PROGRAM);
              }
            });
            return radio;
          });
          break;
        }
        case 'edit': {
          element = Place(document.createElement('input'), control, layout);
          element.type = 'text';
          element.spellcheck = false;
          element.autocomplete = 'off';
          element.setAttribute('aria-label', control.accessibleName);
          fieldInputs[control.field] = element;
          element.addEventListener('input', () => {
            api.editText(control.field, element.value);
            Render(REASON_PROGRAM);
          });
          break;
        }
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
          element.append(Glyph(control.name), caption);
          element.addEventListener('click', () => {
            api.click(control.name);
            Render(REASON_PROGRAM);
          });
          break;
        }
        case 'groupbox': {
          element = Place(document.createElement('div'), control, layout);
          element.setAttribute('role', 'group');
          element.setAttribute('aria-labelledby', 'groupbox-caption');
          const caption = document.createElement('span');
          caption.id = 'groupbox-caption';
          caption.className = 'groupbox-caption';
          caption.style.background = control.background;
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
          checkbox.addEventListener('change', () => {
            api.setTotal(checkbox.checked);
            Render(REASON_PROGRAM);
          });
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

    // The element that takes the focus for a control of the form.
    function FocusTarget(name) {
      if (name === 'RadioGroup1') {
        return radios.find((radio) => radio.checked) || radios[0];
      }
      if (name === 'Rges_CheckBox1') {
        return checkbox;
      }
      return elements.get(name) || null;
    }

    function ControlNameOf(element) {
      return element && element.dataset ? element.dataset.name || '' : '';
    }

    function SelectWhole(input) {
      // Selected from the end back to the start, so the field shows its first character.
      input.setSelectionRange(0, input.value.length, 'backward');
      input.scrollLeft = 0;
    }

    function Render(focusReason) {
      const state = api.state();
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
      radios.forEach((radio, index) => {
        radio.checked = index === state.direction;
      });
      checkbox.checked = state.withTotal;
      for (const name of ['BitBtn1', 'BitBtn2', 'BitBtn3']) {
        elements.get(name).classList.toggle('default', name === state.defaultButton);
      }
      if (state.closeRequested) {
        Close();
        return;
      }
      if (state.error && !dialogShown) {
        ShowError(state.error);
        return;
      }
      if (!dialogShown && state.focus && ControlNameOf(document.activeElement) !== state.focus) {
        const target = FocusTarget(state.focus);
        if (target) {
          programFocus = true;
          target.focus();
          programFocus = false;
          if (target.tagName === 'INPUT' && target.type === 'text' && api.selectsTextOnEntry(focusReason)) {
            SelectWhole(target);
          }
        }
      }
    }

    // Focus that the user moved, by Tab or by the mouse, goes to the form.
    root.addEventListener('pointerdown', (event) => {
      pointerTarget = event.target.closest('[data-name], label');
    });
    root.addEventListener('focusin', (event) => {
      const element = event.target;
      const name = ControlNameOf(element);
      const byMouse = pointerTarget !== null && (pointerTarget === element || pointerTarget.contains(element));
      pointerTarget = null;
      if (programFocus || !name) {
        return;
      }
      if (element.tagName === 'INPUT' && element.type === 'text' &&
          api.selectsTextOnEntry(byMouse ? REASON_MOUSE : REASON_KEYBOARD)) {
        SelectWhole(element);
      }
      api.moveFocus(name);
      Render(REASON_PROGRAM);
    });

    // Enter and Escape belong to the window: the form says which button they click.
    document.addEventListener('keydown', (event) => {
      if (dialogShown || !document.getElementById('ended').hidden) {
        return;
      }
      if (event.key === 'Enter') {
        event.preventDefault();
        api.key(KEY_ENTER, event);
        Render(REASON_PROGRAM);
      } else if (event.key === 'Escape') {
        event.preventDefault();
        api.key(KEY_ESCAPE, event);
        Render(REASON_PROGRAM);
      }
    });

    // The error box: modal, OK takes Enter, Escape closes it as OK does; the focus goes back to
    // where the form has it, with the field's cursor and selection as they were.
    const ok = document.getElementById('error-ok');
    let errorText = '';
    function ShowError(error) {
      dialogShown = true;
      errorText = error.text;
      document.getElementById('error-title').textContent = error.title;
      document.getElementById('error-before').textContent = error.before;
      document.getElementById('error-quoted').textContent = error.quoted;
      document.getElementById('error-after').textContent = error.after;
      dialog.showModal();
      ok.focus();
    }
    function AcknowledgeError() {
      if (!dialogShown) {
        return;
      }
      if (dialog.open) {
        dialog.close();
      }
      dialogShown = false;
      api.acknowledgeError();
      Render(REASON_WINDOW);
    }
    ok.addEventListener('click', AcknowledgeError);
    // OK keeps the keyboard: a click beside the box does nothing, and after selecting some of the
    // message with the mouse, Enter still presses OK (the selection stays for Ctrl+C).
    dialog.addEventListener('mousedown', (event) => {
      if (event.target === dialog) {
        event.preventDefault();
      }
    });
    dialog.addEventListener('mouseup', () => {
      if (document.activeElement !== ok) {
        ok.focus({ preventScroll: true });
      }
    });
    dialog.addEventListener('close', AcknowledgeError);
    // Ctrl+C copies a selection as selected, and without one the whole message.
    dialog.addEventListener('copy', (event) => {
      const selection = document.getSelection();
      if (selection && selection.toString() !== '') {
        return;
      }
      event.clipboardData.setData('text/plain', errorText);
      event.preventDefault();
    });
    dialog.addEventListener('keydown', (event) => {
      if (event.key === 'c' && (event.ctrlKey || event.metaKey) && document.getSelection().toString() === '') {
        // A focused button has no selection for the browser to copy; the copy event still comes
        // when the command is run on the document.
        document.execCommand('copy');
        event.preventDefault();
      }
    });

    // "Schließen": a page cannot close a tab it did not open, so the program ends here and says
    // so; the tab stays for the user to close, or to start again.
    const ended = document.getElementById('ended');
    function Close() {
      window.close();
      root.hidden = true;
      ended.hidden = false;
      document.getElementById('restart').focus();
    }
    document.getElementById('restart').addEventListener('click', () => {
      api.start(DecimalText());
      ended.hidden = true;
      root.hidden = false;
      api.activate();
      Render(REASON_PROGRAM);
    });

    // The first time the page has the focus the form places the cursor; later activations
    // leave it where it was.
    window.addEventListener('focus', () => {
      api.activate();
      Render(REASON_PROGRAM);
    });
    window.addEventListener('languagechange', () => {
      api.changeSeparator(DecimalText());
    });

    Render(REASON_PROGRAM);
    if (document.hasFocus()) {
      api.activate();
      Render(REASON_PROGRAM);
    }
  }

  KorvalinModule().then((module) => {
    const api = Api(module);
    api.start(DecimalText());
    Page(api, api.layout());
    const program = document.getElementById('program');
    program.removeAttribute('aria-busy');
    program.dataset.ready = 'true';
    performance.mark('korvalin-ready');
  }, (error) => {
    const message = document.createElement('p');
    message.textContent = 'Das Programm konnte nicht geladen werden: ' + error;
    document.getElementById('program').append(message);
  });
})();
