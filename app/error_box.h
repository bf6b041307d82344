#pragma once

#include <string>
#include <utility>

#include <QString>

#include "ui/error_reporting.h"

namespace korvalin::app {

// The error box: a modal critical message box with one OK button, captioned with the
// application title, showing the message with its final full stop (ErrorBoxText).
//
// The message is plain text: it quotes what the user typed, which must never be read as markup.
// Long text wraps, also inside a long word such as a 300-digit number, within a readable width.
// The box always fits on the screen with its OK button: a quoted text longer than the box shows
// (form::ErrorBoxFor) is shortened in its middle with "…". Ctrl+C copies the whole message, also when shortened; the
// text can be selected with the mouse. The quoted text is shown isolated (U+2068 ... U+2069), so
// bidirectional controls typed into a field turn only that text around, never the message.
class MessageBoxReporter final : public ui::ErrorReporter {
public:
    explicit MessageBoxReporter(QString title) : title_(std::move(title)) {}
    void Report(const std::string& message) override;

private:
    QString title_;
};

}  // namespace korvalin::app
