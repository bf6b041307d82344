#pragma once

// Exact arithmetic for references that share nothing with the core: unsigned integers of any size,
// signed dyadic numbers m·2^e rounded to a given number of significand bits exactly as an IEEE
// operation rounds (to nearest, ties to even), and positive fractions. Slow and simple: each
// operation is the schoolbook one, division bit by bit.

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

namespace korvalin::testing {

class BigUint {
public:
    BigUint() = default;
    explicit BigUint(std::uint64_t value)
    {
        // Zero never enters the loop and so gets no limbs, the one form of zero that IsZero and
        // Compare recognise.
        while (value != 0) {
            limbs_.push_back(static_cast<std::uint32_t>(value));
            value >>= 32;
        }
    }

    [[nodiscard]] bool IsZero() const { return limbs_.empty(); }
    [[nodiscard]] int BitLength() const
    {
        // Counts the full limbs below the top one plus the used bits of the top one: 2^32 has
        // limbs {0, 1} and gives 32 + 1 = 33. Correct only while the top limb is nonzero.
        return limbs_.empty() ? 0
                              : static_cast<int>(32 * (limbs_.size() - 1) + std::bit_width(limbs_.back()));
    }
    [[nodiscard]] bool Bit(int index) const
    {
        const auto limb = static_cast<std::size_t>(index / 32);
        // Bits past the top limb read as 0, so callers need not check the length; the index must
        // not be negative.
        return limb < limbs_.size() && ((limbs_[limb] >> (index % 32)) & 1U) != 0;
    }
    // Whether any of the bits below `count` is set.
    [[nodiscard]] bool AnyBitBelow(int count) const
    {
        for (int i = 0; i < count && i < BitLength(); ++i) {
            if (Bit(i)) {
                return true;
            }
        }
        return false;
    }
    [[nodiscard]] std::uint64_t Low64() const
    {
        std::uint64_t value = 0;
        for (std::size_t i = 0; i < 2 && i < limbs_.size(); ++i) {
            value |= std::uint64_t{limbs_[i]} << (32 * i);
        }
        return value;
    }

