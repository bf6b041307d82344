// The page's size budget, as a visitor downloads it: each of the two outputs at most 60 KB gzipped,
// and the icons, which a first visit fetches with the rest, at most 10 KB of the folder's.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { readdirSync, readFileSync } from 'node:fs';
import { join } from 'node:path';
import { gzipSync } from 'node:zlib';
import { siteDirectory, singlePage } from './paths.mjs';

const BUDGET = 60 * 1024;
const ICON_BUDGET = 10 * 1024;
const gzipped = (file) => gzipSync(readFileSync(file), { level: 9 }).length;

test('the folder and the single file each stay within 60 KB gzipped, the icons within 10 KB', () => {
  const files = readdirSync(siteDirectory).sort();
  for (const expected of ['index.html', 'korvalin.wasm', 'offline.mjs', 'sw.js', 'icon-192.png', 'icon-512.png']) {
    assert.ok(files.includes(expected), `${expected} missing from ${siteDirectory}`);
  }
  const sizes = new Map(files.map((file) => [file, gzipped(join(siteDirectory, file))]));
  const site = [...sizes.values()].reduce((sum, size) => sum + size, 0);
  const icons = [...sizes].filter(([file]) => file.endsWith('.png')).reduce((sum, [, size]) => sum + size, 0);
  const single = gzipped(singlePage);
  console.log(`gzipped: folder ${site} bytes (${[...sizes].map(([file, size]) => `${file} ${size}`).join(', ')}), ` +
              `korvalin.html ${single} bytes`);
  assert.ok(site <= BUDGET, `folder: ${site} bytes gzipped`);
  assert.ok(single <= BUDGET, `korvalin.html: ${single} bytes gzipped`);
  assert.ok(icons <= ICON_BUDGET, `icons: ${icons} bytes gzipped`);
});
