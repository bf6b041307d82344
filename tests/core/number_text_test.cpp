/*
 * Checks the conversion between numbers and their texts in both directions: which texts are read
 * and with what value, which are refused and how, and how doubles are written with ten decimals.
 * Tables of valid, invalid and format cases feed parameterised tests, while a randomised test
 * reads the same text in three ways and demands identical bits or the same refusal. Two failures
 * are kept apart: NumberError for text not accepted as a number, ArithmeticError for a number too
 * large for a double. The writing tests put each value through FormatResult, WriteResultText and
 * FormatResultText, which have to agree.
 */
#include <gtest/gtest.h>

#include <ostream>

#include <array>
#include <cmath>
#include <cstring>
#include <optional>
#include <random>
#include <string>
#include <string_view>

#include "core/errors.h"
#include "core/number_text.h"
#include "case_name.h"

namespace {

using korvalin::ArithmeticError;
using korvalin::FormatResult;
using korvalin::NumberError;
using korvalin::ParseNumber;

struct ParseCase {
    const char* name;
    std::string text;
    char separator;
    double value;
    friend void PrintTo(const ParseCase& c, std::ostream* os) { *os << c.name; }
};

class ParseValidTest : public testing::TestWithParam<ParseCase> {};

TEST_P(ParseValidTest, ReadsValue)
{
    const ParseCase& c = GetParam();
    const double parsed = ParseNumber(c.text, c.separator);
    // No tolerance: the parser has to arrive at the very double the compiler makes of the literal.
    EXPECT_EQ(parsed, c.value) << "text '" << c.text << "'";
    // -0.0 equals 0.0 in the comparison above, so the sign that "-," must give is checked on its
    // own.
    EXPECT_EQ(std::signbit(parsed), std::signbit(c.value)) << "sign of '" << c.text << "'";
}

// Reading is lenient at the edges: a lone separator is zero, and "1e" or "1e+" drops the exponent
// without digits and gives 1. Too small a number is no error either: 1e-400, and LongFractionTail
// with its single 1 at the 4941st decimal, become 0.
INSTANTIATE_TEST_SUITE_P(
    Texts, ParseValidTest,
    testing::Values(
        ParseCase{"Integer", "40", '.', 40}, ParseCase{"SurroundingSpaces", "  40 ", '.', 40},
        ParseCase{"PlusSign", "+7", '.', 7}, ParseCase{"Negative", "-5", '.', -5},
        ParseCase{"CommaSeparator", "2,5", ',', 2.5}, ParseCase{"PointSeparator", "2.5", '.', 2.5},
        ParseCase{"LoneSeparatorIsZero", ",", ',', 0.0},
        ParseCase{"MinusLoneSeparatorIsNegativeZero", "-,", ',', -0.0},
        ParseCase{"LeadingSeparator", ",5", ',', 0.5}, ParseCase{"TrailingSeparator", "5,", ',', 5},
        ParseCase{"Exponent", "1e3", '.', 1000}, ParseCase{"ExponentUpperCaseSigned", "1E+3", '.', 1000},
        ParseCase{"NegativeExponent", "25e-1", '.', 2.5}, ParseCase{"ExponentWithoutDigits", "1e", '.', 1},
        ParseCase{"ExponentSignWithoutDigits", "1e+", '.', 1},
        ParseCase{"ExponentThenSpaces", "2e1  ", '.', 20},
        ParseCase{"LeadingZerosInExponent", "1e0003", '.', 1000}, ParseCase{"OneTenth", "0.1", '.', 0.1},
        ParseCase{"FractionAndExponent", "1.5e2", '.', 150}, ParseCase{"UnderflowToZero", "1e-400", '.', 0.0},
        ParseCase{"SmallestDenormal", "4.9406564584124654e-324", '.', 4.9406564584124654e-324},
        ParseCase{"LargestDouble", "1.7976931348623157e308", '.', 1.7976931348623157e308},
        ParseCase{"LongFractionTail", "0." + std::string(4940, '0') + "1", '.', 0.0},
        ParseCase{"DigitsOnBothSidesOfEight", "12345678.876543219", '.', 12345678.876543219},
        ParseCase{"NineteenDigitsThenMore", "1844674407370955161.5", '.', 1844674407370955161.5},
        ParseCase{"TwentyFiveDigits", "1234567890123456789012345", '.', 1234567890123456789012345.0},
        // Beyond 10^27 the power is the exact one rounded once to 64 bits, on every machine (the
        // math library's powl gave the neighbouring doubles 6.5811822000000005e-178 and
        // 5.7576749221000004e+174 here).
        ParseCase{"PowerBeyondTheExactOnesDividing", "65811822e-185", '.', 6.5811821999999995e-178},
        ParseCase{"PowerBeyondTheExactOnesMultiplying", "57576749221e164", '.', 5.7576749220999996e+174}),
    CaseName());

struct InvalidCase {
    const char* name;
    std::string text;
    char separator;
    friend void PrintTo(const InvalidCase& c, std::ostream* os) { *os << c.name; }
};

class ParseInvalidTest : public testing::TestWithParam<InvalidCase> {};

TEST_P(ParseInvalidTest, ThrowsNumberErrorQuotingTheTextAsItStood)
{
    const InvalidCase& c = GetParam();
    try {
        ParseNumber(c.text, c.separator);
        FAIL() << "accepted '" << c.text << "'";
    } catch (const NumberError& error) {
        // Only NumberError is caught here, so a text wrongly reported as an overflow fails the
        // test as well.
        EXPECT_EQ(error.message(), "'" + c.text + "' ist kein gültiger Gleitkommawert");
    }
}

// 1e4999 and five thousand nines count as no number, whereas 1e4931 in the overflow test further
// down is a number that is too large; the boundary lies between them. 0e4999 is refused although
// its mantissa is zero. EmbeddedNul needs the explicit length 3, because construction from a plain
// C string would stop at the NUL, and it needs the split literal, because "\02" would be a single
// octal escape.
INSTANTIATE_TEST_SUITE_P(
    Texts, ParseInvalidTest,
    testing::Values(InvalidCase{"Empty", "", '.'}, InvalidCase{"SpacesOnly", "   ", '.'},
                    InvalidCase{"LoneMinus", "-", '.'}, InvalidCase{"LonePlus", " + ", '.'},
                    InvalidCase{"LeadingTab", "\t40", '.'}, InvalidCase{"TrailingNewline", "40\n", '.'},
                    InvalidCase{"PointWhenCommaExpected", "2.5", ','},
                    InvalidCase{"CommaWhenPointExpected", "2,5", '.'},
                    InvalidCase{"ThousandsSeparator", "1.000,5", ','}, InvalidCase{"InnerSpace", "4 0", '.'},
                    InvalidCase{"ExponentWithoutMantissa", "e3", '.'},
                    InvalidCase{"TrailingGarbage", "1e3x", '.'}, InvalidCase{"Letters", "abc", '.'},
                    InvalidCase{"LettersWithSpaces", " abc ", '.'}, InvalidCase{"DoubleSign", "--1", '.'},
                    InvalidCase{"DoubleExponentSign", "1e--3", '.'},
                    InvalidCase{"TwoSeparators", "1.2.3", '.'}, InvalidCase{"Hexadecimal", "0x10", '.'},
                    InvalidCase{"Infinity", "inf", '.'}, InvalidCase{"NotANumber", "nan", '.'},
                    InvalidCase{"ExponentDigitLeftOverAfter500", "1e5000", '.'},
                    InvalidCase{"ExponentBeyondExtendedRange", "1e4999", '.'},
                    InvalidCase{"ZeroTimesInfinitePower", "0e4999", '.'},
                    InvalidCase{"MantissaBeyondExtendedRange", std::string(5000, '9'), '.'},
                    InvalidCase{"Umlaut", "Ä", '.'},
                    InvalidCase{"EmbeddedNul",
                                std::string("4\0"
                                            "2",
                                            3),
                                '.'}),
    CaseName());

// Short plain texts ("6.6666666667", "-40") are read in a pass of their own; a space in front makes
// the same text go through the general scan. Both must give the same bits (-0.0 included), or the
// same refusal, for every text: random texts of up to twenty-two characters, mostly digits with a
// separator, now and then signs, spaces and exponent letters, with separators that are themselves
// one of those. ParseNumberIfWellFormed must take exactly the numbers ParseNumber takes.
TEST(ParseNumberTest, PlainTextsGiveTheBitsOfTheGeneralScan)
{
    // The value, or which refusal: no number, or a number beyond the double range.
    struct Outcome {
        enum { Value, NoNumber, Overflow } kind;
        double value;
    };
    // Brings the readers' different answers into one comparable form: ParseNumber reports a
    // non-number by throwing, ParseNumberIfWellFormed can also do so with an empty optional. An
    // ArithmeticError counts as overflow for both.
    const auto outcome = [](auto read) -> Outcome {
        try {
            const std::optional<double> value = read();
            return value ? Outcome{Outcome::Value, *value} : Outcome{Outcome::NoNumber, 0};
        } catch (const NumberError&) {
            return {Outcome::NoNumber, 0};
        } catch (const ArithmeticError&) {
            return {Outcome::Overflow, 0};
        }
    };
    // The C++ standard fixes the output of mt19937_64, and the draws below use % instead of a
    // distribution, so a failing text comes back on each run and platform.
    std::mt19937_64 random(20261215);
    // Forty digits against seven other characters, so that even a wild text has a fair chance of
    // being a number.
    const std::string alphabet = "0123456789012345678901234567890123456789-+ .,eE";
    std::size_t compared = 0;
    for (const char separator : {'.', ',', ' ', '-', '+', 'e', '5'}) {
        for (int round = 0; round < 40000; ++round) {
            std::string text;
            if (random() % 3 == 0) {
                text += '-';
            }
            const std::size_t length = 1 + random() % 22;
            const bool wild = random() % 4 == 0;
            // One of length + 1 positions; drawing length itself leaves the text without an
            // inserted separator, which is how plain integers get in.
            const std::size_t separatorAt = random() % (length + 1);
            for (std::size_t i = 0; i < length; ++i) {
                if (i == separatorAt) {
                    text += separator;
                } else if (wild) {
                    text += alphabet[random() % alphabet.size()];
                } else {
                    text += static_cast<char>('0' + random() % 10);
                }
            }
            const std::string context = "'" + text + "' separator '" + separator + "'";
            const Outcome parsed =
                outcome([&] { return std::optional<double>(ParseNumber(text, separator)); });
            // With ' ' as the separator the added space must still be skipped as a leading blank:
            // " 5" has to read as 5, not as 0.5.
            const Outcome general =
                outcome([&] { return std::optional<double>(ParseNumber(" " + text, separator)); });
            const Outcome wellFormed =
                outcome([&] { return korvalin::ParseNumberIfWellFormed(text, separator); });
            // The kinds are asserted before the values, since a refusal carries a dummy 0.
            ASSERT_EQ(parsed.kind, general.kind) << context;
            ASSERT_EQ(parsed.kind, wellFormed.kind) << context;
            if (parsed.kind == Outcome::Value) {
                // memcmp tells -0.0 from 0.0, which == does not.
                EXPECT_EQ(std::memcmp(&parsed.value, &general.value, sizeof(double)), 0)
                    << context << ": " << parsed.value << " against " << general.value;
                EXPECT_EQ(std::memcmp(&parsed.value, &wellFormed.value, sizeof(double)), 0) << context;
                ++compared;
            }
        }
    }
    // Most texts are numbers, so the comparison has had work to do.
    EXPECT_GT(compared, std::size_t{7 * 40000 / 2});
}

TEST(ParseNumberTest, WellFormedValuesBeyondTheDoubleRangeOverflow)
{
    // 1.8e308 lies just above the largest double, about 1.798e308. 1e0500 shows that a leading
    // zero in the exponent changes nothing.
    for (const char* text : {"1e400", "1e500", "1e0500", "-1e400", "1.8e308", "1e4931"}) {
        try {
            ParseNumber(text, '.');
            // Not FAIL, so that the remaining texts still get their turn.
            ADD_FAILURE() << "accepted " << text;
        } catch (const ArithmeticError& error) {
            EXPECT_STREQ(error.what(), "Gleitkommaüberlauf") << text;
        }
    }
}

struct FormatCase {
    const char* name;
    double value;
    const char* text;
    friend void PrintTo(const FormatCase& c, std::ostream* os) { *os << c.name; }
};

class FormatResultTest : public testing::TestWithParam<FormatCase> {};

TEST_P(FormatResultTest, WritesTenDecimals)
{
    EXPECT_EQ(FormatResult(GetParam().value), GetParam().text);
}

// Into a caller's buffer: the same text, and nothing written past kMaxResultTextSize.
TEST_P(FormatResultTest, WritesTheSameTextIntoABuffer)
{
    constexpr std::size_t kGuard = 8;
    // The bytes behind the permitted size keep their '#' unless the writer runs past its limit, so
    // the array itself must be larger than that limit.
    std::array<char, korvalin::kMaxResultTextSize + kGuard> buffer{};
    buffer.fill('#');
    const char* const end = korvalin::WriteResultText(buffer.data(), GetParam().value);
    // The length comes from the returned end pointer; nothing here relies on a terminating NUL.
    EXPECT_EQ(std::string_view(buffer.data(), static_cast<std::size_t>(end - buffer.data())), GetParam().text);
    EXPECT_EQ(std::string_view(buffer.data() + korvalin::kMaxResultTextSize, kGuard), std::string(kGuard, '#'));
    EXPECT_EQ(korvalin::FormatResultText(GetParam().value).view(), GetParam().text);
}

// Nineteen digits come from the stored value, zeros follow: 123456789012.345678 is stored as
// 123456789012.3456726..., so 12 + 7 digits are written and then 000. 1e39 shows nineteen digits
// and zeros in the same way. The sign survives rounding to zero, hence "-0.0000000000". Very large
// values switch to a mantissa with ten decimals and an exponent, which rounds 1.7976931348623157
// to 1.7976931349. "inf" and "nan" are for output: the table of invalid texts has ParseNumber
// refuse both.
INSTANTIATE_TEST_SUITE_P(
    Values, FormatResultTest,
    testing::Values(
        FormatCase{"Twenty", 20.0, "20.0000000000"}, FormatCase{"TwentyThirds", 20.0 / 3, "6.6666666667"},
        FormatCase{"NegativeTenThirds", -10.0 / 3, "-3.3333333333"},
        FormatCase{"SeventeenAndAHalf", 17.5, "17.5000000000"},
        FormatCase{"NegativeRoundsToZero", -0.00000000001, "-0.0000000000"},
        FormatCase{"Zero", 0.0, "0.0000000000"}, FormatCase{"NegativeZero", -0.0, "-0.0000000000"},
        FormatCase{"Half", 0.5, "0.5000000000"}, FormatCase{"LastDecimal", 1e-10, "0.0000000001"},
        FormatCase{"Denormal", 4.9406564584124654e-324, "0.0000000000"},
        FormatCase{"OneThousandMillion", 1e9, "1000000000.0000000000"},
        FormatCase{"TenThousandMillionThirds", 1e10 / 3, "3333333333.3333334920"},
        // Just above 10^9 the digit estimate is one low, so all twenty digits are derived.
        FormatCase{"JustAbovePowerOfTenGetsTwentyDigits", 1000000000.1234567, "1000000000.1234567165"},
        FormatCase{"NineteenDigitsThenZeros", 123456789012.345678, "123456789012.3456726000"},
        FormatCase{"LargeInteger", 1e15, "1000000000000000.0000000000"},
        FormatCase{"FortyIntegerDigits", 1e39, "999999999999999939700000000000000000000.0000000000"},
        FormatCase{"ExponentFormAbove40Digits", 1.5e300, "1.5000000000E+300"},
        FormatCase{"ExponentFormNegative", -1.7976931348623157e308, "-1.7976931349E+308"},
        FormatCase{"Infinity", HUGE_VAL, "inf"}, FormatCase{"NotANumber", std::nan(""), "nan"}),
    CaseName());

}  // namespace
