#pragma once

#include <functional>
#include <string>

// Where errors leave the window, in every view. Exceptions must never unwind through a toolkit's
// event dispatch (Qt's, or the system's frames around a window procedure), so every event handler
// of a view is entered through RunGuarded, which catches whatever the handler throws and hands its
// message to the reporter. A program's reporter is its error box; tests swap in their own.
namespace korvalin::form {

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

// Thrown to end a handler without any report (the silent kind of error).
struct SilentAbort {};

// Runs handler; a CalcError or other std::exception is reported with its message, SilentAbort is
// dropped, and anything else is reported with an empty message. Never throws.
void RunGuarded(ErrorReporter& reporter, const std::function<void()>& handler) noexcept;

}  // namespace korvalin::form
