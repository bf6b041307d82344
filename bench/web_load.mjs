// Load-to-ready time and size of the page, in Debian's Chromium (headless), against peers in the
// same run. Each load is a fresh browser context (empty cache); the variants alternate, and the
// median of N loads of each is reported. Time is from the start of navigation to the mark the
// variant sets when it is usable.
//   node bench/web_load.mjs [N]          (after make web; playwright-core from tests/web)
// It ends with each form's ratio to its script-free copy and to the static page, and where each
// form's time goes.
//
//   page, served        the folder from a local server, until the window is drawn and usable
//   page, file://       korvalin.html opened from disk, the same
//   no script, served   index.html with every script element taken out (the module's glue, the
//                       page's script, the data blocks), from the same server, until load and its
//                       layout (forced then, as the page's script forces it when it moves the
//                       focus into the window): the floor for drawing this window, which the
//                       markup and the style alone draw
//   no script, file://  korvalin.html so, from disk
//   module alone        korvalin.js (the glue as linked) + korvalin.wasm from the server, until the
//                       module has started and answered its first call (Chromium compiles a function
//                       on its first call)
//   static page         an HTML file of korvalin.html's size holding only a comment, until load
import { mkdtempSync, readFileSync, readdirSync, rmSync, symlinkSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { pathToFileURL } from 'node:url';
import { gzipSync } from 'node:zlib';
import { buildDirectory, LaunchBrowser, Serve, siteDirectory, singlePage } from '../tests/web/harness.mjs';

const rounds = Number(process.argv[2] ?? 15);
const scratch = mkdtempSync(join(tmpdir(), 'korvalin-bench-'));
for (const file of readdirSync(siteDirectory)) {
  symlinkSync(join(siteDirectory, file), join(scratch, file));
}
// The folder's page carries the module's glue inside; the module alone loads it as the build wrote it.
symlinkSync(join(buildDirectory, 'web', 'korvalin.js'), join(scratch, 'korvalin.js'));
writeFileSync(join(scratch, 'module.html'), `<!DOCTYPE html><meta charset="utf-8"><script src="korvalin.js"></script>
<script>KorvalinModule().then((m) => { m._korvalin_draw_all(); performance.mark('korvalin-ready'); });</script>\n`);
const WithoutScripts = (html) => html.replace(/<script\b[^>]*>[\s\S]*?<\/script>\n?/g, '');
writeFileSync(join(scratch, 'no-script.html'), WithoutScripts(readFileSync(join(siteDirectory, 'index.html'), 'utf8')));
const singleWithoutScripts = join(scratch, 'korvalin-no-script.html');
writeFileSync(singleWithoutScripts, WithoutScripts(readFileSync(singlePage, 'utf8')));
const singleSize = readFileSync(singlePage).length;
const head = `<!DOCTYPE html><meta charset="utf-8"><script>addEventListener('load', () => performance.mark('korvalin-ready'));</script><!--`;
writeFileSync(join(scratch, 'static.html'), head + 'x'.repeat(singleSize - head.length - 4) + '-->\n');

// The page tells the bench when it is ready by a console line, which costs the load nothing: a
// waitForFunction would put playwright's own script (some 300 KB) into the page while it loads.
// A page without a script is ready at its load event, laid out. On the way, the wasm's compile,
// the glue's and the page's scripts and the module's start are marked, to show where the time goes.
const SayWhenReady = () => {
  new PerformanceObserver((list, observer) => {
    if (list.getEntriesByName('korvalin-ready').length > 0) {
      observer.disconnect();
      console.log('korvalin-ready');
    }
  }).observe({ type: 'mark' });
  addEventListener('load', () => {
    if (!document.querySelector('script')) {
      // Laid out as the page is when its script moves the focus into the window.
      document.documentElement.getBoundingClientRect();
      performance.mark('korvalin-ready');
    }
  });
  const Marked = (name) => {
    const original = WebAssembly[name];
    WebAssembly[name] = function (...args) {
      performance.mark(`bench-${name}-called`);
      return original.apply(this, args).then((result) => {
        performance.mark(`bench-${name}-done`);
        return result;
      });
    };
  };
  ['compile', 'compileStreaming', 'instantiate'].forEach(Marked);
  // The module's glue defines KorvalinModule when it has run; the page's script calls it first thing.
  let glue;
  Object.defineProperty(window, 'KorvalinModule', {
    configurable: true,
    get: () => glue && ((...args) => {
      performance.mark('bench-script-run');
      return glue(...args).then((module) => {
        performance.mark('bench-module-started');
        return module;
      });
    }),
    set: (value) => {
      performance.mark('bench-glue-run');
      glue = value;
    },
  });
};

// Milliseconds from the start of navigation: the end of the page's response, its first paint with
// content, the end of parsing (domInteractive: the page's inline scripts have run), the wasm's
// fetch (served) and compile, the module's glue and the page's script run, the wasm instantiated,
// the module started (its glue's promise), the load event and ready.
const Timeline = () => {
  const [navigation] = performance.getEntriesByType('navigation');
  const at = (name) => performance.getEntriesByName(name)[0]?.startTime;
  return {
    'response end': navigation.responseEnd,
    'first contentful paint': at('first-contentful-paint'),
    'parsed (domInteractive)': navigation.domInteractive,
    'wasm fetched': performance.getEntriesByType('resource').find((entry) => entry.name.endsWith('.wasm'))?.responseEnd,
    'wasm compile called': at('bench-compileStreaming-called') ?? at('bench-compile-called'),
    'wasm compiled': at('bench-compileStreaming-done') ?? at('bench-compile-done'),
    'glue run': at('bench-glue-run'),
    'page script run': at('bench-script-run'),
    'wasm instantiated': at('bench-instantiate-done'),
    'module started': at('bench-module-started'),
    'load event': navigation.loadEventStart || undefined,
    ready: at('korvalin-ready'),
  };
};

const server = await Serve(scratch);
const browser = await LaunchBrowser();
const variants = [
  ['page, served', server.url + 'index.html'],
  ['page, file://', pathToFileURL(singlePage).href],
  ['no script, served', server.url + 'no-script.html'],
  ['no script, file://', pathToFileURL(singleWithoutScripts).href],
  ['module alone', server.url + 'module.html'],
  ['static page of the same size', server.url + 'static.html'],
];
const times = new Map(variants.map(([name]) => [name, []]));
const timelines = new Map(variants.map(([name]) => [name, []]));
try {
  for (let round = 0; round < rounds; round++) {
    for (const [name, url] of variants) {
      const context = await browser.newContext();
      await context.addInitScript(SayWhenReady);
      const page = await context.newPage();
      const said = page.waitForEvent('console', (message) => message.text() === 'korvalin-ready');
      await page.goto(url, { waitUntil: 'commit' });
      await said;
      // The load event may come after ready: its time is taken once it has come.
      await page.waitForLoadState('load');
      const timeline = await page.evaluate(Timeline);
      times.get(name).push(timeline.ready);
      timelines.get(name).push(timeline);
      await context.close();
    }
  }
} finally {
  await browser.close();
  await server.close();
  rmSync(scratch, { recursive: true, force: true });
}

const median = (values) => {
  const sorted = [...values].sort((a, b) => a - b);
  const middle = sorted.length >> 1;
  return sorted.length % 2 ? sorted[middle] : (sorted[middle - 1] + sorted[middle]) / 2;
};
console.log(`Load to ready, median of ${rounds} loads each (min - max):`);
for (const [name, values] of times) {
  console.log(`  ${name.padEnd(30)} ${median(values).toFixed(0).padStart(5)} ms  (${Math.min(...values).toFixed(0)} - ${Math.max(...values).toFixed(0)})`);
}
const ratio = (name, floor) => (median(times.get(name)) / median(times.get(floor))).toFixed(2).padStart(5);
console.log('Ratio to the script-free copy of the same form (the aim: at most 1.15):');
console.log(`  ${'page, served'.padEnd(30)} ${ratio('page, served', 'no script, served')}`);
console.log(`  ${'page, file://'.padEnd(30)} ${ratio('page, file://', 'no script, file://')}`);
const loaded = (name) => median(timelines.get(name).map((timeline) => timeline['load event']));
console.log('The same, to the script-free copy at its load event, before its layout:');
console.log(`  ${'page, served'.padEnd(30)} ${(median(times.get('page, served')) / loaded('no script, served')).toFixed(2).padStart(5)}`);
console.log(`  ${'page, file://'.padEnd(30)} ${(median(times.get('page, file://')) / loaded('no script, file://')).toFixed(2).padStart(5)}`);
console.log('Ratio to the static page of the same size:');
for (const name of ['page, served', 'page, file://', 'no script, served', 'no script, file://']) {
  console.log(`  ${name.padEnd(30)} ${ratio(name, 'static page of the same size')}`);
}
console.log('Where the time goes, medians in ms from the start of navigation:');
const points = Object.keys(timelines.get('page, served')[0]);
console.log(`  ${''.padEnd(26)}${['page, served', 'page, file://', 'no script, served', 'no script, file://']
  .map((name) => name.padStart(20)).join('')}`);
for (const point of points) {
  const cells = ['page, served', 'page, file://', 'no script, served', 'no script, file://'].map((name) => {
    const values = timelines.get(name).map((timeline) => timeline[point]).filter((value) => value !== undefined);
    return (values.length > 0 ? median(values).toFixed(1) : '-').padStart(20);
  });
  console.log(`  ${point.padEnd(26)}${cells.join('')}`);
}
console.log('Sizes, raw and gzipped (level 9):');
const size = (file) => {
  const bytes = readFileSync(file);
  return [bytes.length, gzipSync(bytes, { level: 9 }).length];
};
let total = [0, 0];
for (const file of readdirSync(siteDirectory).sort()) {
  const [raw, gz] = size(join(siteDirectory, file));
  total = [total[0] + raw, total[1] + gz];
  console.log(`  site/${file.padEnd(24)} ${String(raw).padStart(7)} ${String(gz).padStart(7)}`);
}
console.log(`  ${'site/ in all'.padEnd(29)} ${String(total[0]).padStart(7)} ${String(total[1]).padStart(7)}`);
const [raw, gz] = size(singlePage);
console.log(`  ${'korvalin.html'.padEnd(29)} ${String(raw).padStart(7)} ${String(gz).padStart(7)}`);
