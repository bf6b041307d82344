// The state drawn into the window. Every text goes in as textContent or as a property, never as
// markup: a field text is the user's and must stay text.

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

// How a field of the state looks beyond its text: the style properties Draw sets, and those the
// build writes for the start state (window_markup.mjs).
export const FieldLook = (field) => ({
  visibility: field.visible ? 'visible' : 'hidden', background: field.background, color: field.textColour,
});

// The window the build wrote into the page (window_markup.mjs), found in the document, and the
// means to draw a state into it, open the error box and close the program.
export function ViewOfWindow(selectsWholeTextOnProgramFocus) {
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
      Object.assign(input.style, FieldLook(field));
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
