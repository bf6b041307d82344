// The page: draws what the module's form says and hands every input back to it as an event; it
// decides nothing itself (no number is read or written here, no rule of the window applied).
import { Bindings } from './bindings.mjs';
import { ViewOfWindow } from './draw.mjs';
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

// The separator matters only once the form reads a number, yet the browser's first
// Intl.NumberFormat costs more than the rest of the start together (ICU's number data: some 50 ms
// in Chromium on a slow machine). So the form starts with the point, and the page looks the
// language's separator up in the first free moment after the window is shown, or before the first
// input if that comes sooner: no event reaches the form before it.
function LearnSeparatorLater(api) {
  let known = false;
  const Learn = () => {
    if (!known) {
      known = true;
      api.changeSeparator(DecimalText());
    }
  };
  // After the frame that shows the ready window.
  requestAnimationFrame(() => setTimeout(Learn));
  return Learn;
}

function StartPage(api, view) {
  const LearnSeparator = LearnSeparatorLater(api);
  // What the form says follows its last event, in the form's order only: draw, announce the
  // results, open the error box, close.
  function FollowStep() {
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
  // One event of the user's, then what follows it.
  function Forward(event) {
    LearnSeparator();
    event();
    FollowStep();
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

  view.root.inert = false;
  view.Draw(api.state());
  if (document.hasFocus()) {
    api.activate();
    FollowStep();
  }
}

// The module, started with the wasm that start_wasm.js compiles (korvalinWasm) since the page's
// first line: the glue takes the instance when it asks (instantiateWasm). A failure rejects what the
// page waits for, as the glue's own loading would.
function LoadModule() {
  let fail;
  const failed = new Promise((resolve, reject) => {
    fail = reject;
  });
  const instantiateWasm = (imports, receive) => {
    korvalinWasm.then((compiled) => WebAssembly.instantiate(compiled, imports)).then((instance) => receive(instance), fail);
    return {};
  };
  return Promise.race([KorvalinModule({ instantiateWasm }), failed]);
}

// Meanwhile the window stands drawn as the build wrote it into the page, in the start state, shut
// to input (inert) until the module has started and its state is drawn.
const loading = LoadModule();
let api = null;
const view = ViewOfWindow(() => api.selectsTextOnEntry('Program'));
loading.then((module) => {
  api = Bindings(module, { codes: JSON.parse(document.getElementById('korvalin-codes').textContent) });
  api.start('.');
  StartPage(api, view);
  const program = document.getElementById('program');
  program.removeAttribute('aria-busy');
  program.dataset.ready = 'true';
  performance.mark('korvalin-ready');
}, (error) => {
  const message = document.createElement('p');
  message.textContent = 'Das Programm konnte nicht geladen werden: ' + error;
  document.getElementById('program').append(message);
});
