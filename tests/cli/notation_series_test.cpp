// korvalin-calc's opt-ins -e (engineering notation) and --series (standard values), as users call
// them: the digits of a value written as on a part are those of the value typed out, and the
// comparison follows the results.

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <ostream>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "case_name.h"
#include "run_calc.h"

namespace {

using korvalin::test::Invocation;
using korvalin::test::Result;
using korvalin::test::RunCalc;

// A plain pointer, so adding it to a literal needs a std::string on one side; hence
// std::string(kHelpHint) in the cases.
constexpr const char* kHelpHint = "Aufrufhilfe: korvalin-calc --help\n";
const std::string kSeriesNames = "(E3, E6, E12, E24, E48, E96, E192)";

// The arguments of one call and its complete answer. The streams are kept apart because a failing
// run can have written results to standard output before its message goes to standard error.
struct OptInCase {
    const char* name;
    std::vector<std::string> args;
    int exitCode;
    std::string out;
    std::string err;
    // Lets gtest name the case in a failure instead of dumping the bytes of the struct.
    friend void PrintTo(const OptInCase& c, std::ostream* os) { *os << c.name; }
};

class OptInTest : public testing::TestWithParam<OptInCase> {};

// RunCalc gets the arguments alone here, with no batch input.
TEST_P(OptInTest, PrintsResultsAndExitCode)
{
    const OptInCase& c = GetParam();
    const Result result = RunCalc(c.args);
    EXPECT_EQ(result.exitCode, c.exitCode);
    EXPECT_EQ(result.out, c.out);
    EXPECT_EQ(result.err, c.err);
}

// 4700, 2200 and 1000000 sum to 1006900, so Rs1 = 4700*2200/1006900 = 10.269. The cases that share
// this text differ only in how they spell the three values.
const std::string kStar4k7 = "Rs1=10.2691429139\nRs2=2184.9240242328\nRs3=4667.7922335882\n";
// Rs3 = 6.6667 goes to 6.8, which is 2 percent off. Between the terminals it weighs less: R_AB =
// Rs1+Rs3 moves by 0.5 percent and R_BC = Rs2+Rs3 from 16.667 to 16.8, the maximum of 0.8.
// Rges_E24 is 20 + 30*16.8/46.8 = 30.769.
const std::string kReadmeSeries =
    "Rs1=20.0000000000\nRs2=10.0000000000\nRs3=6.6666666667\nRges=30.7142857143\n"
    "Rs1_E24=20.0000000000\nRs1_E24_Abweichung_Prozent=0.0000000000\n"
    "Rs2_E24=10.0000000000\nRs2_E24_Abweichung_Prozent=0.0000000000\n"
    "Rs3_E24=6.8000000000\nRs3_E24_Abweichung_Prozent=2.0000000000\n"
    "R_AB=26.6666666667\nR_AB_E24=26.8000000000\nR_AC=30.0000000000\nR_AC_E24=30.0000000000\n"
    "R_BC=16.6666666667\nR_BC_E24=16.8000000000\nKlemmen_E24_Abweichung_max_Prozent=0.8000000000\n"
    "Rges_E24=30.7692307692\n";

// PointRefusedWithComma: -d replaces the point in notations too, it does not add a second
// separator. SeriesResultsThatCannotBeBuilt: Rs2 = 50e9*50e9/100e9 = 25e9 lies above 10 GΩ and the
// other two are zero, so each resistor gets its reason, the network gets one as well, and the exit
// code stays 0 because the conversion itself succeeded. The names made by the last argument become
// part of the test names, where gtest accepts only letters, digits and underscores and no
// duplicates.
INSTANTIATE_TEST_SUITE_P(
    Calls, OptInTest,
    testing::Values(
        OptInCase{"LetterCode", {"-e", "delta-to-star", "4k7", "2k2", "1M"}, 0, kStar4k7, ""},
        OptInCase{"SiPrefixes", {"--engineering", "delta-to-star", "4.7k", "2.2K", "1.0M"}, 0, kStar4k7, ""},
        OptInCase{"PlainValuesStayValid", {"-e", "delta-to-star", "4700", "2.2e3", "1000000"}, 0, kStar4k7, ""},
        OptInCase{"CommaSeparator", {"-e", "-d", ",", "delta-to-star", "4,7k", "2k2", "1,0M"}, 0, kStar4k7, ""},
        OptInCase{"PointRefusedWithComma",
                  {"-e", "-d,", "delta-to-star", "4.7k", "2k2", "1M"},
                  1,
                  "",
                  "'4.7k' ist kein gültiger Gleitkommawert.\n"},
        OptInCase{"WithoutTheOptionANotationIsRefused",
                  {"delta-to-star", "4k7", "2k2", "1M"},
                  1,
                  "",
                  "'4k7' ist kein gültiger Gleitkommawert.\n"},
        OptInCase{"NeitherNotationNorNumber",
                  {"-e", "delta-to-star", "4k7", " 4k7k ", "1M"},
                  1,
                  "",
                  "' 4k7k ' ist kein gültiger Gleitkommawert.\n"},
        OptInCase{"ControlCharactersStillEscaped",
                  {"-e", "delta-to-star", "4k\x1b[2J", "1", "1"},
                  1,
                  "",
                  "'4k\\x1b[2J' ist kein gültiger Gleitkommawert.\n"},
        OptInCase{"SeriesOnTheReadmeExample", {"--series=E24", "delta-to-star", "40", "60", "20", "10", "20"}, 0,
                  kReadmeSeries, ""},
        OptInCase{"SeriesAsSeparateWordWithNotation",
                  {"--series", "E24", "-e", "delta-to-star", "40R", "60R", "20R", "10R", "20R"},
                  0,
                  kReadmeSeries,
                  ""},
        // A run that fails writes what it computed and no comparison.
        OptInCase{"SeriesAfterAFailedTotal",
                  {"--series=E24", "delta-to-star", "40", "60", "20", "10", "x"},
                  1,
                  "Rs1=20.0000000000\nRs2=10.0000000000\nRs3=6.6666666667\n",
                  "'x' ist kein gültiger Gleitkommawert.\n"},
        OptInCase{"SeriesResultsThatCannotBeBuilt",
                  {"--series=E12", "delta-to-star", "0", "50e9", "50e9"},
                  0,
                  "Rs1=0.0000000000\nRs2=25000000000.0000000000\nRs3=0.0000000000\n"
                  "Rs1_E12=nicht baubar: der Wert ist null\n"
                  "Rs2_E12=nicht baubar: größer als der Bereich der Reihe (0.1 Ω bis 10 GΩ)\n"
                  "Rs3_E12=nicht baubar: der Wert ist null\n"
                  "Netz_E12=nicht baubar: nicht jeder Widerstand hat einen Normwert\n",
                  ""},
        OptInCase{"UnknownSeries",
                  {"--series=E25", "delta-to-star", "1", "2", "3"},
                  2,
                  "",
                  "korvalin-calc: Unbekannte E-Reihe 'E25' (erwartet: E3, E6, E12, E24, E48, E96, E192).\n" +
                      std::string(kHelpHint)},
        OptInCase{"SeriesNameIsExact",
                  {"--series", "e24", "delta-to-star", "1", "2", "3"},
                  2,
                  "",
                  "korvalin-calc: Unbekannte E-Reihe 'e24' (erwartet: E3, E6, E12, E24, E48, E96, E192).\n" +
                      std::string(kHelpHint)},
        OptInCase{"SeriesMissing",
                  {"--series"},
                  2,
                  "",
                  "korvalin-calc: Option --series braucht eine E-Reihe " + kSeriesNames + ".\n" + kHelpHint},
        OptInCase{"EngineeringTakesNoValue",
                  {"--engineering=yes", "delta-to-star", "1", "2", "3"},
                  2,
                  "",
                  "korvalin-calc: Option '--engineering' nimmt keinen Wert an.\n" + std::string(kHelpHint)}),
    CaseName());

// A value as a person types it, and the same value written as on a part, for one field.
struct ValueTexts {
    // Both texts carry the same sign and use the same separator, so a run on either must print the
    // same digits.
    std::string plain;
    std::string notation;
};

// Digits S with the point after P of them, written with the point moved left by `shift` places and
// `letter` as the point (the letter code) or behind the number (an SI prefix).
std::string MovePoint(const std::string& digits, std::size_t point, int shift, const std::string& letter,
                      bool letterCode, char separator)
{
    std::string moved = digits;
    // Signed, because the shift can be larger than the number of digits before the point.
    auto position = static_cast<long>(point) - shift;
    // 47 with k: the point moves from 2 to -1, one zero goes in front, and the result is k047 or
    // .047k.
    if (position < 0) {
        moved.insert(0, static_cast<std::size_t>(-position), '0');
        position = 0;
    }
    // 47 with m: the point moves from 2 to 5, three zeros go behind, and the result is 47000m.
    if (static_cast<std::size_t>(position) > moved.size()) {
        moved.append(static_cast<std::size_t>(position) - moved.size(), '0');
    }
    const std::string before = moved.substr(0, static_cast<std::size_t>(position));
    const std::string after = moved.substr(static_cast<std::size_t>(position));
    // Either side of the letter may be empty, so texts such as k047 and 47000m reach the parser
    // too.
    if (letterCode) {
        return before + letter + after;
    }
    return before + separator + after + letter;
}

// Draws one value and spells it twice. The notation moves the point by whole decimal places in the
// text and never computes, so no rounding can creep in between the two spellings.
ValueTexts RandomValue(std::mt19937_64& random, char separator)
{
    struct Letter {
        // A string and not a char, since the micro sign takes more than one byte in UTF-8.
        const char* text;
        // The power of ten the letter stands for, used directly as the number of places the point
        // moves left.
        int exponent;
        bool prefix;  // also an SI prefix after a number; "R" is only the letter code
    };
    static const std::vector<Letter> kLetters = {{"R", 0, false}, {"k", 3, true},  {"K", 3, true},
                                                 {"M", 6, true},  {"G", 9, true},  {"T", 12, true},
                                                 {"m", -3, true}, {"u", -6, true}, {"\u00b5", -6, true}};
    // The plain text, shortest form: an integer part without leading zeros and up to six
    // fraction digits without trailing zeros.
    const std::string integer = std::to_string(random() % 100000000 >> (random() % 24));
    std::string fraction;
    // Zero to six digits; with none the value is a whole number.
    for (std::size_t count = random() % 7; count > 0; --count) {
        fraction += static_cast<char>('0' + random() % 10);
    }
    // 250 becomes 25 and 000 becomes empty, which then also drops the separator from the plain
    // text.
    while (!fraction.empty() && fraction.back() == '0') {
        fraction.pop_back();
    }
    ValueTexts texts;
    texts.plain = fraction.empty() ? integer : integer + separator + fraction;
    const Letter& letter = kLetters.at(random() % kLetters.size());
    // A letter that is no prefix must take the letter code; for the others a draw decides between
    // 4k7 and 4.7k.
    const bool letterCode = !letter.prefix || random() % 2 == 0;
    // Zeros around the digits, which change nothing.
    const std::string leadingZeros(random() % 3, '0');
    // The extra zero at the end lies behind the point even when there is no fraction, so it cannot
    // multiply the value by ten.
    const std::string digits = leadingZeros + integer + fraction + std::string(random() % 2, '0');
    // The point has to count the leading zeros as well: 4700 with one of them is 04700 with the
    // point after 5, and k turns it into 04k700.
    texts.notation = MovePoint(digits, leadingZeros.size() + integer.size(), letter.exponent, letter.text, letterCode,
                               separator);
    // The sign goes on last and on both texts, since MovePoint() would treat it as a digit.
    if (random() % 8 == 0) {
        texts.plain = "-" + texts.plain;
        texts.notation = "-" + texts.notation;
    }
    return texts;
}

// Builds two batch inputs field by field from the same values, one typed out and one in notation,
// and expects equal output and exit codes. The plain run needs no -e and so serves as the
// reference.
TEST(NotationDigitsTest, ANotationGivesTheDigitsOfTheValueTypedOutOnRandomValues)
{
    std::mt19937_64 random(20261215);
    for (const char separator : {'.', ','}) {
        std::string plainLines;
        std::string notationLines;
        std::vector<std::string> firstPlain;
        std::vector<std::string> firstNotation;
        for (int line = 0; line < 2000; ++line) {
            const bool toStar = random() % 2 == 0;
            const int count = random() % 2 == 0 ? 3 : 5;
            plainLines += toStar ? "delta-to-star" : "star-to-delta";
            notationLines += toStar ? "delta-to-star" : "star-to-delta";
            for (int field = 0; field < count; ++field) {
                const ValueTexts texts = RandomValue(random, separator);
                plainLines += "\t" + texts.plain;
                notationLines += "\t" + texts.notation;
                // The first line's values are kept for the single calls at the end of the pass.
                if (line == 0) {
                    firstPlain.push_back(texts.plain);
                    firstNotation.push_back(texts.notation);
                }
            }
            plainLines += "\n";
            notationLines += "\n";
        }
        const std::string separatorArgument(1, separator);
        Invocation plain;
        plain.args = {"-d", separatorArgument, "--batch"};
        plain.input = plainLines;
        Invocation notation;
        notation.args = {"-d", separatorArgument, "-e", "--batch"};
        notation.input = notationLines;
        const Result plainResult = RunCalc(plain);
        const Result notationResult = RunCalc(notation);
        // Checked before the comparison, because two runs that both failed as a whole could agree
        // as well.
        ASSERT_EQ(plainResult.err, "");
        // At least one conversion must have produced results; otherwise equal error lines would be
        // enough to pass.
        ASSERT_NE(plainResult.out.find("Rs1="), std::string::npos);
        EXPECT_EQ(plainResult.exitCode, notationResult.exitCode);
        EXPECT_EQ(notationResult.err, "");
        EXPECT_EQ(plainResult.out, notationResult.out) << "separator " << separator;

        // And one network as single calls.
        std::vector<std::string> plainArgs = {"-d", separatorArgument, "delta-to-star"};
        std::vector<std::string> notationArgs = {"-d", separatorArgument, "-e", "delta-to-star"};
        plainArgs.insert(plainArgs.end(), firstPlain.begin(), firstPlain.end());
        notationArgs.insert(notationArgs.end(), firstNotation.begin(), firstNotation.end());
        const Result single = RunCalc(notationArgs);
        EXPECT_EQ(single.out, RunCalc(plainArgs).out);
        EXPECT_EQ(single.err, "");
    }
}

// Very long arguments at both ends of the range: one too small to tell from zero, one too large to
// represent.
TEST(NotationDigitsTest, AHundredThousandCharacterArgument)
{
    // 0.000...0047 kΩ: read to the end, a value like any other.
    const std::string tiny = "0." + std::string(99990, '0') + "47k";
    // The value lies far below the smallest double and counts as zero, which is no error: with 1
    // and 1 beside it the sum is 2, Rs2 = 1*1/2 = 0.5, and the two products with it vanish.
    const Result small = RunCalc({"-e", "delta-to-star", tiny, "1", "1"});
    EXPECT_EQ(small.exitCode, 0) << small.err;
    EXPECT_EQ(small.out, "Rs1=0.0000000000\nRs2=0.5000000000\nRs3=0.0000000000\n");
    // 100,000 digits before the letter: past any range; the message quotes the whole text.
    const std::string huge = std::string(99998, '9') + "k7";
    // About 1e100001 is far beyond the largest double, near 1.8e308. The call ends with 1, as for
    // a bad value, and prints no result.
    const Result refused = RunCalc({"-e", "delta-to-star", huge, "1", "1"});
    EXPECT_EQ(refused.exitCode, 1);
    EXPECT_EQ(refused.out, "");
    EXPECT_EQ(refused.err, "'" + huge + "' ist kein gültiger Gleitkommawert.\n");
}

}  // namespace
