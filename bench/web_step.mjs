// What one event costs the page at the module's border, under node with the page's own bindings
// (web/bindings.mjs): calls into the module per event, the size of the step it returns, and the
// time of the call with the step parsed. Beside the step the page gets (only what changed), the
// same session with the whole state written and parsed after every event (drawAll, the drawing
// of everything), the other way a step could have been given.
//   node bench/web_step.mjs [ROUNDS]     (after make web)
import { readFileSync } from 'node:fs';
import { createRequire } from 'node:module';
import { join } from 'node:path';
import { performance } from 'node:perf_hooks';
import { buildDirectory, repository } from '../tests/web/paths.mjs';

const { Bindings, Events } = await import(join(repository, 'web', 'bindings.mjs'));
const rounds = Number(process.argv[2] ?? 200);

const KorvalinModule = createRequire(import.meta.url)(join(buildDirectory, 'web', 'korvalin.js'));
const module = await KorvalinModule({ wasmBinary: readFileSync(join(buildDirectory, 'web', 'korvalin.wasm')) });
// Every call into the module counted: its exports are the functions whose names start with "_"
// (the glue replaces each by the wasm function on its first call, so they are counted as read).
let calls = 0;
const counted = new Proxy(module, {
  get(target, key) {
    const value = target[key];
    if (typeof key === 'string' && key.startsWith('_') && typeof value === 'function') {
      return (...args) => {
        calls++;
        return value(...args);
      };
    }
    return value;
  },
});
const api = Bindings(counted);

// A session as a user has it: typing three values key by key, Tab, Enter, the other direction,
// the total with R4 and R5, a bad text and its error, Escape, a pasted long text.
function Typing(field, text) {
  return [...text].map((_, at) => Events.editText(field, text.slice(0, at + 1), at + 1));
}
const session = [
  Events.changeSeparator(','), Events.activate(),
  ...Typing(0, '470'), Events.tab(true), ...Typing(1, '1200'), Events.tab(true), ...Typing(2, '33'),
  Events.key('Enter', {}), Events.moveFocus('Edit4', 'Mouse', 3), Events.key('Left', {}),
  Events.selectDirection('StarToDelta'), ...Typing(3, '10'), Events.tab(true), ...Typing(4, '20'), Events.tab(true),
  ...Typing(5, '30'), Events.click('BitBtn2'), Events.setTotal(true), Events.moveFocus('Edit7', 'Mouse', 0),
  ...Typing(6, '4,7'), Events.tab(true), ...Typing(7, 'abc'), Events.key('Enter', { meta: true }),
  Events.key('Escape', {}), Events.editText(3, '9'.repeat(2000), 2000), Events.key('Enter', {}),
  Events.selectDirection('DeltaToStar'),
];

function Run(whole) {
  api.start('.');
  let bytes = 0;
  const started = performance.now();
  for (const event of session) {
    const step = api.dispatch(event);
    bytes += JSON.stringify(step).length;
    if (whole) {
      const state = api.drawAll();
      bytes += JSON.stringify(state).length;
    }
  }
  return { time: performance.now() - started, bytes };
}

// Warm up, then alternate the two ways so that neither has the warmer machine.
for (let i = 0; i < 20; i++) {
  Run(false);
  Run(true);
}
const times = { changes: [], whole: [] };
let bytes = {};
calls = 0;
Run(false);
const callsPerSession = calls - 1;  // less the start
for (let i = 0; i < rounds; i++) {
  for (const way of ['changes', 'whole']) {
    const run = Run(way === 'whole');
    times[way].push(run.time);
    bytes[way] = run.bytes;
  }
}
const median = (list) => [...list].sort((a, b) => a - b)[Math.floor(list.length / 2)];
const perEvent = (ms) => (ms * 1000 / session.length).toFixed(1);
console.log(`${session.length} events a session, ${rounds} sessions each way; calls into the module: ` +
            `${callsPerSession} a session (${(callsPerSession / session.length).toFixed(2)} an event)`);
console.log(`only what changed:   ${(bytes.changes / session.length).toFixed(0)} bytes of JSON an event, ` +
            `${perEvent(median(times.changes))} µs an event (median session ${median(times.changes).toFixed(2)} ms)`);
console.log(`plus the whole state: ${(bytes.whole / session.length).toFixed(0)} bytes of JSON an event, ` +
            `${perEvent(median(times.whole))} µs an event (median session ${median(times.whole).toFixed(2)} ms)`);
