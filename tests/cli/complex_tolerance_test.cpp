// korvalin-calc's opt-ins -j (impedances) and --tolerance (ranges), as users call them, and the
// hint for options written after the direction word.

#include <gtest/gtest.h>

#include <cstddef>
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

// Ends the usage errors that Usage() builds. After a misplaced option one more hint line follows
// it, as in SeriesAfterTheValues.
constexpr const char* kHelpHint = "Aufrufhilfe: korvalin-calc --help\n";

// One call with everything it must give back. Both streams are compared whole, so an extra line or
// a changed last digit fails the case.
struct CallCase {
    const char* name;
    std::vector<std::string> args;
    int exitCode;
    std::string out;
    std::string err;
    // gtest finds this friend by argument-dependent lookup and prints the case's name when a test
    // fails; without it the parameter would show as raw bytes.
    friend void PrintTo(const CallCase& c, std::ostream* os) { *os << c.name; }
};

// Builds a call refused for its options: exit code 2, empty standard output, and the problem
// between the program's prefix and the help hint. Runs that fail on a value end with 1 and are
// written out as a CallCase instead.
CallCase Usage(const char* name, std::vector<std::string> args, const std::string& problem)
{
    return CallCase{name, std::move(args), 2, "", "korvalin-calc: " + problem + "\n" + kHelpHint};
}

class ComplexToleranceCallTest : public testing::TestWithParam<CallCase> {};

// EXPECT rather than ASSERT, so one failing case shows a wrong exit code and wrong texts together.
TEST_P(ComplexToleranceCallTest, PrintsResultsAndExitCode)
{
    const CallCase& c = GetParam();
    const Result result = RunCalc(c.args);
    EXPECT_EQ(result.exitCode, c.exitCode);
    EXPECT_EQ(result.out, c.out);
    EXPECT_EQ(result.err, c.err);
}

// Three equal branches z give z*z/(3z) = z/3, so 3+4j becomes 1+1.3333333333j. PolarInputs ends in
// the same lines because 5 at 53.13 degrees is 3+4j.
const std::string kThreeTimes =
    "Rs1=1.0000000000+1.3333333333j\nRs2=1.0000000000+1.3333333333j\nRs3=1.0000000000+1.3333333333j\n";
// The branches 40, 60 and 20 sum to 120: Rs1 = 40*60/120 = 20, Rs2 = 60*20/120 = 10, Rs3 =
// 40*20/120 = 6.67.
const std::string kPlainStar = "Rs1=20.0000000000\nRs2=10.0000000000\nRs3=6.6666666667\n";
// Goes behind the quoted text, hence the leading space. The quote is escaped first: U+202E shows
// up as its three bytes \xe2\x80\xae.
const std::string kNotANumber = " ist kein gültiger Gleitkommawert.\n";
// Takes the place of the minimum and maximum, once for the conversion and once for Rges. The run
// still ends with 0, since the results themselves could be computed.
const std::string kNoRange = "kein Bereich: ein gegebener Wert ist null oder negativ";

