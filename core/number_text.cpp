#include "core/number_text.h"

#include <algorithm>
#include <bit>
#include <array>
#include <charconv>
#include <cstring>
#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>
#include <utility>

#include "core/bit_cast.h"
#include "core/errors.h"
#include "core/extended.h"

namespace korvalin {
namespace {

using extended::Extended;

constexpr int kDecimals = 10;
constexpr int kMaxDerivedDigits = 19;
// Fixed notation up to 40 integer digits, exponent form above.
constexpr int kMaxFixedIntegerDigits = 40;
// Exponent digits are taken only while the exponent read so far is below this.
constexpr std::int64_t kExponentDigitLimit = 500;

// 10^0 ... 10^19, the powers of ten below 2^64.
constexpr auto kIntegerPowersOfTen = [] {
    std::array<std::uint64_t, 20> powers{};
    std::uint64_t power = 1;
    for (auto& entry : powers) {
        entry = power;
        power *= 10;
    }
    return powers;
}();

// The largest mantissa whose product with 10^n still fits 64 bits, for each power above.
constexpr auto kWholeNumberMantissaLimits = [] {
    std::array<std::uint64_t, kIntegerPowersOfTen.size()> limits{};
    for (std::size_t n = 0; n < limits.size(); ++n) {
        limits[n] = UINT64_MAX / kIntegerPowersOfTen[n];
    }
    return limits;
}();

// The digits of the mantissa accumulated as value * 10 + digit, each step rounded to extended
// precision. While the value fits a 64-bit integer that accumulation is exact, so it runs on
// integers until then. Once the value has become infinite the text can no longer be a number;
// further digits change nothing and cost no arithmetic.
class MantissaAccumulator {
public:
    void Take(unsigned digit)
    {
        if (exact_) {
            if (exactValue_ <= (UINT64_MAX - 9) / 10) {
                exactValue_ = exactValue_ * 10 + digit;
                return;
            }
            value_ = Extended::FromInteger(exactValue_);
            exact_ = false;
        }
        if (value_.IsFinite()) {
            value_.MultiplyByTenAdd(digit);
        }
    }

    // Whether eight more digits keep the value within 64 bits, and with it every step of taking
    // them one by one: TakeEight then gives exactly what eight calls of Take give.
    [[nodiscard]] bool CanTakeEight() const { return exact_ && exactValue_ <= (UINT64_MAX - 99999999) / 100000000; }
    void TakeEight(std::uint32_t eightDigits) { exactValue_ = exactValue_ * 100000000 + eightDigits; }

    // The value while it fits 64 bits.
    [[nodiscard]] bool IsExact() const { return exact_; }
    [[nodiscard]] std::uint64_t ExactValue() const { return exactValue_; }

    [[nodiscard]] Extended Value() const { return exact_ ? Extended::FromInteger(exactValue_) : value_; }

private:
    std::uint64_t exactValue_ = 0;
    Extended value_;
    bool exact_ = true;
};

// A text that has the form of a number, split into its parts:
// (-)mantissa * 10^(exponent - fractionDigits).
struct ScannedNumber {
    bool negative = false;
    MantissaAccumulator mantissa;
    std::int64_t fractionDigits = 0;
    std::int64_t exponent = 0;
};

// Reads a text from left to right, one element of the number's form at a time.
class TextCursor {
public:
    explicit TextCursor(std::string_view text) : text_(text) {}

    [[nodiscard]] bool AtEnd() const { return pos_ == text_.size(); }

    // Takes the next character if it is c.
    bool Take(char c)
    {
        if (pos_ < text_.size() && text_[pos_] == c) {
            ++pos_;
            return true;
        }
        return false;
    }

    // Takes the next character if it is a digit and gives its value, or -1.
    int TakeDigit()
    {
        if (pos_ < text_.size()) {
            const auto digit = static_cast<unsigned>(static_cast<unsigned char>(text_[pos_])) - '0';
            if (digit <= 9) {
                ++pos_;
                return static_cast<int>(digit);
            }
        }
        return -1;
    }

