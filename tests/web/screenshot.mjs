// docs/screenshot-web.png: the page in Chromium after "Berechnen" with the start values.
//   node tests/web/screenshot.mjs docs/screenshot-web.png
import { resolve } from 'node:path';
import { LaunchBrowser, OpenPage, Serve, siteDirectory } from './harness.mjs';

const output = resolve(process.argv[2] ?? 'screenshot-web.png');
const server = await Serve(siteDirectory);
const browser = await LaunchBrowser();
try {
  const { page } = await OpenPage(browser, server.url, { viewport: { width: 565, height: 680 } });
  await page.waitForFunction(() => document.activeElement?.dataset?.name === 'Edit1');
  await page.keyboard.press('Enter');
  await page.waitForFunction(() => document.querySelector('[data-name="Edit6"]').value !== '');
  await page.screenshot({ path: output });
  console.log(`wrote ${output}`);
} finally {
  await browser.close();
  await server.close();
}
