#pragma once

#include <windows.h>

namespace korvalin::win32 {

// Shows the window and runs the message loop until it is closed; every error on the way is shown
// in the error box. Returns the exit code, 0.
int RunApplication(HINSTANCE instance, int showCommand);

}  // namespace korvalin::win32
