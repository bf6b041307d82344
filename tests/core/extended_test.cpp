// The extended type of the core: the table of powers of ten against exact integers, the portable
// type on cases whose results follow from the rounding rules alone (these run on every machine),
// and, where the hardware has x87 extended precision, the portable type against the hardware on
// random operands. KORVALIN_DIFFERENTIAL_COUNT=10000000 runs that comparison on ten million
// operand pairs instead of the default share.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <ostream>
#include <random>
#include <string>
#include <vector>

#include "case_name.h"
#include "core/errors.h"
#include "core/extended.h"
#include "core/number_text.h"
#include "tests/core/extended_operands.h"

namespace {

using korvalin::extended::ExtendedBits;
using korvalin::extended::PortableExtended;
using korvalin::extended::Wide;

// --- The table of powers of ten -------------------------------------------------------------

// 10^n as an integer of 32-bit limbs, least significant first.
class DecimalPower {
public:
    void MultiplyByTen()
    {
        std::uint64_t carry = 0;
        for (auto& limb : limbs_) {
            const std::uint64_t product = std::uint64_t{limb} * 10 + carry;
            limb = static_cast<std::uint32_t>(product);
            carry = product >> 32;
        }
        if (carry != 0) {
            limbs_.push_back(static_cast<std::uint32_t>(carry));
        }
    }

    [[nodiscard]] int BitLength() const
    {
        int top = 31;
        while (((limbs_.back() >> top) & 1) == 0) {
            --top;
        }
        return static_cast<int>(limbs_.size() - 1) * 32 + top + 1;
    }

    [[nodiscard]] bool Bit(int position) const
    {
        const auto limb = static_cast<std::size_t>(position / 32);
        return limb < limbs_.size() && ((limbs_[limb] >> (position % 32)) & 1) != 0;
    }

