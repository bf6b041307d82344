#include "core/extended.h"

#include <array>
#include <vector>

#include "core/bit_cast.h"

namespace korvalin::extended {
namespace {

int BitLength(Wide value)
{
    const auto high = static_cast<std::uint64_t>(value >> 64);
    if (high != 0) {
        return 128 - std::countl_zero(high);
    }
    return 64 - std::countl_zero(static_cast<std::uint64_t>(value));
}

// (wide + fraction) / 2^shift rounded to an integer, ties to even, where the fraction below the
// last bit of wide is non-zero exactly when sticky. A shift of 0 or less is exact (no fraction).
Wide ShiftRoundingToEven(Wide wide, int shift, bool sticky)
{
    if (shift <= 0) {
        return wide << -shift;
    }
    Wide kept = 0;
    bool roundBit = false;
    if (shift > 128) {
        sticky = sticky || wide != 0;
    } else if (shift == 128) {
        roundBit = (wide >> 127) != 0;
        sticky = sticky || (wide << 1) != 0;
    } else {
        kept = wide >> shift;
        roundBit = ((wide >> (shift - 1)) & 1) != 0;
        sticky = sticky || (wide & ((Wide{1} << (shift - 1)) - 1)) != 0;
    }
    if (roundBit && (sticky || (kept & 1) != 0)) {
        ++kept;
    }
    return kept;
}

// 5^n as a growing integer (64-bit limbs, least significant first), rounded to its top 64 bits
// for every n beyond the exact ones: 10^n = 5^n * 2^n. Sticky bits come from the whole integer,
// so every entry is rounded once from the exact value.
std::vector<BinaryPowerOfTen> BuildPowersOfTen()
{
    std::vector<BinaryPowerOfTen> powers;
    powers.reserve(kMaxPowerOfTen + 1);
    std::vector<std::uint64_t> fivePower{1};
    const auto bitAt = [&](int position) {
        const auto limb = fivePower[static_cast<std::size_t>(position / 64)];
        return ((limb >> (position % 64)) & 1) != 0;
    };
    const auto anyBitBelow = [&](int position) {
        for (int limb = 0; limb < position / 64; ++limb) {
            if (fivePower[static_cast<std::size_t>(limb)] != 0) {
                return true;
            }
        }
        const int inLimb = position % 64;
        return inLimb != 0 &&
               (fivePower[static_cast<std::size_t>(position / 64)] & ((std::uint64_t{1} << inLimb) - 1)) != 0;
    };
    // The 64 bits from bit position upwards.
    const auto bitsFrom = [&](int position) {
        const auto limb = static_cast<std::size_t>(position / 64);
        const int offset = position % 64;
        std::uint64_t bits = fivePower[limb] >> offset;
        if (offset != 0 && limb + 1 < fivePower.size()) {
            bits |= fivePower[limb + 1] << (64 - offset);
        }
        return bits;
    };

    for (int n = 0; n <= kMaxPowerOfTen; ++n) {
        const int bitLength =
            static_cast<int>(fivePower.size() - 1) * 64 + (64 - std::countl_zero(fivePower.back()));
        BinaryPowerOfTen power{};
        if (n < kExactPowersOfTen) {
            power = kExactBinaryPowersOfTen[static_cast<std::size_t>(n)];
        } else {
            int dropped = bitLength - 64;
            std::uint64_t significand = bitsFrom(dropped);
            if (bitAt(dropped - 1) && (anyBitBelow(dropped - 1) || (significand & 1) != 0)) {
                ++significand;
                if (significand == 0) {
                    significand = std::uint64_t{1} << 63;
                    ++dropped;
                }
            }
            power.significand = significand;
            power.exponent = n + dropped;
        }
        powers.push_back(power);

        std::uint64_t carry = 0;
        for (auto& limb : fivePower) {
            const Wide product = Wide{limb} * 5 + carry;
            limb = static_cast<std::uint64_t>(product);
            carry = static_cast<std::uint64_t>(product >> 64);
        }
        if (carry != 0) {
            fivePower.push_back(carry);
        }
    }
    return powers;
}

}  // namespace

const BinaryPowerOfTen& RoundedPowerOfTen(int n)
{
    assert(n >= 0 && n <= kMaxPowerOfTen);
    static const std::vector<BinaryPowerOfTen> kPowers = BuildPowersOfTen();
    return kPowers[static_cast<std::size_t>(n)];
}

PortableExtended PortableExtended::NaN()
{
    PortableExtended result;
    result.kind_ = Kind::NaN;
    return result;
}

PortableExtended PortableExtended::Zero(bool negative)
{
    PortableExtended result;
    result.negative_ = negative;
    return result;
}

PortableExtended PortableExtended::Infinity(bool negative)
{
    PortableExtended result;
    result.kind_ = Kind::Infinity;
    result.negative_ = negative;
    return result;
}

PortableExtended PortableExtended::FromDouble(double value)
{
    const auto bits = BitCast<std::uint64_t>(value);
    const bool negative = (bits >> 63) != 0;
    const auto biasedExponent = static_cast<int>((bits >> 52) & 0x7FF);
    const std::uint64_t fraction = bits & 0x000FFFFFFFFFFFFFULL;
    if (biasedExponent == 0x7FF) {
        return fraction == 0 ? Infinity(negative) : NaN();
    }
    if (biasedExponent == 0) {
        // Zero or a double denormal, which is a normal extended value.
        return Round(negative, fraction, false, -1074);
    }
    return Round(negative, fraction | (std::uint64_t{1} << 52), false, biasedExponent - 1075);
}

PortableExtended PortableExtended::FromInteger(std::uint64_t value)
{
    return Round(false, value, false, 0);
}

PortableExtended PortableExtended::FromBinary(bool negative, std::uint64_t significand, int exponent)
{
    return Round(negative, significand, false, exponent);
}

PortableExtended PortableExtended::LargePowerOfTen(std::int64_t n)
{
    if (n > kMaxPowerOfTen) {
        return Infinity();
    }
    const BinaryPowerOfTen& power = RoundedPowerOfTen(static_cast<int>(n));
    PortableExtended result;
    result.significand_ = power.significand;
    result.exponent_ = power.exponent;
    return result;
}

PortableExtended PortableExtended::Round(bool negative, Wide wide, bool sticky, int exponent)
{
    if (wide == 0) {
        return Zero(negative);
    }
    int shift = BitLength(wide) - 64;
    if (exponent + shift < kMinExponent) {
        // Denormal: fewer bits are kept, down to none.
        shift = kMinExponent - exponent;
    }
    return FromRounded(negative, ShiftRoundingToEven(wide, shift, sticky), exponent + shift);
}

PortableExtended PortableExtended::Add(const PortableExtended& a, const PortableExtended& b, bool subtract)
{
    const bool bNegative = b.negative_ != subtract;
    if (a.IsNaN() || b.IsNaN()) {
        return NaN();
    }
    if (a.kind_ == Kind::Infinity) {
        return b.kind_ == Kind::Infinity && bNegative != a.negative_ ? NaN() : a;
    }
    if (b.kind_ == Kind::Infinity) {
        return Infinity(bNegative);
    }
    if (b.IsZero()) {
        // -0 + -0 is -0; any other sum of zeros is +0 when rounding to nearest.
        return a.IsZero() ? Zero(a.negative_ && bNegative) : a;
    }
    if (a.IsZero()) {
        PortableExtended result = b;
        result.negative_ = bNegative;
        return result;
    }

    const bool aLarger =
        a.exponent_ > b.exponent_ || (a.exponent_ == b.exponent_ && a.significand_ >= b.significand_);
    const PortableExtended& large = aLarger ? a : b;
    const PortableExtended& small = aLarger ? b : a;
    const bool largeNegative = aLarger ? a.negative_ : bNegative;
    const bool smallNegative = aLarger ? bNegative : a.negative_;

    // Both significands moved up by 63 bits, the smaller one then shifted to the larger one's
    // exponent. Bits it loses are kept as a sticky bit: that, and the guard bits, make the sum
    // rounded once from the exact value.
    const int distance = large.exponent_ - small.exponent_;
    const Wide largeWide = Wide{large.significand_} << 63;
    const Wide smallWide = Wide{small.significand_} << 63;
    Wide aligned = 0;
    bool sticky = false;
    if (distance >= 128) {
        sticky = true;
    } else if (distance > 0) {
        aligned = smallWide >> distance;
        sticky = (smallWide & ((Wide{1} << distance) - 1)) != 0;
    } else {
        aligned = smallWide;
    }
    const int exponent = large.exponent_ - 63;
    if (largeNegative == smallNegative) {
        return Round(largeNegative, largeWide + aligned, sticky, exponent);
    }
    // The exact difference lies strictly between (largeWide - aligned - 1) and that plus one when
    // bits were lost; that integer with the sticky bit rounds the same way.
    const Wide difference = largeWide - aligned - (sticky ? 1 : 0);
    if (difference == 0 && !sticky) {
        return Zero(false);
    }
    return Round(largeNegative, difference, sticky, exponent);
}

PortableExtended operator*(const PortableExtended& a, const PortableExtended& b)
{
    using Kind = PortableExtended::Kind;
    const bool negative = a.negative_ != b.negative_;
    if (a.IsNaN() || b.IsNaN()) {
        return PortableExtended::NaN();
    }
    if (a.kind_ == Kind::Infinity || b.kind_ == Kind::Infinity) {
        return a.IsZero() || b.IsZero() ? PortableExtended::NaN() : PortableExtended::Infinity(negative);
    }
    return PortableExtended::Round(negative, Wide{a.significand_} * b.significand_, false,
                                   a.exponent_ + b.exponent_);
}

PortableExtended operator/(const PortableExtended& a, const PortableExtended& b)
{
    using Kind = PortableExtended::Kind;
    const bool negative = a.negative_ != b.negative_;
    if (a.IsNaN() || b.IsNaN()) {
        return PortableExtended::NaN();
    }
    if (a.kind_ == Kind::Infinity) {
        return b.kind_ == Kind::Infinity ? PortableExtended::NaN() : PortableExtended::Infinity(negative);
    }
    if (b.kind_ == Kind::Infinity) {
        return PortableExtended::Zero(negative);
    }
    if (b.IsZero()) {
        return a.IsZero() ? PortableExtended::NaN() : PortableExtended::Infinity(negative);
    }
    if (a.IsZero()) {
        return PortableExtended::Zero(negative);
    }
    // Denormals normalised, so the quotient of the significands has 64 or 65 bits; one more
    // quotient bit and the remainder as sticky bit round it once from the exact value.
    const int aShift = std::countl_zero(a.significand_);
    const int bShift = std::countl_zero(b.significand_);
    const std::uint64_t divisor = b.significand_ << bShift;
    const Wide numerator = Wide{a.significand_ << aShift} << 64;
    Wide quotient = numerator / divisor;
    Wide remainder = (numerator - quotient * divisor) << 1;
    const bool nextBit = remainder >= divisor;
    if (nextBit) {
        remainder -= divisor;
    }
    quotient = (quotient << 1) | (nextBit ? 1 : 0);
    return PortableExtended::Round(negative, quotient, remainder != 0,
                                   (a.exponent_ - aShift) - (b.exponent_ - bShift) - 65);
}

double PortableExtended::ToDouble() const
{
    if (kind_ == Kind::NaN) {
        return std::numeric_limits<double>::quiet_NaN();
    }
    const std::uint64_t sign = negative_ ? std::uint64_t{1} << 63 : 0;
    if (kind_ == Kind::Infinity) {
        return BitCast<double>(sign | 0x7FF0000000000000ULL);
    }
    if (significand_ == 0) {
        return BitCast<double>(sign);
    }
    // The same rounding to 53 bits, with the double's limits: significand * 2^exponent with
    // exponent from -1074 (denormals) to 971.
    constexpr int kDoubleMinExponent = -1074;
    constexpr int kDoubleMaxExponent = 971;
    int shift = BitLength(significand_) - 53;
    if (exponent_ + shift < kDoubleMinExponent) {
        shift = kDoubleMinExponent - exponent_;
    }
    Wide kept = ShiftRoundingToEven(significand_, shift, false);
    int exponent = exponent_ + shift;
    if ((kept >> 53) != 0) {
        kept >>= 1;
        ++exponent;
    }
    if (exponent > kDoubleMaxExponent) {
        return BitCast<double>(sign | 0x7FF0000000000000ULL);
    }
    auto bits = static_cast<std::uint64_t>(kept);
    if ((bits >> 52) != 0) {
        bits = (static_cast<std::uint64_t>(exponent + 1075) << 52) | (bits & 0x000FFFFFFFFFFFFFULL);
    }
    return BitCast<double>(sign | bits);
}

std::uint64_t PortableExtended::RoundToInteger() const
{
    assert(kind_ == Kind::Finite && (!negative_ || IsZero()) && exponent_ <= 0);
    if (exponent_ >= 0) {
        return significand_ << exponent_;
    }
    return static_cast<std::uint64_t>(ShiftRoundingToEven(significand_, -exponent_, false));
}

ExtendedBits PortableExtended::Bits() const
{
    switch (kind_) {
    case Kind::NaN:
        // The x87's default NaN ("real indefinite").
        return {true, 0x7FFF, 0xC000000000000000ULL};
    case Kind::Infinity:
        return {negative_, 0x7FFF, 0x8000000000000000ULL};
    case Kind::Finite:
        break;
    }
    const bool normal = (significand_ >> 63) != 0;
    return {negative_, static_cast<std::uint16_t>(normal ? exponent_ - kMinExponent + 1 : 0), significand_};
}

#if KORVALIN_HAS_X87_EXTENDED

X87Extended X87Extended::LargePowerOfTen(std::int64_t n)
{
    if (n > kMaxPowerOfTen) {
        return Infinity();
    }
    // Exact: the x87 significand holds the table's 64 bits.
    const BinaryPowerOfTen& power = RoundedPowerOfTen(static_cast<int>(n));
    return FromBinary(false, power.significand, power.exponent);
}

#endif

}  // namespace korvalin::extended
