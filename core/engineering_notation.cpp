#include "core/engineering_notation.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "core/errors.h"
#include "core/extended.h"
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

// The prefix the text starts with, if any: by its first byte, which tells all letters apart
// but the two micro signs, told apart by their second.
const Prefix* MatchPrefix(std::string_view text)
{
    if (text.empty()) {
        return nullptr;
    }
    const auto second = [&](char expected) { return text.size() > 1 && text[1] == expected; };
    switch (text[0]) {
    case 'R':
        return &kPrefixes[0];
    case 'm':
        return &kPrefixes[1];
    case 'u':
        return &kPrefixes[2];
    case '\xc2':
        return second('\xb5') ? &kPrefixes[3] : nullptr;
    case '\xce':
        return second('\xbc') ? &kPrefixes[4] : nullptr;
    case 'k':
        return &kPrefixes[5];
    case 'K':
        return &kPrefixes[6];
    case 'M':
        return &kPrefixes[7];
    case 'G':
        return &kPrefixes[8];
    case 'T':
        return &kPrefixes[9];
    default:
        return nullptr;
    }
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

// The double that ParseNumber reads from EngineeringToDecimal's text, computed from the digits
// without writing that text: for the texts whose decimal text ParseNumber takes in its one pass
// (ParseShortPlainNumber: nineteen digits at most, the zeros around the point included), with
// exactly its operations. Nothing for a text that is not in the notation or whose decimal text is
// longer, which the caller reads through the text.
std::optional<double> ReadEngineeringValue(std::string_view text, char decimalSeparator)
{
    constexpr int kMaxDigits = 19;
    std::size_t pos = SkipSpaces(text, 0);
    bool negative = false;
    if (pos < text.size() && (text[pos] == '-' || text[pos] == '+')) {
        negative = text[pos] == '-';
        ++pos;
    }
    // The digits from the first non-zero one on, as ShortestDecimalText keeps them, and where the
    // point falls among them.
    std::uint64_t mantissa = 0;
    int count = 0;
    int pointPosition = 0;
    bool anyDigit = false;
    bool tooLong = false;
    const auto takeDigits = [&](bool beforePoint) {
        while (pos < text.size() && IsDigit(text[pos])) {
            const auto digit = static_cast<unsigned>(text[pos] - '0');
            ++pos;
            anyDigit = true;
            if (count == 0 && digit == 0) {
                pointPosition -= beforePoint ? 0 : 1;
                continue;
            }
            if (count == kMaxDigits) {
                tooLong = true;
                continue;
            }
            mantissa = mantissa * 10 + digit;
            ++count;
            pointPosition += beforePoint ? 1 : 0;
        }
    };
    takeDigits(true);
    bool hasSeparator = false;
    if (pos < text.size() && text[pos] == decimalSeparator) {
        hasSeparator = true;
        ++pos;
        takeDigits(false);
    }
    if (pos == text.size() || text[pos] == ' ' || text[pos] == 'e' || text[pos] == 'E') {
        return std::nullopt;
    }
    const Prefix* prefix = MatchPrefix(text.substr(pos));
    if (prefix == nullptr || (hasSeparator && prefix == &kPrefixes[0])) {
        return std::nullopt;
    }
    pos += prefix->letter.size();
    if (!hasSeparator) {
        takeDigits(false);
    }
    if (SkipSpaces(text, pos) != text.size() || !anyDigit || tooLong) {
        return std::nullopt;
    }
    pointPosition += prefix->exponent;
    // Zeros after the point carry nothing.
    while (count > pointPosition && count > 0 && mantissa % 10 == 0) {
        mantissa /= 10;
        --count;
    }
    if (count == 0) {
        return negative ? -0.0 : 0.0;
    }
    // The decimal text: "0,000DDD", "DDD000" or "DD,D".
    const int textDigits = pointPosition <= 0 ? 1 - pointPosition + count : std::max(pointPosition, count);
    if (textDigits > kMaxDigits) {
        return std::nullopt;
    }
    const int fractionDigits =
        pointPosition <= 0 ? count - pointPosition : std::max(count - pointPosition, 0);
    if (fractionDigits == 0) {
        for (int i = count; i < pointPosition; ++i) {
            mantissa *= 10;
        }
        const auto whole = static_cast<double>(mantissa);
        return negative ? -whole : whole;
    }
    const extended::Extended scaled =
        extended::Extended::FromInteger(mantissa) / extended::Extended::PowerOfTen(fractionDigits);
    return (negative ? -scaled : scaled).ToDouble();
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
    // A short plain number first, then the notation read straight from its digits, then any other
    // plain number: no text is both, since the notation needs a letter that a number has only as
    // its separator, and EngineeringToDecimal reads that as the separator too.
    if (const std::optional<double> plain = ParseShortPlainNumber(text, decimalSeparator)) {
        return *plain;
    }
    if (const std::optional<double> value = ReadEngineeringValue(text, decimalSeparator)) {
        return *value;
    }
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
