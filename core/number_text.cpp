#include "core/number_text.h"

#include <array>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <limits>

#include "core/errors.h"

namespace korvalin {
namespace {

// 80-bit x87 extended precision (64-bit significand) on x86-64 with GCC and Clang: the precision
// in which the program has always read and written its numbers.
using Extended = long double;
static_assert(std::numeric_limits<Extended>::digits == 64,
              "reading and writing numbers needs the 64-bit significand of x87 extended precision");

constexpr int kDecimals = 10;
constexpr int kMaxDerivedDigits = 19;
// Fixed notation up to 40 integer digits, exponent form above.
constexpr int kMaxFixedIntegerDigits = 40;

// 10^0 ... 10^27 are exact in a 64-bit significand (5^27 < 2^64).
constexpr std::array<Extended, 28> kExactPowersOfTen = [] {
    std::array<Extended, 28> powers{};
    Extended power = 1;
    for (auto& entry : powers) {
        entry = power;
        power *= 10;
    }
    return powers;
}();

// 10^exponent for exponent >= 0: exact up to 27, correctly rounded by the math library beyond,
// infinity once past the extended range.
Extended PowerOfTen(std::int64_t exponent)
{
    if (exponent < static_cast<std::int64_t>(kExactPowersOfTen.size())) {
        return kExactPowersOfTen[static_cast<std::size_t>(exponent)];
    }
    if (exponent > 5000) {
        return std::numeric_limits<Extended>::infinity();
    }
    return std::pow(Extended{10}, static_cast<Extended>(exponent));
}

bool IsDigit(char c)
{
    return c >= '0' && c <= '9';
}

[[noreturn]] void ThrowInvalidText(std::string_view text)
{
    std::string message;
    message.reserve(text.size() + 40);
    message += '\'';
    message += text;
    message += "' ist kein gültiger Gleitkommawert";
    throw NumberError(message);
}

}  // namespace

double ParseNumber(std::string_view text, char decimalSeparator)
{
    const std::size_t size = text.size();
    std::size_t pos = 0;
    while (pos < size && text[pos] == ' ') {
        ++pos;
    }

    bool negative = false;
    if (pos < size && (text[pos] == '+' || text[pos] == '-')) {
        negative = text[pos] == '-';
        ++pos;
    }

    Extended mantissa = 0;
    std::int64_t fractionDigits = 0;
    bool tookMantissa = false;
    while (pos < size && IsDigit(text[pos])) {
        mantissa = mantissa * 10 + (text[pos] - '0');
        tookMantissa = true;
        ++pos;
    }
    if (pos < size && text[pos] == decimalSeparator) {
        tookMantissa = true;
        ++pos;
        while (pos < size && IsDigit(text[pos])) {
            mantissa = mantissa * 10 + (text[pos] - '0');
            ++fractionDigits;
            ++pos;
        }
    }
    if (!tookMantissa) {
        ThrowInvalidText(text);
    }

    std::int64_t exponent = 0;
    if (pos < size && (text[pos] == 'e' || text[pos] == 'E')) {
        ++pos;
        bool negativeExponent = false;
        if (pos < size && (text[pos] == '+' || text[pos] == '-')) {
            negativeExponent = text[pos] == '-';
            ++pos;
        }
        // Digits are taken only while the exponent is below 500; a digit left over after that
        // makes the text invalid below ("1e5000"), while "1e500" is a (too large) number.
        while (pos < size && IsDigit(text[pos]) && exponent < 500) {
            exponent = exponent * 10 + (text[pos] - '0');
            ++pos;
        }
        if (negativeExponent) {
            exponent = -exponent;
        }
    }

    while (pos < size && text[pos] == ' ') {
        ++pos;
    }
    if (pos != size) {
        ThrowInvalidText(text);
    }

    // A mantissa of thousands of digits overflows while it is accumulated; such a text, like a
    // scaling past the extended range or 0 times an infinite power, is no number at all.
    const std::int64_t scale = exponent - fractionDigits;
    Extended value = scale >= 0 ? mantissa * PowerOfTen(scale) : mantissa / PowerOfTen(-scale);
    if (!std::isfinite(value)) {
        ThrowInvalidText(text);
    }
    if (negative) {
        value = -value;
    }

    const auto result = static_cast<double>(value);
    if (std::isinf(result)) {
        throw ArithmeticError(std::string(kOverflowMessage));
    }
    return result;
}

std::string FormatResult(double value)
{
    if (std::isnan(value)) {
        return "nan";
    }
    const bool negative = std::signbit(value);
    if (std::isinf(value)) {
        return negative ? "-inf" : "inf";
    }
    const Extended magnitude = std::fabs(static_cast<Extended>(value));

    // Integer digits estimated from the binary exponent with the significand taken as linear
    // between powers of two. The estimate is never too high and is one low for values up to a few
    // per cent above a power of ten; from 10^9 up those values thus get one more derived digit.
    int decimalExponentEstimate = 0;
    if (magnitude != 0) {
        int binaryExponent = 0;
        const double fraction = std::frexp(std::fabs(value), &binaryExponent);  // [0.5, 1)
        const double log2Estimate = (binaryExponent - 1) + (2 * fraction - 1);
        decimalExponentEstimate = static_cast<int>(std::floor(log2Estimate * 0.30102999566398120));
    }
    const int integerDigitsEstimate = decimalExponentEstimate + 1;
    const int scaleExponent = integerDigitsEstimate + kDecimals <= kMaxDerivedDigits
                                  ? kDecimals
                                  : kMaxDerivedDigits - integerDigitsEstimate;

    // First rounding: the scaled value to extended precision; second: to an integer, ties to even.
    const Extended scaled = scaleExponent >= 0 ? magnitude * PowerOfTen(scaleExponent)
                                               : magnitude / PowerOfTen(-scaleExponent);
    const auto derived = static_cast<std::uint64_t>(std::nearbyint(scaled));

    std::array<char, 24> digitBuffer{};
    const auto converted =
        std::to_chars(digitBuffer.data(), digitBuffer.data() + digitBuffer.size(), derived);
    const auto derivedCount = static_cast<int>(converted.ptr - digitBuffer.data());
    const std::string_view derivedDigits(digitBuffer.data(), static_cast<std::size_t>(derivedCount));
    // Positions below the derived digits, down to the tenth decimal, are zeros.
    const int trailingZeros = kDecimals - scaleExponent;
    const int integerDigits = derivedCount + trailingZeros - kDecimals;

    std::string text;
    if (negative) {
        text += '-';
    }
    if (integerDigits > kMaxFixedIntegerDigits) {
        // d.ddddddddddE+X: the derived digits rounded once more to eleven, half to even.
        std::uint64_t divisor = 1;
        for (int i = 11; i < derivedCount; ++i) {
            divisor *= 10;
        }
        std::uint64_t leading = derived / divisor;
        const std::uint64_t remainder = derived % divisor;
        if (remainder * 2 > divisor || (remainder * 2 == divisor && leading % 2 == 1)) {
            ++leading;
        }
        int exponent = integerDigits - 1;
        if (leading == 100000000000ULL) {
            leading /= 10;
            ++exponent;
        }
        const std::string mantissaDigits = std::to_string(leading);
        text += mantissaDigits[0];
        text += '.';
        text.append(mantissaDigits, 1, std::string::npos);
        text += "E+";
        text += std::to_string(exponent);
        return text;
    }

    text.reserve(static_cast<std::size_t>(integerDigits) + kDecimals + 3);
    if (integerDigits <= 0) {
        text += '0';
    }
    // Digits of derived, then zeros, with the point before the last ten; leading zeros for values
    // below 1 so that there are always ten decimals.
    const int totalDigits = std::max(integerDigits, 0) + kDecimals;
    const int leadingZeros = totalDigits - derivedCount - trailingZeros;
    for (int position = 0; position < totalDigits; ++position) {
        if (position == totalDigits - kDecimals) {
            text += '.';
        }
        const int derivedIndex = position - leadingZeros;
        if (derivedIndex < 0 || derivedIndex >= derivedCount) {
            text += '0';
        } else {
            text += derivedDigits[static_cast<std::size_t>(derivedIndex)];
        }
    }
    return text;
}

}  // namespace korvalin
