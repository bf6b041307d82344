// The user's input, handed to the form as its events; the page's own changes (OwnDrawing) are not
// input. Forward runs an event and carries out what the form says follows it.
import { ControlNameOf, IsOwnDrawing, SelectWhole } from './draw.mjs';

export function ListenToInput(api, view, Forward) {
  const { root, dialog, ok } = view;

  view.radios.forEach((radio) => {
    radio.addEventListener('change', () => {
      if (radio.checked) {
        Forward(() => api.selectDirection(radio.value));
      }
    });
  });
  view.fieldInputs.forEach((input, field) => {
    input.addEventListener('input', () => Forward(() => api.editText(field, input.value)));
  });
  for (const [name, element] of view.elements) {
    if (element.tagName === 'BUTTON') {
      element.addEventListener('click', () => Forward(() => api.click(name)));
    }
  }
  view.checkbox.addEventListener('change', () => Forward(() => api.setTotal(view.checkbox.checked)));

  // How the user moved the focus: a control a mouse button went down on takes it by the mouse,
  // any other by the keyboard.
  let pointerTarget = null;
  root.addEventListener('pointerdown', (event) => {
    pointerTarget = event.target.closest('[data-name], label');
  });
  root.addEventListener('focusin', (event) => {
    const element = event.target;
    const name = ControlNameOf(element);
    const byMouse = pointerTarget !== null && (pointerTarget === element || pointerTarget.contains(element));
    pointerTarget = null;
    if (IsOwnDrawing() || !name) {
      return;
    }
    if (element.tagName === 'INPUT' && element.type === 'text' && api.selectsTextOnEntry(byMouse ? 'Mouse' : 'Keyboard')) {
      SelectWhole(element);
    }
    Forward(() => api.moveFocus(name));
  });

  // Enter and Escape go to the form, which says whether the window takes them; a key it leaves
  // (with a modifier) keeps the browser's meaning.
  document.addEventListener('keydown', (event) => {
    if (dialog.open || !view.ended.hidden || (event.key !== 'Enter' && event.key !== 'Escape')) {
      return;
    }
    const modifiers = { shift: event.shiftKey, control: event.ctrlKey, alt: event.altKey };
    let taken = false;
    Forward(() => {
      taken = api.key(event.key, modifiers);
    });
    if (taken) {
      event.preventDefault();
    }
  });

  // The error box. OK keeps the keyboard: a click beside the box does nothing, and after selecting
  // some of the message with the mouse, Enter still presses OK (the selection stays for Ctrl+C).
  ok.addEventListener('click', () => view.CloseErrorBox());
  dialog.addEventListener('cancel', (event) => {
    event.preventDefault();
    view.CloseErrorBox();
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
  // Ctrl+C copies a selection as selected, and without one the whole message. With the focus on
  // OK there is nothing for the browser to copy: the command is run on the document, whose copy
  // event comes to the document (not to the box), and is answered here.
  document.addEventListener('copy', (event) => {
    if (!dialog.open) {
      return;
    }
    const selection = document.getSelection();
    if (selection && selection.toString() !== '') {
      return;
    }
    event.clipboardData.setData('text/plain', view.errorBox.message);
    event.preventDefault();
  });
  dialog.addEventListener('keydown', (event) => {
    if (event.key === 'c' && (event.ctrlKey || event.metaKey) && document.getSelection().toString() === '') {
      document.execCommand('copy');
      event.preventDefault();
    }
  });
}
