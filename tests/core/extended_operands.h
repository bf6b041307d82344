#pragma once

// The portable extended type against the x87, operation by operation, for the differential test
// and the differential fuzz target. Only where long double is the x87 format.

#include "core/extended.h"

#if KORVALIN_HAS_X87_EXTENDED

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <iterator>
#include <random>
#include <string>
#include <vector>

namespace korvalin::testing {

using extended::ExtendedBits;
using extended::PortableExtended;
using extended::Wide;
using extended::X87Extended;

// The operands of one round of comparisons.
struct OperandPair {
    ExtendedBits a;
    ExtendedBits b;
    double x = 0;                // widened, scaled and rounded back like a result being written
    std::uint64_t integer = 0;   // converted and scaled like the digits of a field text
    std::int64_t scale = 0;      // power of ten for both
    unsigned digit = 0;          // appended as in a * 10 + digit
};

struct DifferentialStats {
    std::uint64_t comparisons = 0;
    std::uint64_t ties = 0;             // exact results halfway between two neighbours
    std::uint64_t denormalResults = 0;  // extended results below the smallest normal value
    std::uint64_t overflowEdge = 0;     // operands or results within a factor 4 of the largest value
    std::vector<std::string> mismatches;
};

// The value an x87 bit pattern holds, made a valid encoding: the integer bit set exactly for
// normal values, infinity and NaN canonical.
inline ExtendedBits Canonical(ExtendedBits bits)
{
    constexpr std::uint64_t kTop = std::uint64_t{1} << 63;
    if (bits.biasedExponent == 0x7FFF) {
        bits.significand = (bits.significand & 1) != 0 ? 0xC000000000000000ULL : kTop;
    } else if (bits.biasedExponent == 0) {
        bits.significand &= ~kTop;
    } else {
        bits.significand |= kTop;
    }
    return bits;
}

inline X87Extended ToX87(const ExtendedBits& bits)
{
    long double value = 0;
    const auto signAndExponent = static_cast<std::uint16_t>((bits.negative ? 0x8000U : 0U) | bits.biasedExponent);
    std::memcpy(&value, &bits.significand, sizeof bits.significand);
    std::memcpy(reinterpret_cast<char*>(&value) + sizeof bits.significand, &signAndExponent, sizeof signAndExponent);
    return X87Extended(value);
}

inline PortableExtended ToPortable(const ExtendedBits& bits)
{
    if (bits.biasedExponent == 0x7FFF) {
        const PortableExtended infinity = PortableExtended::Infinity(bits.negative);
        return (bits.significand << 1) == 0 ? infinity : infinity - infinity;
    }
    const int exponent = bits.biasedExponent == 0 ? -16445 : bits.biasedExponent - 16446;
    return PortableExtended::FromBinary(bits.negative, bits.significand, exponent);
}

// Whether rounding wide to 64 bits meets a tie: the bits below the 64 leading ones are 100...0.
inline bool IsTie(Wide wide, int droppedAtLeast = 0)
{
    int length = 0;
    for (Wide rest = wide; rest != 0; rest >>= 1) {
        ++length;
    }
    const int dropped = std::max(length - 64, droppedAtLeast);
    if (dropped <= 0 || dropped > 127) {
        return false;
    }
    return (wide & ((Wide{1} << dropped) - 1)) == Wide{1} << (dropped - 1);
}

inline std::string Describe(const ExtendedBits& bits)
{
    char text[64];
    std::snprintf(text, sizeof text, "%s%04X:%016llX", bits.negative ? "-" : "+", bits.biasedExponent,
                  static_cast<unsigned long long>(bits.significand));
    return text;
}

inline bool IsNaN(const ExtendedBits& bits)
{
    return bits.biasedExponent == 0x7FFF && (bits.significand << 1) != 0;
}

inline void Check(const char* operation, const OperandPair& operands, const PortableExtended& portable,
                  const X87Extended& hardware, DifferentialStats& stats)
{
    ++stats.comparisons;
    const ExtendedBits expected = hardware.Bits();
    const ExtendedBits actual = portable.Bits();
    if (expected.biasedExponent == 0 && expected.significand != 0) {
        ++stats.denormalResults;
    }
    if (expected.biasedExponent >= 0x7FFD && !IsNaN(expected)) {
        ++stats.overflowEdge;
    }
    if (!(actual == expected || (IsNaN(actual) && IsNaN(expected)))) {
        stats.mismatches.push_back(std::string(operation) + " a=" + Describe(operands.a) + " b=" +
                                   Describe(operands.b) + " x=" + std::to_string(operands.x) +
                                   " integer=" + std::to_string(operands.integer) + " scale=" +
                                   std::to_string(operands.scale) + ": portable " + Describe(actual) + ", x87 " +
                                   Describe(expected));
    }
}

inline void CheckDouble(const char* operation, const OperandPair& operands, double portable, double hardware,
                        DifferentialStats& stats)
{
    ++stats.comparisons;
    if (std::memcmp(&portable, &hardware, sizeof portable) != 0 && !(std::isnan(portable) && std::isnan(hardware))) {
        stats.mismatches.push_back(std::string(operation) + " a=" + Describe(operands.a) + " x=" +
                                   std::to_string(operands.x) + ": portable " + std::to_string(portable) +
                                   ", x87 " + std::to_string(hardware));
    }
}

// Every operation of the core on these operands, in both types.
inline void CompareAllOperations(const OperandPair& operands, DifferentialStats& stats)
{
    const PortableExtended pa = ToPortable(operands.a);
    const PortableExtended pb = ToPortable(operands.b);
    const X87Extended ha = ToX87(operands.a);
    const X87Extended hb = ToX87(operands.b);
    Check("widen a", operands, pa, ha, stats);
    Check("add", operands, pa + pb, ha + hb, stats);
    Check("subtract", operands, pa - pb, ha - hb, stats);
    Check("multiply", operands, pa * pb, ha * hb, stats);
    Check("divide", operands, pa / pb, ha / hb, stats);
    Check("divide b by a", operands, pb / pa, hb / ha, stats);
    Check("negate", operands, -pa, -ha, stats);
    Check("magnitude", operands, pa.Magnitude(), ha.Magnitude(), stats);
    const auto pDigit = PortableExtended::FromInteger(operands.digit);
    const auto hDigit = X87Extended::FromInteger(operands.digit);
    Check("times ten plus digit", operands, pa * PortableExtended::FromInteger(10) + pDigit,
          ha * X87Extended::FromInteger(10) + hDigit, stats);
    CheckDouble("to double", operands, pa.ToDouble(), ha.ToDouble(), stats);
    CheckDouble("sum to double", operands, (pa + pb).ToDouble(), (ha + hb).ToDouble(), stats);
    CheckDouble("quotient to double", operands, (pa / pb).ToDouble(), (ha / hb).ToDouble(), stats);

    const auto pInteger = PortableExtended::FromInteger(operands.integer);
    const auto hInteger = X87Extended::FromInteger(operands.integer);
    Check("from integer", operands, pInteger, hInteger, stats);
    const auto pScaled = extended::ScaleByPowerOfTen(pInteger, operands.scale);
    const auto hScaled = extended::ScaleByPowerOfTen(hInteger, operands.scale);
    Check("scale integer", operands, pScaled, hScaled, stats);
    CheckDouble("scaled integer to double", operands, pScaled.ToDouble(), hScaled.ToDouble(), stats);

    const auto pX = PortableExtended::FromDouble(operands.x);
    const auto hX = X87Extended::FromDouble(operands.x);
    Check("from double", operands, pX, hX, stats);
    const std::int64_t formatScale = operands.scale % 320;
    const auto pXScaled = extended::ScaleByPowerOfTen(pX, formatScale);
    const auto hXScaled = extended::ScaleByPowerOfTen(hX, formatScale);
    Check("scale double", operands, pXScaled, hXScaled, stats);
    // Ties and their neighbours when a scaled double becomes an integer.
    const ExtendedBits scaledBits = hXScaled.Bits();
    if (!hXScaled.IsNegative() && hXScaled.IsFinite() && hXScaled.value() < 0x1p64L) {
        ++stats.comparisons;
        if (pXScaled.RoundToInteger() != hXScaled.RoundToInteger()) {
            stats.mismatches.push_back("round to integer " + Describe(scaledBits));
        }
    }

    // Rounding to an integer over the whole range below 2^64, with halves in the short patterns.
    ExtendedBits small = Canonical(operands.a);
    small.negative = false;
    small.biasedExponent = static_cast<std::uint16_t>(0x3FFF - 70 + operands.a.biasedExponent % 134);
    small = Canonical(small);
    ++stats.comparisons;
    const int fractionBits = 0x3FFF + 63 - small.biasedExponent;
    if (fractionBits > 0 && fractionBits <= 64) {
        const std::uint64_t fraction =
            fractionBits == 64 ? small.significand : small.significand & ((std::uint64_t{1} << fractionBits) - 1);
        if (fraction == std::uint64_t{1} << (fractionBits - 1)) {
            ++stats.ties;
        }
    }
    if (ToPortable(small).RoundToInteger() != ToX87(small).RoundToInteger()) {
        stats.mismatches.push_back("round to integer " + Describe(small));
    }

    // Count the ties met by the operations whose exact result is easy to form.
    if (operands.a.biasedExponent != 0x7FFF && operands.b.biasedExponent != 0x7FFF) {
        if (IsTie(Wide{operands.a.significand} * operands.b.significand)) {
            ++stats.ties;
        }
        const int distance = operands.a.biasedExponent - operands.b.biasedExponent;
        if (operands.a.biasedExponent != 0 && operands.b.biasedExponent != 0 && distance >= 0 && distance < 64 &&
            operands.a.negative == operands.b.negative &&
            IsTie((Wide{operands.a.significand} << distance) + operands.b.significand)) {
            ++stats.ties;
        }
        if (operands.a.biasedExponent != 0 && (operands.a.significand & 0x7FF) == 0x400) {
            ++stats.ties;  // to double
        }
    }
}

// Random operands weighted towards the hard cases: significands with few bits (ties), operand
// pairs whose exponents differ by up to 130 (alignment and sticky bits), denormals, the edge of
// the range, zeros, infinities, and powers of ten from the whole table and beyond it.
class OperandSource {
public:
    explicit OperandSource(std::uint64_t seed) : random_(seed) {}

