#pragma once

#include <functional>
#include <string>

// Where errors leave the window. Exceptions must never unwind through the window procedure (the
// system calls it, and C++ exceptions cannot pass through its frames), so every message handler
// is entered through RunGuarded, which hands whatever the handler throws to the one reporter:
// the error box.
namespace korvalin::win32 {

class ErrorReporter {
public:
    virtual ~ErrorReporter() = default;
    // message is the error's own text; the reporter adds the final full stop where it belongs.
    virtual void Report(const std::string& message) = 0;

protected:
    ErrorReporter() = default;
    ErrorReporter(const ErrorReporter&) = default;
    ErrorReporter& operator=(const ErrorReporter&) = default;
};

// Runs handler; a CalcError or other std::exception is reported with its message, anything else
// with an empty message. Never throws.
void RunGuarded(ErrorReporter& reporter, const std::function<void()>& handler) noexcept;

}  // namespace korvalin::win32
