// What the build puts into the page, from the linked module:
//   window.html            the caption bar and the window as markup, in the start state
//   window.css             the rules that place and colour its controls (window_markup.mjs)
//   title.txt              the page's title, the window's caption, as markup
//   codes.json             the layout's codes, which the page's bindings pass for keys, focus reasons
//                          and directions
//   korvalin.wasm.base64   the wasm as base64, for korvalin.html, which carries it inside
// node page_data.mjs korvalin.js korvalin.wasm OUTPUT_DIRECTORY
import { readFileSync, writeFileSync } from 'node:fs';
import { createRequire } from 'node:module';
import { join, resolve } from 'node:path';
import { Bindings } from './bindings.mjs';
import { WindowMarkup } from './window_markup.mjs';

const [glue, wasmFile, output] = process.argv.slice(2);
const wasm = readFileSync(wasmFile);
const KorvalinModule = createRequire(import.meta.url)(resolve(glue));
const api = Bindings(await KorvalinModule({ wasmBinary: wasm }));
// The start state is the same for every separator: the page starts the form with the point too.
api.start('.');
const { markup, style, title } = WindowMarkup(api.layout, api.state());
writeFileSync(join(output, 'window.html'), markup);
writeFileSync(join(output, 'window.css'), style);
writeFileSync(join(output, 'title.txt'), title);
writeFileSync(join(output, 'codes.json'), JSON.stringify(api.layout.codes));
writeFileSync(join(output, 'korvalin.wasm.base64'), wasm.toString('base64'));
