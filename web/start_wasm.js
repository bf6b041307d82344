// The wasm compiled from the first moment, off the main thread, while the browser parses and draws
// the window; page.mjs instantiates the compiled module once the module's glue asks for it.
// korvalin.html carries the wasm as base64 in a data block ahead of this script (a page opened
// from file:// may fetch no file); the folder's page fetches korvalin.wasm and compiles it as it
// arrives.
const korvalinWasm = (() => {
  const inlined = document.getElementById('korvalin-wasm');
  if (!inlined) {
    return WebAssembly.compileStreaming(fetch('korvalin.wasm'));
  }
  // Decoded natively where the browser can: a loop over 110,000 characters costs the start
  // several milliseconds before it is optimised.
  if (Uint8Array.fromBase64) {
    return WebAssembly.compile(Uint8Array.fromBase64(inlined.textContent));
  }
  const text = atob(inlined.textContent);
  const bytes = new Uint8Array(text.length);
  for (let i = 0; i < text.length; i++) {
    bytes[i] = text.charCodeAt(i);
  }
  return WebAssembly.compile(bytes);
})();
// A failure is reported by the page once it waits for the module, not by the browser before that.
korvalinWasm.catch(() => {});