// CommaSeparator: the pairwise products sum to P = 3-0.75j, so Rd1 = P/1, Rd2 = P/(-0.5j) =
// 1.5+6j, Rd3 = P/(2.5+j). EngineeringParts: a result made from complex values keeps its
// +0.0000000000j, while one made from real values alone has no imaginary part. DoneWhenTolerance:
// each bound sets the resistors to the ends that push it furthest, so Rs1_min = 38*57/(38+57+21)
// and Rs1_max = 42*63/(42+63+19). Bounds are rounded outward: Rs3_min = 722/120 = 6.01666... is
// printed with a last digit 6, not 7.
INSTANTIATE_TEST_SUITE_P(
    Calls, ComplexToleranceCallTest,
    testing::Values(
        CallCase{"DoneWhenComplex", {"-j", "delta-to-star", "3+4j", "3+4j", "3+4j"}, 0, kThreeTimes, ""},
        CallCase{"LongOption", {"--complex", "delta-to-star", "3+j4", "3+j4", "3+j4"}, 0, kThreeTimes, ""},
        CallCase{"PolarInputs",
                 {"-j", "delta-to-star", "5@53.13010235415598", "5\u222053.13010235415598", "3+4j"},
                 0,
                 kThreeTimes,
                 ""},
        CallCase{"CommaSeparator",
                 {"-j", "-d", ",", "star-to-delta", "2,5+j", "1", "-j0,5"},
                 0,
                 "Rd1=3.0000000000-0.7500000000j\nRd2=1.5000000000+6.0000000000j\nRd3=0.9310344828-0."
                 "6724137931j\n",
                 ""},
        CallCase{"EngineeringParts",
                 {"-j", "-e", "star-to-delta", "1k+j1k", "1k", "1k-j1k"},
                 0,
                 "Rd1=4000.0000000000+0.0000000000j\nRd2=2000.0000000000+2000.0000000000j\n"
                 "Rd3=2000.0000000000-2000.0000000000j\n",
                 ""},
        CallCase{"PolarOutput",
                 {"-j", "--polar", "delta-to-star", "3+4j", "3+4j", "3+4j"},
                 0,
                 "Rs1=1.0000000000+1.3333333333j\nRs1_Betrag=1.6666666667\nRs1_Winkel_Grad=53.1301023542\n"
                 "Rs2=1.0000000000+1.3333333333j\nRs2_Betrag=1.6666666667\nRs2_Winkel_Grad=53.1301023542\n"
                 "Rs3=1.0000000000+1.3333333333j\nRs3_Betrag=1.6666666667\nRs3_Winkel_Grad=53.1301023542\n",
                 ""},
        CallCase{"PolarOfRealValues",
                 {"-j", "--polar", "star-to-delta", "-2", "-2", "-2"},
                 0,
                 "Rd1=-6.0000000000\nRd1_Betrag=6.0000000000\nRd1_Winkel_Grad=180.0000000000\n"
                 "Rd2=-6.0000000000\nRd2_Betrag=6.0000000000\nRd2_Winkel_Grad=180.0000000000\n"
                 "Rd3=-6.0000000000\nRd3_Betrag=6.0000000000\nRd3_Winkel_Grad=180.0000000000\n",
                 ""},
        // Real conversion, complex bridge: each result as its own values make it.
        CallCase{"RealConversionComplexTotal",
                 {"-j", "delta-to-star", "40", "60", "20", "10", "20j"},
                 0,
                 kPlainStar + "Rges=30.0000000000+5.0000000000j\n",
                 ""},
        CallCase{"Resonance",
                 {"-j", "delta-to-star", "2+2j", "2-2j", "-4"},
                 1,
                 "",
                 "Gleitkommadivision durch Null.\n"},
        // Rs3 + R4 = 5j and Rs2 + R5 = -5j.
        CallCase{"BridgeResonanceAfterTheConversion",
                 {"-j", "delta-to-star", "30", "30", "30", "-10+5j", "-10-5j"},
                 1,
                 "Rs1=10.0000000000\nRs2=10.0000000000\nRs3=10.0000000000\n",
                 "Gleitkommadivision durch Null.\n"},
        CallCase{"BadTextQuotedWhole",
                 {"-j", "delta-to-star", "3+4j", "3+-4j", "1"},
                 1,
                 "",
                 "'3+-4j'" + kNotANumber},
        CallCase{
            "OverflowInAPart", {"-j", "delta-to-star", "1e400j", "1", "1"}, 1, "", "Gleitkommaüberlauf.\n"},
        CallCase{"BidiQuotedEscaped",
                 {"-j", "delta-to-star", "3+4j\u202e", "1", "1"},
                 1,
                 "",
                 "'3+4j\\xe2\\x80\\xae'" + kNotANumber},
        Usage("SeriesWithComplex", {"-j", "--series=E24", "delta-to-star", "1", "1", "1"},
              "Option --series geht nicht mit -j (--complex): Normwerte gibt es nur für reelle Widerstände."),
        Usage(
            "ToleranceWithComplex", {"--tolerance=1%", "-j", "delta-to-star", "1", "1", "1"},
            "Option --tolerance geht nicht mit -j (--complex): Bereiche gibt es nur für reelle Widerstände."),
        Usage("PolarWithoutComplex", {"--polar", "delta-to-star", "1", "1", "1"},
              "Option --polar gilt nur mit -j (--complex)."),
        Usage("SeparatorJWithComplex", {"-j", "-d", "j", "delta-to-star", "1", "1", "1"},
              "Dezimaltrennzeichen 'j' geht nicht mit -j (--complex): j und @ gehören zur Schreibweise der "
              "Impedanzen."),
        Usage("BadTolerance", {"--tolerance=100%", "delta-to-star", "1", "1", "1"},
              "Ungeeignete Toleranz '100%' (in Prozent, ab 0 und unter 100, etwa 1% oder 0.5%)."),
        Usage("ToleranceWithoutValue", {"--tolerance"},
              "Option --tolerance braucht eine Toleranz in Prozent (etwa 1%)."),
        CallCase{"DoneWhenTolerance",
                 {"--tolerance=5%", "delta-to-star", "40", "60", "20", "10", "20"},
                 0,
                 kPlainStar + "Rges=30.7142857143\n"
                              "Rs1_min=18.6724137931\nRs1_max=21.3387096775\nRs2_min=9.1779661016\n"
                              "Rs2_max=10.8442622951\nRs3_min=6.0166666666\nRs3_max=7.3500000001\n"
                              "Rges_min=29.1785714285\nRges_max=32.2500000001\n",
                 ""},
        CallCase{
            "ToleranceSeparateWord",
            {"--tolerance", "0.5%", "star-to-delta", "20", "10", "5"},
            0,
            "Rd1=35.0000000000\nRd2=70.0000000000\nRd3=17.5000000000\n"
            "Rd1_min=34.7259950248\nRd1_max=35.2760050252\nRd2_min=69.2539800995\nRd2_max=70.7540201006\n"
            "Rd3_min=17.3877487562\nRd3_max=17.6127512563\n",
            ""},
        CallCase{"ToleranceNoRange",
                 {"--tolerance=1%", "delta-to-star", "10", "10", "-5", "1", "1"},
                 0,
                 "Rs1=6.6666666667\nRs2=-3.3333333333\nRs3=-3.3333333333\nRges=5.5000000000\nToleranz=" +
                     kNoRange + "\nRges_Toleranz=" + kNoRange + "\n",
                 ""},
        CallCase{"ToleranceFailedRunWritesNoRange",
                 {"--tolerance=1%", "delta-to-star", "0", "0", "0"},
                 1,
                 "",
                 "Ungültige Gleitkommaoperation.\n"},
        CallCase{"OptionAfterTheDirection",
                 {"delta-to-star", "-e", "4k7", "1"},
                 1,
                 "",
                 "'-e'" + kNotANumber +
                     "Hinweis: Optionen stehen vor der Richtung ('-e' wurde als Wert gelesen).\n"},
        CallCase{"SeriesAfterTheValues",
                 {"delta-to-star", "1", "2", "3", "--series=E24"},
                 2,
                 "",
                 std::string("korvalin-calc: Drei Werte erwartet, oder fünf mit R4 und R5; gegeben: 4.\n") +
                     kHelpHint +
                     "Hinweis: Optionen stehen vor der Richtung ('--series=E24' wurde als Wert gelesen).\n"},
        CallCase{"NegativeValueIsNoOption", {"delta-to-star", "-5", "x", "1"}, 1, "", "'x'" + kNotANumber}),
    CaseName());