    // Takes the next eight characters if they are all digits and gives their value. Eight at a
    // time, as one 64-bit word: texts are mostly long runs of digits.
    bool TakeEightDigits(std::uint32_t& value)
    {
        if constexpr (std::endian::native != std::endian::little) {
            return false;
        } else {
            if (text_.size() - pos_ < 8) {
                return false;
            }
            std::uint64_t word = 0;
            std::memcpy(&word, text_.data() + pos_, sizeof word);
            // Each byte 0x30 ... 0x39: its high half is 3, and adding 6 leaves the high half 3.
            constexpr std::uint64_t kHighHalves = 0xF0F0F0F0F0F0F0F0ULL;
            if (((word & kHighHalves) | (((word + 0x0606060606060606ULL) & kHighHalves) >> 4U)) !=
                0x3333333333333333ULL) {
                return false;
            }
            // Digit values, the first one in the lowest byte; then pairs, fours and all eight
            // combined, each step one multiplication.
            word -= 0x3030303030303030ULL;
            word = word * 10 + (word >> 8U);  // byte 2i: the pair of digits 2i, 2i+1
            constexpr std::uint64_t kPairMask = 0x000000FF000000FFULL;
            constexpr std::uint64_t kHighPairs = 100 + (std::uint64_t{1000000} << 32U);
            constexpr std::uint64_t kLowPairs = 1 + (std::uint64_t{10000} << 32U);
            value = static_cast<std::uint32_t>(
                ((word & kPairMask) * kHighPairs + ((word >> 16U) & kPairMask) * kLowPairs) >> 32U);
            pos_ += 8;
            return true;
        }
    }

