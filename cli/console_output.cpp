#include "cli/console_output.h"

#ifdef _WIN32
#define WIN32_LEAN_AND_MEAN
#include <windows.h>
#endif

namespace korvalin {

void PrepareConsoleOutput()
{
#ifdef _WIN32
    // Fails harmlessly when there is no console (output into a file or a pipe), where the bytes
    // pass through unchanged.
    SetConsoleOutputCP(CP_UTF8);
#endif
}

}  // namespace korvalin
