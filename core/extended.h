#pragma once

// Extended precision as the program has always computed: the x87 80-bit format, with a 64-bit
// significand, a 15-bit exponent, denormals and round-to-nearest-even after every operation.
// Reading, writing and the formulas all compute in it, so the written digits depend on it.
//
// Two types give exactly the same results for the operations below:
//  - X87Extended wraps the compiler's long double where that is the x87 format (x86 and x86-64
//    with GCC or Clang); the hardware rounds, with its precision control at 64 bits (Linux's
//    default, which the program never changes; the differential test would show any other).
//  - PortableExtended computes the same with 64-bit integers, for machines without x87 (arm64,
//    whose long double has a 113-bit significand) and compilers whose long double is a double.
// Extended is the one the core uses: X87Extended where available, unless the build asks for
// PortableExtended (CMake option KORVALIN_PORTABLE_EXTENDED, to test it on x86-64).
//
// Both types offer (T standing for either):
//   T::FromDouble(0.1)                      exact: every double is an extended value
//   T::FromInteger(18446744073709551615u)   2^64 - 1, exact
//   a + b, a - b, a * b, a / b, -a          each rounded to nearest, ties to even
//   T::FromInteger(1) / T::FromInteger(3)   -> 0xA.AAAAAAAAAAAAAABp-5 (the x87 quotient)
//   x / zero                                -> infinity (or NaN for 0 / 0, infinity / infinity)
//   T::PowerOfTen(28)                       10^28 rounded once to 64 bits (not exact any more)
//   T::PowerOfTen(4933)                     infinity: beyond the range (about 1.19e4932)
//   x.MultiplyByTenAdd(7)                   x becomes x * 10 + 7, the product rounded, then the sum
//   x.ToDouble()                            rounded once to nearest, ties to even; infinity above
//                                           the double range, denormal or zero below it
//   T::FromDouble(2.5).RoundToInteger()     -> 2 (ties to even; for 0 <= x < 2^64 only)
// Nothing here throws except RoundToFiniteDouble.
//
// Not installed and not included by public headers: callers of the core only ever see doubles.

#include <array>
#include <bit>
#include <cassert>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <string>

#include "core/errors.h"

#if (defined(__x86_64__) || defined(__i386__)) && defined(__LDBL_MANT_DIG__) && __LDBL_MANT_DIG__ == 64
#define KORVALIN_HAS_X87_EXTENDED 1
#else
#define KORVALIN_HAS_X87_EXTENDED 0
#endif

namespace korvalin::extended {

__extension__ typedef unsigned __int128 Wide;

// Both types in one bit layout, the x87 memory format, for tests that compare them bit for bit.
struct ExtendedBits {
    bool negative = false;
    std::uint16_t biasedExponent = 0;  // 0 for zero and denormals, 0x7FFF for infinity and NaN
    std::uint64_t significand = 0;     // with the explicit integer bit (bit 63) of normal values
    bool operator==(const ExtendedBits&) const = default;
};

// The largest n for which 10^n is finite in extended precision (10^4932 < 1.19e4932 < 10^4933).
inline constexpr int kMaxPowerOfTen = 4932;

// 10^n rounded to a 64-bit significand, ties to even: 10^n ~ significand * 2^exponent with bit 63
// of significand set. Exact up to 10^27 (5^27 < 2^64); beyond that rounded once, from the exact
// integer, so the value is the same on every machine and with every math library.
struct BinaryPowerOfTen {
    std::uint64_t significand;
    int exponent;
};

// The table of 10^0 ... 10^kMaxPowerOfTen, computed on first use. For 0 <= n <= kMaxPowerOfTen.
const BinaryPowerOfTen& RoundedPowerOfTen(int n);

// 10^0 ... 10^27, exact in 64 bits: the powers that ordinary texts and every written result use,
// at hand without the table.
inline constexpr int kExactPowersOfTen = 28;
inline constexpr auto kExactBinaryPowersOfTen = [] {
    std::array<BinaryPowerOfTen, kExactPowersOfTen> powers{};
    std::uint64_t fivePower = 1;
    for (int n = 0; n < kExactPowersOfTen; ++n) {
        const int shift = std::countl_zero(fivePower);
        powers[static_cast<std::size_t>(n)] = {fivePower << shift, n - shift};
        fivePower *= 5;
    }
    return powers;
}();

class PortableExtended {
public:
    // +0.
    constexpr PortableExtended() = default;

