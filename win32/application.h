#pragma once

#include <windows.h>

namespace korvalin::win32 {

// The named mutex the program holds while it runs, in the session's namespace: the installer and
// the uninstaller (win32/installer/korvalin.nsi, which spells the same name) open it to find a
// running program.
inline constexpr const wchar_t* kRunningMutexName = L"Local\\Korvalin";

// Shows the window and runs the message loop until it is closed; every error on the way is shown
// in the error box. Returns the exit code, 0.
int RunApplication(HINSTANCE instance, int showCommand);

}  // namespace korvalin::win32
