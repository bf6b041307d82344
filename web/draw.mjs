// The form's steps drawn into the window, effect by effect in the order the form gives them. Every
// text goes in as textContent or as a property, never as markup: a field text is the user's and
// must stay text.
import { CodePoints, Utf16Units } from './bindings.mjs';

// The page's own changes to the document (moving the focus where the form has it, opening and
// closing the error box) reach the page's listeners as if the user had made them (focusin above
// all). Every such change runs inside OwnDrawing, and the input listeners forward nothing while
// it runs: only what the user does becomes an event of the form, one call into the module each.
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

// How a field looks beyond its text, as the form's drawing gives it: the style properties Draw
// sets, and those the build writes for the start state (window_markup.mjs).
export const FieldLook = (field) => ({
  visibility: field.visible ? 'visible' : 'hidden', background: field.background, color: field.textColour,
});

export const IsTextField = (element) => element?.tagName === 'INPUT' && element.type === 'text';

// Where a text field's cursor stands and where its selection began, in characters: the cursor is
// the end the selection was drawn to.
export function CaretOf(input) {
  const backward = input.selectionDirection === 'backward';
  const cursor = backward ? input.selectionStart : input.selectionEnd;
  const anchor = backward ? input.selectionEnd : input.selectionStart;
  return { cursor: CodePoints(input.value, cursor), anchor: CodePoints(input.value, anchor) };
}

// The form's caret in a text field: the selection between anchor and cursor, the cursor at the end
// it names, so that {0, length} shows the text from its first character, all of it selected.
function PlaceCaret(input, caret) {
  const cursor = Utf16Units(input.value, caret.cursor);
  const anchor = Utf16Units(input.value, caret.anchor);
  input.setSelectionRange(Math.min(cursor, anchor), Math.max(cursor, anchor), cursor < anchor ? 'backward' : 'forward');
  if (cursor === 0) {
    input.scrollLeft = 0;
  }
}

