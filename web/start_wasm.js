// The wasm compiled from the first moment, off the main thread, while the browser parses and draws
// the window; page.mjs instantiates the compiled module once the module's glue asks for it.
// korvalin.html carries the wasm deflated and as base64 in a data block ahead of this script (a
// page opened from file:// may fetch no file; deflated first, the block gzips to 34 KB rather than
// the 44 KB of the plain wasm's base64); the folder's page fetches korvalin.wasm and compiles it as
// it arrives.
const korvalinWasm = (() => {
  const inlined = document.getElementById('korvalin-wasm');
  if (!inlined) {
    return WebAssembly.compileStreaming(fetch('korvalin.wasm'));
  }
  // Decoded natively where the browser can: a loop over 50,000 characters costs the start a few
  // milliseconds before it is optimised.
  let deflated;
  if (Uint8Array.fromBase64) {
    deflated = Uint8Array.fromBase64(inlined.textContent);
  } else {
    const text = atob(inlined.textContent);
    deflated = new Uint8Array(text.length);
    for (let i = 0; i < text.length; i++) {
      deflated[i] = text.charCodeAt(i);
    }
  }
  // Inflated by the browser as it is compiled, as a fetched wasm would be.
  const wasm = new Blob([deflated]).stream().pipeThrough(new DecompressionStream('deflate-raw'));
  return WebAssembly.compileStreaming(new Response(wasm, { headers: { 'Content-Type': 'application/wasm' } }));
})();
// A failure is reported by the page once it waits for the module, not by the browser before that.
korvalinWasm.catch(() => {});
