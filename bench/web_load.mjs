// Load-to-ready time and size of the page, in Debian's Chromium (headless), against peers in the
// same run. Each load is a fresh browser context (empty cache); the variants alternate, and the
// median of N loads of each is reported. Time is from the start of navigation to the mark the
// variant sets when it is usable.
//   node bench/web_load.mjs [N]          (after make web; playwright-core from tests/web)
// It ends with each form's ratio to the static page.
//
//   page, served        the folder from a local server, until the window is drawn and usable
//   page, file://       korvalin.html opened from disk, the same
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
const singleSize = readFileSync(singlePage).length;
const head = `<!DOCTYPE html><meta charset="utf-8"><script>addEventListener('load', () => performance.mark('korvalin-ready'));</script><!--`;
writeFileSync(join(scratch, 'static.html'), head + 'x'.repeat(singleSize - head.length - 4) + '-->\n');

// The page tells the bench when it is ready by a console line, which costs the load nothing: a
// waitForFunction would put playwright's own script (some 300 KB) into the page while it loads.
const SayWhenReady = () => new PerformanceObserver((list, observer) => {
  if (list.getEntriesByName('korvalin-ready').length > 0) {
    observer.disconnect();
    console.log('korvalin-ready');
  }
}).observe({ type: 'mark' });

const server = await Serve(scratch);
const browser = await LaunchBrowser();
const variants = [
  ['page, served', server.url + 'index.html'],
  ['page, file://', pathToFileURL(singlePage).href],
  ['module alone', server.url + 'module.html'],
  ['static page of the same size', server.url + 'static.html'],
];
const times = new Map(variants.map(([name]) => [name, []]));
try {
  for (let round = 0; round < rounds; round++) {
    for (const [name, url] of variants) {
      const context = await browser.newContext();
      await context.addInitScript(SayWhenReady);
      const page = await context.newPage();
      const said = page.waitForEvent('console', (message) => message.text() === 'korvalin-ready');
      await page.goto(url, { waitUntil: 'commit' });
      await said;
      times.get(name).push(await page.evaluate(() => performance.getEntriesByName('korvalin-ready')[0].startTime));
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
const staticTime = median(times.get('static page of the same size'));
console.log('Ratio to the static page of the same size (the aim: at most 1.5):');
for (const name of ['page, served', 'page, file://']) {
  console.log(`  ${name.padEnd(30)} ${(median(times.get(name)) / staticTime).toFixed(2).padStart(5)}`);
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