    OperandPair Next()
    {
        OperandPair operands;
        operands.a = RandomExtended(RandomBiasedExponent());
        const auto distance = static_cast<int>(Below(140));
        const int relative = static_cast<int>(operands.a.biasedExponent) - (Below(2) == 0 ? distance : -distance);
        const bool nearA = Below(3) != 0;
        operands.b = RandomExtended(nearA ? static_cast<std::uint16_t>(std::clamp(relative, 0, 0x7FFF))
                                          : RandomBiasedExponent());
        operands.x = RandomDouble();
        operands.integer = RandomSignificand() >> Below(64);
        operands.scale = RandomScale();
        operands.digit = static_cast<unsigned>(Below(10));
        return operands;
    }

private:
    std::uint64_t Below(std::uint64_t bound) { return random_() % bound; }

    std::uint64_t RandomSignificand()
    {
        switch (Below(8)) {
        case 0: {
            constexpr std::uint64_t kEdges[] = {~std::uint64_t{0}, std::uint64_t{1} << 63,
                                                (std::uint64_t{1} << 63) | 1, ~std::uint64_t{0} - 1,
                                                0xC000000000000000ULL, 0x8000000000000400ULL};
            return kEdges[Below(std::size(kEdges))];
        }
        case 1:
        case 2:
        case 3: {
            // A short significand: its products and sums often land exactly halfway.
            const auto keep = static_cast<int>(1 + Below(63));
            return (random_() | (std::uint64_t{1} << 63)) & ~((std::uint64_t{1} << (64 - keep)) - 1);
        }
        default:
            return random_() | (std::uint64_t{1} << 63);
        }
    }

