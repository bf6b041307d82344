#pragma once

#include <functional>
#include <string>

#include <QString>

class QWidget;

// The one place where errors become visible. Exceptions must never unwind through Qt's event
// dispatch, so every event handler of the window is entered through RunGuarded, which catches
// whatever the handler throws and hands its message to the reporter.
namespace korvalin::ui {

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

// A modal critical message box with one OK button, captioned with the application title. The
// text is always plain text: messages quote what the user typed, which must never be read as
// markup.
class MessageBoxReporter final : public ErrorReporter {
public:
    explicit MessageBoxReporter(QString title) : title_(std::move(title)) {}
    void Report(const std::string& message) override;

private:
    QString title_;
};

// Thrown to end a handler without any report (the silent kind of error).
struct SilentAbort {};

// Runs handler; a CalcError or other std::exception is reported with its message, SilentAbort is
// dropped, and anything else is reported with an empty message. Never throws.
void RunGuarded(ErrorReporter& reporter, const std::function<void()>& handler) noexcept;

}  // namespace korvalin::ui
