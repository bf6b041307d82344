// Engineering notation: which texts are read, the exact decimal text they become, and that the
// value is the one the decimal text typed out gives.

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <optional>
#include <random>
#include <ostream>
#include <string>
#include <vector>

#include "case_name.h"
#include "core/engineering_notation.h"
#include "core/errors.h"
#include "core/number_text.h"

namespace {

using korvalin::EngineeringToDecimal;
using korvalin::NumberError;
using korvalin::ParseEngineeringNumber;
using korvalin::ParseNumber;

struct NotationCase {
    const char* name;
    std::string text;
    char separator;
    std::string decimal;  // the rewritten text
    friend void PrintTo(const NotationCase& c, std::ostream* os) { *os << c.name; }
};

bool SameBits(double a, double b)
{
    return std::memcmp(&a, &b, sizeof a) == 0;
}

class NotationValidTest : public testing::TestWithParam<NotationCase> {};

TEST_P(NotationValidTest, RewritesToTheDecimalAndReadsItsValue)
{
    const NotationCase& c = GetParam();
    EXPECT_EQ(EngineeringToDecimal(c.text, c.separator), c.decimal);
    const double value = ParseEngineeringNumber(c.text, c.separator);
    EXPECT_TRUE(SameBits(value, ParseNumber(c.decimal, c.separator))) << value;
}

INSTANTIATE_TEST_SUITE_P(
    Texts, NotationValidTest,
    testing::Values(
        // The letter code of IEC 60062: the letter is the decimal point and the multiplier.
        NotationCase{"LetterKilo", "4k7", '.', "4700"}, NotationCase{"LetterKiloUpperCase", "4K7", '.', "4700"},
        NotationCase{"LetterOhm", "2R2", '.', "2.2"}, NotationCase{"LetterOhmLast", "470R", '.', "470"},
        NotationCase{"LetterOhmFirst", "R47", '.', "0.47"}, NotationCase{"LetterMega", "1M5", '.', "1500000"},
        NotationCase{"LetterGiga", "2G2", '.', "2200000000"}, NotationCase{"LetterTera", "2T2", '.', "2200000000000"},
        NotationCase{"LetterMilli", "4m7", '.', "0.0047"}, NotationCase{"LetterMicro", "4u7", '.', "0.0000047"},
        NotationCase{"LetterMicroSign", "4\u00b57", '.', "0.0000047"},
        NotationCase{"LetterGreekMu", "4\u03bc7", '.', "0.0000047"},
        NotationCase{"LetterAlone", "47k", '.', "47000"}, NotationCase{"LetterFirst", "k47", '.', "470"},
        NotationCase{"LetterManyDigits", "12k345", '.', "12345"},
        NotationCase{"LetterWithComma", "4k7", ',', "4700"}, NotationCase{"LetterOhmWithComma", "R47", ',', "0,47"},
        // A number with an SI prefix, in the separator in force.
        NotationCase{"PrefixKilo", "4.7k", '.', "4700"}, NotationCase{"PrefixKiloComma", "4,7k", ',', "4700"},
        NotationCase{"PrefixMega", "1.5M", '.', "1500000"}, NotationCase{"PrefixGiga", "10G", '.', "10000000000"},
        NotationCase{"PrefixMilli", "1.5m", '.', "0.0015"}, NotationCase{"PrefixMilliComma", "1,5m", ',', "0,0015"},
        NotationCase{"PrefixMicro", "2.2u", '.', "0.0000022"},
        NotationCase{"PrefixAfterLeadingSeparator", ".5k", '.', "500"},
        NotationCase{"PrefixAfterTrailingSeparator", "5.k", '.', "5000"},
        NotationCase{"PrefixWithLongFraction", "1.23456789012k", '.', "1234.56789012"},
        // Signs and the spaces a field may hold, as for plain numbers.
        NotationCase{"Negative", "-2R2", '.', "-2.2"}, NotationCase{"NegativeComma", "-2R2", ',', "-2,2"},
        NotationCase{"PlusSign", "+4k7", '.', "4700"}, NotationCase{"Spaces", "  4k7 ", '.', "4700"},
        NotationCase{"NegativeZero", "-0k", '.', "-0"}, NotationCase{"Zero", "0R0", '.', "0"},
        // The decimal is the shortest one: no zeros that ParseNumber would scale differently.
        NotationCase{"LeadingZeros", "004k70", '.', "4700"}, NotationCase{"TrailingFractionZeros", "1.500k", '.', "1500"},
        NotationCase{"ZerosAroundSmallValue", "00.0100m", '.', "0.00001"},
        // A separator that is one of the letters is the separator.
        NotationCase{"SeparatorLetterThenPrefix", "4k7k", 'k', "4700"}),
    CaseName());

class NotationInvalidTest : public testing::TestWithParam<NotationCase> {};

// Texts that are not the notation are left to ParseNumber: refused with the text as given.
TEST_P(NotationInvalidTest, IsNoNotationAndIsRefusedQuotingTheText)
{
    const NotationCase& c = GetParam();
    EXPECT_EQ(EngineeringToDecimal(c.text, c.separator), std::nullopt);
    try {
        ParseEngineeringNumber(c.text, c.separator);
        ADD_FAILURE() << "no error for '" << c.text << "'";
    } catch (const NumberError& error) {
        EXPECT_EQ(error.message(), "'" + c.text + "' ist kein gültiger Gleitkommawert");
    }
}

INSTANTIATE_TEST_SUITE_P(
    Texts, NotationInvalidTest,
    testing::Values(NotationCase{"LetterOnly", "k", '.', ""}, NotationCase{"OhmLetterOnly", "R", '.', ""},
                    NotationCase{"SignAndLetter", "-k", '.', ""}, NotationCase{"TwoLetters", "4k7k", '.', ""},
                    NotationCase{"LetterCodeWithSeparator", "4.7k7", '.', ""},
                    NotationCase{"OhmAfterSeparator", "4.7R", '.', ""},
                    NotationCase{"OtherSeparator", "4.7k", ',', ""}, NotationCase{"CommaWithPoint", "4,7k", '.', ""},
                    NotationCase{"LowerCaseOhm", "4r7", '.', ""}, NotationCase{"LowerCaseGiga", "4g7", '.', ""},
                    NotationCase{"UnknownPrefix", "4n7", '.', ""}, NotationCase{"SpaceBeforeLetter", "4.7 k", '.', ""},
                    NotationCase{"SpaceAfterLetter", "4k 7", '.', ""}, NotationCase{"ExponentAndPrefix", "1e3k", '.', ""},
                    NotationCase{"UnitAfter", "4k7Ω", '.', ""}, NotationCase{"OhmSign", "47Ω", '.', ""},
                    NotationCase{"Empty", "", '.', ""}, NotationCase{"Junk", "abc", '.', ""},
                    NotationCase{"TabBefore", "\t4k7", '.', ""}, NotationCase{"DoubleSign", "--4k7", '.', ""}),
    CaseName());

TEST(NotationTest, PlainNumbersReadAsParseNumberReadsThem)
{
    for (const char* text : {"4700", "1e3", "-2.5", " 40 ", ".", "1.7976931348623157e308", "6.6666666667"}) {
        EXPECT_EQ(EngineeringToDecimal(text, '.'), std::nullopt) << text;
        EXPECT_TRUE(SameBits(ParseEngineeringNumber(text, '.'), ParseNumber(text, '.'))) << text;
    }
    EXPECT_EQ(ParseEngineeringNumber("2,5", ','), 2.5);
    // With the separator "k", "4k7" is 4.7 as it is in plain reading.
    EXPECT_EQ(EngineeringToDecimal("4k7", 'k'), std::nullopt);
    EXPECT_EQ(ParseEngineeringNumber("4k7", 'k'), 4.7);
}

TEST(NotationTest, ValuesPastTheRangeFailAsTheirDecimalWouldQuotingTheTextAsGiven)
{
    // 10^4935: past the extended range, which makes the typed-out text no number at all.
    const std::string huge = "1" + std::string(4932, '0') + "k";
    try {
        ParseEngineeringNumber(huge, '.');
        ADD_FAILURE() << "no error";
    } catch (const NumberError& error) {
        EXPECT_EQ(error.message(), "'" + huge + "' ist kein gültiger Gleitkommawert");
    }
    // 10^400 is a number, only too large for a double.
    EXPECT_THROW(ParseEngineeringNumber("1" + std::string(397, '0') + "k", '.'), korvalin::ArithmeticError);
    EXPECT_EQ(ParseEngineeringNumber("0." + std::string(400, '0') + "1T", '.'), 0.0);
}

// The notation is read straight from its digits for short texts and through its decimal text for
// long ones: on random texts, zeros before, inside and after the digits, every letter, both
// separators, signs and spaces, up to thirty digits, both give the double of the decimal text.
TEST(NotationTest, RandomTextsReadAsTheirDecimalText)
{
    std::mt19937_64 engine(28);
    const std::vector<std::string> letters = {"R", "m", "u", "\u00b5", "\u03bc", "k", "K", "M", "G", "T"};
    std::uniform_int_distribution<std::size_t> letter(0, letters.size() - 1);
    std::uniform_int_distribution<int> length(0, 15);
    std::uniform_int_distribution<int> digit(0, 9);
    std::uniform_int_distribution<int> choice(0, 7);
    const auto digits = [&] {
        std::string text;
        const int count = length(engine) % (choice(engine) == 0 ? 16 : 5);
        for (int i = 0; i < count; ++i) {
            // Zeros often, so that leading and trailing zeros are common.
            text += static_cast<char>('0' + (choice(engine) < 3 ? 0 : digit(engine)));
        }
        return text;
    };
    int read = 0;
    for (int i = 0; i < 200000; ++i) {
        const char separator = choice(engine) < 4 ? '.' : ',';
        std::string text = choice(engine) == 0 ? " " : "";
        text += choice(engine) == 0 ? "-" : choice(engine) == 0 ? "+" : "";
        text += digits();
        if (choice(engine) < 3) {
            text += separator + digits() + letters[letter(engine)];
        } else {
            text += letters[letter(engine)] + digits();
        }
        text += choice(engine) == 0 ? "  " : "";
        const std::optional<std::string> decimal = EngineeringToDecimal(text, separator);
        if (!decimal) {
            EXPECT_THROW(ParseEngineeringNumber(text, separator), NumberError) << text;
            continue;
        }
        const double expected = ParseNumber(*decimal, separator);
        ASSERT_TRUE(SameBits(ParseEngineeringNumber(text, separator), expected)) << text << " -> " << *decimal;
        ++read;
    }
    EXPECT_GT(read, 100000);
}

TEST(NotationTest, ShortestDecimalTextPlacesThePointAndDropsZeros)
{
    using korvalin::ShortestDecimalText;
    EXPECT_EQ(ShortestDecimalText(false, "047", 2, '.'), "4.7");
    EXPECT_EQ(ShortestDecimalText(true, "68", 0, ','), "-0,68");
    EXPECT_EQ(ShortestDecimalText(false, "1", 4, '.'), "1000");
    EXPECT_EQ(ShortestDecimalText(false, "000", 1, '.'), "0");
    EXPECT_EQ(ShortestDecimalText(false, "100", 1, '.'), "1");
    EXPECT_EQ(ShortestDecimalText(false, "5", -3, '.'), "0.0005");
    EXPECT_EQ(ShortestDecimalText(false, "1200", 2, '.'), "12");
}

}  // namespace
