// What the page tests share: a static server for the built folder on a port the system picks,
// and Debian's Chromium driven through playwright-core (no browser of its own is downloaded).
import { createServer } from 'node:http';
import { readFile } from 'node:fs/promises';
import { extname, join, normalize } from 'node:path';
import { after, before } from 'node:test';
import assert from 'node:assert/strict';
import { chromium } from 'playwright-core';

import { siteDirectory } from './paths.mjs';

export { buildDirectory, formScript, repository, siteDirectory, singlePage } from './paths.mjs';

const types = {
  '.html': 'text/html; charset=utf-8',
  '.css': 'text/css; charset=utf-8',
  '.js': 'text/javascript; charset=utf-8',
  '.mjs': 'text/javascript; charset=utf-8',
  '.wasm': 'application/wasm',
  '.webmanifest': 'application/manifest+json',
  '.png': 'image/png',
};

// Serves directory on 127.0.0.1, each file with headers besides its type; resolves to { url, close }.
// Each request's path goes into requests, if given, as the server receives it.
export function Serve(directory, headers = {}, requests = null) {
  const server = createServer(async (request, response) => {
    const path = new URL(request.url, 'http://localhost').pathname;
    requests?.push(path);
    const file = normalize(join(directory, path === '/' ? 'index.html' : decodeURIComponent(path)));
    if (!file.startsWith(directory)) {
      response.writeHead(403).end();
      return;
    }
    try {
      const body = await readFile(file);
      response.writeHead(200, { 'Content-Type': types[extname(file)] ?? 'application/octet-stream', ...headers }).end(body);
    } catch {
      response.writeHead(404).end();
    }
  });
  return new Promise((done, fail) => {
    server.once('error', fail);
    server.listen(0, '127.0.0.1', () => {
      // Closed at once: a connection the browser opened ahead and never used would otherwise hold
      // the close back until node's header timeout, a minute.
      const close = () => new Promise((closed) => {
        server.close(closed);
        server.closeAllConnections();
      });
      done({ url: `http://127.0.0.1:${server.address().port}/`, close });
    });
  });
}

export const chromiumPath = process.env.KORVALIN_CHROMIUM ?? '/usr/bin/chromium';

// Headless Chromium with a fresh profile (playwright makes one per launch); the flags keep it
// off the network and working as root in a container.
export const browserOptions = {
  executablePath: chromiumPath,
  headless: true,
  args: ['--no-sandbox', '--disable-gpu', '--disable-quic', '--no-first-run', '--disable-background-networking',
         '--disable-component-update', '--disable-sync'],
};
export const LaunchBrowser = () => chromium.launch(browserOptions);

// Every page reports what its Content-Security-Policy refused as a console error, so a test that
// checks the console also checks the policy.
export function ReportPolicyViolations(context) {
  return context.addInitScript(() => {
    document.addEventListener('securitypolicyviolation', (event) => {
      console.error(`policy violation: ${event.effectiveDirective} refused ${event.blockedURI || 'inline'}`);
    });
  });
}

// What goes wrong in page, into problems: uncaught errors and console errors (policy violations among
// them, see above); returns problems.
export function CollectProblems(page, problems = []) {
  page.on('pageerror', (error) => problems.push(String(error)));
  page.on('console', (message) => {
    if (message.type() === 'error') {
      problems.push(message.text());
    }
  });
  return problems;
}

// A page in a new context of browser, loaded from url and ready (the module has started).
export async function OpenPage(browser, url, options = {}) {
  const context = await browser.newContext({ locale: 'de-DE', ...options });
  await ReportPolicyViolations(context);
  const page = await context.newPage();
  const problems = CollectProblems(page);
  await page.goto(url);
  await page.waitForSelector('#program[data-ready="true"]');
  return { context, page, problems };
}

// The built folder served and one Chromium for all tests of a file: started before its first test,
// closed after its last. Read `served.server.url` and `served.browser` inside the tests.
export function ServedBrowser() {
  const served = { server: null, browser: null };
  before(async () => {
    served.server = await Serve(siteDirectory);
    served.browser = await LaunchBrowser();
  });
  after(async () => {
    await served.browser?.close();
    await served.server?.close();
  });
  return served;
}

// A fresh page of the served folder at the start state for test t, closed after it; its problems
// (script errors, failed loads, policy violations) must stay empty.
export async function FreshPage(t, served, options = {}) {
  const opened = await OpenPage(served.browser, served.server.url, options);
  t.after(async () => {
    await opened.context.close();
    assert.deepEqual(opened.problems, []);
  });
  return opened.page;
}
