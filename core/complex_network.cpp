/*
 * Calculates star and delta networks for complex impedances, from field text to result text.
 * ComplexCalculationRun reads the fields through ParseImpedance, passes the values to the shared
 * formula templates and hands the results to the sink. ImpedanceArithmetic gives those templates
 * their complex type: doubles are widened to pairs of Extended values and results rounded back.
 * Polar input and the magnitude and angle of a result are worked out in Extended too, with the
 * series and root refinement defined here.
 */
#include "core/complex_network.h"

#include <cmath>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>

#include "core/engineering_notation.h"
#include "core/errors.h"
#include "core/extended.h"
#include "core/network_formulas.h"
#include "core/number_text.h"

namespace korvalin {
namespace {

using extended::Extended;
using extended::RoundToFiniteDouble;

struct Complex {
    Extended re;
    Extended im;
};

// a < b for finite values: a - b is rounded, but with denormals it is zero only for a == b,
// and then +0.
bool Less(const Extended& a, const Extended& b)
{
    const Extended difference = a - b;
    return difference.IsNegative() && !difference.IsZero();
}

Complex operator+(const Complex& a, const Complex& b)
{
    return {a.re + b.re, a.im + b.im};
}

Complex operator*(const Complex& a, const Complex& b)
{
    if (a.im.IsZero()) {
        return {a.re * b.re, a.re * b.im};
    }
    if (b.im.IsZero()) {
        return {a.re * b.re, a.im * b.re};
    }
    return {a.re * b.re - a.im * b.im, a.re * b.im + a.im * b.re};
}

// Impedances: the formulas compute in complex numbers of two extended reals, each part of a
// result rounded to a double.
struct ImpedanceArithmetic {
    using Value = Impedance;
    using Delta = ComplexDelta;
    using Star = ComplexStar;
    using Wide = Complex;

    static Wide Widen(const Impedance& value)
    {
        return {Extended::FromDouble(value.re), Extended::FromDouble(value.im)};
    }

    static Impedance Narrow(const Wide& value)
    {
        const double re = RoundToFiniteDouble(value.re);
        return {re, RoundToFiniteDouble(value.im)};
    }

