/*
 * Turns whatever a handler throws into a message, and a message into what an error box shows and
 * copies. ErrorBoxFor keeps the whole message beside a split, shortened version; ShownText joins
 * that version with isolate marks, and CopiedFromErrorBox maps a selection in the joined text back
 * to characters without them. Positions here count code points, so byte offsets are worked out by
 * skipping UTF-8 continuation bytes.
 */
#include "form/error_reporting.h"

#include <algorithm>
#include <exception>

#include "core/errors.h"
#include "form/main_form.h"

namespace korvalin::form {

// The handlers are tried in order, so CalcError, whose text comes from message(), has to be caught
// before the general std::exception.
void RunGuarded(ErrorReporter& reporter, const std::function<void()>& handler) noexcept
{
    // Reporting itself may fail (out of memory while building the box); then there is nothing
    // left to show, and the window simply carries on.
    try {
        try {
            handler();
        } catch (const CalcError& error) {
            reporter.Report(error.message());
        } catch (const std::exception& error) {
            reporter.Report(error.what());
        } catch (...) {
            reporter.Report(std::string());
        }
    } catch (...) {
    }
}

MessageParts SplitAtQuote(std::string_view text)
{
    MessageParts parts;
    const std::size_t open = text.find('\'');
    const std::size_t close = text.rfind('\'');
    // Equal positions mean a single apostrophe, which encloses nothing. With "a'b'c" open is 1 and
    // close is 3, giving "a'", "b" and "'c"; further apostrophes in between stay in the quote.
    if (open == std::string_view::npos || close == open) {
        parts.before = text;
        return parts;
    }
    parts.hasQuote = true;
    parts.before = text.substr(0, open + 1);
    parts.after = text.substr(close);
    const std::string_view inner = text.substr(open + 1, close - open - 1);
    parts.quoted.reserve(inner.size());
    // Counts the isolates opened in the quote and still open. In U+2069 U+2068 x U+2069 the first
    // mark meets depth 0 and is dropped, while the last one closes the U+2068 and stays.
    int depth = 0;
    for (std::size_t i = 0; i < inner.size();) {
        // U+2066..U+2068 open an isolate (E2 81 A6..A8), U+2069 closes one (E2 81 A9).
        if (inner.substr(i, 2) == "\xE2\x81" && i + 2 < inner.size()) {
            const auto third = static_cast<unsigned char>(inner[i + 2]);
            if (third >= 0xA6 && third <= 0xA8) {
                ++depth;
            } else if (third == 0xA9) {
                if (depth == 0) {
                    i += 3;
                    continue;
                }
                --depth;
            }
        }
        parts.quoted += inner[i];
        ++i;
    }
    return parts;
}

namespace {

bool IsContinuationByte(char byte)
{
    return (static_cast<unsigned char>(byte) & 0xC0) == 0x80;
}

// The byte offset where the character numbered `index` starts (text.size() past the last).
std::size_t OffsetOfCharacter(std::string_view text, std::size_t index)
{
    std::size_t offset = 0;
    for (std::size_t seen = 0; offset < text.size(); ++offset) {
        if (!IsContinuationByte(text[offset])) {
            if (seen == index) {
                return offset;
            }
            ++seen;
        }
    }
    return text.size();
}

}  // namespace

std::string ShortenedInMiddle(std::string_view text, std::size_t kept)
{
    const std::size_t count = CharacterCount(text);
    if (count <= kept) {
        return std::string(text);
    }
    // An odd count gives the extra character to the head: with kept 5 of 10 characters, the head
    // is the first 3 and the tail starts at character 8.
    const std::size_t headEnd = OffsetOfCharacter(text, (kept + 1) / 2);
    const std::size_t tailStart = OffsetOfCharacter(text, count - kept / 2);
    std::string shortened(text.substr(0, headEnd));
    shortened += "\xE2\x80\xA6";  // …
    shortened += text.substr(tailStart);
    return shortened;
}

ErrorBoxContent ErrorBoxFor(std::string_view message)
{
    ErrorBoxContent content;
    content.message = ErrorBoxText(message);
    content.shown = SplitAtQuote(content.message);
    if (content.shown.hasQuote) {
        // Only the shown copy is shortened; content.message stays whole for copying.
        content.shown.quoted = ShortenedInMiddle(content.shown.quoted, kShownQuoteCharacters);
    } else {
        content.shown.before = ShortenedInMiddle(content.shown.before, kShownQuoteCharacters * 2);
    }
    return content;
}

std::string ShownText(const ErrorBoxContent& box)
{
    if (!box.shown.hasQuote) {
        return box.shown.before;
    }
    std::string text = box.shown.before;
    text += kQuoteIsolateOpen;
    text += box.shown.quoted;
    text += kQuoteIsolateClose;
    text += box.shown.after;
    return text;
}

std::string CopiedFromErrorBox(const ErrorBoxContent& box, std::size_t start, std::size_t end)
{
    if (start == end) {
        return box.message;
    }
    if (end < start) {
        std::swap(start, end);
    }
    const std::string shown = ShownText(box);
    // The marks' own positions, in characters: right after `before`, and right before `after`.
    const std::size_t open = CharacterCount(box.shown.before);
    // With before "'" and quoted "abc", open is 1 and close is 1 + 1 + 3 = 5.
    const std::size_t close = open + 1 + CharacterCount(box.shown.quoted);
    std::string copied;
    std::size_t character = 0;
    for (std::size_t at = 0; at < shown.size(); ++character) {
        std::size_t length = 1;
        while (at + length < shown.size() && IsContinuationByte(shown[at + length])) {
            ++length;
        }
        // The box's marks are recognised by position, not by their bytes, so the same marks typed
        // into a field are still copied.
        const bool boxMark = box.shown.hasQuote && (character == open || character == close);
        if (character >= start && character < end && !boxMark) {
            copied.append(shown, at, length);
        }
        at += length;
    }
    return copied;
}

int ErrorBoxTextWidth(int averageCharacterWidth, int availableWidth)
{
    // The minimum is applied last and wins on a narrow screen: for 7 and 150, min(420, 75) is 75
    // and the result 100.
    return std::max(100, std::min(averageCharacterWidth * kErrorBoxLineCharacters, availableWidth / 2));
}

}  // namespace korvalin::form