    [[nodiscard]] bool AnyBitBelow(int position) const
    {
        for (int bit = 0; bit < position; ++bit) {
            if (Bit(bit)) {
                return true;
            }
        }
        return false;
    }

private:
    std::vector<std::uint32_t> limbs_{1};
};

TEST(PowerOfTenTableTest, EveryEntryIsTheExactPowerRoundedToNearestEven)
{
    DecimalPower power;
    for (int n = 0; n <= korvalin::extended::kMaxPowerOfTen; ++n, power.MultiplyByTen()) {
        const auto& entry = korvalin::extended::RoundedPowerOfTen(n);
        ASSERT_EQ(entry.significand >> 63, 1U) << "10^" << n << " not normalised";
        const int bitLength = power.BitLength();
        // The 64 leading bits of 10^n, the bit after them and whether anything follows.
        const int dropped = bitLength - 64;
        std::uint64_t leading = 0;
        for (int bit = bitLength - 1; bit >= std::max(dropped, 0); --bit) {
            leading = (leading << 1) | (power.Bit(bit) ? 1 : 0);
        }
        if (dropped < 0) {
            leading <<= -dropped;
        }
        int exponent = dropped;
        if (dropped > 0 && power.Bit(dropped - 1) && (power.AnyBitBelow(dropped - 1) || (leading & 1) != 0)) {
            ++leading;
            if (leading == 0) {
                leading = std::uint64_t{1} << 63;
                ++exponent;
            }
        }
        ASSERT_EQ(entry.significand, leading) << "10^" << n;
        ASSERT_EQ(entry.exponent, exponent) << "10^" << n;
        if (n < korvalin::extended::kExactPowersOfTen) {
            ASSERT_FALSE(dropped > 0 && power.AnyBitBelow(dropped)) << "10^" << n << " must be exact";
            const auto& exact = korvalin::extended::kExactBinaryPowersOfTen[static_cast<std::size_t>(n)];
            ASSERT_EQ(exact.significand, entry.significand) << "10^" << n;
            ASSERT_EQ(exact.exponent, entry.exponent) << "10^" << n;
        }
    }
}

TEST(PowerOfTenTableTest, PowersPastTheRangeAreInfinite)
{
    EXPECT_TRUE(PortableExtended::PowerOfTen(korvalin::extended::kMaxPowerOfTen).IsFinite());
    EXPECT_FALSE(PortableExtended::PowerOfTen(korvalin::extended::kMaxPowerOfTen + 1).IsFinite());
    EXPECT_FALSE(PortableExtended::PowerOfTen(1000000).IsFinite());
}

// Where assertions are on (the sanitizer build), a power outside the table stops the program
// instead of reading memory beside the table.
TEST(PowerOfTenTableDeathTest, PowersOutsideTheTableStopTheProgram)
{
#ifdef NDEBUG
    GTEST_SKIP() << "assertions are off in this build";
#else
    EXPECT_DEATH(PortableExtended::PowerOfTen(-1), "n >= 0");
    EXPECT_DEATH(korvalin::extended::RoundedPowerOfTen(korvalin::extended::kMaxPowerOfTen + 1), "kMaxPowerOfTen");
#endif
}

// --- The portable type on cases that follow from the rounding rules ---------------------------

PortableExtended Binary(std::uint64_t significand, int exponent, bool negative = false)
{
    return PortableExtended::FromBinary(negative, significand, exponent);
}

constexpr std::uint64_t kTop = std::uint64_t{1} << 63;  // 1.0 as a significand
constexpr std::uint64_t kAllOnes = ~std::uint64_t{0};
constexpr int kSmallestExponent = -16445;  // of the smallest denormal, 2^-16445

struct RoundingCase {
    const char* name;
    PortableExtended result;
    ExtendedBits expected;
    friend void PrintTo(const RoundingCase& c, std::ostream* os) { *os << c.name; }
};

class PortableRoundingTest : public testing::TestWithParam<RoundingCase> {};

TEST_P(PortableRoundingTest, GivesTheX87Result)
{
    const ExtendedBits bits = GetParam().result.Bits();
    EXPECT_EQ(bits.negative, GetParam().expected.negative);
    EXPECT_EQ(bits.biasedExponent, GetParam().expected.biasedExponent);
    EXPECT_EQ(bits.significand, GetParam().expected.significand) << std::hex << bits.significand;
}

const PortableExtended kOne = PortableExtended::FromInteger(1);
const PortableExtended kThree = PortableExtended::FromInteger(3);

INSTANTIATE_TEST_SUITE_P(
    Operations, PortableRoundingTest,
    testing::Values(
        // 1/3 = 0.0101...: the 65th bit is 1 with more after it, so the last bit rounds up.
        RoundingCase{"OneThirdRoundsUp", kOne / kThree, {false, 0x3FFD, 0xAAAAAAAAAAAAAAABULL}},
        RoundingCase{"TwoThirdsRoundsUp", PortableExtended::FromInteger(2) / kThree,
                     {false, 0x3FFE, 0xAAAAAAAAAAAAAAABULL}},
        // 1 + 2^-64 lies halfway between 1 and the next value: ties to the even 1.
        RoundingCase{"SumTieToEvenStays", kOne + Binary(kTop, -127), {false, 0x3FFF, kTop}},
        // 1 + 2^-64 + 2^-127: just above halfway, so it rounds up.
        RoundingCase{"SumAboveTieRoundsUp", kOne + Binary(kTop | 1, -127), {false, 0x3FFF, kTop | 1}},
        // (1 + 2^-63) + 2^-64: halfway again, now from an odd significand: up to the even one.
        RoundingCase{"SumTieFromOddRoundsUp", Binary(kTop | 1, -63) + Binary(kTop, -127),
                     {false, 0x3FFF, kTop | 2}},
        // 2 - 2^-64 lies halfway between 2 and the largest value below it: ties to the even 2.
        RoundingCase{"DifferenceTieRoundsBackToTwo", PortableExtended::FromInteger(2) - Binary(kTop, -127),
                     {false, 0x4000, kTop}},
        // 2 - 2^-64 - 2^-127: just past halfway downwards, so it stays below 2.
        RoundingCase{"DifferenceBeyondTieRoundsDown", PortableExtended::FromInteger(2) - Binary(kTop | 1, -127),
                     {false, 0x3FFF, kAllOnes}},
        // An operand 65 places smaller: 2 - 2^-65 is nearer to 2 than to anything below it.
        RoundingCase{"OperandSixtyFivePlacesSmallerRoundsBack", PortableExtended::FromInteger(2) - Binary(kTop, -128),
                     {false, 0x4000, kTop}},
        // 1 - 2^-200: far below the last place, so 1 stays.
        RoundingCase{"TinyDifferenceVanishes", kOne - Binary(kTop, -263), {false, 0x3FFF, kTop}},
        RoundingCase{"CancellationIsPositiveZero", kThree - kThree, {false, 0, 0}},
        RoundingCase{"NegativeZerosAddToNegativeZero", -PortableExtended() + -PortableExtended(), {true, 0, 0}},
        // (2^64 - 1)^2 needs 128 bits: its top 64 are all ones, followed by 0 and more: stays.
        RoundingCase{"ProductRoundsDown", PortableExtended::FromInteger(kAllOnes) * PortableExtended::FromInteger(kAllOnes),
                     {false, 0x403F + 63, kAllOnes - 1}},
        RoundingCase{"LargestTimesTwoOverflows", Binary(kAllOnes, 16320) * PortableExtended::FromInteger(2),
                     {false, 0x7FFF, kTop}},
        RoundingCase{"LargestPlusHalfUnitOverflows", Binary(kAllOnes, 16320) + Binary(kTop, 16256),
                     {false, 0x7FFF, kTop}},
        RoundingCase{"LargestPlusLessThanHalfUnitStays", Binary(kAllOnes, 16320) + Binary(kAllOnes, 16255),
                     {false, 0x7FFE, kAllOnes}},
        // Denormals: the smallest one halved ties to the even 0; three halves tie up to two.
        RoundingCase{"SmallestDenormalHalvedIsZero", Binary(1, kSmallestExponent) / PortableExtended::FromInteger(2),
                     {false, 0, 0}},
        RoundingCase{"ThreeHalvesOfSmallestDenormalTieToTwo",
                     Binary(3, kSmallestExponent) / PortableExtended::FromInteger(2), {false, 0, 2}},
        RoundingCase{"SmallestNormalHalvedIsDenormal",
                     Binary(kTop, kSmallestExponent) / PortableExtended::FromInteger(2), {false, 0, kTop >> 1}},
        RoundingCase{"DenormalsAddExactlyIntoNormal",
                     Binary(kTop >> 1, kSmallestExponent) + Binary(kTop >> 1, kSmallestExponent), {false, 1, kTop}},
        RoundingCase{"ZeroDividedByZeroIsInvalid", PortableExtended() / PortableExtended(), {true, 0x7FFF, 0xC000000000000000ULL}},
        RoundingCase{"OneDividedByMinusZeroIsMinusInfinity", kOne / -PortableExtended(), {true, 0x7FFF, kTop}},
        RoundingCase{"InfinityMinusInfinityIsInvalid", PortableExtended::Infinity() - PortableExtended::Infinity(),
                     {true, 0x7FFF, 0xC000000000000000ULL}},
        RoundingCase{"TenToTheTwentyEighthRoundedOnce", PortableExtended::PowerOfTen(28),
                     {false, 0x3FFF + 93, 0x813F3978F8940984ULL}}),
    CaseName());

TEST(PortableExtendedTest, RoundsToDoubleOnceTiesToEven)
{
    // 1 + 2^-53 is halfway between 1 and 1 + 2^-52.
    EXPECT_EQ(Binary(kTop | (kTop >> 53), -63).ToDouble(), 1.0);
    EXPECT_EQ(Binary(kTop | (kTop >> 53) | 1, -63).ToDouble(), 1.0 + 0x1p-52);
    EXPECT_EQ(Binary(kTop | (3 * (kTop >> 53)), -63).ToDouble(), 1.0 + 0x1p-51);
    // Denormal doubles, and the halfway point below the smallest one.
    EXPECT_EQ(Binary(kTop, -1074 - 63).ToDouble(), 0x1p-1074);
    EXPECT_EQ(Binary(kTop, -1075 - 63).ToDouble(), 0.0);
    EXPECT_EQ(Binary(kTop | 1, -1075 - 63).ToDouble(), 0x1p-1074);
    EXPECT_TRUE(std::signbit(Binary(kTop, -2000, true).ToDouble()));
    // The largest double, and half a unit above it, which no longer rounds to a finite double.
    const double largest = std::numeric_limits<double>::max();
    EXPECT_EQ(PortableExtended::FromDouble(largest).ToDouble(), largest);
    EXPECT_EQ(Binary(kAllOnes << 11, 960).ToDouble(), largest);
    EXPECT_EQ(Binary((kAllOnes << 11) | (kAllOnes >> 55), 960).ToDouble(), largest);
    EXPECT_TRUE(std::isinf(Binary(kAllOnes << 10, 960).ToDouble()));
    for (const double value : {0.1, -2.5, 0x1p-1074, 0x1.fffffffffffffp-1023, 1e308, -0.0}) {
        const double back = PortableExtended::FromDouble(value).ToDouble();
        EXPECT_EQ(std::memcmp(&back, &value, sizeof value), 0) << value;
    }
}

TEST(PortableExtendedTest, RoundsToIntegerTiesToEven)
{
    EXPECT_EQ(PortableExtended::FromDouble(2.5).RoundToInteger(), 2U);
    EXPECT_EQ(PortableExtended::FromDouble(3.5).RoundToInteger(), 4U);
    EXPECT_EQ(PortableExtended::FromDouble(0.5).RoundToInteger(), 0U);
    EXPECT_EQ(PortableExtended::FromDouble(0.50000000000000011).RoundToInteger(), 1U);
    EXPECT_EQ(PortableExtended::FromDouble(1e-300).RoundToInteger(), 0U);
    EXPECT_EQ(PortableExtended::FromInteger(kAllOnes).RoundToInteger(), kAllOnes);
    EXPECT_EQ(Binary(kAllOnes, -1).RoundToInteger(), kTop);  // (2^64 - 1) / 2 ties to even 2^63
}

// --- The step value * 10 + digit that reads long digit texts ---------------------------------

// The step in place, as a function.
PortableExtended MultipliedByTenAdded(PortableExtended value, unsigned digit)
{
    value.MultiplyByTenAdd(digit);
    return value;
}

// The same step from the general operations, two roundings.
PortableExtended MultiplyByTenAddInTwoOperations(const PortableExtended& value, unsigned digit)
{
    return value * PortableExtended::FromInteger(10) + PortableExtended::FromInteger(digit);
}

// Random values where the step has its edges: significands at 2^63 and 2^64 - 1, low bits that make
// the product or the sum a tie, exponents where the digit still counts and near the overflow, and
// random bit patterns of every kind (zero, denormals, negative values, infinity, NaN).
class StepOperandSource {
public:
    PortableExtended Next()
    {
        std::uint64_t significand = kTop | random_();
        switch (random_() % 6) {
        case 0:
            significand = kTop + random_() % 64;
            break;
        case 1:
            significand = kAllOnes - random_() % 64;
            break;
        case 2:
            // Low bits 0100 or 1000 (or near them): products ending in a tie.
            significand = (significand & ~std::uint64_t{0xFF}) | (random_() % 32) << 3 | random_() % 2;
            break;
        default:
            break;
        }
        int exponent = 0;
        switch (random_() % 5) {
        case 0:
            exponent = 16310 + static_cast<int>(random_() % 12);
            break;
        case 1:
            exponent = kSmallestExponent + static_cast<int>(random_() % (16320 - kSmallestExponent + 1));
            break;
        case 2:
            switch (random_() % 8) {
            case 0:
                return PortableExtended::Infinity(random_() % 2 == 0);
            case 1:
                return PortableExtended::Infinity() - PortableExtended::Infinity();
            case 2:
                return random_() % 2 == 0 ? PortableExtended() : -PortableExtended();
            default:
                // Any significand, also without bit 63: denormals, tiny and negative values.
                return Binary(random_() >> (random_() % 64), kSmallestExponent + static_cast<int>(random_() % 400),
                              random_() % 2 == 0);
            }
        default:
            exponent = -8 + static_cast<int>(random_() % 16);
            break;
        }
        return Binary(significand, exponent);
    }
    unsigned Digit() { return static_cast<unsigned>(random_() % 10); }

private:
    std::mt19937_64 random_{20261216};
};

// Whether value * 10 lies halfway between two neighbours (for values with bit 63 set).
bool IsProductTie(const PortableExtended& value)
{
    const std::uint64_t significand = value.Bits().significand;
    if (!value.IsFinite() || (significand >> 63) == 0) {
        return false;
    }
    const Wide product = Wide{significand} * 10;
    const int dropped = (product >> 67) != 0 ? 4 : 3;
    return (product & ((Wide{1} << dropped) - 1)) == Wide{1} << (dropped - 1);
}

bool SameBits(const PortableExtended& fast, const PortableExtended& general)
{
    return fast.Bits() == general.Bits();
}

TEST(MultiplyByTenAddTest, GivesTheBitsOfTheTwoGeneralOperations)
{
    StepOperandSource source;
    int mismatches = 0;
    int ties = 0;
    int overflows = 0;
    for (int i = 0; i < 2000000 && mismatches < 20; ++i) {
        const PortableExtended value = source.Next();
        const unsigned digit = source.Digit();
        const PortableExtended fast = MultipliedByTenAdded(value, digit);
        const PortableExtended general = MultiplyByTenAddInTwoOperations(value, digit);
        if (!SameBits(fast, general)) {
            ++mismatches;
            const ExtendedBits bits = value.Bits();
            ADD_FAILURE() << std::hex << "value " << bits.biasedExponent << ':' << bits.significand << " digit "
                          << digit << ": " << fast.Bits().significand << " instead of " << general.Bits().significand;
        }
        if (IsProductTie(value)) {
            ++ties;
        }
        if (value.IsFinite() && !general.IsFinite()) {
            ++overflows;
        }
    }
    // The edges were met.
    EXPECT_GT(ties, 1000);
    EXPECT_GT(overflows, 1000);
}

TEST(MultiplyByTenAddTest, HandlesTheEdgesOfTheRounding)
{
    const struct {
        const char* name;
        PortableExtended value;
        unsigned digit;
    } cases[] = {
        // (2^64 - 1) * 10 rounds up to 10 * 2^64 exactly; the digit is then far below the last place.
        {"LargestSignificandRoundsUp", PortableExtended::FromInteger(kAllOnes), 9},
        // 2^63 * 10 is exact, its last place 8: adding 4 is a tie that keeps the even value, 5 rounds up.
        {"SumTieStaysEven", PortableExtended::FromInteger(kTop), 4},
        {"SumAboveTieRoundsUp", PortableExtended::FromInteger(kTop), 5},
        // The significand's low bits make the product a tie at 3 dropped bits, from odd and from even.
        {"ProductTieFromEven", PortableExtended::FromInteger(kTop | 0b0100), 0},
        {"ProductTieFromOdd", PortableExtended::FromInteger(kTop | 0b1100), 0},
        // Just above the exact integer path: 1844674407370955162 = (2^64 - 1 - 9) / 10 + 1.
        {"FirstValuePastTheIntegers", PortableExtended::FromInteger(1844674407370955162ULL), 9},
        {"SmallestValueOfTheStep", Binary(kTop, -3), 7},
        {"BelowTheStepsRange", Binary(kAllOnes, -4), 7},
        {"LargestValueOverflows", Binary(kAllOnes, 16320), 9},
        {"TenthOfLargestStaysFinite", Binary(kAllOnes / 10, 16320), 9},
        {"Infinity", PortableExtended::Infinity(), 3},
        {"Zero", PortableExtended(), 3},
        {"Negative", -PortableExtended::FromInteger(kAllOnes), 3},
    };
    for (const auto& c : cases) {
        EXPECT_TRUE(SameBits(MultipliedByTenAdded(c.value, c.digit), MultiplyByTenAddInTwoOperations(c.value, c.digit))) << c.name;
    }
}

// Long texts of random digits, taken digit by digit as the reader takes them until the value is
// infinite: both ways keep the same bits at every step.
TEST(MultiplyByTenAddTest, LongDigitStringsKeepTheSameBitsAtEveryStep)
{
    std::mt19937_64 random(20261217);
    for (int text = 0; text < 40; ++text) {
        PortableExtended fast = PortableExtended::FromInteger(1844674407370955162ULL + random() % 1000000);
        PortableExtended general = fast;
        int step = 0;
        for (; step < 6000 && general.IsFinite(); ++step) {
            const auto digit = static_cast<unsigned>(random() % 10);
            fast.MultiplyByTenAdd(digit);
            general = MultiplyByTenAddInTwoOperations(general, digit);
            ASSERT_TRUE(SameBits(fast, general)) << "text " << text << ", step " << step;
        }
        EXPECT_FALSE(fast.IsFinite()) << "text " << text;
    }
}

// ParseNumber reads the same long texts as the general operations give them: mantissa digit by
// digit, exact while it fits 64 bits, then scaled by the power of ten of the fraction.
TEST(MultiplyByTenAddTest, ParseNumberReadsLongTextsAsTheGeneralOperations)
{
    std::mt19937_64 random(20261218);
    for (int i = 0; i < 300; ++i) {
        const auto integerDigits = static_cast<std::size_t>(21 + random() % 5000);
        const auto fractionDigits = static_cast<std::size_t>(random() % 4 == 0 ? 0 : random() % 5000);
        std::string text;
        std::uint64_t exact = 0;
        bool isExact = true;
        PortableExtended mantissa;
        for (std::size_t n = 0; n < integerDigits + fractionDigits; ++n) {
            const auto digit = static_cast<unsigned>(n == 0 ? 1 + random() % 9 : random() % 10);
            if (n == integerDigits) {
                text += '.';
            }
            text += static_cast<char>('0' + digit);
            if (isExact && exact <= (kAllOnes - 9) / 10) {
                exact = exact * 10 + digit;
                continue;
            }
            if (isExact) {
                mantissa = PortableExtended::FromInteger(exact);
                isExact = false;
            }
            if (mantissa.IsFinite()) {
                mantissa = MultiplyByTenAddInTwoOperations(mantissa, digit);
            }
        }
        const PortableExtended value =
            korvalin::extended::ScaleByPowerOfTen(mantissa, -static_cast<std::int64_t>(fractionDigits));
        const std::string name = std::to_string(integerDigits) + "." + std::to_string(fractionDigits) + " digits";
        if (!value.IsFinite()) {
            EXPECT_THROW(korvalin::ParseNumber(text, '.'), korvalin::NumberError) << name;
        } else if (!std::isfinite(value.ToDouble())) {
            EXPECT_THROW(korvalin::ParseNumber(text, '.'), korvalin::ArithmeticError) << name;
        } else {
            const double expected = value.ToDouble();
            const double parsed = korvalin::ParseNumber(text, '.');
            EXPECT_EQ(std::memcmp(&parsed, &expected, sizeof parsed), 0) << name << ": " << parsed << " instead of " << expected;
        }
    }
}

// --- The portable type against the x87 -------------------------------------------------------

#if KORVALIN_HAS_X87_EXTENDED

std::uint64_t DifferentialCount()
{
    const char* count = std::getenv("KORVALIN_DIFFERENTIAL_COUNT");
    return count != nullptr ? std::strtoull(count, nullptr, 10) : 500000;
}

TEST(DifferentialTest, PortableTypeMatchesTheX87OnEveryOperationOfTheCore)
{
    korvalin::testing::OperandSource source(20261215);
    korvalin::testing::DifferentialStats stats;
    const std::uint64_t count = DifferentialCount();
    for (std::uint64_t i = 0; i < count && stats.mismatches.size() < 20; ++i) {
        korvalin::testing::CompareAllOperations(source.Next(), stats);
    }
    for (const std::string& mismatch : stats.mismatches) {
        ADD_FAILURE() << mismatch;
    }
    std::cout << "operand pairs: " << count << ", comparisons: " << stats.comparisons
              << ", of which ties: " << stats.ties << ", denormal results: " << stats.denormalResults
              << ", at the overflow edge: " << stats.overflowEdge << ", mismatches: " << stats.mismatches.size()
              << '\n';
    EXPECT_GT(stats.ties, 0U);
    EXPECT_GT(stats.denormalResults, 0U);
    EXPECT_GT(stats.overflowEdge, 0U);
}

// A check of glibc's powl, which the program used before: MinGW-w64's powl on Windows misses many
// large powers by more than one unit, which says nothing about the table.
#ifdef __GLIBC__
TEST(DifferentialTest, PowerTableDiffersFromTheMathLibraryByAtMostOneUnit)
{
    // powl, which the program used before, rounds some powers the other way; list them.
    std::string differing;
    for (int n = 0; n <= korvalin::extended::kMaxPowerOfTen; ++n) {
        const long double table = korvalin::extended::X87Extended::PowerOfTen(n).value();
        const long double library = std::pow(10.0L, static_cast<long double>(n));
        if (table != library) {
            EXPECT_TRUE(std::nextafter(table, library) == library) << "10^" << n;
            differing += " " + std::to_string(n);
        }
    }
    std::cout << "powers where powl differs by one unit:" << (differing.empty() ? " none" : differing) << '\n';
}
#endif  // __GLIBC__

#endif

}  // namespace