// Given only real values, -j may change neither the texts nor the exit code, so no imaginary part
// may appear.
TEST(ComplexCallTest, DoneWhenRealValuesGiveTheRealLines)
{
    const std::vector<std::string> values = {"delta-to-star", "40", "60", "20", "10", "20"};
    std::vector<std::string> complex = {"-j"};
    complex.insert(complex.end(), values.begin(), values.end());
    const Result real = RunCalc(values);
    const Result withJ = RunCalc(complex);
    // The literal text pins the values; comparing the two runs alone would also pass if both were
    // wrong in the same way. Rges is Rs1 plus Rs2+R5 parallel to Rs3+R4: 20 + 30*16.6667/46.6667 =
    // 30.714.
    EXPECT_EQ(withJ.out, "Rs1=20.0000000000\nRs2=10.0000000000\nRs3=6.6666666667\nRges=30.7142857143\n");
    EXPECT_EQ(withJ.out, real.out);
    EXPECT_EQ(withJ.err, real.err);
    EXPECT_EQ(withJ.exitCode, real.exitCode);
}

// Random real field texts, zero and negative values and bad texts among them, in both directions
// and both separators, through one batch run with -j and one without: the same bytes.
TEST(ComplexCallTest, RealTextsGiveTheRealAnswersByteForByte)
{
    // The seed is fixed, and the engine lives outside the separator loop, so the comma pass draws
    // other values than the point pass. Both runs of a pass share one input, so the comparison
    // does not depend on how a standard library's distributions use the engine.
    std::mt19937_64 engine(28);
    // Kinds 0 to 2 are the fixed texts below, 3 to 5 give a negative number, 6 to 19 one without a
    // sign.
    std::uniform_int_distribution<int> kind(0, 19);
    std::uniform_int_distribution<int> digits(0, 999999);
    std::uniform_int_distribution<int> exponent(-12, 15);
    for (const char* separator : {".", ","}) {
        std::string input;
        for (int line = 0; line < 3000; ++line) {
            // The direction changes with every line and the count of values follows a cycle of
            // three, so six lines in a row cover both directions with three and with five values.
            input += line % 2 == 0 ? "delta-to-star" : "star-to-delta";
            for (int v = 0; v < (line % 3 == 0 ? 3 : 5); ++v) {
                const int k = kind(engine);
                // A text left empty here means that a number is drawn next.
                std::string text = k == 0 ? "0" : k == 1 ? "abc" : k == 2 ? "-0" : "";
                if (text.empty()) {
                    // With k = 4, a point as separator and the draws 123, 4567 and -3 this gives
                    // -123.4567e-3.
                    text = (k < 6 ? "-" : "") + std::to_string(digits(engine)) + separator +
                           std::to_string(digits(engine)) + "e" + std::to_string(exponent(engine));
                }
                input += "\t" + text;
            }
            input += "\n";
        }
        // The two calls may differ in -j alone, or the byte comparison would prove nothing about
        // it.
        Invocation plain{{"-d", separator, "--batch"}, input};
        Invocation complex{{"-j", "-d", separator, "--batch"}, input};
        const Result plainResult = RunCalc(plain);
        const Result complexResult = RunCalc(complex);
        EXPECT_EQ(complexResult.exitCode, plainResult.exitCode);
        // The sizes come first as a short, readable failure. ASSERT leaves the whole test, so a
        // mismatch with the point skips the comma pass.
        ASSERT_EQ(complexResult.out.size(), plainResult.out.size()) << separator;
        // EXPECT_TRUE on the comparison, not EXPECT_EQ, keeps a mismatch from printing thousands
        // of lines twice.
        EXPECT_TRUE(complexResult.out == plainResult.out) << separator;
    }
}

