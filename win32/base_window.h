#pragma once

#include <windows.h>

#include "win32/error_reporting.h"

// The hook-up of a window to the object that owns it, written once for every window of the
// program. The object passes `this` as the creation parameter of CreateWindowExW; the first
// message that carries it (WM_NCCREATE) stores it in the window's user data, and from then on
// every message goes to Derived::Handle through RunGuarded, so that no exception unwinds through
// the system's frames around a window procedure.
//
//   class ErrorBox : public BaseWindow<ErrorBox> {
//       friend BaseWindow<ErrorBox>;
//       LRESULT Handle(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
//       ErrorReporter& Reporter();
//   };
//   wc.lpfnWndProc = &ErrorBox::Procedure;
//   CreateWindowExW(..., this);
namespace korvalin::win32 {

template <typename Derived>
class BaseWindow {
public:
    static LRESULT CALLBACK Procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
    {
        if (message == WM_NCCREATE) {
            const auto* create = reinterpret_cast<const CREATESTRUCTW*>(lParam);
            SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(create->lpCreateParams));
        }
        auto* self = reinterpret_cast<Derived*>(GetWindowLongPtrW(window, GWLP_USERDATA));
        if (self == nullptr) {
            return DefWindowProcW(window, message, wParam, lParam);
        }
        LRESULT result = 0;
        bool handled = false;
        RunGuarded(self->Reporter(), [&] {
            result = self->Handle(window, message, wParam, lParam);
            handled = true;
        });
        // A handler that failed has been reported; the system's default stands in for its answer.
        return handled ? result : DefWindowProcW(window, message, wParam, lParam);
    }

protected:
    BaseWindow() = default;
    ~BaseWindow() = default;
    BaseWindow(const BaseWindow&) = default;
    BaseWindow& operator=(const BaseWindow&) = default;
};

}  // namespace korvalin::win32
