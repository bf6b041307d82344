// The page: hands every input to the module's form as an event and carries out the step it
// returns, in its order; it decides nothing itself (no number is read or written here, no rule of
// the window applied).
import { Bindings, Events } from './bindings.mjs';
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
function LearnSeparatorLater(Dispatch) {
  let known = false;
  const Learn = () => {
    if (!known) {
      known = true;
      Dispatch(Events.changeSeparator(DecimalText()));
    }
  };
  // After the frame that shows the ready window.
  requestAnimationFrame(() => setTimeout(Learn));
  return Learn;
}

function StartPage(api, view) {
  // The error box's width needs its font measured on a canvas and the page laid out, which at the
  // start made the page ready some 7 ms later from disk (bench/web_load.mjs): so it is taken when a
  // step opens the box, and again whenever the browser's window changes its size.
  const SizeErrorBox = () => view.SizeErrorBox(api.errorBoxTextWidth);
  window.addEventListener('resize', SizeErrorBox);
  // One event: one call into the module, then its step carried out.
  const Dispatch = (event) => {
    const step = api.dispatch(event);
    if (step.effects.some((effect) => effect.report)) {
      SizeErrorBox();
    }
    view.Apply(step);
    return step;
  };
  const LearnSeparator = LearnSeparatorLater(Dispatch);
  const Forward = (event) => {
    LearnSeparator();
    return Dispatch(event);
  };

  ListenToInput(api, view, Forward);
  document.getElementById('restart').addEventListener('click', () => Forward(Events.restart()));
  window.addEventListener('languagechange', () => Forward(Events.changeSeparator(DecimalText())));

  // The window stands drawn in the start state the form begins in (window_markup.mjs).
  view.root.inert = false;
  if (document.hasFocus()) {
    Dispatch(Events.activate());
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
// to input (inert) until the module has started.
const loading = LoadModule();
const view = ViewOfWindow();
loading.then((module) => {
  const api = Bindings(module, { codes: JSON.parse(document.getElementById('korvalin-codes').textContent) });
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
