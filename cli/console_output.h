#pragma once

namespace korvalin {

// Makes the terminal show the tool's German texts ("ungültiger", "zurück") as written: the texts
// are UTF-8, which a Windows console shows only after switching its output code page. Elsewhere
// terminals take UTF-8 as it comes and this does nothing. Call once at start-up.
void PrepareConsoleOutput();

}  // namespace korvalin