// The window the build wrote into the page (window_markup.mjs), found in the document, and the
// means to carry out the form's steps in it.
export function ViewOfWindow() {
  const root = document.getElementById('window');
  const elements = new Map();   // control name -> its element
  for (const element of root.querySelectorAll('.control[data-name]')) {
    elements.set(element.dataset.name, element);
  }
  const fieldInputs = [];       // field index -> input
  for (const input of root.querySelectorAll('input[data-field]')) {
    fieldInputs[Number(input.dataset.field)] = input;
  }
  const radios = [...root.querySelectorAll('input[type="radio"]')];
  const checkbox = root.querySelector('input[type="checkbox"]');
  const buttons = [...root.querySelectorAll('.control.button')].map((button) => button.dataset.name);

  // The element that takes the focus for a control of the form; the direction selector's is the
  // item the form names as its tab stop.
  function FocusTarget(focus) {
    if (focus.control === 'RadioGroup1') {
      return radios.find((radio) => radio.value === focus.item) ?? null;
    }
    if (focus.control === 'Rges_CheckBox1') {
      return checkbox;
    }
    return elements.get(focus.control) ?? null;
  }

  // What one step changed, and only that: texts (each with its caret), carets, looks, the
  // direction, the check box, the default button, then the focus with the focused field's caret.
  function Draw(draw) {
    for (const field of draw.fields ?? []) {
      const input = fieldInputs[field.field];
      if ('text' in field) {
        input.value = field.text;
      }
      if ('readOnly' in field) {
        input.readOnly = field.readOnly;
        Object.assign(input.style, FieldLook(field));
      }
      if (field.caret) {
        PlaceCaret(input, field.caret);
      }
    }
    if ('direction' in draw) {
      for (const radio of radios) {
        radio.checked = radio.value === draw.direction;
      }
    }
    if ('withTotal' in draw) {
      checkbox.checked = draw.withTotal;
    }
    if ('defaultButton' in draw) {
      for (const name of buttons) {
        elements.get(name).classList.toggle('default', name === draw.defaultButton);
      }
    }
    if (draw.focus) {
      const target = FocusTarget(draw.focus);
      if (target) {
        OwnDrawing(() => target.focus());
        if (draw.focus.caret && IsTextField(target)) {
          PlaceCaret(target, draw.focus.caret);
        }
      }
    }
  }

  // The error box: modal, OK takes Enter, Escape closes it as OK does; closed, the browser gives
  // the focus back to the control that had it before, but Chromium puts a text field's cursor at
  // its start: the field gets back the cursor and selection it had. The quoted field text stands
  // in a <bdi>, the isolate form::ShownText marks.
  const dialog = document.getElementById('error-box');
  const ok = document.getElementById('error-ok');
  const message = document.getElementById('error-message');
  const quoted = document.getElementById('error-quoted');
  let returnTo = null;
  function OpenErrorBox(report) {
    const field = document.activeElement;
    returnTo = IsTextField(field)
      ? { field, start: field.selectionStart, end: field.selectionEnd, direction: field.selectionDirection }
      : null;
    document.getElementById('error-title').textContent = report.title;
    document.getElementById('error-before').textContent = report.before;
    quoted.textContent = report.quoted;
    quoted.hidden = !report.hasQuote;
    document.getElementById('error-after').textContent = report.after;
    OwnDrawing(() => {
      dialog.showModal();
      ok.focus();
    });
  }
  function CloseErrorBox() {
    OwnDrawing(() => dialog.close());
    if (returnTo && document.activeElement === returnTo.field) {
      returnTo.field.setSelectionRange(returnTo.start, returnTo.end, returnTo.direction);
    }
    returnTo = null;
  }

  // How wide the box's text may grow (the form's rule): from the average character width of its
  // font, as a desktop measures it over the alphabet, and the width of the browser's window.
  function SizeErrorBox(textWidth) {
    const context = document.createElement('canvas').getContext('2d');
    const style = getComputedStyle(message);
    context.font = `${style.fontWeight} ${style.fontSize} ${style.fontFamily}`;
    const alphabet = 'abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ';
    const average = context.measureText(alphabet).width / alphabet.length;
    message.style.maxWidth = `${textWidth(average, document.documentElement.clientWidth)}px`;
  }

  // A place in the box's text as a character offset of the text it shows (form::ShownText): the
  // <bdi> stands for the isolate marks around the quote, one before it and one after.
  function ShownOffset(node, offset) {
    const whole = document.createRange();
    whole.selectNodeContents(message);
    if (whole.comparePoint(node, offset) < 0) {
      return 0;
    }
    const upTo = document.createRange();
    upTo.setStart(message, 0);
    if (whole.comparePoint(node, offset) > 0) {
      upTo.setEnd(message, message.childNodes.length);
    } else {
      upTo.setEnd(node, offset);
    }
    let characters = CodePoints(upTo.toString(), upTo.toString().length);
    if (!quoted.hidden) {
      const quote = document.createRange();
      quote.selectNodeContents(quoted);
      const where = upTo.collapsed ? -1 : quote.comparePoint(upTo.endContainer, upTo.endOffset);
      characters += where >= 0 ? 1 : 0;
      characters += where > 0 ? 1 : 0;
    }
    return characters;
  }
  // The selection in the box, as offsets of its shown text; {0, 0} for none.
  function ErrorBoxSelection() {
    const selection = document.getSelection();
    if (!selection || selection.rangeCount === 0 || selection.isCollapsed) {
      return { start: 0, end: 0 };
    }
    const range = selection.getRangeAt(0);
    return { start: ShownOffset(range.startContainer, range.startOffset), end: ShownOffset(range.endContainer, range.endOffset) };
  }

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

  // A step of the form, carried out as it stands, in its order.
  function Apply(step) {
    for (const effect of step.effects) {
      if (effect.reopen) {
        Reopen();
      } else if (effect.draw) {
        Draw(effect.draw);
      } else if ('announce' in effect) {
        Announce(effect.announce);
      } else if (effect.report) {
        OpenErrorBox(effect.report);
      } else if (effect.close) {
        CloseWindow();
      }
    }
  }

  return {
    root, dialog, ok, ended, elements, radios, checkbox, fieldInputs,
    Apply, CloseErrorBox, SizeErrorBox, ErrorBoxSelection,
  };
}

export function ControlNameOf(element) {
  return element && element.dataset ? element.dataset.name || '' : '';
}