    static PortableExtended FromDouble(double value);
    static PortableExtended FromInteger(std::uint64_t value);
    // significand * 2^exponent rounded once, ties to even.
    static PortableExtended FromBinary(bool negative, std::uint64_t significand, int exponent);
    static PortableExtended Infinity(bool negative = false);
    // 10^n for n >= 0, as in RoundedPowerOfTen; infinity beyond kMaxPowerOfTen.
    static PortableExtended PowerOfTen(std::int64_t n)
    {
        assert(n >= 0);
        if (n < kExactPowersOfTen) {
            const BinaryPowerOfTen& power = kExactBinaryPowersOfTen[static_cast<std::size_t>(n)];
            PortableExtended result;
            result.significand_ = power.significand;
            result.exponent_ = power.exponent;
            return result;
        }
        return LargePowerOfTen(n);
    }

    // Makes this value * 10 + digit for a digit 0 ... 9, the product rounded and then the sum,
    // exactly as value * FromInteger(10) + FromInteger(digit) gives it: the step that reads long
    // digit texts. It changes the value in place, which keeps it in registers in the reading loop.
    void MultiplyByTenAdd(unsigned digit)
    {
        // From 2^60 on (bit 63 set, exponent -3 or more) the rounded product is an integer, so the
        // digit adds to it exactly before the sum is rounded. Anything else (zero, denormals,
        // negative or smaller values, infinity, NaN) takes the general operations.
        if (kind_ != Kind::Finite || negative_ || (significand_ >> 63) == 0 || exponent_ < -3 || digit > 9) {
            *this = *this * FromInteger(10) + FromInteger(digit);
            return;
        }
        SetRoundedSmallInteger(Wide{significand_} * 10, exponent_);
        // From exponent 5 on, the digit is less than half a unit of the last place: it vanishes.
        if (kind_ == Kind::Finite && exponent_ < 5 && digit != 0) {
            SetRoundedSmallInteger((Wide{significand_} << exponent_) + digit, 0);
        }
    }

    friend PortableExtended operator+(const PortableExtended& a, const PortableExtended& b) { return Add(a, b, false); }
    friend PortableExtended operator-(const PortableExtended& a, const PortableExtended& b) { return Add(a, b, true); }
    friend PortableExtended operator*(const PortableExtended& a, const PortableExtended& b);
    friend PortableExtended operator/(const PortableExtended& a, const PortableExtended& b);
    PortableExtended operator-() const
    {
        PortableExtended result = *this;
        result.negative_ = !negative_;
        return result;
    }

    [[nodiscard]] bool IsZero() const { return kind_ == Kind::Finite && significand_ == 0; }
    [[nodiscard]] bool IsFinite() const { return kind_ == Kind::Finite; }
    [[nodiscard]] bool IsNaN() const { return kind_ == Kind::NaN; }
    [[nodiscard]] bool IsNegative() const { return negative_; }
    [[nodiscard]] PortableExtended Magnitude() const
    {
        PortableExtended result = *this;
        result.negative_ = false;
        return result;
    }

    [[nodiscard]] double ToDouble() const;
    // For 0 <= value < 2^64.
    [[nodiscard]] std::uint64_t RoundToInteger() const;
    [[nodiscard]] ExtendedBits Bits() const;

private:
    // A finite value is significand * 2^exponent. Normal values have bit 63 of the significand set
    // and kMinExponent <= exponent <= kMaxExponent; zero and denormals have exponent kMinExponent,
    // so magnitudes compare as (exponent, significand).
    static constexpr int kMinExponent = -16445;  // 2^-16382 is the smallest normal value
    static constexpr int kMaxExponent = 16320;   // (2^64 - 1) * 2^16320 is the largest finite value
    enum class Kind : std::uint8_t { Finite, Infinity, NaN };