    std::uint16_t RandomBiasedExponent()
    {
        switch (Below(10)) {
        case 0:
            return 0;  // denormal or zero
        case 1:
            return static_cast<std::uint16_t>(1 + Below(80));  // smallest normals
        case 2:
            return static_cast<std::uint16_t>(0x7FFE - Below(80));  // largest finite values
        case 3:
            return Below(20) == 0 ? 0x7FFF : static_cast<std::uint16_t>(0x3FFF + Below(40));
        case 4:
        case 5:
        case 6:
            return static_cast<std::uint16_t>(0x3FFF - 70 + Below(140));  // ordinary values
        default:
            return static_cast<std::uint16_t>(1 + Below(0x7FFE));
        }
    }

    ExtendedBits RandomExtended(std::uint16_t biasedExponent)
    {
        ExtendedBits bits;
        bits.negative = Below(2) == 0;
        bits.biasedExponent = biasedExponent;
        bits.significand = RandomSignificand();
        if (biasedExponent == 0) {
            // A denormal, sometimes zero.
            bits.significand = Below(64) == 0 ? 0 : bits.significand >> (1 + Below(63));
        }
        return Canonical(bits);
    }

    double RandomDouble()
    {
        if (Below(2) == 0) {
            return std::ldexp(static_cast<double>(random_() >> 11), static_cast<int>(Below(160)) - 100);
        }
        double value = 0;
        do {
            const std::uint64_t bits = random_();
            std::memcpy(&value, &bits, sizeof value);
        } while (!std::isfinite(value));
        return value;
    }

    std::int64_t RandomScale()
    {
        const auto sign = Below(2) == 0 ? 1 : -1;
        switch (Below(4)) {
        case 0:
            return sign * static_cast<std::int64_t>(Below(30));
        case 1:
            return sign * static_cast<std::int64_t>(Below(340));
        case 2:
            return sign * static_cast<std::int64_t>(4900 + Below(60));
        default:
            return sign * static_cast<std::int64_t>(Below(5100));
        }
    }

    std::mt19937_64 random_;
};

}  // namespace korvalin::testing

#endif
