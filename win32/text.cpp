/*
 * Converts text between UTF-8 and UTF-16, and positions between UTF-16 units and characters. Each
 * conversion calls the system twice, first to measure, then to fill. Both position functions step
 * through the text with PairStartsAt, so they agree on what one character is.
 */
#include "win32/text.h"

#include <algorithm>
#include <limits>
#include <stdexcept>

#include <windows.h>

namespace korvalin::win32 {
namespace {

int CheckedLength(std::size_t length)
{
    // A plain cast could turn a huge size negative, and the system reads -1 as "null-terminated".
    if (length > static_cast<std::size_t>(std::numeric_limits<int>::max())) {
        throw std::length_error("text too long");
    }
    return static_cast<int>(length);
}

}  // namespace

std::wstring Wide(std::string_view utf8)
{
    // The system calls fail on a length of 0, so empty text returns early.
    if (utf8.empty()) {
        return {};
    }
    const int length = CheckedLength(utf8.size());
    const int needed = MultiByteToWideChar(CP_UTF8, 0, utf8.data(), length, nullptr, 0);
    std::wstring wide(static_cast<std::size_t>(needed), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, utf8.data(), length, wide.data(), needed);
    return wide;
}

std::string Utf8(std::wstring_view utf16)
{
    if (utf16.empty()) {
        return {};
    }
    const int length = CheckedLength(utf16.size());
    const int needed = WideCharToMultiByte(CP_UTF8, 0, utf16.data(), length, nullptr, 0, nullptr, nullptr);
    std::string utf8(static_cast<std::size_t>(needed), '\0');
    WideCharToMultiByte(CP_UTF8, 0, utf16.data(), length, utf8.data(), needed, nullptr, nullptr);
    return utf8;
}

namespace {

// The two units of one character: a high surrogate followed by a low one.
bool PairStartsAt(std::wstring_view text, std::size_t at)
{
    // The bounds test comes first, so a high surrogate at the end counts as one character.
    return at + 1 < text.size() && text[at] >= 0xD800 && text[at] <= 0xDBFF && text[at + 1] >= 0xDC00 &&
           text[at + 1] <= 0xDFFF;
}

}  // namespace

std::size_t CharactersIn(std::wstring_view text, std::size_t units)
{
    units = std::min(units, text.size());
    std::size_t characters = 0;
    // A position inside a pair counts the whole character: for L"\U0001F600" and 1 unit the result
    // is 1.
    for (std::size_t at = 0; at < units; at += PairStartsAt(text, at) ? 2U : 1U) {
        ++characters;
    }
    return characters;
}

std::size_t UnitsOf(std::wstring_view text, std::size_t characters)
{
    std::size_t at = 0;
    for (; characters > 0 && at < text.size(); --characters) {
        at += PairStartsAt(text, at) ? 2U : 1U;
    }
    return std::min(at, text.size());
}

}  // namespace korvalin::win32
