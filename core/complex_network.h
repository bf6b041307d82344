#pragma once

#include <array>
#include <cstddef>
#include <string>
#include <string_view>

#include "core/network_calc.h"
#include "core/standard_values.h"

// The delta <-> star conversion and the bridge total for impedances Z = R + jX: the formulas of
// network_calc.h in complex arithmetic, for alternating current. The console tool offers it on
// request (-j); the window computes with resistances only.
//
// The complex arithmetic is written out in real operations of the extended type every other
// formula uses (64-bit significand, each operation rounded to nearest, ties to even), so every
// build (x87, the portable type, Windows, WebAssembly) gives the same digits:
//   sum        (a+bj) + (c+dj) = (a+c) + (b+d)j                       one rounding per part
//   product    (a+bj)(c+dj) = (ac - bd) + (ad + bc)j                  each product rounded, then
//                                                                     the sum; a factor with a
//              zero imaginary part multiplies each part once: a(c+dj) = ac + adj (the same values,
//              and the same sign of a zero result as the real formula gives)
//   quotient   by a divisor with a zero imaginary part: (a/c) + (b/c)j, one rounding each, so a
//              real quotient is exactly the real one; by a zero real part: b/d - (a/d)j;
//              otherwise Smith's algorithm, which never squares the divisor's parts:
//                |c| >= |d|: r = d/c, t = c + d·r, (a + b·r)/t + (b - a·r)/t j
//                |c| <  |d|: r = c/d, t = c·r + d, (a·r + b)/t + (b·r - a)/t j
//              each operation rounded as written.
// Each finished part is rounded to a double once, and so is each part of the delta sum S, as in
// the real formulas. With every imaginary part zero the real parts are therefore exactly the
// doubles the real formulas give.
// Errors, as the real formulas raise them (ArithmeticError):
//   a divisor 0+0j: "Ungültige Gleitkommaoperation" when the dividend is 0+0j too, otherwise
//   "Gleitkommadivision durch Null"; so also a sum that is zero although its parts are not
//   (resonance: the delta 2+2j, 2-2j, -4 has S = 0);
//   a part beyond the double range: "Gleitkommaüberlauf".
namespace korvalin {

struct Impedance {
    double re = 0;
    double im = 0;
    bool operator==(const Impedance&) const = default;
};

struct ComplexDelta {
    Impedance rd1;
    Impedance rd2;
    Impedance rd3;
};

struct ComplexStar {
    Impedance rs1;
    Impedance rs2;
    Impedance rs3;
};

//   ComplexDeltaToStar({3+4j, 3+4j, 3+4j}) -> three times 1+1.333...j
ComplexStar ComplexDeltaToStar(const ComplexDelta& delta);
//   ComplexStarToDelta({1+1.333j, ...}) -> 3+4j (up to the last bits)
ComplexDelta ComplexStarToDelta(const ComplexStar& star);
Impedance ComplexBridgeTotal(const ComplexStar& star, const Impedance& r4, const Impedance& r5);

// Reads a field text as an impedance. Spaces (code 32) around the whole text, then one of
//   REAL                    "3", "-2,5" (a plain field text, read exactly as ParseNumber reads it)
//   REAL SIGN IMAG          "3+4j", "3+j4", "3-4j", "3 - j4"
//   [SIGN] IMAG             "4j", "-j4", "+4j", "j" (= 0+1j), "-j"
//   MAGNITUDE ∠ ANGLE       "5∠53.13" (U+2220), or with "@": "5@53.13"; the angle in degrees
// where IMAG is "j", "jNUMBER" or "NUMBER j" (without a space before the j), and REAL, NUMBER and
// MAGNITUDE are field texts without a sign of their own for NUMBER, read with the decimal
// separator given and, with Notation::Engineering, also in engineering notation ("4k7+j2k2").
// The sign that splits REAL from IMAG is the last "+" or "-" after the first character that
// does not follow an "e" or "E" (which it would as the sign of an exponent: "1e-3+2e-3j").
// The angle is a plain number. Polar values are converted with the cosine and sine of the angle
// computed in extended precision after an exact reduction to 0..45 degrees, so right angles are
// exact ("5∠90" -> 0+5j) and a zero part is +0.
//   ParseImpedance("3+4j", '.', Plain)      -> {3, 4}
//   ParseImpedance("-j4", '.', Plain)       -> {0, -4}
//   ParseImpedance("2,5-j", ',', Plain)     -> {2.5, -1}
//   ParseImpedance("4k7+j2k2", '.', Engineering) -> {4700, 2200}
//   ParseImpedance("5@90", '.', Plain)      -> {0, 5}
// Throws NumberError("'TEXT' ist kein gültiger Gleitkommawert") quoting the whole text for any
// other text ("3+4", "3+-4j", "4j4", "j j"), and ArithmeticError("Gleitkommaüberlauf") for a part
// beyond the double range ("1e400j").
Impedance ParseImpedance(std::string_view text, char decimalSeparator, Notation notation);

// Both parts with FormatResult's ten decimals, the imaginary one with its sign and a "j":
//   FormatImpedance({1, 4.0 / 3})  -> "1.0000000000+1.3333333333j"
//   FormatImpedance({3, -4})       -> "3.0000000000-4.0000000000j"
//   FormatImpedance({3, -0.0})     -> "3.0000000000-0.0000000000j"  (the sign bit, as FormatResult)
std::string FormatImpedance(const Impedance& value);

// |Z| = sqrt(re² + im²), computed as m·sqrt(1 + q²) with m the larger and q the ratio of the
// smaller to the larger magnitude (so nothing overflows on the way): the square root seeded by the
// double square root (correctly rounded on every machine) and refined by one Newton step in
// extended precision, the product rounded to a double. Throws ArithmeticError("Gleitkommaüberlauf")
// when |Z| is beyond the double range.
//   ImpedanceMagnitude({3, 4}) -> 5
double ImpedanceMagnitude(const Impedance& value);

// The angle of Z in degrees, in (-180, 180]: arctan of the smaller over the larger magnitude by
// Euler's series (terms falling by at least half, summed in extended precision), turned into the
// quadrant with the exact constants 90 and 180. 0 for 0+0j; 180 for a negative real value.
//   ImpedanceAngleDegrees({1, 1}) -> 45      ImpedanceAngleDegrees({0, -2}) -> -90
double ImpedanceAngleDegrees(const Impedance& value);

// The console tool's run with impedances, step by step as CalculationRun (network_calc.h): the
// conversion reads its three texts with ParseImpedance, computes, then writes its three results;
// with the total, R4 and R5 are read and Rges written. Each result is an item "Rs1"=TEXT for the
// sink: FormatImpedance's text, or, when every value it depends on has a zero imaginary part, the
// text the real run writes (FormatResult of the real part: byte for byte the real tool's line).
// With polar, each result is followed by NAME_Betrag=|Z| and NAME_Winkel_Grad=angle.
// Throws what ParseImpedance and the formulas throw, after the items of the steps that succeeded.
void ComplexCalculationRun(const FieldSet& fields, Direction direction, bool withTotal, char decimalSeparator,
                           Notation notation, bool polar, const ItemSink& sink);

}  // namespace korvalin
