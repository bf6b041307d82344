#pragma once

#include <string>

#include <windows.h>

#include "win32/error_reporting.h"

namespace korvalin::win32 {

// The program's name as the error box's caption: the executable's file name without directory,
// cut at its first ".", every character after the first in lower case.
//   ApplicationTitle(L"C:\\Programme\\Korvalin\\KORVALIN.EXE") -> L"Korvalin"
//   ApplicationTitle(L"Demo.Tool.exe")                         -> L"Demo"
std::wstring ApplicationTitle(const std::wstring& executablePath);

// The error box: the message with its final full stop (ErrorBoxText), the error icon and OK,
// modal over the window. A text the system's message box shows whole goes there (it also copies
// itself with Ctrl+C); a longer one goes to a small box of our own that fits the screen, scrolls,
// and copies the whole message with Ctrl+C.
class ErrorBoxReporter final : public ErrorReporter {
public:
    explicit ErrorBoxReporter(std::wstring title) : title_(std::move(title)) {}
    void SetOwner(HWND owner) { owner_ = owner; }
    void Report(const std::string& message) override;

private:
    std::wstring title_;
    HWND owner_ = nullptr;
};

}  // namespace korvalin::win32
