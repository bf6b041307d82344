#include "core/number_text.h"

#include <algorithm>
#include <array>
#include <bit>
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

template <typename Number, std::size_t Count> constexpr std::array<Number, Count> PowersOfTen()
{
    std::array<Number, Count> powers{};
    Number power = 1;
    for (auto& entry : powers) {
        entry = power;
        power *= 10;
    }
    return powers;
}

// 10^0 ... 10^27 are exact in a 64-bit significand (5^27 < 2^64); 10^19 is the last below 2^64.
constexpr auto kExactPowersOfTen = PowersOfTen<Extended, 28>();
constexpr auto kExactIntegerPowersOfTen = PowersOfTen<std::uint64_t, 20>();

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

// x rounded to an integer, ties to even, for 0 <= x < 2^64. llrint rounds in the current mode,
// which the program leaves at round-to-nearest-even; it also avoids the costly switch of the x87
// control word that a truncating conversion needs.
std::uint64_t RoundToEvenInteger(Extended x)
{
    constexpr Extended kTwoTo63 = 9223372036854775808.0L;
    if (x >= kTwoTo63) {
        // Already an integer here (the spacing of extended values is 1 from 2^63 on).
        return static_cast<std::uint64_t>(std::llrint(x - kTwoTo63)) + (std::uint64_t{1} << 63);
    }
    return static_cast<std::uint64_t>(std::llrint(x));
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

    // Digits are accumulated as value * 10 + digit in extended precision. While the value fits
    // a 64-bit integer that accumulation is exact, so it runs on integers until then.
    std::uint64_t exactMantissa = 0;
    Extended mantissa = 0;
    bool exact = true;
    const auto takeDigit = [&](char c) {
        const auto digit = static_cast<unsigned>(c - '0');
        if (exact && exactMantissa <= (UINT64_MAX - 9) / 10) {
            exactMantissa = exactMantissa * 10 + digit;
            return;
        }
        if (exact) {
            mantissa = static_cast<Extended>(exactMantissa);
            exact = false;
        }
        mantissa = mantissa * 10 + digit;
    };
    std::int64_t fractionDigits = 0;
    bool tookMantissa = false;
    while (pos < size && IsDigit(text[pos])) {
        takeDigit(text[pos]);
        tookMantissa = true;
        ++pos;
    }
    if (pos < size && text[pos] == decimalSeparator) {
        tookMantissa = true;
        ++pos;
        while (pos < size && IsDigit(text[pos])) {
            takeDigit(text[pos]);
            ++fractionDigits;
            ++pos;
        }
    }
    if (exact) {
        mantissa = static_cast<Extended>(exactMantissa);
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
    if (exact && scale >= 0 && scale < static_cast<std::int64_t>(kExactIntegerPowersOfTen.size()) &&
        exactMantissa <= UINT64_MAX / kExactIntegerPowersOfTen[static_cast<std::size_t>(scale)]) {
        // The common whole numbers ("40", "1e3"): the scaled value is an integer below 2^64, exact
        // in extended precision as well, so the one rounding to a double is all that happens.
        const auto whole =
            static_cast<double>(exactMantissa * kExactIntegerPowersOfTen[static_cast<std::size_t>(scale)]);
        return negative ? -whole : whole;
    }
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

ResultText FormatResultText(double value) noexcept
{
    ResultText result;
    char* out = result.chars_.data();
    const auto finish = [&] { result.size_ = static_cast<std::size_t>(out - result.chars_.data()); };
    const auto append = [&](std::string_view piece) { out = std::copy(piece.begin(), piece.end(), out); };

    const bool negative = std::signbit(value);
    if (std::isnan(value)) {
        append("nan");
        finish();
        return result;
    }
    if (negative) {
        *out++ = '-';
    }
    if (std::isinf(value)) {
        append("inf");
        finish();
        return result;
    }
    const Extended magnitude = std::fabs(static_cast<Extended>(value));

    // Integer digits estimated from the binary exponent with the significand taken as linear
    // between powers of two. The estimate is never too high and is one low for values up to a few
    // per cent above a power of ten; from 10^9 up those values thus get one more derived digit.
    int decimalExponentEstimate = 0;
    if (magnitude != 0) {
        // exponent + (significand - 1), read from the bits; denormals go through frexp.
        const auto bits = std::bit_cast<std::uint64_t>(std::fabs(value));
        const auto biasedExponent = static_cast<int>(bits >> 52);
        double log2Estimate = 0;
        if (biasedExponent != 0) {
            const double significand =
                std::bit_cast<double>((bits & 0x000FFFFFFFFFFFFFULL) | 0x3FF0000000000000ULL);
            log2Estimate = (biasedExponent - 1023) + (significand - 1);
        } else {
            int binaryExponent = 0;
            const double fraction = std::frexp(std::fabs(value), &binaryExponent);  // [0.5, 1)
            log2Estimate = (binaryExponent - 1) + (2 * fraction - 1);
        }
        decimalExponentEstimate = static_cast<int>(std::floor(log2Estimate * 0.30102999566398120));
    }
    const int integerDigitsEstimate = decimalExponentEstimate + 1;
    const int scaleExponent = integerDigitsEstimate + kDecimals <= kMaxDerivedDigits
                                  ? kDecimals
                                  : kMaxDerivedDigits - integerDigitsEstimate;

    // First rounding: the scaled value to extended precision; second: to an integer, ties to even.
    // The scaled value stays below 1.1e19, inside the range of a 64-bit unsigned integer.
    const Extended scaled =
        scaleExponent >= 0 ? magnitude * PowerOfTen(scaleExponent) : magnitude / PowerOfTen(-scaleExponent);
    const std::uint64_t derived = RoundToEvenInteger(scaled);

    std::array<char, 24> digitBuffer{};
    const auto converted =
        std::to_chars(digitBuffer.data(), digitBuffer.data() + digitBuffer.size(), derived);
    const auto derivedCount = static_cast<int>(converted.ptr - digitBuffer.data());
    const std::string_view derivedDigits(digitBuffer.data(), static_cast<std::size_t>(derivedCount));
    // Positions below the derived digits, down to the tenth decimal, are zeros.
    const int trailingZeros = kDecimals - scaleExponent;
    const int integerDigits = derivedCount + trailingZeros - kDecimals;

    if (integerDigits > kMaxFixedIntegerDigits) {
        // d.ddddddddddE+X: the derived digits rounded once more to eleven, half to even.
        std::uint64_t divisor = 1;
        for (int i = 11; i < derivedCount; ++i) {
            divisor *= 10;
        }
        std::uint64_t leading = derived / divisor;
        const std::uint64_t rest = derived % divisor;
        if (rest > divisor - rest || (rest == divisor - rest && leading % 2 == 1)) {
            ++leading;
        }
        int exponent = integerDigits - 1;
        if (leading == 100000000000ULL) {
            leading /= 10;
            ++exponent;
        }
        std::array<char, 24> mantissa{};
        std::to_chars(mantissa.data(), mantissa.data() + mantissa.size(), leading);
        *out++ = mantissa[0];
        *out++ = '.';
        append(std::string_view(mantissa.data() + 1, 10));
        append("E+");
        out = std::to_chars(out, result.chars_.data() + result.chars_.size(), exponent).ptr;
        finish();
        return result;
    }

    // Digits of derived, then zeros, with the point before the last ten; leading zeros for values
    // below 1 so that there are always ten decimals ("0.0000000001").
    std::array<char, kMaxFixedIntegerDigits + kDecimals + 1> digits{};
    const int leadingZeros = std::max(kDecimals + 1 - derivedCount - trailingZeros, 0);
    char* next = std::fill_n(digits.data(), leadingZeros, '0');
    next = std::copy(derivedDigits.begin(), derivedDigits.end(), next);
    next = std::fill_n(next, trailingZeros, '0');
    const auto digitCount = static_cast<std::size_t>(next - digits.data());
    const std::string_view allDigits(digits.data(), digitCount);
    append(allDigits.substr(0, digitCount - kDecimals));
    *out++ = '.';
    append(allDigits.substr(digitCount - kDecimals));
    finish();
    return result;
}

std::string FormatResult(double value)
{
    return std::string(FormatResultText(value).view());
}

}  // namespace korvalin
