#include "win32/application.h"

#include <cfenv>
#include <string>

#include <commctrl.h>
#include <objbase.h>

#include "form/layout.h"
#include "win32/error_box.h"
#include "win32/main_window.h"
#include "win32/text.h"

namespace korvalin::win32 {
namespace {

std::wstring ExecutablePath()
{
    std::wstring path(MAX_PATH, L'\0');
    for (;;) {
        const DWORD length = GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size()));
        if (length < path.size()) {
            path.resize(length);
            return path;
        }
        path.resize(path.size() * 2);
    }
}

}  // namespace

int RunApplication(HINSTANCE instance, int showCommand)
{
    // Held while the program runs, so that the installer and the uninstaller can tell it runs and
    // ask the user to close it first (the files of a running program cannot be replaced or
    // removed). Released by the system when the process ends, however it ends.
    HANDLE running = CreateMutexW(nullptr, FALSE, kRunningMutexName);
    // The calculation runs on the portable extended type, which depends on no processor mode;
    // only the rounding of doubles is set here once for the whole program.
    std::fesetround(FE_TONEAREST);
    const HRESULT com = CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
    INITCOMMONCONTROLSEX controls{sizeof(INITCOMMONCONTROLSEX), ICC_STANDARD_CLASSES};
    InitCommonControlsEx(&controls);

    ErrorBoxReporter reporter(Wide(form::ApplicationTitle(Utf8(ExecutablePath()))));
    RunGuarded(reporter, [&] {
        // Maximised or minimised where the program was started so, otherwise in its normal size.
        const bool special = showCommand == SW_SHOWMAXIMIZED || showCommand == SW_SHOWMINNOACTIVE;
        TForm1 form(instance, reporter, special ? showCommand : SW_SHOWNORMAL);
        reporter.SetOwner(form.Handle());
        MSG message;
        while (GetMessageW(&message, nullptr, 0, 0) > 0) {
            if (!form.PreTranslate(message)) {
                TranslateMessage(&message);
                DispatchMessageW(&message);
            }
        }
        reporter.SetOwner(nullptr);
    });
    if (SUCCEEDED(com)) {
        CoUninitialize();
    }
    if (running != nullptr) {
        CloseHandle(running);
    }
    return 0;
}

}  // namespace korvalin::win32
