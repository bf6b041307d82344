// The module the page loads, run under node and driven through the page's own bindings
// (web/bindings.mjs): no exported name or code is written in a test.
import { readFileSync } from 'node:fs';
import { createRequire } from 'node:module';
import { join } from 'node:path';
import { buildDirectory, repository } from './paths.mjs';

const { Bindings, Drawn, Events } = await import(join(repository, 'web', 'bindings.mjs'));
export { Drawn, Events };

// A fresh instance of the module, with its bindings; each instance has its own form.
export async function LoadBindings() {
  const KorvalinModule = createRequire(import.meta.url)(join(buildDirectory, 'web', 'korvalin.js'));
  // The wasm file handed in as bytes: node's own fetch cannot load a file path.
  const module = await KorvalinModule({ wasmBinary: readFileSync(join(buildDirectory, 'web', 'korvalin.wasm')) });
  return Bindings(module);
}