    void SkipSpaces()
    {
        while (Take(' ')) {
        }
    }

private:
    std::string_view text_;
    std::size_t pos_ = 0;
};

// "E" or "e" already taken: an optional sign, then digits while the exponent is below 500. A digit
// left over makes the text invalid later ("1e5000"), while "1e500" is a (too large) number.
std::int64_t ScanExponent(TextCursor& cursor)
{
    const bool negative = cursor.Take('-');
    if (!negative) {
        cursor.Take('+');
    }
    std::int64_t exponent = 0;
    for (int digit = 0; exponent < kExponentDigitLimit && (digit = cursor.TakeDigit()) >= 0;) {
        exponent = exponent * 10 + digit;
    }
    return negative ? -exponent : exponent;
}

// Spaces, sign, mantissa with separator, exponent, spaces: the form ParseNumber accepts. Nothing
// when the text does not have that form.
std::optional<ScannedNumber> ScanNumber(std::string_view text, char decimalSeparator)
{
    TextCursor cursor(text);
    ScannedNumber number;
    cursor.SkipSpaces();
    number.negative = cursor.Take('-');
    if (!number.negative) {
        cursor.Take('+');
    }

    bool tookMantissa = false;
    std::uint32_t eightDigits = 0;
    while (number.mantissa.CanTakeEight() && cursor.TakeEightDigits(eightDigits)) {
        number.mantissa.TakeEight(eightDigits);
        tookMantissa = true;
    }
    for (int digit = 0; (digit = cursor.TakeDigit()) >= 0;) {
        number.mantissa.Take(static_cast<unsigned>(digit));
        tookMantissa = true;
    }
    if (cursor.Take(decimalSeparator)) {
        tookMantissa = true;
        while (number.mantissa.CanTakeEight() && cursor.TakeEightDigits(eightDigits)) {
            number.mantissa.TakeEight(eightDigits);
            number.fractionDigits += 8;
        }
        for (int digit = 0; (digit = cursor.TakeDigit()) >= 0;) {
            number.mantissa.Take(static_cast<unsigned>(digit));
            ++number.fractionDigits;
        }
    }
    if (!tookMantissa) {
        return std::nullopt;
    }

    if (cursor.Take('e') || cursor.Take('E')) {
        number.exponent = ScanExponent(cursor);
    }
    cursor.SkipSpaces();
    if (!cursor.AtEnd()) {
        return std::nullopt;
    }
    return number;
}

// The value of a scanned number: the mantissa scaled in extended precision, then rounded to a
// double. A mantissa of thousands of digits that overflowed while it was accumulated, a scaling
// past the extended range or 0 times an infinite power makes the text no number at all.
double ScaleToDouble(const ScannedNumber& number, std::string_view text)
{
    const std::int64_t scale = number.exponent - number.fractionDigits;
    const auto& mantissa = number.mantissa;
    if (mantissa.IsExact() && scale >= 0 && scale < static_cast<std::int64_t>(kIntegerPowersOfTen.size()) &&
        mantissa.ExactValue() <= kWholeNumberMantissaLimits[static_cast<std::size_t>(scale)]) {
        // The common whole numbers ("40", "1e3"): the scaled value is an integer below 2^64, exact
        // in extended precision as well, so the one rounding to a double is all that happens.
        const auto whole =
            static_cast<double>(mantissa.ExactValue() * kIntegerPowersOfTen[static_cast<std::size_t>(scale)]);
        return number.negative ? -whole : whole;
    }
    Extended value = extended::ScaleByPowerOfTen(mantissa.Value(), scale);
    if (!value.IsFinite()) {
        ThrowInvalidNumberText(text);
    }
    if (number.negative) {
        value = -value;
    }
    return extended::RoundToFiniteDouble(value);
}

// The texts read most, the program's own results among them, in one pass and without the general
// scan: an optional "-", then a digit, digits with an optional separator and digits, nineteen
// digits at most (so the mantissa is exact in 64 bits), nothing else. The value comes from the
// same operations as ScanNumber and ScaleToDouble give it, so from the same double. False, with
// nothing read, for any other text ("+5", " 5", "1e3", ",5", twenty digits).
[[gnu::always_inline]] inline bool ReadPlainNumber(std::string_view text, char decimalSeparator, double& value)
{
    // Sign, nineteen digits and the separator.
    constexpr std::size_t kLongestPlainText = 1 + kMaxDerivedDigits + 1;
    if (text.size() > kLongestPlainText) {
        return false;
    }
    TextCursor cursor(text);
    const bool negative = cursor.Take('-');
    const int first = cursor.TakeDigit();
    if (first < 0) {
        return false;
    }
    // More than nineteen digits wrap around here; such a text is turned away below.
    auto mantissa = static_cast<std::uint64_t>(first);
    int digits = 1;
    std::uint32_t eightDigits = 0;
    const auto takeDigits = [&] {
        while (cursor.TakeEightDigits(eightDigits)) {
            mantissa = mantissa * 100000000 + eightDigits;
            digits += 8;
        }
        for (int digit = 0; (digit = cursor.TakeDigit()) >= 0; ++digits) {
            mantissa = mantissa * 10 + static_cast<unsigned>(digit);
        }
    };
    takeDigits();
    const int integerDigits = digits;
    if (cursor.Take(decimalSeparator)) {
        takeDigits();
    }
    if (!cursor.AtEnd() || digits > kMaxDerivedDigits) {
        return false;
    }
    const int fractionDigits = digits - integerDigits;
    if (fractionDigits == 0) {
        const auto whole = static_cast<double>(mantissa);
        value = negative ? -whole : whole;
        return true;
    }
    // ScaleByPowerOfTen's division; a mantissa below 2^64 over at least ten stays finite.
    const Extended scaled = Extended::FromInteger(mantissa) / Extended::PowerOfTen(fractionDigits);
    value = (negative ? -scaled : scaled).ToDouble();
    return true;
}

// ParseScannedNumber for ParseNumberIfWellFormed: nothing instead of the NumberError.
[[gnu::noinline]] std::optional<double> ParseScannedNumberIfWellFormed(std::string_view text, char decimalSeparator)
{
    const std::optional<ScannedNumber> number = ScanNumber(text, decimalSeparator);
    if (!number) {
        return std::nullopt;
    }
    return ScaleToDouble(*number, text);
}

// Any text, in the general scan: what ParseNumber does for the texts ReadPlainNumber turns down.
// Kept out of line, so that the short texts' way through ParseNumber stays free of its frame.
[[gnu::noinline]] double ParseScannedNumber(std::string_view text, char decimalSeparator)
{
    const std::optional<ScannedNumber> number = ScanNumber(text, decimalSeparator);
    if (!number) {
        ThrowInvalidNumberText(text);
    }
    return ScaleToDouble(*number, text);
}

// The digits FormatResult writes for a magnitude: derived * 10^-scaleExponent is the magnitude
// rounded twice, first to extended precision, then to an integer.
struct DerivedDigits {
    std::uint64_t derived = 0;
    int scaleExponent = 0;
};

// floor(log10(magnitude)) estimated from the binary exponent with the significand taken as linear
// between powers of two. The estimate is never too high and is one low for values up to a few
// per cent above a power of ten; from 10^9 up those values thus get one more derived digit.
int DecimalExponentEstimate(double magnitude)
{
    if (magnitude == 0) {
        return 0;
    }
    // exponent + (significand - 1), read from the bits; denormals go through frexp.
    const auto bits = BitCast<std::uint64_t>(magnitude);
    const auto biasedExponent = static_cast<int>(bits >> 52);
    double log2Estimate = 0;
    if (biasedExponent != 0) {
        const double significand = BitCast<double>((bits & 0x000FFFFFFFFFFFFFULL) | 0x3FF0000000000000ULL);
        log2Estimate = (biasedExponent - 1023) + (significand - 1);
    } else {
        int binaryExponent = 0;
        const double fraction = std::frexp(magnitude, &binaryExponent);  // [0.5, 1)
        log2Estimate = (binaryExponent - 1) + (2 * fraction - 1);
    }
    return static_cast<int>(std::floor(log2Estimate * 0.30102999566398120));
}

// Integer digits plus ten, but at most 19 digits, from two roundings: the magnitude times a power
// of ten in extended precision, then that product to an integer, ties to even. The scaled value
// stays below 1.1e19, inside the range of a 64-bit unsigned integer.
DerivedDigits DeriveDigits(double magnitude)
{
    DerivedDigits digits;
    // Below 10^9 the estimate, never too high, is at most 8: ten decimals without asking it.
    const int integerDigitsEstimate = magnitude < 1e9 ? 0 : DecimalExponentEstimate(magnitude) + 1;
    digits.scaleExponent = integerDigitsEstimate + kDecimals <= kMaxDerivedDigits
                               ? kDecimals
                               : kMaxDerivedDigits - integerDigitsEstimate;
    digits.derived =
        extended::ScaleByPowerOfTen(Extended::FromDouble(magnitude), digits.scaleExponent).RoundToInteger();
    return digits;
}

// The derived digits, then zeros down to the tenth decimal, with the point before the last ten;
// leading zeros for values below 1 so that there are always ten decimals ("0.0000000001").
char* WriteFixed(char* out, std::string_view derivedDigits, int trailingZeros)
{
    const int leadingZeros = std::max(kDecimals + 1 - static_cast<int>(derivedDigits.size()) - trailingZeros, 0);
    std::array<char, kMaxFixedIntegerDigits + kDecimals + 1> digits{};
    char* next = std::fill_n(digits.data(), leadingZeros, '0');
    next = std::copy(derivedDigits.begin(), derivedDigits.end(), next);
    next = std::fill_n(next, trailingZeros, '0');
    char* const pointBefore = next - kDecimals;
    out = std::copy(digits.data(), pointBefore, out);
    *out++ = '.';
    return std::copy(pointBefore, next, out);
}

// d.ddddddddddE+X: the derived digits rounded once more to eleven, half to even.
char* WriteExponentForm(char* out, char* end, std::uint64_t derived, int derivedCount, int integerDigits)
{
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
    out = std::copy_n(mantissa.data() + 1, 10, out);
    *out++ = 'E';
    *out++ = '+';
    return std::to_chars(out, end, exponent).ptr;
}

// The ten-decimal text of a finite magnitude from its derived digits, for any magnitude: fixed
// notation up to 40 integer digits, exponent form above. Out of line: only values from 10^19 up
// come here, and its buffers would cost every other value a stack guard.
[[gnu::noinline]] char* WriteDerivedDigits(char* out, char* end, const DerivedDigits& digits)
{
    std::array<char, 24> digitBuffer{};
    const auto converted = std::to_chars(digitBuffer.data(), digitBuffer.data() + digitBuffer.size(), digits.derived);
    const auto derivedCount = static_cast<int>(converted.ptr - digitBuffer.data());
    // Positions below the derived digits, down to the tenth decimal, are zeros.
    const int trailingZeros = kDecimals - digits.scaleExponent;
    const int integerDigits = derivedCount + trailingZeros - kDecimals;
    if (integerDigits > kMaxFixedIntegerDigits) {
        return WriteExponentForm(out, end, digits.derived, derivedCount, integerDigits);
    }
    return WriteFixed(out, std::string_view(digitBuffer.data(), static_cast<std::size_t>(derivedCount)),
                      trailingZeros);
}

// "00", "01", ..., "99".
constexpr auto kDigitPairs = [] {
    std::array<char, 200> pairs{};
    for (std::size_t i = 0; i < 100; ++i) {
        pairs[2 * i] = static_cast<char>('0' + i / 10);
        pairs[2 * i + 1] = static_cast<char>('0' + i % 10);
    }
    return pairs;
}();

// Writes the decimal digits of value so that they end just before `end`; returns their start.
char* WriteDigitsBefore(char* end, std::uint64_t value)
{
    while (value >= 100) {
        const std::size_t pair = static_cast<std::size_t>(value % 100) * 2;
        value /= 100;
        end -= 2;
        std::copy_n(kDigitPairs.begin() + static_cast<std::ptrdiff_t>(pair), 2, end);
    }
    if (value >= 10) {
        end -= 2;
        std::copy_n(kDigitPairs.begin() + static_cast<std::ptrdiff_t>(value * 2), 2, end);
    } else {
        *--end = static_cast<char>('0' + value);
    }
    return end;
}

// Writes value, below 10^10, as exactly ten digits with leading zeros: two from the pair table,
// then eight at once as one 64-bit word. The eight are split into two groups of four in the two
// halves of the word, each group into two pairs in 16-bit lanes, each pair into two digits in
// bytes, one multiplication and shift per step (x * 10486 >> 20 is x / 100 below 43699, x * 103
// >> 10 is x / 10 below 179), so that the first digit lands in the lowest byte.
void WriteTenDigits(char* out, std::uint64_t value)
{
    const auto firstTwo = static_cast<std::size_t>(value / 100000000);
    const auto lastEight = static_cast<std::uint32_t>(value % 100000000);
    std::copy_n(kDigitPairs.begin() + static_cast<std::ptrdiff_t>(firstTwo * 2), 2, out);
    if constexpr (std::endian::native == std::endian::little) {
        const std::uint64_t groups = (lastEight / 10000) | (std::uint64_t{lastEight % 10000} << 32U);
        const std::uint64_t hundreds = ((groups * 10486U) >> 20U) & 0x0000007F0000007FULL;
        const std::uint64_t pairs = ((groups - 100 * hundreds) << 16U) + hundreds;
        const std::uint64_t tens = ((pairs * 103U) >> 10U) & 0x000F000F000F000FULL;
        const std::uint64_t digits = tens + ((pairs - 10 * tens) << 8U) + 0x3030303030303030ULL;
        std::memcpy(out + 2, &digits, sizeof digits);
    } else {
        std::uint32_t rest = lastEight;
        for (int i = 9; i >= 2; --i) {
            out[i] = static_cast<char>('0' + rest % 10);
            rest /= 10;
        }
    }
}

// The number of decimal digits of value, 0 for 0: from its bit length, one power of ten to compare.
int DecimalDigitCount(std::uint64_t value)
{
    const int bits = 64 - std::countl_zero(value);
    const int estimate = (bits * 1233) >> 12;  // 1233 / 4096 is just above log10(2)
    return estimate + (value >= kIntegerPowersOfTen[static_cast<std::size_t>(estimate)] ? 1 : 0);
}

// The ten-decimal text of a finite magnitude: fixed notation up to 40 integer digits, exponent form
// above.
char* WriteMagnitude(char* out, char* end, double magnitude)
{
    const DerivedDigits digits = DeriveDigits(magnitude);
    if (digits.scaleExponent < 0) {
        // From 10^19 on the derived digits lie above the point, followed by zeros.
        return WriteDerivedDigits(out, end, digits);
    }
    // The usual case: the derived digits are the integer digits and the decimals, down to the
    // tenth decimal or, where fewer were derived (from 10^9 up), followed by zeros. Written
    // straight into place: the integer part (at least "0"), the point, ten decimals.
    std::uint64_t integer = 0;
    std::uint64_t decimals = 0;
    if (digits.scaleExponent == kDecimals) {
        // Below 10^9, nearly every result: a constant divisor, which the compiler multiplies by.
        constexpr std::uint64_t kTenDecimals = kIntegerPowersOfTen[kDecimals];
        integer = digits.derived / kTenDecimals;
        decimals = digits.derived % kTenDecimals;
    } else {
        const std::uint64_t fractionScale = kIntegerPowersOfTen[static_cast<std::size_t>(digits.scaleExponent)];
        integer = digits.derived / fractionScale;
        decimals = digits.derived % fractionScale *
                   kIntegerPowersOfTen[static_cast<std::size_t>(kDecimals - digits.scaleExponent)];
    }
    out += std::max(DecimalDigitCount(integer), 1);
    WriteDigitsBefore(out, integer);
    *out++ = '.';
    WriteTenDigits(out, decimals);
    return out + kDecimals;
}

char* WriteSpecial(char* out, std::string_view text)
{
    return std::copy(text.begin(), text.end(), out);
}

}  // namespace

void ThrowInvalidNumberText(std::string_view text)
{
    std::string message;
    message.reserve(text.size() + 40);
    message += '\'';
    message += text;
    message += "' ist kein gültiger Gleitkommawert";
    throw NumberError(std::move(message));
}

std::optional<double> ParseShortPlainNumber(std::string_view text, char decimalSeparator) noexcept
{
    if (double value = 0; ReadPlainNumber(text, decimalSeparator, value)) {
        return value;
    }
    return std::nullopt;
}

std::optional<double> ParseNumberIfWellFormed(std::string_view text, char decimalSeparator)
{
    if (double value = 0; ReadPlainNumber(text, decimalSeparator, value)) {
        return value;
    }
    return ParseScannedNumberIfWellFormed(text, decimalSeparator);
}

double ParseNumber(std::string_view text, char decimalSeparator)
{
    if (double value = 0; ReadPlainNumber(text, decimalSeparator, value)) {
        return value;
    }
    return ParseScannedNumber(text, decimalSeparator);
}

char* WriteResultText(char* out, double value) noexcept
{
    char* const end = out + kMaxResultTextSize;
    if (std::isnan(value)) {
        return WriteSpecial(out, "nan");
    }
    if (std::signbit(value)) {
        *out++ = '-';
    }
    return std::isinf(value) ? WriteSpecial(out, "inf") : WriteMagnitude(out, end, std::fabs(value));
}

ResultText FormatResultText(double value) noexcept
{
    ResultText result;
    char* const begin = result.chars_.data();
    result.size_ = static_cast<std::size_t>(WriteResultText(begin, value) - begin);
    return result;
}

std::string FormatResult(double value)
{
    return std::string(FormatResultText(value).view());
}

}  // namespace korvalin
