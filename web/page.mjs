// The page: draws what the module's form says and hands every input back to it as an event; it
// decides nothing itself (no number is read or written here, no rule of the window applied).
import { Bindings } from './bindings.mjs';
import { BuildWindow } from './draw.mjs';
import { ListenToInput } from './input.mjs';

// The decimal separator of the browser's language, as it writes one and a half.
function DecimalText() {
  try {
    const part = new Intl.NumberFormat(navigator.language).formatToParts(1.5).find((p) => p.type === 'decimal');
    return part ? part.value : '.';
  } catch {
    return '.';
  }
}

function StartPage(api) {
  const view = BuildWindow(api.layout, () => api.selectsTextOnEntry('Program'));

  // One event, then what the form says follows it, in the form's order only: draw, announce the
  // results, open the error box, close.
  function Forward(event) {
    event();
    const state = api.state();
    if (state.step.draw) {
      view.Draw(state);
    }
    if (state.step.announcement !== null) {
      view.Announce(state.step.announcement);
    }
    if (state.step.error) {
      view.OpenErrorBox(state.step.error);
    }
    if (state.step.close) {
      view.CloseWindow();
    }
  }

  ListenToInput(api, view, Forward);
  document.getElementById('restart').addEventListener('click', () => {
    api.start(DecimalText());
    view.Reopen();
    view.Draw(api.state());
    Forward(() => api.activate());
  });
  // The first time the page has the focus the form places the cursor; later activations leave
  // it where it was.
  window.addEventListener('focus', () => Forward(() => api.activate()));
  window.addEventListener('languagechange', () => Forward(() => api.changeSeparator(DecimalText())));

  view.Draw(api.state());
  if (document.hasFocus()) {
    Forward(() => api.activate());
  }
}

KorvalinModule().then((module) => {
  const api = Bindings(module);
  api.start(DecimalText());
  StartPage(api);
  const program = document.getElementById('program');
  program.removeAttribute('aria-busy');
  program.dataset.ready = 'true';
  performance.mark('korvalin-ready');
}, (error) => {
  const message = document.createElement('p');
  message.textContent = 'Das Programm konnte nicht geladen werden: ' + error;
  document.getElementById('program').append(message);
});
