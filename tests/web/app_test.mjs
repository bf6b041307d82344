// The page as an app: kept by its service worker for use offline and replaced whole by a new
// build, installable from its manifest, and locked down by its Content-Security-Policy in both
// forms (the folder served, korvalin.html from disk).
//   node --test app_test.mjs        (after make web)
import { after, before, test } from 'node:test';
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { cpSync, mkdtempSync, readFileSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { pathToFileURL } from 'node:url';
import { chromium } from 'playwright-core';
import {
  CollectProblems, LaunchBrowser, OpenPage, ReportPolicyViolations, Serve, browserOptions, buildDirectory, repository,
  siteDirectory, singlePage,
} from './harness.mjs';

let browser;
let scratch;

before(async () => {
  browser = await LaunchBrowser();
  scratch = mkdtempSync(join(tmpdir(), 'korvalin-app-'));
});

after(async () => {
  await browser?.close();
  rmSync(scratch, { recursive: true, force: true });
});

const ready = (page) => page.waitForSelector('#program[data-ready="true"]');
const field = (page, name) => page.locator(`[data-name="${name}"]`).first();
const untilControlled = (page) => page.waitForFunction(() => navigator.serviceWorker.controller !== null);
const cacheNames = (page) => page.evaluate(() => caches.keys());

// Berechnen with the start values gives Rs1 = 20 in every build.
async function Calculates(page) {
  await field(page, 'BitBtn2').click();
  await page.waitForFunction(() => document.querySelector('[data-name="Edit4"]').value === '20.0000000000');
}

// The folder as assemble.cmake writes it for another version: a new build of the same page.
function Assemble(version) {
  const site = join(scratch, `site-${version}`);
  const web = join(buildDirectory, 'web');
  execFileSync('cmake', [
    `-DSOURCE_DIR=${join(repository, 'web')}`, `-DMODULE=${join(web, 'korvalin.js')}`,
    `-DSITE=${site}`,
    `-DSINGLE_PAGE=${join(scratch, `single-${version}.html`)}`,
    `-DICONS=${join(web, 'icon-192.png')};${join(web, 'icon-512.png')}`, `-DFAVICON=${join(web, 'icon-32.png')}`,
    `-DVERSION=${version}`,
    '-P', join(repository, 'web', 'assemble.cmake'),
  ]);
  return site;
}

const cacheOf = (site) => readFileSync(join(site, 'sw.js'), 'utf8').match(/const CACHE = '([^']+)'/)[1];

test('offline: after the first visit the page reloads, starts and calculates without the network', async (t) => {
  const root = join(scratch, 'offline');
  cpSync(siteDirectory, root, { recursive: true });
  const server = await Serve(root);
  t.after(() => server.close());
  const opened = await OpenPage(browser, server.url);
  t.after(() => opened.context.close());
  const { context, page, problems } = opened;
  await untilControlled(page);
  assert.deepEqual(await cacheNames(page), [cacheOf(root)]);

  await context.setOffline(true);
  await page.reload();
  await ready(page);
  await Calculates(page);
  // The server gone as well: nothing of the page comes from it any more.
  await server.close();
  await page.reload();
  await ready(page);
  await Calculates(page);
  assert.deepEqual(problems, []);
});

