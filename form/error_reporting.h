#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>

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

// Runs handler; a CalcError or other std::exception is reported with its message, anything else
// with an empty message. Never throws.
void RunGuarded(ErrorReporter& reporter, const std::function<void()>& handler) noexcept;

// A message as an error box shows it, split around the field text it quotes (from the first to
// the last apostrophe), which the box isolates so that direction marks typed into a field act on
// that text alone. An isolate closed in the quote without having been opened there would end the
// box's isolate early, so `quoted` leaves it out; every other character is kept.
struct MessageParts {
    bool hasQuote = false;
    std::string before;  // up to and with the opening apostrophe; the whole text without a quote
    std::string quoted;
    std::string after;  // from the closing apostrophe on
};
MessageParts SplitAtQuote(std::string_view text);

// The most characters of a quoted field text an error box shows: a longer one (a paste of
// thousands of digits) is shown shortened in its middle, so that every view's box stays small
// and quick to lay out. Copying takes the whole message all the same.
inline constexpr std::size_t kShownQuoteCharacters = 300;

// Keeps `kept` characters (code points) of UTF-8 text, the first half and the last half, with
// "…" between them; text of at most `kept` characters comes back unchanged. Never splits a
// character.
//   ShortenedInMiddle("1234567890", 4) -> "12…90"
std::string ShortenedInMiddle(std::string_view text, std::size_t kept);

// An error box's content in every view.
// The error box's one button, which closes it.
inline constexpr std::string_view kErrorBoxButton = "OK";

struct ErrorBoxContent {
    std::string message;  // ErrorBoxText of the error: what Ctrl+C copies, whole
    MessageParts shown;   // what the box shows: split at the quote, the quote at most
                          // kShownQuoteCharacters long
};
//   ErrorBoxFor("'abc' ist kein gültiger Gleitkommawert")
//     -> message "'abc' ist kein gültiger Gleitkommawert.",
//        shown {before "'", quoted "abc", after "' ist kein gültiger Gleitkommawert."}
ErrorBoxContent ErrorBoxFor(std::string_view message);

// The isolate marks a box puts around the quoted text: U+2068 FIRST STRONG ISOLATE before it and
// U+2069 POP DIRECTIONAL ISOLATE after it, so direction marks typed into a field act on the quote
// alone.
inline constexpr std::string_view kQuoteIsolateOpen = "\xE2\x81\xA8";
inline constexpr std::string_view kQuoteIsolateClose = "\xE2\x81\xA9";

// The text the box shows, in UTF-8: before, then the quote between the two isolate marks, then
// after; without a quote, `before` alone.
//   ShownText(ErrorBoxFor("'abc' ist kein gültiger Gleitkommawert"))
//     -> "'\u2068abc\u2069' ist kein gültiger Gleitkommawert."
std::string ShownText(const ErrorBoxContent& box);

// What Ctrl+C in the error box copies: with a selection, the characters of ShownText from `start`
// to `end` (code points, in either order) without the two isolate marks the box added (they are
// the box's, not the message's; marks typed into the field stay); with nothing selected
// (start == end), the whole message, its quote unshortened.
//   box = ErrorBoxFor("'abc' ist kein gültiger Gleitkommawert")
//   CopiedFromErrorBox(box, 0, 0) -> "'abc' ist kein gültiger Gleitkommawert."
//   CopiedFromErrorBox(box, 1, 11) -> "abc' ist"   (the marks at 1 and 5 left out)
std::string CopiedFromErrorBox(const ErrorBoxContent& box, std::size_t start, std::size_t end);

// How wide the box's message may grow before it wraps, in pixels: 60 average characters of the
// box's font, at most half the usable width of the screen, and at least 100 pixels. The same in
// every view.
//   ErrorBoxTextWidth(7, 1920) -> 420    ErrorBoxTextWidth(7, 600) -> 300
inline constexpr int kErrorBoxLineCharacters = 60;
int ErrorBoxTextWidth(int averageCharacterWidth, int availableWidth);

}  // namespace korvalin::form
