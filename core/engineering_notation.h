#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

// Values written as they are printed on parts: the letter code of IEC 60062, where the letter
// stands for the decimal point and the multiplier at once ("4k7", "2R2", "R47", "1M5"), and a
// number with an SI prefix ("4.7k", "1.5M", "10G"). The console tool reads field texts this way
// when asked to (-e); the window does not.
namespace korvalin {

// Rewrites a text in engineering notation as the exact decimal text of its value, written with
// the given separator, without leading zeros or trailing zeros after the separator, so that
// ParseNumber reads it exactly as it reads the same value typed out. Returns nothing for a text
// that is not in the notation: plain numbers ("4700", "1e3") and texts that are neither.
//
// The text: spaces, an optional "+" or "-", then one of
//   DIGITS LETTER DIGITS                  the letter as the decimal point: "4k7", "470R", "R47"
//   DIGITS SEPARATOR DIGITS PREFIX        an SI prefix after a number: "4.7k", ",5M", "5.k"
// with at least one digit in all, then spaces. Letters (case matters: m is milli, M is mega):
//   R   10^0 (only as the decimal point: "4.7R" is not accepted)
//   m   10^-3     u, µ (U+00B5) or μ (U+03BC)   10^-6
//   k, K  10^3    M  10^6    G  10^9    T  10^12
// A decimal separator that is itself one of these letters (-d k) is read as the separator.
//   EngineeringToDecimal("4k7", '.')    -> "4700"
//   EngineeringToDecimal("4,7k", ',')   -> "4700"       EngineeringToDecimal("4,7k", '.') -> nothing
//   EngineeringToDecimal("R47", '.')    -> "0.47"
//   EngineeringToDecimal("-2R2", ',')   -> "-2,2"
//   EngineeringToDecimal("1.5m", '.')   -> "0.0015"
//   EngineeringToDecimal("2T2", '.')    -> "2200000000000"
//   EngineeringToDecimal("4700", '.')   -> nothing      EngineeringToDecimal("4k7k", '.') -> nothing
// Does not throw except std::bad_alloc.
std::optional<std::string> EngineeringToDecimal(std::string_view text, char decimalSeparator);

// Reads a field text that may use engineering notation: a plain number as ParseNumber reads it,
// otherwise its decimal text (EngineeringToDecimal) through ParseNumber. Errors are ParseNumber's, and a
// message quotes the text exactly as given ("'4k7x' ist kein gültiger Gleitkommawert"), also
// when the rewritten text was the one refused.
//   ParseEngineeringNumber("4k7", '.') -> 4700     (the double ParseNumber("4700", '.') gives)
//   ParseEngineeringNumber("1e3", '.') -> 1000
double ParseEngineeringNumber(std::string_view text, char decimalSeparator);

// The shortest decimal text of digits * 10^(pointPosition - digits.size()): one "0" before the
// separator for values below 1, no other leading zeros, no trailing zeros after the separator, no
// separator without digits after it. `digits` holds decimal digits only.
//   ShortestDecimalText(false, "047", 2, '.')   -> "4.7"
//   ShortestDecimalText(true, "68", 0, ',')     -> "-0,68"
//   ShortestDecimalText(false, "1", 4, '.')     -> "1000"
//   ShortestDecimalText(false, "000", 1, '.')   -> "0"
std::string ShortestDecimalText(bool negative, std::string_view digits, std::ptrdiff_t pointPosition,
                                char decimalSeparator);

}  // namespace korvalin
