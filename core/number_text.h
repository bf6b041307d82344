#pragma once

#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

// Reading and writing resistance values as field text.
//
// The two directions are deliberately not symmetric: reading follows the user's regional decimal
// separator (passed in by the caller, see decimal_separator.h), writing always uses ".".
namespace korvalin {

// Reads a field text as a resistance value. The text must be, in this order:
//   spaces (code 32 only), an optional "+" or "-", digits with an optional decimal separator
//   followed by digits (at least one digit or the separator), an optional exponent "E"/"e" with
//   optional sign and digits (which may be missing: "1e" is 1), then spaces up to the end.
// The digits are accumulated and scaled in x87 extended precision (64-bit significand, on every
// machine the same) and rounded to a double once; powers of ten beyond 10^27 are the exact powers
// rounded once to 64 bits.
//   ParseNumber("  40 ", '.')  -> 40
//   ParseNumber("2,5", ',')    -> 2.5        ParseNumber("2.5", ',') throws NumberError
//   ParseNumber(",", ',')      -> 0          ParseNumber("-,", ',')  -> -0.0
//   ParseNumber("1E+3", '.')   -> 1000       ParseNumber("1e", '.')  -> 1
//   ParseNumber("1e-400", '.') -> 0
// Throws NumberError("'TEXT' ist kein gültiger Gleitkommawert") with TEXT exactly as given for any
// other text, including "", "-", "\t40", "e3", "1e3x" and texts whose value reaches the extended
// range (about 1.19e4932, e.g. "1e5000").
// Throws ArithmeticError("Gleitkommaüberlauf") for a well-formed value that does not round to a
// finite double ("1e400").
double ParseNumber(std::string_view text, char decimalSeparator);

// ParseNumber for a text that has the form of a number; nothing, instead of the NumberError, for a
// text that has not. A well-formed text still throws what ParseNumber throws for it ("1e5000",
// "1e400"). For callers that go on to read the text in another way (engineering_notation.h).
//   ParseNumberIfWellFormed("2.5", '.') -> 2.5      ParseNumberIfWellFormed("4k7", '.') -> nothing
std::optional<double> ParseNumberIfWellFormed(std::string_view text, char decimalSeparator);

// ParseNumber's one pass for the texts read most: an optional "-", then digits with an optional
// separator and digits, nineteen digits at most, nothing else; the same double ParseNumber gives.
// Nothing, with nothing read, for any other text ("+5", " 5", "1e3", ",5", twenty digits, "4k7").
// Does not throw.
std::optional<double> ParseShortPlainNumber(std::string_view text, char decimalSeparator) noexcept;

// Throws the NumberError ParseNumber throws for a text that is no number, quoting it as given.
[[noreturn]] void ThrowInvalidNumberText(std::string_view text);

// Writes a value with exactly ten decimals and "." as decimal point, the way the program has
// always shown results ("%.10f" of its original runtime):
//   FormatResult(20.0)        -> "20.0000000000"
//   FormatResult(20.0 / 3)    -> "6.6666666667"
//   FormatResult(-10.0 / 3)   -> "-3.3333333333"
//   FormatResult(-1e-11)      -> "-0.0000000000"    (the sign follows the sign bit)
//   FormatResult(1e10 / 3)    -> "3333333333.3333334920"
// The digits come from two roundings: the value times a power of ten, rounded to extended
// precision, then rounded to an integer (ties to even). At most 19 digits are derived (20 for
// values from 10^9 up that lie just above a power of ten, where the digit count estimated from the
// binary exponent is one low); further positions up to the tenth decimal are written as "0".
// This keeps every result identical to what users of the program have always been shown; exact
// decimal rounding would differ in the last decimal for about one value in a thousand near 10^5.
// Values of 1e40 and more, which no real resistance reaches, are written in exponent form with ten
// decimals instead of forty-odd digits: FormatResult(1.5e300) -> "1.5000000000E+300".
// Infinities and NaN (never produced by a calculation) are written "inf", "-inf" and "nan".
// Does not throw except std::bad_alloc.
std::string FormatResult(double value);

// The most characters FormatResult writes for any value (sign, forty integer digits, point and ten
// decimals, or the exponent form).
inline constexpr std::size_t kMaxResultTextSize = 56;

// The text of FormatResult in a fixed buffer, for callers that copy it straight into a field:
// no allocation, does not throw.
class ResultText {
public:
    [[nodiscard]] std::string_view view() const noexcept { return {chars_.data(), size_}; }

private:
    friend ResultText FormatResultText(double value) noexcept;
    std::array<char, kMaxResultTextSize> chars_{};
    std::size_t size_ = 0;
};

ResultText FormatResultText(double value) noexcept;

// The text of FormatResult written straight to `out`, which must have room for kMaxResultTextSize
// characters, for callers that put many results into one buffer; returns the end of the text.
// Does not throw.
char* WriteResultText(char* out, double value) noexcept;

}  // namespace korvalin
