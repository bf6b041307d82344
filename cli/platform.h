#pragma once

#include <cstddef>
#include <cstdio>
#include <string>

// The few places where the console tool needs more than standard C++: everything POSIX-specific
// lives in platform.cpp behind one #ifdef, so the tool builds for Windows as well.
namespace korvalin::cli {

// Makes sure descriptors 0, 1 and 2 are open before the tool opens anything, so no file it opens
// can take the place of a closed standard stream. A closed one gets /dev/null in the opposite
// direction (stdin write-only, stdout and stderr read-only): using it then fails visibly instead
// of silently succeeding, and "korvalin-calc ... >&-" reports a write failure.
void ReserveStandardDescriptors();

// Reads up to `size` bytes of the stream's descriptor, returning as soon as some are there (fread
// would wait for a whole block, while a co-process sends one line and waits for its answer).
// Returns the count, 0 at the end of the input, or -1 with errno set. The stream's own stdio
// buffer must not be used for reading as well.
std::ptrdiff_t ReadAvailable(std::FILE* stream, char* buffer, std::size_t size);

// Makes the terminal show the tool's German texts ("ungültiger", "zurück") as written: the texts
// are UTF-8, which a Windows console shows only after switching its output code page. Elsewhere
// terminals take UTF-8 as it comes and this does nothing. Call once at start-up.
void PrepareConsoleOutput();

// True when the stream is an interactive terminal (answers are then written line by line).
bool IsTerminal(std::FILE* stream);

// A short German description of an errno value, for messages such as
// "Schreibfehler auf der Standardausgabe: Kein Platz mehr auf dem Gerät".
// The tool's messages are German whatever the locale, so the C library's strerror is not used.
std::string SystemErrorText(int errorNumber);

}  // namespace korvalin::cli
