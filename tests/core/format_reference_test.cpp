// FormatResult against a reference built from integer arithmetic alone: the exact product of the
// double and 10^10, rounded to a 64-bit significand, then to an integer, both ties to even. Below
// 10^9 that is precisely how results are written, so any slip in the extended-precision code shows.
#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <cstdint>
#include <random>
#include <string>

#include "core/number_text.h"

namespace {

__extension__ typedef unsigned __int128 Wide;  // GCC and Clang on x86-64

int BitLength(Wide value)
{
    int bits = 0;
    while (value != 0) {
        value >>= 1;
        ++bits;
    }
    return bits;
}

// value / 2^shift rounded to an integer, ties to even.
Wide ShiftRoundingToEven(Wide value, int shift)
{
    if (shift <= 0) {
        return value << -shift;
    }
    if (shift >= 128) {
        return 0;
    }
    const Wide quotient = value >> shift;
    const Wide remainder = value - (quotient << shift);
    const Wide half = Wide{1} << (shift - 1);
    if (remainder > half || (remainder == half && (quotient & 1) != 0)) {
        return quotient + 1;
    }
    return quotient;
}

// Ten-decimal text of |value| < 10^9, by the two roundings, without any floating-point step.
std::string ReferenceText(double value)
{
    int exponent = 0;
    const double fraction = std::frexp(std::fabs(value), &exponent);
    // |value| = significand * 2^(exponent - 53), significand an integer below 2^53.
    const auto significand = static_cast<std::uint64_t>(std::ldexp(fraction, 53));
    Wide product = Wide{significand} * 10000000000ULL;
    int binaryExponent = exponent - 53;

    // First rounding: to 64 significant bits.
    const int excess = BitLength(product) - 64;
    if (excess > 0) {
        product = ShiftRoundingToEven(product, excess);
        binaryExponent += excess;
    }
    // Second rounding: to an integer.
    const Wide integer =
        binaryExponent >= 0 ? product << binaryExponent : ShiftRoundingToEven(product, -binaryExponent);

    std::string digits = std::to_string(static_cast<std::uint64_t>(integer));
    if (digits.size() < 11) {
        digits.insert(0, 11 - digits.size(), '0');
    }
    digits.insert(digits.size() - 10, ".");
    return (std::signbit(value) ? "-" : "") + digits;
}

TEST(FormatReferenceTest, MatchesIntegerReferenceFromOneTrillionthToOneThousandMillion)
{
    std::mt19937_64 random(20261215);
    std::uniform_real_distribution<double> decade(-12.0, 9.0);
    std::bernoulli_distribution negative(0.5);
    int mismatches = 0;
    for (int i = 0; i < 300000 && mismatches < 10; ++i) {
        double value = std::pow(10.0, decade(random));
        if (negative(random)) {
            value = -value;
        }
        const std::string expected = ReferenceText(value);
        const std::string actual = korvalin::FormatResult(value);
        if (actual != expected) {
            ++mismatches;
            ADD_FAILURE() << std::hexfloat << value << ": " << actual << " != " << expected;
        }
    }
}

TEST(FormatReferenceTest, HalfwayProductsRoundToEven)
{
    // x.xxxxxxxxxx5 exactly representable: 2^-11 = 0.00048828125 -> last kept digit 2 (even) stays.
    EXPECT_EQ(korvalin::FormatResult(std::ldexp(1.0, -11)), "0.0004882812");
    EXPECT_EQ(korvalin::FormatResult(0.00146484375), "0.0014648438");
}

TEST(FormatReferenceTest, RoundTripStaysWithinHalfAUnitOfTheTenthDecimal)
{
    std::mt19937_64 random(42);
    std::uniform_real_distribution<double> decade(-12.0, 9.0);
    for (int i = 0; i < 100000; ++i) {
        const double value = std::pow(10.0, decade(random));
        const double back = korvalin::ParseNumber(korvalin::FormatResult(value), '.');
        // Half a unit of the tenth decimal, plus the spacing of doubles near the value, which
        // exceeds 1e-10 from about 10^6 up.
        const double tolerance = 0.5e-10 + std::nextafter(value, DBL_MAX) - value;
        ASSERT_LE(std::fabs(back - value), tolerance) << std::hexfloat << value;
    }
}

}  // namespace