// A failing line puts its error in its own place in the output and the lines after it are still
// answered, but the exit code of the whole run becomes 1.
TEST(ComplexCallTest, BatchAnswersComplexLines)
{
    // Line one: Rs3+R4 = 11+1.33j parallel to Rs2+R5 = 1-8.67j is 4.85-4.87j, and Rs1 on top gives
    // Rges. Line two: the branches sum to zero, which is the divisor. Line three: 1*2 + 2*3 + 1*3
    // = 11, divided by 2, 3 and 1, printed as real values despite -j.
    Invocation call{{"-j", "--batch"},
                    "delta-to-star\t3+4j\t3+4j\t3+4j\t10\t-10j\n"
                    "delta-to-star\t2+2j\t2-2j\t-4\n"
                    "star-to-delta\t1\t2\t3\n"};
    const Result result = RunCalc(call);
    EXPECT_EQ(result.exitCode, 1);
    EXPECT_EQ(
        result.out,
        "Rs1=1.0000000000+1.3333333333j\tRs2=1.0000000000+1.3333333333j\tRs3=1.0000000000+1.3333333333j\t"
        "Rges=5.8539325843-3.5337078652j\n"
        "error=Gleitkommadivision durch Null.\n"
        "Rd1=5.5000000000\tRd2=3.6666666667\tRd3=11.0000000000\n");
}

TEST(ToleranceCallTest, BatchAndSeriesAddTheirRanges)
{
    Invocation call{{"--tolerance=1%", "--series=E24", "--batch"}, "delta-to-star\t40\t60\t20\n"};
    const Result result = RunCalc(call);
    EXPECT_EQ(result.exitCode, 0);
    // The run's results and ranges first, the comparison after them, the built network's ranges last.
    EXPECT_EQ(result.out.find("Rs1=20.0000000000\tRs2=10.0000000000\tRs3=6.6666666667\tRs1_min="), 0U);
    const std::size_t comparison = result.out.find("\tRs1_E24=20.0000000000");
    // Rs3 = 6.6667 is built as 6.8, so R_AB is 20 + 6.8 = 26.8. One percent around it is 26.532 to
    // 27.068, printed one unit of the last decimal further out.
    const std::size_t built = result.out.find("\tR_AB_E24_min=26.5319999999\tR_AB_E24_max=27.0680000001\t");
    ASSERT_NE(comparison, std::string::npos);
    // npos is the largest size_t, so without this check a missing range would pass the order
    // comparison below.
    ASSERT_NE(built, std::string::npos);
    EXPECT_LT(comparison, built);
    // back() on an empty string is undefined; the assertions above have already found text in the
    // output.
    EXPECT_EQ(result.out.back(), '\n');
    // Only three values were given, and a total needs R4 and R5 as well.
    EXPECT_EQ(result.out.find("Rges"), std::string::npos);
}

}  // namespace