    friend int Compare(const BigUint& a, const BigUint& b)
    {
        // Without zero limbs at the top, the number with more limbs is the larger one; equal
        // lengths are decided by the highest limb that differs.
        if (a.limbs_.size() != b.limbs_.size()) {
            return a.limbs_.size() < b.limbs_.size() ? -1 : 1;
        }
        for (std::size_t i = a.limbs_.size(); i-- > 0;) {
            if (a.limbs_[i] != b.limbs_[i]) {
                return a.limbs_[i] < b.limbs_[i] ? -1 : 1;
            }
        }
        return 0;
    }
    friend BigUint operator+(const BigUint& a, const BigUint& b)
    {
        BigUint sum;
        std::uint64_t carry = 0;
        // Runs one step past the longer operand while a carry remains: 0xFFFFFFFF + 1 gives limbs
        // {0, 1}.
        for (std::size_t i = 0; i < std::max(a.limbs_.size(), b.limbs_.size()) || carry != 0; ++i) {
            carry += (i < a.limbs_.size() ? a.limbs_[i] : 0U) +
                     std::uint64_t{i < b.limbs_.size() ? b.limbs_[i] : 0U};
            sum.limbs_.push_back(static_cast<std::uint32_t>(carry));
            carry >>= 32;
        }
        sum.Trim();
        return sum;
    }
    // For a >= b.
    friend BigUint operator-(const BigUint& a, const BigUint& b)
    {
        if (Compare(a, b) < 0) {
            throw std::logic_error("BigUint: negative difference");
        }
        BigUint difference = a;
        std::int64_t borrow = 0;
        for (std::size_t i = 0; i < difference.limbs_.size(); ++i) {
            std::int64_t value =
                std::int64_t{difference.limbs_[i]} - borrow - (i < b.limbs_.size() ? b.limbs_[i] : 0);
            // A negative limb difference borrows 2^32 from the next limb: for 2^32 - 1 the lowest
            // limb is 0 - 1 = -1, stored as 0xFFFFFFFF, and the next becomes 1 - 1 = 0, which Trim
            // removes.
            borrow = value < 0 ? 1 : 0;
            value += borrow << 32;
            difference.limbs_[i] = static_cast<std::uint32_t>(value);
        }
        difference.Trim();
        return difference;
    }
    friend BigUint operator*(const BigUint& a, const BigUint& b)
    {
        BigUint product;
        product.limbs_.assign(a.limbs_.size() + b.limbs_.size(), 0);
        for (std::size_t i = 0; i < a.limbs_.size(); ++i) {
            std::uint64_t carry = 0;
            for (std::size_t j = 0; j < b.limbs_.size() || carry != 0; ++j) {
                // Cannot overflow: the old limb, the product and the carry are together at most
                // 2^64 - 1 when each 32-bit part is at its maximum.
                carry += product.limbs_[i + j] +
                         std::uint64_t{a.limbs_[i]} * (j < b.limbs_.size() ? b.limbs_[j] : 0U);
                product.limbs_[i + j] = static_cast<std::uint32_t>(carry);
                carry >>= 32;
            }
        }
        product.Trim();
        return product;
    }
    friend BigUint operator<<(const BigUint& a, int shift)
    {
        BigUint result;
        if (a.IsZero()) {
            return result;
        }
        result.limbs_.assign(static_cast<std::size_t>(shift / 32), 0);
        const int bits = shift % 32;
        std::uint32_t carry = 0;
        for (const std::uint32_t limb : a.limbs_) {
            // Whole-limb shifts are handled apart, because shifting a 32-bit value by 32 - 0 bits
            // is undefined in C++. No Trim is needed: a nonzero top limb leaves either a nonzero
            // shifted limb or a nonzero carry.
            result.limbs_.push_back(bits == 0 ? limb : (limb << bits) | carry);
            carry = bits == 0 ? 0 : limb >> (32 - bits);
        }
        if (carry != 0) {
            result.limbs_.push_back(carry);
        }
        return result;
    }
    friend BigUint operator>>(const BigUint& a, int shift)
    {
        BigUint result;
        const auto skip = static_cast<std::size_t>(shift / 32);
        const int bits = shift % 32;
        for (std::size_t i = skip; i < a.limbs_.size(); ++i) {
            std::uint64_t value = a.limbs_[i] >> bits;
            if (bits != 0 && i + 1 < a.limbs_.size()) {
                // Fills the vacated high bits from the next limb; the cast below cuts off what
                // belongs to the following result limb. Bits shifted out at the bottom are lost,
                // so Rounded inspects them in the original magnitude.
                value |= std::uint64_t{a.limbs_[i + 1]} << (32 - bits);
            }
            result.limbs_.push_back(static_cast<std::uint32_t>(value));
        }
        result.Trim();
        return result;
    }
    // Quotient and remainder, bit by bit.
    static void Divide(const BigUint& a, const BigUint& b, BigUint& quotient, BigUint& remainder)
    {
        if (b.IsZero()) {
            throw std::logic_error("BigUint: division by zero");
        }
        // Both outputs are cleared before a and b are read, so they must be different objects from
        // the inputs.
        quotient = BigUint();
        remainder = BigUint();
        // Long division from the top bit down, keeping remainder < b after each step. For 7 / 2
        // the remainder goes 1, then 3 - 2 = 1, then 3 - 2 = 1, and the quotient bits 0, 1, 1 make
        // 3.
        for (int i = a.BitLength() - 1; i >= 0; --i) {
            remainder = remainder << 1;
            if (a.Bit(i)) {
                remainder = remainder + BigUint(1);
            }
            quotient = quotient << 1;
            if (Compare(remainder, b) >= 0) {
                remainder = remainder - b;
                quotient = quotient + BigUint(1);
            }
        }
    }

private:
    void Trim()
    {
        while (!limbs_.empty() && limbs_.back() == 0) {
            limbs_.pop_back();
        }
    }
    // Limbs of 32 bits, lowest first, with a nonzero last one; an operation that may leave zeros
    // at the top must call Trim.
    std::vector<std::uint32_t> limbs_;
};

// negative · magnitude · 2^exponent, exactly.
struct Dyadic {
    // Kept apart from the magnitude so that a zero can carry a sign, as in IEEE arithmetic.
    bool negative = false;
    BigUint magnitude;
    int exponent = 0;

