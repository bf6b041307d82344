// The user's input, handed to the form as its events (bindings.mjs, Events); the page's own
// changes (OwnDrawing) are not input. Forward sends one event and carries out its step.
import { CodePoints, Events } from './bindings.mjs';
import { CaretOf, ControlNameOf, IsOwnDrawing, IsTextField } from './draw.mjs';

// The keys the form takes, by the browser's names.
const KEYS = { Enter: 'Enter', Escape: 'Escape', ArrowUp: 'Up', ArrowDown: 'Down', ArrowLeft: 'Left', ArrowRight: 'Right', Tab: 'Tab' };

export function ListenToInput(api, view, Forward) {
  const { root, dialog, ok } = view;

  // A mouse button that went down on a text field places its cursor after the focus has come (in
  // the same task): the form hears of the click once the cursor stands, at the latest before the
  // next event. Where the press began is the cursor the form keeps; a drag only selects from it.
  let mouseInField = null;
  function MouseFocusDone() {
    if (mouseInField) {
      const input = mouseInField;
      mouseInField = null;
      Forward(Events.moveFocus(ControlNameOf(input), 'Mouse', CaretOf(input).anchor));
    }
  }
  const Send = (event) => {
    MouseFocusDone();
    return Forward(event);
  };

  view.radios.forEach((radio) => {
    radio.addEventListener('change', () => {
      if (radio.checked) {
        Send(Events.selectDirection(radio.value));
      }
    });
  });
  view.fieldInputs.forEach((input, field) => {
    input.addEventListener('input', () => {
      const units = input.selectionDirection === 'backward' ? input.selectionStart : input.selectionEnd;
      Send(Events.editText(field, input.value, CodePoints(input.value, units)));
    });
  });
  for (const [name, element] of view.elements) {
    if (element.tagName === 'BUTTON') {
      element.addEventListener('click', () => Send(Events.click(name)));
    }
  }
  view.checkbox.addEventListener('change', () => Send(Events.setTotal(view.checkbox.checked)));

  // How the focus came: a control a mouse button went down on takes it by the mouse; coming back
  // with the browser's window it takes it by the window's activation; any other by the keyboard.
  let pointerTarget = null;
  let windowAway = !document.hasFocus();
  root.addEventListener('pointerdown', (event) => {
    MouseFocusDone();
    pointerTarget = event.target.closest('[data-name], label');
    const input = event.target.closest('input');
    if (IsTextField(input) && event.button === 0) {
      mouseInField = input;
      setTimeout(MouseFocusDone);
    }
  });
  window.addEventListener('blur', () => {
    windowAway = true;
  });
  root.addEventListener('focusin', (event) => {
    const element = event.target;
    const name = ControlNameOf(element);
    const byMouse = pointerTarget !== null && (pointerTarget === element || pointerTarget.contains(element));
    pointerTarget = null;
    // A focus the page did not move itself, nor the mouse nor the window's return, came by a key
    // (an access key): the form gives the reason.
    const reason = api.focusReason({ windowComingBack: windowAway, mouseButton: byMouse, key: true });
    windowAway = false;
    if (IsOwnDrawing() || !name || (reason === 'Mouse' && element === mouseInField)) {
      return;
    }
    Send(Events.moveFocus(name, reason));
  });
  // The first time the page has the focus the form places the cursor; later activations leave
  // it where it was.
  window.addEventListener('focus', () => {
    windowAway = false;
    Send(Events.activate());
  });

  // Enter, Escape, the arrows and Tab go to the form, which says what they do and whether the
  // browser may act on them too (form::DecideKey): Tab goes where the form's tab order says, a
  // button never acts on Enter itself, the arrows in the direction selector are the form's alone.
  // While the error box is open its keys are its own. A composing input method keeps its keys.
  document.addEventListener('keydown', (event) => {
    // A key pressed right after a click acts on the cursor the click placed: the form hears of the
    // click first.
    MouseFocusDone();
    const key = KEYS[event.key];
    if (!key || !view.ended.hidden || event.isComposing) {
      return;
    }
    const modifiers = { shift: event.shiftKey, control: event.ctrlKey, alt: event.altKey, meta: event.metaKey };
    if (!Send(Events.key(key, modifiers)).toolkitActs) {
      event.preventDefault();
    }
  });

  // The error box. OK keeps the keyboard: a click beside the box does nothing, and after selecting
  // some of the message with the mouse, Enter still presses OK (the selection stays for Ctrl+C).
  const CloseErrorBox = () => {
    view.CloseErrorBox();
    Send(Events.closeErrorBox());
  };
  ok.addEventListener('click', CloseErrorBox);
  dialog.addEventListener('cancel', (event) => {
    event.preventDefault();
    CloseErrorBox();
  });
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
  // Ctrl+C copies what the form says (form::CopiedFromErrorBox): a selection as selected, without
  // nothing selected the whole message. With the focus on OK and nothing selected the browser
  // copies nothing: the command is run on the document, whose copy event comes to the document
  // (not to the box), and is answered here.
  document.addEventListener('copy', (event) => {
    if (!dialog.open) {
      return;
    }
    const { start, end } = view.ErrorBoxSelection();
    event.clipboardData.setData('text/plain', api.copiedFromErrorBox(start, end));
    event.preventDefault();
  });
  dialog.addEventListener('keydown', (event) => {
    if (event.key === 'c' && (event.ctrlKey || event.metaKey) && document.getSelection().isCollapsed) {
      document.execCommand('copy');
      event.preventDefault();
    }
  });
}
