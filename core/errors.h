#pragma once

#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>

// Every failure of a calculation is one of these exceptions. The message is the exact text the
// user sees (the error box adds a final full stop, see ErrorBoxText). Nothing in core catches them.
namespace korvalin {

// Common base, so a caller can report any calculation failure in one place. message() is the
// whole text, even where a quoted field text holds a NUL byte that would end what() early.
// The text is held once and shared by copies of the error: a field text of a million characters
// is not copied again on its way to the error box.
class CalcError : public std::runtime_error {
public:
    explicit CalcError(std::string message)
        : std::runtime_error(""), message_(std::make_shared<const std::string>(std::move(message)))
    {
    }
    [[nodiscard]] const std::string& message() const noexcept { return *message_; }
    [[nodiscard]] const char* what() const noexcept override { return message_->c_str(); }

private:
    std::shared_ptr<const std::string> message_;
};

// A field text that is not a number:  "'abc' ist kein gültiger Gleitkommawert".
class NumberError : public CalcError {
public:
    using CalcError::CalcError;
};

// Division by zero, 0/0 or a result beyond the double range; one of the three messages below.
class ArithmeticError : public CalcError {
public:
    using CalcError::CalcError;
};

inline constexpr std::string_view kDivisionByZeroMessage = "Gleitkommadivision durch Null";
inline constexpr std::string_view kInvalidOperationMessage = "Ungültige Gleitkommaoperation";
inline constexpr std::string_view kOverflowMessage = "Gleitkommaüberlauf";

// The text shown for an error message: a "." is appended when the message is not empty and its
// last byte sorts after "." (so "...durch Null" gets one, while text ending in ".", "!" or ")"
// is left alone).
//   ErrorBoxText("Gleitkommadivision durch Null") -> "Gleitkommadivision durch Null."
//   ErrorBoxText("Fertig!")                       -> "Fertig!"
//   ErrorBoxText("")                              -> ""
std::string ErrorBoxText(std::string_view message);

}  // namespace korvalin
