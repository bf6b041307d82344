#include "core/engineering_notation.h"

#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "core/errors.h"
#include "core/number_text.h"

namespace korvalin {
namespace {

struct Prefix {
    std::string_view letter;
    int exponent;
};

// "R" is first: it is the one letter that may only stand for the decimal point.
constexpr std::array<Prefix, 10> kPrefixes = {{
    {"R", 0},
    {"m", -3},
    {"u", -6},
    {"\u00b5", -6},  // MICRO SIGN, as a keyboard gives it
    {"\u03bc", -6},  // GREEK SMALL LETTER MU, as many fonts and programs give it
    {"k", 3},
    {"K", 3},
    {"M", 6},
    {"G", 9},
    {"T", 12},
}};

bool IsDigit(char c)
{
    return c >= '0' && c <= '9';
}

// The prefix the text starts with, if any.
const Prefix* MatchPrefix(std::string_view text)
{
    for (const Prefix& prefix : kPrefixes) {
        if (text.starts_with(prefix.letter)) {
            return &prefix;
        }
    }
    return nullptr;
}

std::size_t SkipDigits(std::string_view text, std::size_t pos)
{
    while (pos < text.size() && IsDigit(text[pos])) {
        ++pos;
    }
    return pos;
}

std::size_t SkipSpaces(std::string_view text, std::size_t pos)
{
    while (pos < text.size() && text[pos] == ' ') {
        ++pos;
    }
    return pos;
}

}  // namespace

std::optional<std::string> EngineeringToDecimal(std::string_view text, char decimalSeparator)
{
    std::size_t pos = SkipSpaces(text, 0);
    bool negative = false;
    if (pos < text.size() && (text[pos] == '-' || text[pos] == '+')) {
        negative = text[pos] == '-';
        ++pos;
    }
    const std::size_t integerStart = pos;
    pos = SkipDigits(text, pos);
    const std::string_view integerDigits = text.substr(integerStart, pos - integerStart);

    bool hasSeparator = false;
    std::string_view fractionDigits;
    if (pos < text.size() && text[pos] == decimalSeparator) {
        hasSeparator = true;
        const std::size_t fractionStart = ++pos;
        pos = SkipDigits(text, pos);
        fractionDigits = text.substr(fractionStart, pos - fractionStart);
    }

    // Most texts are plain numbers: they end here, or go on with a space or an exponent.
    if (pos == text.size() || text[pos] == ' ' || text[pos] == 'e' || text[pos] == 'E') {
        return std::nullopt;
    }
    const Prefix* prefix = MatchPrefix(text.substr(pos));
    if (prefix == nullptr || (hasSeparator && prefix->letter == "R")) {
        return std::nullopt;
    }
    pos += prefix->letter.size();
    if (!hasSeparator) {
        // The letter code: the letter is the decimal point.
        const std::size_t fractionStart = pos;
        pos = SkipDigits(text, pos);
        fractionDigits = text.substr(fractionStart, pos - fractionStart);
    }
    if (SkipSpaces(text, pos) != text.size() || integerDigits.size() + fractionDigits.size() == 0) {
        return std::nullopt;
    }

    std::string digits;
    digits.reserve(integerDigits.size() + fractionDigits.size());
    digits.append(integerDigits).append(fractionDigits);
    return ShortestDecimalText(negative, digits, static_cast<std::ptrdiff_t>(integerDigits.size()) + prefix->exponent,
                            decimalSeparator);
}

std::string ShortestDecimalText(bool negative, std::string_view digits, std::ptrdiff_t pointPosition,
                             char decimalSeparator)
{
    while (!digits.empty() && digits.front() == '0') {
        digits.remove_prefix(1);
        --pointPosition;
    }
    // Zeros at the end of the digits that lie after the point carry nothing.
    while (!digits.empty() && digits.back() == '0' && static_cast<std::ptrdiff_t>(digits.size()) > pointPosition) {
        digits.remove_suffix(1);
    }
    std::string decimal;
    if (negative) {
        decimal += '-';
    }
    if (digits.empty()) {
        decimal += '0';
        return decimal;
    }
    const auto count = static_cast<std::ptrdiff_t>(digits.size());
    if (pointPosition <= 0) {
        decimal += '0';
        decimal += decimalSeparator;
        decimal.append(static_cast<std::size_t>(-pointPosition), '0');
        decimal += digits;
    } else if (pointPosition >= count) {
        decimal += digits;
        decimal.append(static_cast<std::size_t>(pointPosition - count), '0');
    } else {
        decimal += digits.substr(0, static_cast<std::size_t>(pointPosition));
        decimal += decimalSeparator;
        decimal += digits.substr(static_cast<std::size_t>(pointPosition));
    }
    return decimal;
}

double ParseEngineeringNumber(std::string_view text, char decimalSeparator)
{
    // A plain number first, read in one pass: no text is both, since the notation needs a letter
    // that a number has only as its separator, and EngineeringToDecimal reads that as the
    // separator too.
    if (const std::optional<double> plain = ParseNumberIfWellFormed(text, decimalSeparator)) {
        return *plain;
    }
    const std::optional<std::string> decimal = EngineeringToDecimal(text, decimalSeparator);
    if (!decimal) {
        ThrowInvalidNumberText(text);
    }
    try {
        return ParseNumber(*decimal, decimalSeparator);
    } catch (const NumberError&) {
        // A value past the extended range: the same refusal as for the text typed out, naming
        // what the user typed.
        ThrowInvalidNumberText(text);
    }
}

}  // namespace korvalin