    static PortableExtended LargePowerOfTen(std::int64_t n);
    static PortableExtended NaN();
    static PortableExtended Zero(bool negative);
    static PortableExtended Add(const PortableExtended& a, const PortableExtended& b, bool subtract);
    // This positive value made wide * 2^exponent rounded to 64 bits, ties to even, for
    // 2^63 <= wide < 2^70 and a result above the denormals: the short form of Round for
    // MultiplyByTenAdd.
    void SetRoundedSmallInteger(Wide wide, int exponent)
    {
        assert((wide >> 63) != 0 && (wide >> 70) == 0);
        // Without branches on the dropped bits, which are as good as random: adding half a unit
        // less one, plus the last kept bit, carries into the kept bits exactly when rounding up.
        const auto shift = static_cast<int>(std::bit_width(static_cast<std::uint64_t>(wide >> 64)));
        const std::uint64_t half = (std::uint64_t{1} << shift) >> 1;
        const std::uint64_t lastKeptBit = static_cast<std::uint64_t>(wide >> shift) & 1;
        const std::uint64_t bias = half == 0 ? 0 : half - 1 + lastKeptBit;
        *this = FromRounded(false, (wide + bias) >> shift, exponent + shift);
    }
    // (wide + fraction) * 2^exponent rounded to 64 bits, ties to even, where the fraction
    // (below the last bit of wide) is non-zero exactly when sticky.
    static PortableExtended Round(bool negative, Wide wide, bool sticky, int exponent);
    // kept * 2^exponent, where kept was just rounded to 64 bits (or fewer, for a denormal): a
    // carry out of the top (kept rounded up to 2^64) moves into the exponent, and past
    // kMaxExponent the value is infinity.
    static PortableExtended FromRounded(bool negative, Wide kept, int exponent)
    {
        if ((kept >> 64) != 0) {
            kept >>= 1;
            ++exponent;
        }
        if (exponent > kMaxExponent) {
            return Infinity(negative);
        }
        PortableExtended result;
        result.negative_ = negative;
        result.significand_ = static_cast<std::uint64_t>(kept);
        result.exponent_ = result.significand_ == 0 ? kMinExponent : exponent;
        return result;
    }

    std::uint64_t significand_ = 0;
    int exponent_ = kMinExponent;
    bool negative_ = false;
    Kind kind_ = Kind::Finite;
};

#if KORVALIN_HAS_X87_EXTENDED

inline constexpr auto kExactX87PowersOfTen = [] {
    std::array<long double, kExactPowersOfTen> powers{};
    long double power = 1;
    for (auto& entry : powers) {
        entry = power;
        power *= 10;
    }
    return powers;
}();

class X87Extended {
public:
    constexpr X87Extended() = default;
    constexpr explicit X87Extended(long double value) : value_(value) {}

    static X87Extended FromDouble(double value) { return X87Extended(value); }
    static X87Extended FromInteger(std::uint64_t value) { return X87Extended(static_cast<long double>(value)); }
    static X87Extended FromBinary(bool negative, std::uint64_t significand, int exponent)
    {
        const long double magnitude = std::ldexp(static_cast<long double>(significand), exponent);
        return X87Extended(negative ? -magnitude : magnitude);
    }
    static X87Extended Infinity(bool negative = false)
    {
        constexpr long double kInfinity = std::numeric_limits<long double>::infinity();
        return X87Extended(negative ? -kInfinity : kInfinity);
    }
    static X87Extended PowerOfTen(std::int64_t n)
    {
        assert(n >= 0);
        if (n < kExactPowersOfTen) {
            return X87Extended(kExactX87PowersOfTen[static_cast<std::size_t>(n)]);
        }
        return LargePowerOfTen(n);
    }