    static Dyadic FromDouble(double value)
    {
        Dyadic result;
        result.negative = std::signbit(value);
        if (value == 0) {
            return result;
        }
        int exponent = 0;
        const double fraction = std::frexp(std::fabs(value), &exponent);
        // frexp gives a fraction in [0.5, 1), so scaling by 2^53 yields an integer without loss:
        // 1.0 is 0.5·2^1 and becomes 2^52 with exponent -52. The value must be finite.
        result.magnitude = BigUint(static_cast<std::uint64_t>(std::ldexp(fraction, 53)));
        result.exponent = exponent - 53;
        return result;
    }
    static Dyadic FromInteger(std::uint64_t value) { return {false, BigUint(value), 0}; }

    [[nodiscard]] bool IsZero() const { return magnitude.IsZero(); }

    // Rounded to `bits` significant bits, to nearest, ties to even (no exponent limits: the
    // references stay far from denormals and overflow).
    [[nodiscard]] Dyadic Rounded(int bits, bool sticky = false) const
    {
        const int excess = magnitude.BitLength() - bits;
        if (excess <= 0) {
            return *this;
        }
        Dyadic result{negative, magnitude >> excess, exponent + excess};
        // The highest dropped bit is worth half a unit of the kept part. Up to 2 bits, 5 (101) is
        // a tie with the even 10 kept and becomes 4; 7 (111) is a tie with the odd 11 and goes up.
        // A set sticky means something nonzero lies below the magnitude, so it is no tie.
        const bool half = magnitude.Bit(excess - 1);
        const bool below = sticky || magnitude.AnyBitBelow(excess - 1);
        if (half && (below || result.magnitude.Bit(0))) {
            result.magnitude = result.magnitude + BigUint(1);
            // Rounding up all ones adds a bit: 11 becomes 100, which is halved to 10 with the
            // exponent raised, so the value stays 8 and the width 2 bits.
            if (result.magnitude.BitLength() > bits) {
                result.magnitude = result.magnitude >> 1;
                ++result.exponent;
            }
        }
        return result;
    }

