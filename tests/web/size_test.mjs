// The page's size budget: each of the two outputs at most 100 KB gzipped, as a visitor downloads it.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { readdirSync, readFileSync } from 'node:fs';
import { join } from 'node:path';
import { gzipSync } from 'node:zlib';
import { siteDirectory, singlePage } from './paths.mjs';

const BUDGET = 100 * 1024;
const gzipped = (file) => gzipSync(readFileSync(file), { level: 9 }).length;

test('the folder and the single file each stay within 100 KB gzipped', () => {
  const files = readdirSync(siteDirectory);
  for (const expected of ['index.html', 'korvalin.wasm', 'offline.mjs', 'sw.js']) {
    assert.ok(files.includes(expected), `${expected} missing from ${siteDirectory}`);
  }
  const site = files.reduce((sum, file) => sum + gzipped(join(siteDirectory, file)), 0);
  const single = gzipped(singlePage);
  console.log(`gzipped: folder ${site} bytes, korvalin.html ${single} bytes`);
  assert.ok(site <= BUDGET, `folder: ${site} bytes gzipped`);
  assert.ok(single <= BUDGET, `korvalin.html: ${single} bytes gzipped`);
});