    friend X87Extended operator+(X87Extended a, X87Extended b) { return X87Extended(a.value_ + b.value_); }
    friend X87Extended operator-(X87Extended a, X87Extended b) { return X87Extended(a.value_ - b.value_); }
    friend X87Extended operator*(X87Extended a, X87Extended b) { return X87Extended(a.value_ * b.value_); }
    friend X87Extended operator/(X87Extended a, X87Extended b) { return X87Extended(a.value_ / b.value_); }
    X87Extended operator-() const { return X87Extended(-value_); }
    // Makes this value * 10 + digit, the product rounded and then the sum, as in PortableExtended.
    void MultiplyByTenAdd(unsigned digit) { value_ = value_ * 10 + static_cast<long double>(digit); }

    [[nodiscard]] bool IsZero() const { return value_ == 0; }
    [[nodiscard]] bool IsFinite() const { return std::isfinite(value_); }
    [[nodiscard]] bool IsNaN() const { return std::isnan(value_); }
    [[nodiscard]] bool IsNegative() const { return std::signbit(value_); }
    [[nodiscard]] X87Extended Magnitude() const { return X87Extended(std::fabs(value_)); }

    [[nodiscard]] double ToDouble() const { return static_cast<double>(value_); }
    // llrint rounds in the current mode, which the program leaves at round-to-nearest-even; it
    // also avoids the costly switch of the x87 control word that a truncating conversion needs.
    [[nodiscard]] std::uint64_t RoundToInteger() const
    {
        constexpr long double kTwoTo63 = 9223372036854775808.0L;
        assert(value_ >= 0 && value_ < 2 * kTwoTo63);
        if (value_ >= kTwoTo63) {
            // Already an integer here (the spacing of extended values is 1 from 2^63 on).
            return static_cast<std::uint64_t>(std::llrint(value_ - kTwoTo63)) + (std::uint64_t{1} << 63);
        }
        return static_cast<std::uint64_t>(std::llrint(value_));
    }
    [[nodiscard]] ExtendedBits Bits() const
    {
        std::uint64_t significand = 0;
        std::uint16_t signAndExponent = 0;
        std::memcpy(&significand, &value_, sizeof significand);
        std::memcpy(&signAndExponent, reinterpret_cast<const char*>(&value_) + sizeof significand,
                    sizeof signAndExponent);
        return {(signAndExponent & 0x8000U) != 0, static_cast<std::uint16_t>(signAndExponent & 0x7FFFU),
                significand};
    }
    [[nodiscard]] long double value() const { return value_; }

private:
    static X87Extended LargePowerOfTen(std::int64_t n);

    long double value_ = 0;
};

#endif

#if KORVALIN_HAS_X87_EXTENDED && !defined(KORVALIN_PORTABLE_EXTENDED)
using Extended = X87Extended;
#else
using Extended = PortableExtended;
#endif

// value * 10^exponent for exponent >= 0, value / 10^-exponent below, each one rounding with the
// power from the table above; infinity stands for the powers past the range.
//   ScaleByPowerOfTen(FromInteger(66666666667), -10) -> 6.6666666667 rounded to 64 bits
//   ScaleByPowerOfTen(FromInteger(1), 5000)          -> infinity
//   ScaleByPowerOfTen(FromInteger(1), -5000)         -> 0
template <typename T> inline T ScaleByPowerOfTen(const T& value, std::int64_t exponent)
{
    return exponent >= 0 ? value * T::PowerOfTen(exponent) : value / T::PowerOfTen(-exponent);
}

// The value rounded to a double; throws ArithmeticError("Gleitkommaüberlauf") when that is not
// finite (a magnitude from about 1.797693134862315807e308 up, or NaN).
//   RoundToFiniteDouble(Extended::FromInteger(40)) -> 40.0
template <typename T> double RoundToFiniteDouble(const T& value)
{
    const double result = value.ToDouble();
    if (!std::isfinite(result)) {
        throw ArithmeticError(std::string(kOverflowMessage));
    }
    return result;
}

}  // namespace korvalin::extended
