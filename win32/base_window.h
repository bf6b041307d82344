#pragma once

#include <stdexcept>

#include <windows.h>

#include "win32/error_reporting.h"

// The hook-up of a window to the object that owns it, written once for every window of the
// program. Create registers the window class (the first time) and creates the window with `this`
// as its creation parameter; the first message that carries it (WM_NCCREATE) stores it in the
// window's user data and the window's handle in the object, so the handle is known to every
// message from then on, those sent while CreateWindowExW runs included. Every message goes to
// Derived::Handle through RunGuarded, so that no exception unwinds through the system's frames
// around a window procedure.
//
//   class ErrorBox : public BaseWindow<ErrorBox> {
//       friend BaseWindow<ErrorBox>;
//       LRESULT Handle(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
//       ErrorReporter& Reporter();
//   };
//   WNDCLASSEXW windowClass{...};   // lpfnWndProc and lpszClassName are filled in by Create
//   Create(windowClass, L"KorvalinErrorBox", title, style, exStyle, bounds, owner);
//   Window();                       // the handle, until the window is destroyed
namespace korvalin::win32 {

template <typename Derived>
class BaseWindow {
public:
    static LRESULT CALLBACK Procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
    {
        if (message == WM_NCCREATE) {
            const auto* create = reinterpret_cast<const CREATESTRUCTW*>(lParam);
            auto* created = static_cast<Derived*>(create->lpCreateParams);
            SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(created));
            static_cast<BaseWindow*>(created)->window_ = window;
        }
        auto* self = reinterpret_cast<Derived*>(GetWindowLongPtrW(window, GWLP_USERDATA));
        if (self == nullptr) {
            return DefWindowProcW(window, message, wParam, lParam);
        }
        if (message == WM_NCDESTROY) {
            // The last message: the object no longer has a window.
            SetWindowLongPtrW(window, GWLP_USERDATA, 0);
            static_cast<BaseWindow*>(self)->window_ = nullptr;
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

    // The window, from WM_NCCREATE until it is destroyed; nullptr before and after.
    [[nodiscard]] HWND Window() const { return window_; }

protected:
    BaseWindow() = default;
    ~BaseWindow() = default;
    BaseWindow(const BaseWindow&) = delete;
    BaseWindow& operator=(const BaseWindow&) = delete;

    // Registers the class `className` from windowClass (its procedure this template's), unless it
    // is registered already, and creates the window. Throws std::runtime_error when the system
    // cannot create it.
    HWND Create(WNDCLASSEXW windowClass, const wchar_t* className, const wchar_t* caption, DWORD style,
                DWORD exStyle, RECT bounds, HWND owner)
    {
        windowClass.cbSize = sizeof(windowClass);
        windowClass.lpfnWndProc = &Procedure;
        windowClass.lpszClassName = className;
        if (windowClass.hInstance == nullptr) {
            windowClass.hInstance = GetModuleHandleW(nullptr);
        }
        WNDCLASSEXW registered{};
        registered.cbSize = sizeof(registered);
        if (GetClassInfoExW(windowClass.hInstance, className, &registered) == FALSE) {
            RegisterClassExW(&windowClass);
        }
        CreateWindowExW(exStyle, className, caption, style, bounds.left, bounds.top, bounds.right - bounds.left,
                        bounds.bottom - bounds.top, owner, nullptr, windowClass.hInstance, static_cast<Derived*>(this));
        if (window_ == nullptr) {
            throw std::runtime_error("CreateWindowExW failed");
        }
        return window_;
    }

private:
    HWND window_ = nullptr;
};

}  // namespace korvalin::win32
