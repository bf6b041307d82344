// What a first visit to the served folder downloads, in Debian's Chromium (headless, empty
// profile): every request the server receives until the service worker controls the page, with
// the bytes it sent and what they come to gzipped, as a server compressing them would send them.
//   node bench/first_visit.mjs [FOLDER]        (after make web; playwright-core from tests/web)
import { readFileSync } from 'node:fs';
import { join, resolve } from 'node:path';
import { gzipSync } from 'node:zlib';
import { LaunchBrowser, OpenPage, Serve, siteDirectory } from '../tests/web/harness.mjs';

const folder = resolve(process.argv[2] ?? siteDirectory);
const requests = [];
const server = await Serve(folder, {}, requests);
const browser = await LaunchBrowser();
try {
  const { page } = await OpenPage(browser, server.url);
  await page.waitForFunction(() => navigator.serviceWorker.controller !== null);
  let bytes = 0;
  let gzipped = 0;
  for (const path of requests) {
    const body = readFileSync(join(folder, path === '/' ? 'index.html' : path));
    bytes += body.length;
    gzipped += gzipSync(body, { level: 9 }).length;
  }
  const folderGzipped = [...new Set(requests.map((path) => (path === '/' ? 'index.html' : path.slice(1))))]
    .reduce((sum, file) => sum + gzipSync(readFileSync(join(folder, file)), { level: 9 }).length, 0);
  console.log(`${requests.length} requests: ${requests.join(' ')}`);
  console.log(`${bytes} bytes sent, ${gzipped} gzipped; the distinct files ${folderGzipped} gzipped`);
} finally {
  await browser.close();
  await server.close();
}
