#pragma once

#include <string>

#include <windows.h>

#include "win32/error_reporting.h"

namespace korvalin::win32 {

// The error box: form::ErrorBoxFor's content (the message with its final full stop, a long quote
// shown shortened), the error icon and OK, modal over the window. A box of our own rather than the system's message box: it always fits
// the screen (a long text scrolls; the system's box grows past the screen's edge), and Ctrl+C
// copies exactly the message (the system's box copies a framed report of caption, text and
// buttons), the whole message unless part of it is selected.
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