    [[nodiscard]] double ToDouble() const
    {
        const Dyadic rounded = Rounded(53);
        const double value = std::ldexp(static_cast<double>(rounded.magnitude.Low64()), rounded.exponent);
        // Negating after the scaling also turns a negative zero into -0.0.
        return negative ? -value : value;
    }
};

// Compares the magnitudes.
inline int CompareMagnitudes(const Dyadic& a, const Dyadic& b)
{
    // Bringing both to the smaller exponent keeps the shifts non-negative and loses no bits: 3·2^2
    // and 5·2^1 compare as 6 and 5.
    const int common = std::min(a.exponent, b.exponent);
    return Compare(a.magnitude << (a.exponent - common), b.magnitude << (b.exponent - common));
}

inline Dyadic Negated(Dyadic a)
{
    a.negative = !a.negative;
    return a;
}

// The exact sum, as an IEEE sum's sign of zero: +0 for x + (-x) in round-to-nearest.
inline Dyadic ExactSum(const Dyadic& a, const Dyadic& b)
{
    if (a.IsZero() && b.IsZero()) {
        return {a.negative && b.negative, BigUint(), 0};
    }
    if (a.IsZero()) {
        return b;
    }
    if (b.IsZero()) {
        return a;
    }
    const int common = std::min(a.exponent, b.exponent);
    const BigUint x = a.magnitude << (a.exponent - common);
    const BigUint y = b.magnitude << (b.exponent - common);
    if (a.negative == b.negative) {
        return {a.negative, x + y, common};
    }
    const int order = Compare(x, y);
    if (order == 0) {
        // The default Dyadic is the +0 that exact cancellation gives; only two negative zeros add
        // up to -0.
        return {};
    }
    return order > 0 ? Dyadic{a.negative, x - y, common} : Dyadic{b.negative, y - x, common};
}

// The operations of the 64-bit extended type, each rounded once.
inline constexpr int kExtendedBits = 64;
inline Dyadic Add(const Dyadic& a, const Dyadic& b)
{
    return ExactSum(a, b).Rounded(kExtendedBits);
}
inline Dyadic Subtract(const Dyadic& a, const Dyadic& b)
{
    return Add(a, Negated(b));
}
inline Dyadic Multiply(const Dyadic& a, const Dyadic& b)
{
    return Dyadic{a.negative != b.negative, a.magnitude * b.magnitude, a.exponent + b.exponent}.Rounded(
        kExtendedBits);
}
inline Dyadic Divide(const Dyadic& a, const Dyadic& b)
{
    if (a.IsZero()) {
        return {a.negative != b.negative, BigUint(), 0};
    }
    // Enough quotient bits for the rounding, and a sticky bit from the remainder.
    const int shift = std::max(0, kExtendedBits + 2 + b.magnitude.BitLength() - a.magnitude.BitLength());
    BigUint quotient;
    BigUint remainder;
    BigUint::Divide(a.magnitude << shift, b.magnitude, quotient, remainder);
    return Dyadic{a.negative != b.negative, quotient, a.exponent - shift - b.exponent}.Rounded(
        kExtendedBits, !remainder.IsZero());
}

// A positive fraction, unreduced.
struct Fraction {
    // The sign is not kept: FromDyadic takes only the magnitude. Since nothing is reduced, both
    // parts grow with each operation.
    BigUint numerator;
    BigUint denominator{1};

    static Fraction FromDyadic(const Dyadic& value)
    {
        if (value.exponent >= 0) {
            return {value.magnitude << value.exponent, BigUint(1)};
        }
        return {value.magnitude, BigUint(1) << -value.exponent};
    }
    static Fraction FromDouble(double value) { return FromDyadic(Dyadic::FromDouble(value)); }
    friend Fraction operator+(const Fraction& a, const Fraction& b)
    {
        return {a.numerator * b.denominator + b.numerator * a.denominator, a.denominator * b.denominator};
    }
    friend Fraction operator*(const Fraction& a, const Fraction& b)
    {
        return {a.numerator * b.numerator, a.denominator * b.denominator};
    }
    friend Fraction operator/(const Fraction& a, const Fraction& b)
    {
        return {a.numerator * b.denominator, a.denominator * b.numerator};
    }
    friend int Compare(const Fraction& a, const Fraction& b)
    {
        // Cross-multiplying avoids a division and works on unreduced fractions: 1/3 against 2/5
        // compares 5 with 6. Both denominators must be nonzero.
        return Compare(a.numerator * b.denominator, b.numerator * a.denominator);
    }
};

// The value of a ten-decimal text such as "18.6724137931" (no sign, no exponent), exactly.
inline Fraction DecimalTextValue(const std::string& text)
{
    BigUint digits;
    BigUint scale(1);
    bool afterPoint = false;
    for (const char c : text) {
        if (c == '.') {
            afterPoint = true;
            continue;
        }
        if (c < '0' || c > '9') {
            throw std::invalid_argument("not a decimal text: " + text);
        }
        // Gathers the digits as one integer while scale grows tenfold per decimal: "18.67" becomes
        // 1867/100. A sign or an exponent letter throws.
        digits = digits * BigUint(10) + BigUint(static_cast<std::uint64_t>(c - '0'));
        if (afterPoint) {
            scale = scale * BigUint(10);
        }
    }
    return {digits, scale};
}

}  // namespace korvalin::testing
