// What the build puts into the page's markup, from the linked module:
//   layout.json            the form's layout as korvalin_layout gives it; the layout is fixed, so the
//                          page reads it from its markup and builds the window while the module loads
//   korvalin.wasm.base64   the wasm as base64, for korvalin.html, which carries it inside
// node page_data.mjs korvalin.js korvalin.wasm OUTPUT_DIRECTORY
import { readFileSync, writeFileSync } from 'node:fs';
import { createRequire } from 'node:module';
import { join, resolve } from 'node:path';

const [glue, wasmFile, output] = process.argv.slice(2);
const wasm = readFileSync(wasmFile);
const KorvalinModule = createRequire(import.meta.url)(resolve(glue));
const module = await KorvalinModule({ wasmBinary: wasm });
const layout = module.UTF8ToString(module._korvalin_layout());
JSON.parse(layout);
writeFileSync(join(output, 'layout.json'), layout);
writeFileSync(join(output, 'korvalin.wasm.base64'), wasm.toString('base64'));