// The first visit downloads each file once: the worker fills its cache with the copies the page
// has just loaded (from the browser's HTTP cache, checked against the build's digests) and asks
// the server only for what the page did not load. The same whether the server lets the browser
// keep its files or asks it to check back each time.
test('a first visit asks the server for each file once, and the worker keeps them all', async (t) => {
  const SERVERS = [
    { name: 'no caching headers', headers: {} },
    { name: 'fresh for an hour', headers: { 'Cache-Control': 'max-age=3600' } },
    { name: 'checked back each time', headers: { 'Cache-Control': 'no-cache' } },
  ];
  const files = readFileSync(join(siteDirectory, 'sw.js'), 'utf8').match(/^  \['[^']+'/gm).map((entry) => entry.slice(4, -1));
  assert.ok(files.includes('./') && files.includes('korvalin.wasm'), files.join(' '));
  for (const server of SERVERS) {
    await t.test(server.name, async (t) => {
      const requests = [];
      const served = await Serve(siteDirectory, server.headers, requests);
      t.after(() => served.close());
      const { context, page, problems } = await OpenPage(browser, served.url);
      t.after(() => context.close());
      await untilControlled(page);
      // Taken over, the worker has filled its cache; the page then loads nothing more.
      const kept = await page.evaluate(async () => {
        const cache = await caches.open((await caches.keys())[0]);
        return (await cache.keys()).map((request) => new URL(request.url).pathname).sort();
      });
      const expected = files.map((file) => `/${file.replace('./', '')}`);
      assert.deepEqual(kept, [...expected, '/index.html'].sort());
      const counts = new Map();
      for (const path of requests) {
        counts.set(path, (counts.get(path) ?? 0) + 1);
      }
      assert.deepEqual([...counts].filter(([, count]) => count > 1), [], requests.join(' '));
      assert.deepEqual([...counts.keys()].sort(), [...expected, '/sw.js'].sort());
      assert.deepEqual(problems, []);
    });
  }
});

// The service workers of a browser context as Chromium reports them (CDP's ServiceWorker domain),
// watched from a blank page of that context, which is no client of any worker and so holds none
// back. untilVersion(predicate) resolves with the first version, reported before or after the
// call, that predicate accepts.
async function WatchWorkers(context) {
  const watcher = await context.newPage();
  const cdp = await context.newCDPSession(watcher);
  const versions = new Map();
  const waiting = new Set();
  cdp.on('ServiceWorker.workerVersionUpdated', ({ versions: updated }) => {
    for (const version of updated) {
      versions.set(version.versionId, version);
    }
    for (const wait of waiting) {
      wait();
    }
  });
  await cdp.send('ServiceWorker.enable');
  const untilVersion = (predicate) => new Promise((resolve) => {
    const wait = () => {
      const found = [...versions.values()].find(predicate);
      if (found) {
        waiting.delete(wait);
        resolve(found);
      }
    };
    waiting.add(wait);
    wait();
  });
  return { untilVersion };
}

// The registration's worker that waits behind the active one, once installed: after an update check
// that the page (offline.mjs) or this call started.
const untilWaitingWorker = (page) => page.evaluate(async () => {
  const registration = await navigator.serviceWorker.getRegistration();
  await registration.update();
  const worker = registration.waiting ?? registration.installing;
  if (worker.state !== 'installed') {
    await new Promise((resolve) => {
      worker.addEventListener('statechange', () => worker.state === 'installed' && resolve());
    });
  }
  return worker.state;
});

test('a new build replaces the cache whole, once no tab of the old one is open', { timeout: 60000 }, async (t) => {
  const old = Assemble('1.0.0-alt');
  const next = Assemble('9.9.9-neu');
  assert.notEqual(cacheOf(old), cacheOf(next));
  const root = join(scratch, 'served');
  cpSync(old, root, { recursive: true });
  // As a static host may send them: each file fresh for an hour in the browser's HTTP cache.
  const server = await Serve(root, { 'Cache-Control': 'max-age=3600' });
  t.after(() => server.close());
  const opened = await OpenPage(browser, server.url);
  t.after(() => opened.context.close());
  const { context, page, problems } = opened;
  await untilControlled(page);
  const workers = await WatchWorkers(context);
  const footer = (tab) => tab.locator('footer').textContent();
  assert.match(await footer(page), /1\.0\.0-alt/);

  rmSync(root, { recursive: true });
  cpSync(next, root, { recursive: true });
  // The new build's worker is installed beside the old one with its own cache, and waits: the open
  // tab, reloaded, still gets every file from the old build.
  assert.equal(await untilWaitingWorker(page), 'installed');
  const waiting = await workers.untilVersion((version) => version.status === 'installed');
  assert.deepEqual((await cacheNames(page)).sort(), [cacheOf(old), cacheOf(next)].sort());
  await page.reload();
  await ready(page);
  assert.match(await footer(page), /1\.0\.0-alt/);
  await Calculates(page);

  // The last tab of the old build closed, the new worker takes over; the next visit gets the new
  // build, and only its cache is left.
  await page.close();
  await workers.untilVersion((version) => version.versionId === waiting.versionId && version.status === 'activated');
  const visit = await context.newPage();
  CollectProblems(visit, problems);
  await visit.goto(server.url);
  await ready(visit);
  assert.match(await footer(visit), /9\.9\.9-neu/);
  assert.deepEqual(await cacheNames(visit), [cacheOf(next)]);
  await context.setOffline(true);
  await visit.reload();
  await ready(visit);
  assert.match(await footer(visit), /9\.9\.9-neu/);
  await Calculates(visit);
  assert.deepEqual(problems, []);
});

test('Chromium reads the manifest without errors and finds the page installable', async (t) => {
  const server = await Serve(siteDirectory);
  t.after(() => server.close());
  // Chromium installs nothing from an incognito profile, which every context of a launched browser
  // is: this test has a profile of its own.
  const context = await chromium.launchPersistentContext(join(scratch, 'profile'), browserOptions);
  t.after(() => context.close());
  await ReportPolicyViolations(context);
  const page = context.pages()[0] ?? await context.newPage();
  const problems = [];
  page.on('console', (message) => message.type() === 'error' && problems.push(message.text()));
  await page.goto(server.url);
  await ready(page);
  await untilControlled(page);
  const cdp = await context.newCDPSession(page);
  const manifest = await cdp.send('Page.getAppManifest');
  assert.deepEqual(manifest.errors, []);
  const data = JSON.parse(manifest.data);
  assert.equal(data.display, 'standalone');
  assert.equal(new URL(data.start_url, manifest.url).href, server.url);
  assert.deepEqual(data.icons.map((icon) => icon.sizes).sort(), ['192x192', '512x512']);
  for (const icon of data.icons) {
    const size = await page.evaluate(async (src) => {
      const image = new Image();
      image.src = src;
      await image.decode();
      return `${image.naturalWidth}x${image.naturalHeight}`;
    }, icon.src);
    assert.equal(size, icon.sizes);
  }
  const { installabilityErrors } = await cdp.send('Page.getInstallabilityErrors');
  assert.deepEqual(installabilityErrors, []);
  assert.deepEqual(problems, []);
});

// The icons are cut to a palette at build time (web/CMakeLists.txt), the tab's icon carried inside
// the page: each must still look as the
// drawing does, rendered afresh here by rsvg-convert, within 24 of 255 steps at any pixel (colours
// weighted by their coverage, so that the edge's nearly transparent pixels count as little as they
// show). The 64 colours of the build come to 14; 16 colours, where the edges turn visibly ragged,
// to 62.
test('the folder\'s icons and the tab\'s look as korvalin.svg drawn at their size', async (t) => {
  // The drawings beside the icons, so that the page may read both (its policy admits images of
  // its own origin only).
  const root = join(scratch, 'icons');
  cpSync(siteDirectory, root, { recursive: true });
  const server = await Serve(root);
  t.after(() => server.close());
  const { context, page, problems } = await OpenPage(browser, server.url);
  t.after(() => context.close());
  const tabIcon = await page.evaluate(() => document.querySelector('link[rel="icon"]').href);
  assert.match(tabIcon, /^data:image\/png;base64,/);
  for (const [size, icon] of [[32, tabIcon], [192, 'icon-192.png'], [512, 'icon-512.png']]) {
    const drawn = join(root, `drawn-${size}.png`);
    execFileSync('rsvg-convert', [`--width=${size}`, `--height=${size}`, `--output=${drawn}`,
      join(repository, 'data', 'korvalin.svg')], { timeout: 30000 });
    const difference = await page.evaluate(async ([built, reference, size]) => {
      const pixels = async (source) => {
        const image = new Image();
        image.src = source;
        await image.decode();
        const canvas = new OffscreenCanvas(size, size);
        const context = canvas.getContext('2d');
        context.drawImage(image, 0, 0);
        return { width: image.naturalWidth, data: context.getImageData(0, 0, size, size).data };
      };
      const [a, b] = [await pixels(built), await pixels(reference)];
      let largest = 0;
      for (let i = 0; i < a.data.length; i += 4) {
        largest = Math.max(largest, Math.abs(a.data[i + 3] - b.data[i + 3]));
        for (let c = 0; c < 3; c++) {
          largest = Math.max(largest, Math.abs(a.data[i + c] * a.data[i + 3] - b.data[i + c] * b.data[i + 3]) / 255);
        }
      }
      return { width: a.width, largest };
    }, [icon, `drawn-${size}.png`, size]);
    assert.equal(difference.width, size);
    assert.ok(difference.largest <= 24, `icon at ${size} px: ${difference.largest} steps of 255 from the drawing`);
  }
  assert.deepEqual(problems, []);
});

// The policy each form carries, read from the page itself.
async function Policy(page) {
  const text = await page.evaluate(
    () => document.querySelector('meta[http-equiv="Content-Security-Policy"]')?.content ?? '');
  return new Map(text.split(';').map((part) => part.trim().split(/\s+/)).map(([name, ...values]) => [name, values]));
}

const FORMS = [
  { name: 'served', url: async (t) => { const s = await Serve(siteDirectory); t.after(() => s.close()); return s.url; } },
  { name: 'korvalin.html from disk', url: async () => pathToFileURL(singlePage).href },
];

test('policy: shut but for the page\'s own script, style and WebAssembly; the page runs under it', async (t) => {
  for (const form of FORMS) {
    await t.test(form.name, async (t) => {
      const { context, page, problems } = await OpenPage(browser, await form.url(t));
      t.after(() => context.close());
      const policy = await Policy(page);
      for (const [directive, values] of [['default-src', ["'none'"]], ['object-src', ["'none'"]],
        ['frame-src', ["'none'"]], ['child-src', ["'none'"]], ['base-uri', ["'none'"]], ['form-action', ["'none'"]]]) {
        assert.deepEqual(policy.get(directive), values, directive);
      }
      for (const [directive, values] of policy) {
        for (const value of values) {
          assert.ok(!["'unsafe-inline'", "'unsafe-eval'", '*', 'http:', 'https:', 'blob:'].includes(value),
                    `${directive} ${value}`);
        }
      }
      assert.ok(policy.get('script-src').includes("'wasm-unsafe-eval'"));
      await Calculates(page);
      // The policy holds: a script the page did not bring is refused.
      const ran = await page.evaluate(() => new Promise((done) => {
        document.addEventListener('securitypolicyviolation', () => done(window.injected === true), { once: true });
        const script = document.createElement('script');
        script.textContent = 'window.injected = true;';
        document.body.append(script);
      }));
      assert.equal(ran, false);
      assert.ok(problems.includes('policy violation: script-src-elem refused inline'), problems.join('\n'));
      assert.deepEqual(problems.filter((problem) => !/inline/.test(problem)), []);
    });
  }
});

test('markup typed into a field stays text: the error box shows it, nothing of it runs', async (t) => {
  const texts = ['<img src=x onerror=window.pwned=1>', '<script>window.pwned=1</script>'];
  for (const form of FORMS) {
    for (const text of texts) {
      await t.test(`${form.name}: ${text}`, async (t) => {
        const { context, page, problems } = await OpenPage(browser, await form.url(t));
        t.after(() => context.close());
        await field(page, 'Edit1').click();
        await page.keyboard.press('Control+A');
        await page.keyboard.type(text);
        await page.keyboard.press('Enter');
        await page.waitForSelector('#error-box[open]');
        assert.equal(await page.locator('#error-quoted').textContent(), text);
        assert.equal(await page.locator('#error-box img, #error-box script').count(), 0);
        assert.equal(await page.evaluate(() => window.pwned), undefined);
        assert.deepEqual(problems, []);
      });
    }
  }
});

test('korvalin.html stays one file without a worker or a manifest', async () => {
  const context = await browser.newContext();
  await ReportPolicyViolations(context);
  const page = await context.newPage();
  const requests = [];
  page.on('request', (request) => requests.push(request.url()));
  await page.goto(pathToFileURL(singlePage).href);
  await ready(page);
  assert.equal(await page.evaluate(() => document.querySelector('link[rel="manifest"]')), null);
  assert.equal(await page.evaluate(() => navigator.serviceWorker?.controller ?? null), null);
  assert.deepEqual(requests.filter((url) => !url.startsWith('data:')), [pathToFileURL(singlePage).href]);
  await context.close();
});
