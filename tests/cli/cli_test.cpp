// The command-line conventions of korvalin-calc: options in every getopt_long form, field texts
// passed through untouched, one-line usage errors, --help and --version.

#include <gtest/gtest.h>

#include <cstddef>
#include <ostream>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "case_name.h"
#include "run_calc.h"

namespace {

using korvalin::test::Result;
using korvalin::test::RunCalc;

// Second stderr line of the usage errors with exit code 2. Calculation failures with exit code 1
// do not carry it.
constexpr const char* kHelpHint = "Aufrufhilfe: korvalin-calc --help\n";

// One call and everything it must produce. Both output texts are compared in full, so a stray line
// on either stream fails the row. The name becomes part of the test name, where GoogleTest wants
// it unique within the suite and made of letters, digits and underscores.
struct CliCase {
    const char* name;
    std::vector<std::string> args;
    int exitCode;
    std::string out;
    std::string err;  // exact text on stderr
    // GoogleTest finds this through argument-dependent lookup when it prints a parameter. Without
    // it a failure would show the raw bytes of the struct.
    friend void PrintTo(const CliCase& c, std::ostream* os) { *os << c.name; }
};

// A usage error: the problem in one line, then the hint to --help; nothing on stdout.
CliCase UsageCase(const char* name, std::vector<std::string> args, const std::string& problem)
{
    // Fixes exit code 2 and an empty stdout, so rows give only the arguments and the problem. The
    // problem text needs its own full stop; the program name, the newline and the hint are added
    // here.
    return CliCase{name, std::move(args), 2, "", "korvalin-calc: " + problem + "\n" + kHelpHint};
}

// Needs no state of its own, because each row starts a fresh process. The class exists to tie
// TEST_P to the table below.
class CliTest : public testing::TestWithParam<CliCase> {};

TEST_P(CliTest, PrintsResultsAndExitCode)
{
    // The three checks are non-fatal, so one failing row shows exit code, stdout and stderr
    // together.
    const CliCase& c = GetParam();
    const Result result = RunCalc(c.args);
    EXPECT_EQ(result.exitCode, c.exitCode);
    EXPECT_EQ(result.out, c.out);
    EXPECT_EQ(result.err, c.err);
}

// Expected texts shared by several rows. They are defined above the table in the same file, so
// they are initialised before the table uses them. For 40, 60 and 20 the sum is 120, and the pair
// products 2400, 1200 and 800 divided by it give 20, 10 and 6.67.
const std::string kStar402060 = "Rs1=20.0000000000\nRs2=10.0000000000\nRs3=6.6666666667\n";
// For 2,5 and 2,5 and 5 the sum is 10: 6.25 / 10 = 0.625, then 12.5 / 10 = 1.25 twice. A comma
// that was misread would change these values or fail the call.
const std::string kStarCommaInput = "Rs1=0.6250000000\nRs2=1.2500000000\nRs3=1.2500000000\n";
// Three ones have the product sum 1 + 1 + 1 = 3, and dividing it by each branch gives 3.
const std::string kDeltaOnes = "Rd1=3.0000000000\nRd2=3.0000000000\nRd3=3.0000000000\n";
// Begins with a space because rows append it straight after the quoted direction word, and it
// brings the closing full stop.
const std::string kDirectionsHint = " (erwartet: delta-to-star oder star-to-delta).";
// Rows put this after the quoted separator and a space of their own. It already ends with the full
// stop that UsageCase expects.
const std::string kSeparatorRule =
    "(ein druckbares ASCII-Zeichen, keine Ziffer, kein Vorzeichen, kein Leerzeichen, kein e).";

// Rows with exit code 0 have only stdout and usage errors only stderr, but a calculation failure
// can have both: in EmptyR5KeepsConversion the three star values are printed before the empty R5
// is refused. Signs count as part of a value: 40, -5 and 10 have the sum 45, so Rs1 = -200 / 45 =
// -4.44 and Rs3 = 400 / 45 = 8.89. DivisionByZero takes 1, -1 and 0, whose sum is 0 while the
// product 1 * -1 is not. In the escape rows the doubled backslash means that the output holds a
// literal \x1b, not the control byte.
INSTANTIATE_TEST_SUITE_P(
    Calls, CliTest,
    testing::Values(
        CliCase{"DeltaToStar", {"delta-to-star", "40", "60", "20"}, 0, kStar402060, ""},
        CliCase{"DeltaToStarWithTotal",
                {"delta-to-star", "40", "60", "20", "10", "20"},
                0,
                kStar402060 + "Rges=30.7142857143\n",
                ""},
        CliCase{"StarToDelta",
                {"star-to-delta", "20", "10", "5"},
                0,
                "Rd1=35.0000000000\nRd2=70.0000000000\nRd3=17.5000000000\n",
                ""},
        CliCase{"ArgumentsAreFieldTexts",
                {"delta-to-star", " 40 ", "-5", "+1e1"},
                0,
                "Rs1=-4.4444444444\nRs2=-1.1111111111\nRs3=8.8888888889\n",
                ""},
        // Every getopt_long spelling of the separator option.
        CliCase{"CommaSeparatorOption", {"-d", ",", "delta-to-star", "2,5", "2,5", "5"}, 0, kStarCommaInput, ""},
        CliCase{"SeparatorAttachedToShortOption", {"-d,", "delta-to-star", "2,5", "2,5", "5"}, 0, kStarCommaInput, ""},
        CliCase{"LongSeparatorOption", {"--decimal-separator", ",", "star-to-delta", "1", "1", "1"}, 0, kDeltaOnes, ""},
        CliCase{"LongSeparatorWithEquals", {"--decimal-separator=,", "star-to-delta", "1", "1", "1"}, 0, kDeltaOnes, ""},
        CliCase{"EndOfOptions", {"-d", ",", "--", "delta-to-star", "2,5", "2,5", "5"}, 0, kStarCommaInput, ""},
        // After the direction word nothing is an option any more; a failed call says so.
        CliCase{"OptionsAfterDirectionAreFieldTexts",
                {"delta-to-star", "40", "60", "--help"},
                1,
                "",
                "'--help' ist kein gültiger Gleitkommawert.\n"
                "Hinweis: Optionen stehen vor der Richtung ('--help' wurde als Wert gelesen).\n"},
        CliCase{"DashDashAfterDirectionIsAFieldText",
                {"delta-to-star", "--", "60", "20"},
                1,
                "",
                "'--' ist kein gültiger Gleitkommawert.\n"},
        CliCase{"InvalidText",
                {"delta-to-star", "40", "abc", "20"},
                1,
                "",
                "'abc' ist kein gültiger Gleitkommawert.\n"},
        CliCase{"EmptyR5KeepsConversion",
                {"delta-to-star", "40", "60", "20", "10", ""},
                1,
                kStar402060,
                "'' ist kein gültiger Gleitkommawert.\n"},
        CliCase{
            "DivisionByZero", {"delta-to-star", "1", "-1", "0"}, 1, "", "Gleitkommadivision durch Null.\n"},
        CliCase{"Overflow", {"delta-to-star", "1e400", "1", "1"}, 1, "", "Gleitkommaüberlauf.\n"},
        // Control characters from the command line never reach the terminal raw.
        CliCase{"ControlCharactersEscaped",
                {"delta-to-star", "\x1b[2J\x1b[31mfoo", "1", "2"},
                1,
                "",
                "'\\x1b[2J\\x1b[31mfoo' ist kein gültiger Gleitkommawert.\n"},
        CliCase{"DeleteAndTabEscaped",
                {"delta-to-star", "1", "\t4\x7f", "2"},
                1,
                "",
                "'\\x094\\x7f' ist kein gültiger Gleitkommawert.\n"},
        // C1 controls (U+009B, CSI: with "2J" after it a terminal clears its screen) and bytes that
        // are not UTF-8 are escaped byte by byte; valid text in any script stays.
        CliCase{"C1ControlEscaped",
                {"delta-to-star", "\xc2\x9b" "2J", "1", "2"},
                1,
                "",
                "'\\xc2\\x9b2J' ist kein gültiger Gleitkommawert.\n"},
        CliCase{"LoneC1ByteEscaped",
                {"delta-to-star", "\x9b" "2J", "1", "2"},
                1,
                "",
                "'\\x9b2J' ist kein gültiger Gleitkommawert.\n"},
        CliCase{"InvalidUtf8Escaped",
                {"delta-to-star", "\xff\xfeΩ\xe2\x82", "1", "2"},
                1,
                "",
                "'\\xff\\xfeΩ\\xe2\\x82' ist kein gültiger Gleitkommawert.\n"},
        CliCase{"ValidTextNotEscaped",
                {"delta-to-star", "ß Ω שלום", "1", "2"},
                1,
                "",
                "'ß Ω שלום' ist kein gültiger Gleitkommawert.\n"},
        UsageCase("NoArguments", {}, "Richtung fehlt (delta-to-star oder star-to-delta)."),
        UsageCase("UnknownDirection", {"sideways", "1", "2", "3"}, "Unbekannte Richtung 'sideways'" + kDirectionsHint),
        UsageCase("UnknownDirectionEscaped", {"\x1b[2J", "1", "2", "3"}, "Unbekannte Richtung '\\x1b[2J'" + kDirectionsHint),
        UsageCase("UnknownDirectionC1Escaped",
                  {"\xc2\x9b" "2J", "1", "2", "3"},
                  "Unbekannte Richtung '\\xc2\\x9b2J'" + kDirectionsHint),
        UsageCase("FourValues",
                  {"delta-to-star", "1", "2", "3", "4"},
                  "Drei Werte erwartet, oder fünf mit R4 und R5; gegeben: 4."),
        UsageCase("UnknownShortOption", {"-x", "delta-to-star", "1", "2", "3"}, "Unbekannte Option '-x'."),
        UsageCase("NegativeNumberBeforeDirection", {"-5", "delta-to-star", "1", "2"}, "Unbekannte Option '-5'."),
        UsageCase("UnknownLongOption", {"--frobnicate=1", "delta-to-star"}, "Unbekannte Option '--frobnicate'."),
        UsageCase("ValueForAFlag", {"--help=yes"}, "Option '--help' nimmt keinen Wert an."),
        UsageCase("SeparatorMissing", {"-d"}, "Option -d (--decimal-separator) braucht ein Dezimaltrennzeichen."),
        UsageCase("LongSeparatorMissing",
                  {"--decimal-separator"},
                  "Option -d (--decimal-separator) braucht ein Dezimaltrennzeichen."),
        UsageCase("SeparatorTooLong",
                  {"-d", ",,", "delta-to-star", "1", "2", "3"},
                  "Ungeeignetes Dezimaltrennzeichen ',,' " + kSeparatorRule),
        UsageCase("SeparatorIsDigit",
                  {"-d", "5", "delta-to-star", "1", "2", "3"},
                  "Ungeeignetes Dezimaltrennzeichen '5' " + kSeparatorRule),
        // The separator is one byte: a letter of two bytes in UTF-8 is refused, and named escaped
        // when it is not UTF-8 at all.
        UsageCase("SeparatorNotAscii",
                  {"-d", "é", "delta-to-star", "1", "2", "3"},
                  "Ungeeignetes Dezimaltrennzeichen 'é' " + kSeparatorRule),
        UsageCase("SeparatorLoneByte",
                  {"-d", "\xe9", "delta-to-star", "1", "2", "3"},
                  "Ungeeignetes Dezimaltrennzeichen '\\xe9' " + kSeparatorRule),
        UsageCase("SeparatorIsSpace",
                  {"-d", " ", "delta-to-star", "1", "2", "3"},
                  "Ungeeignetes Dezimaltrennzeichen ' ' " + kSeparatorRule),
        UsageCase("BatchWithTwoFiles", {"--batch", "a", "b"}, "--batch liest höchstens eine DATEI, gegeben: 2.")),
    CaseName());

// Columns on a terminal: UTF-8 continuation bytes take none.
std::size_t Columns(const std::string& line)
{
    std::size_t columns = 0;
    for (const char c : line) {
        // A continuation byte has the bit pattern 10xxxxxx, so masking with 0xC0 leaves 0x80. For
        // "ü", the bytes C3 BC, C3 counts and BC does not, which gives one column. The result is
        // the number of code points, which equals the width as long as no double-width or
        // combining characters occur.
        columns += (static_cast<unsigned char>(c) & 0xC0U) != 0x80U ? 1 : 0;
    }
    return columns;
}

TEST(CliHelpTest, HelpGoesToStdoutWithExitZero)
{
    const Result result = RunCalc({"--help"});
    EXPECT_EQ(result.exitCode, 0);
    EXPECT_NE(result.out.find("delta-to-star"), std::string::npos);
    EXPECT_EQ(result.err, "");
    // The short form must print the same text, so the content checks in the next test cover both
    // spellings.
    EXPECT_EQ(RunCalc({"-h"}).out, result.out);
}

TEST(CliHelpTest, HelpListsOptionsExitCodesAndAnExampleWithin80Columns)
{
    const std::string help = RunCalc({"--help"}).out;
    // The fragments are searched for anywhere in the text, so their order is free. The padded
    // digits stand for the exit code table, where a bare "0" would match almost anything. The last
    // fragment spans a line break: the first result must directly follow the example command.
    for (const char* part : {"-d, --decimal-separator=ZEICHEN", "-e, --engineering", "4k7", "m milli", "M mega",
                             "--series=REIHE", "E3, E6, E12, E24, E48, E96, E192", "gilt der größere", "nicht baubar", "--batch",
                             "--line-buffered", "-h, --help",
                             "--version", "ein ASCII-Zeichen", "als \\xHH", "Rückgabewert:", "  0  ", "  1  ",
                             "  2  ", "  3  ", "Beispiel:",
                             "$ korvalin-calc delta-to-star 40 60 20 10 20\n  Rs1=20.0000000000"}) {
        // Continues after a missing fragment and names it, so one run lists all that are absent.
        EXPECT_NE(help.find(part), std::string::npos) << part;
    }
    std::istringstream lines(help);
    std::string line;
    while (std::getline(lines, line)) {
        // The limit is counted in columns, not bytes, since umlauts in the German text take two
        // bytes each and would make a fitting line look too long. getline has already removed the
        // newline.
        EXPECT_LE(Columns(line), 80U) << line;
    }
}

TEST(CliHelpTest, VersionIsTheProjectVersion)
{
    const Result result = RunCalc({"--version"});
    EXPECT_EQ(result.exitCode, 0);
    // The macro has to expand to a string literal, because it is joined with its neighbours at
    // compile time. The comparison is exact, so nothing may follow the version but one newline.
    EXPECT_EQ(result.out, "korvalin-calc " KORVALIN_EXPECTED_VERSION "\n");
}

TEST(CliLocaleTest, SeparatorDefaultsToTheLocale)
{
    // The second argument sets the locale of the call, and no -d overrides it. With the comma
    // accepted, the product sum is 3 * 2.25 = 6.75, and 6.75 / 1.5 = 4.5.
    const Result german = RunCalc({"star-to-delta", "1,5", "1,5", "1,5"}, "de_DE.UTF-8");
    EXPECT_EQ(german.exitCode, 0) << german.err;
    EXPECT_EQ(german.out, "Rd1=4.5000000000\nRd2=4.5000000000\nRd3=4.5000000000\n");
    // The counter-check: under C.UTF-8 the same texts are refused as values, which is exit code 1
    // and not a usage error. It shows that the comma above came from the locale and is not
    // accepted everywhere.
    const Result english = RunCalc({"star-to-delta", "1,5", "1,5", "1,5"}, "C.UTF-8");
    EXPECT_EQ(english.exitCode, 1);
}

}  // namespace