    // Tested before the quotient is formed, as the real formulas do.
    static Wide Divide(const Wide& n, const Wide& d)
    {
        // The divisor counts as zero only when both parts are. Zero over zero gets the
        // invalid-operation message, any other dividend the division-by-zero message.
        if (d.re.IsZero() && d.im.IsZero()) {
            const bool zeroDividend = n.re.IsZero() && n.im.IsZero();
            throw ArithmeticError(
                std::string(zeroDividend ? kInvalidOperationMessage : kDivisionByZeroMessage));
        }
        if (d.im.IsZero()) {
            return {n.re / d.re, n.im / d.re};
        }
        if (d.re.IsZero()) {
            return {n.im / d.im, -(n.re / d.im)};
        }
        // Smith's method scales by the larger part of the divisor, so r stays within -1..1 and no
        // sum of squares is formed that could overflow or vanish. For (1+2j)/(4+2j), r is 0.5 and
        // t is 5, which gives 0.4+0.3j.
        if (!Less(d.re.Magnitude(), d.im.Magnitude())) {
            const Extended r = d.im / d.re;
            const Extended t = d.re + d.im * r;
            return {(n.re + n.im * r) / t, (n.im - n.re * r) / t};
        }
        const Extended r = d.re / d.im;
        const Extended t = d.re * r + d.im;
        return {(n.re * r + n.im) / t, (n.im * r - n.re) / t};
    }
};

// pi rounded to 64 bits (0xC.90FDAA22168C234C4C6...p-2, rounded up).
Extended Pi()
{
    return Extended::FromBinary(false, 0xC90FDAA22168C235ULL, -62);
}

// sin and cos of t radians for 0 <= t <= pi/4, by their Taylor series in Horner form; 13 terms
// leave less than 1e-27.
void SineCosine(const Extended& t, Extended& sine, Extended& cosine)
{
    const Extended square = t * t;
    const Extended one = Extended::FromInteger(1);
    Extended s = one;
    Extended c = one;
    // Works from the innermost bracket outwards, so k = 1 comes last and leaves 1 - t²/6 · s and 1
    // - t²/2 · c. The counter is unsigned but ends at 0 without wrapping.
    for (std::uint64_t k = 13; k >= 1; --k) {
        s = one - square * s / Extended::FromInteger((2 * k) * (2 * k + 1));
        c = one - square * c / Extended::FromInteger((2 * k - 1) * (2 * k));
    }
    sine = t * s;
    cosine = c;
}

// cos and sin of an angle in degrees: reduced exactly to 0..45 degrees (fmod and the
// subtractions of 90, 180 and 270 below are exact for doubles in these ranges).
void DegreesCosineSine(double degrees, Extended& cosine, Extended& sine)
{
    // The cosine ignores the sign of the angle and the sine takes it over, so only the size is
    // reduced and the sine is negated at the end.
    const bool negative = degrees < 0;
    double a = std::fmod(std::fabs(degrees), 360.0);
    int quadrant = 0;
    // A boundary belongs to the quadrant it opens: 90 becomes quadrant 1 with a = 0, so its cosine
    // and sine come out as exactly 0 and 1.
    if (a >= 270) {
        quadrant = 3;
        a -= 270;
    } else if (a >= 180) {
        quadrant = 2;
        a -= 180;
    } else if (a >= 90) {
        quadrant = 1;
        a -= 90;
    }
    // Above 45 the complementary angle keeps the series within its range, and sine and cosine
    // change places: 60 is worked out as 30.
    const bool complement = a > 45;
    if (complement) {
        a = 90 - a;
    }
    Extended s;
    Extended c;
    SineCosine(Extended::FromDouble(a) * Pi() / Extended::FromInteger(180), s, c);
    if (complement) {
        std::swap(s, c);
    }
    // Rotating by a quarter turn: (c, s) -> (-s, c).
    for (int i = 0; i < quadrant; ++i) {
        const Extended turned = -s;
        s = c;
        c = turned;
    }
    cosine = c;
    sine = negative ? -s : s;
}

// Makes -0 into +0 and leaves every other value as it is.
double PositiveZero(double value)
{
    return value + 0.0;
}

// The quarter turn leaves the cosine of 90 degrees as -0, which would carry into the real part;
// PositiveZero removes that.
Impedance FromPolar(double magnitude, double degrees)
{
    Extended cosine;
    Extended sine;
    DegreesCosineSine(degrees, cosine, sine);
    const Extended r = Extended::FromDouble(magnitude);
    return {PositiveZero(RoundToFiniteDouble(r * cosine)), PositiveZero(RoundToFiniteDouble(r * sine))};
}

std::string_view TrimSpaces(std::string_view text)
{
    while (!text.empty() && text.front() == ' ') {
        text.remove_prefix(1);
    }
    while (!text.empty() && text.back() == ' ') {
        text.remove_suffix(1);
    }
    return text;
}

double ReadPart(std::string_view text, char decimalSeparator, Notation notation)
{
    return notation == Notation::Engineering ? ParseEngineeringNumber(text, decimalSeparator)
                                             : ParseNumber(text, decimalSeparator);
}

constexpr std::string_view kAngleSign = "\u2220";

// The number of an imaginary part without its sign: "j", "jNUMBER" or "NUMBER" "j"; throws
// NumberError for anything else (the caller quotes the whole text).
double ReadImaginary(std::string_view body, char decimalSeparator, Notation notation)
{
    if (body == "j") {
        return 1;
    }
    std::string_view number;
    if (body.starts_with('j')) {
        number = body.substr(1);
    } else if (body.ends_with('j')) {
        number = body.substr(0, body.size() - 1);
    }
    // One sign only, and no space between the number and its j.
    if (number.empty() || number.front() == '+' || number.front() == '-' || number.front() == ' ' ||
        number.back() == ' ' || number.find('j') != std::string_view::npos) {
        ThrowInvalidNumberText(body);
    }
    return ReadPart(number, decimalSeparator, notation);
}

// Tells the forms apart by their marks: an angle sign or '@' means polar, otherwise a 'j' means
// rectangular, and without either the text is a plain value.
Impedance ReadImpedance(std::string_view text, char decimalSeparator, Notation notation)
{
    const std::string_view trimmed = TrimSpaces(text);
    std::size_t angle = trimmed.find(kAngleSign);
    std::size_t angleSize = kAngleSign.size();
    if (angle == std::string_view::npos) {
        angle = trimmed.find('@');
        angleSize = 1;
    }
    if (angle != std::string_view::npos) {
        const double magnitude = ReadPart(trimmed.substr(0, angle), decimalSeparator, notation);
        // Degrees are read as a plain number even when the magnitude may use engineering notation.
        const double degrees = ParseNumber(trimmed.substr(angle + angleSize), decimalSeparator);
        return FromPolar(magnitude, degrees);
    }
    const std::size_t j = trimmed.find('j');
    if (j == std::string_view::npos) {
        // A plain value: read as the real tool reads it, spaces and all.
        return {ReadPart(text, decimalSeparator, notation), 0};
    }
    std::size_t split = std::string_view::npos;
    // The last sign that does not follow an exponent letter starts the imaginary part. The search
    // begins at 1, because a sign at 0 belongs to the first number: "-1e-3+4j" splits at the plus.
    for (std::size_t i = 1; i < trimmed.size(); ++i) {
        const char c = trimmed[i];
        const char before = trimmed[i - 1];
        if ((c == '+' || c == '-') && before != 'e' && before != 'E') {
            split = i;
        }
    }
    // A j before the split means the imaginary part came first, as in "4j+3", which is refused.
    if (split != std::string_view::npos && j < split) {
        ThrowInvalidNumberText(text);
    }
    const std::size_t imaginaryStart = split == std::string_view::npos ? 0 : split;
    const double re = split == std::string_view::npos
                          ? 0.0
                          : ReadPart(trimmed.substr(0, split), decimalSeparator, notation);
    std::string_view imaginary = trimmed.substr(imaginaryStart);
    bool negative = false;
    // The sign comes off here because ReadImaginary accepts none; blanks after it are allowed, so
    // "- 4j" gives -4.
    if (imaginary.starts_with('+') || imaginary.starts_with('-')) {
        negative = imaginary.front() == '-';
        imaginary = TrimSpaces(imaginary.substr(1));
    }
    const double im = ReadImaginary(imaginary, decimalSeparator, notation);
    return {re, negative ? -im : im};
}

bool IsReal(const Impedance& value)
{
    // A negative zero compares equal to 0, so "3-0j" counts as real.
    return value.im == 0;
}

}  // namespace

ComplexStar ComplexDeltaToStar(const ComplexDelta& delta)
{
    return network_formulas::DeltaToStar<ImpedanceArithmetic>(delta);
}

ComplexDelta ComplexStarToDelta(const ComplexStar& star)
{
    return network_formulas::StarToDelta<ImpedanceArithmetic>(star);
}

Impedance ComplexBridgeTotal(const ComplexStar& star, const Impedance& r4, const Impedance& r5)
{
    return network_formulas::BridgeTotal<ImpedanceArithmetic>(star, r4, r5);
}

Impedance ParseImpedance(std::string_view text, char decimalSeparator, Notation notation)
{
    // An error raised for one part quotes just that part; it is replaced by one quoting the whole
    // text as given. Errors of other types pass through.
    try {
        return ReadImpedance(text, decimalSeparator, notation);
    } catch (const NumberError&) {
        ThrowInvalidNumberText(text);
    }
}

std::string FormatImpedance(const Impedance& value)
{
    std::string text(FormatResultText(value.re).view());
    const ResultText imaginary = FormatResultText(value.im);
    // The test looks at the formatted text, not at the value, so the separator matches the sign
    // that was printed.
    if (!imaginary.view().starts_with('-')) {
        text += '+';
    }
    text += imaginary.view();
    text += 'j';
    return text;
}

double ImpedanceMagnitude(const Impedance& value)
{
    const double a = std::fabs(value.re);
    const double b = std::fabs(value.im);
    const double larger = a < b ? b : a;
    const double smaller = a < b ? a : b;
    if (larger == 0) {
        return 0;
    }
    // Factoring out the larger part keeps q at most 1, so squaring cannot overflow. For 3+4j, q is
    // 0.75, the root 1.25 and the result 4 · 1.25 = 5.
    const Extended q = Extended::FromDouble(smaller) / Extended::FromDouble(larger);
    const Extended radicand = Extended::FromInteger(1) + q * q;  // 1 ... 2
    const Extended seed = Extended::FromDouble(std::sqrt(radicand.ToDouble()));
    // One Newton step: the double square root is good to about 53 bits, and a step roughly doubles
    // that, up to the precision of Extended.
    const Extended root = (seed + radicand / seed) / Extended::FromInteger(2);
    return RoundToFiniteDouble(Extended::FromDouble(larger) * root);
}

double ImpedanceAngleDegrees(const Impedance& value)
{
    const double a = std::fabs(value.re);
    const double b = std::fabs(value.im);
    if (a == 0 && b == 0) {
        return 0;
    }
    // The series needs x <= 1, so a steep angle is measured from the imaginary axis and taken from
    // 90 afterwards. -3+4j has x = 0.75 and 36.87 degrees, which becomes 53.13 and then, for the
    // negative real part, 126.87.
    const bool steep = a < b;
    const Extended x = steep ? Extended::FromDouble(a) / Extended::FromDouble(b)
                             : Extended::FromDouble(b) / Extended::FromDouble(a);
    // arctan x = x/(1+x²) · Σ_n Π_{k<=n} (2k/(2k+1)) · y with y = x²/(1+x²) <= 1/2 for x <= 1:
    // 70 terms leave less than 2^-70.
    const Extended one = Extended::FromInteger(1);
    const Extended square = x * x;
    const Extended denominator = one + square;
    const Extended y = square / denominator;
    Extended sum = one;
    for (std::uint64_t k = 70; k >= 1; --k) {
        sum = one + sum * y * Extended::FromInteger(2 * k) / Extended::FromInteger(2 * k + 1);
    }
    Extended degrees = x / denominator * sum * Extended::FromInteger(180) / Pi();
    if (steep) {
        degrees = Extended::FromInteger(90) - degrees;
    }
    // The angle so far lies in 0..90; mirroring it must come before the sign, which gives
    // -180..180. A negative zero is not below 0, so -1-0j has 180 degrees, not -180.
    if (value.re < 0) {
        degrees = Extended::FromInteger(180) - degrees;
    }
    if (value.im < 0) {
        degrees = -degrees;
    }
    return degrees.ToDouble();
}

void ComplexCalculationRun(const FieldSet& fields, Direction direction, bool withTotal, char decimalSeparator,
                           Notation notation, bool polar, const ItemSink& sink)
{
    const auto read = [&](Field field) {
        return ParseImpedance(fields.Text(field), decimalSeparator, notation);
    };
    // The flag tells whether the inputs behind a result were all real, and then the imaginary part
    // is left out. Complex inputs keep it even if it comes out as zero.
    const auto write = [&](Field field, const Impedance& value, bool real) {
        const std::string_view name = FieldName(field);
        if (real) {
            sink(name, value.re);
        } else {
            sink(name, FormatImpedance(value));
        }
        if (polar) {
            std::string item(name);
            sink(item + "_Betrag", ImpedanceMagnitude(value));
            sink(item + "_Winkel_Grad", ImpedanceAngleDegrees(value));
        }
    };

    // Filled in either direction, computed or read, because the total is calculated from the star.
    ComplexStar star;
    bool real = false;
    if (direction == Direction::DeltaToStar) {
        ComplexDelta delta;
        delta.rd1 = read(Field::Rd1);
        delta.rd2 = read(Field::Rd2);
        delta.rd3 = read(Field::Rd3);
        real = IsReal(delta.rd1) && IsReal(delta.rd2) && IsReal(delta.rd3);
        star = ComplexDeltaToStar(delta);
        write(Field::Rs1, star.rs1, real);
        write(Field::Rs2, star.rs2, real);
        write(Field::Rs3, star.rs3, real);
    } else {
        star.rs1 = read(Field::Rs1);
        star.rs2 = read(Field::Rs2);
        star.rs3 = read(Field::Rs3);
        real = IsReal(star.rs1) && IsReal(star.rs2) && IsReal(star.rs3);
        const ComplexDelta delta = ComplexStarToDelta(star);
        write(Field::Rd1, delta.rd1, real);
        write(Field::Rd2, delta.rd2, real);
        write(Field::Rd3, delta.rd3, real);
    }
    if (withTotal) {
        // R4 and R5 are read only now, with the three conversion results already at the sink, so a
        // bad text here does not hold them back.
        const Impedance r4 = read(Field::R4);
        const Impedance r5 = read(Field::R5);
        const Impedance total = ComplexBridgeTotal(star, r4, r5);
        write(Field::Rges, total, real && IsReal(r4) && IsReal(r5));
    }
}

}  // namespace korvalin
