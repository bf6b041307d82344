// Standard values: the tables of IEC 60063, the nearest value with its ties and range, the
// resistances between terminals and the comparison a run's results get.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <optional>
#include <random>
#include <ostream>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "case_name.h"
#include "core/errors.h"
#include "core/network_calc.h"
#include "core/number_text.h"
#include "core/standard_values.h"

namespace {

using korvalin::FormatResult;
using korvalin::NearestStandardValue;
using korvalin::ParseNumber;
using korvalin::StandardSeries;
using korvalin::StandardSeriesDecade;
using korvalin::StandardValueStatus;

// Copies the table into ints so that it can be compared with the vectors written out below. The
// braces in the return select the range constructor, since the iterators are not convertible to
// int.
std::vector<int> Decade(StandardSeries series)
{
    const std::span<const std::uint16_t> table = StandardSeriesDecade(series);
    return {table.begin(), table.end()};
}

// The standard's tables as printed there, in units of 0.01.
const std::vector<int> kE24 = {100, 110, 120, 130, 150, 160, 180, 200, 220, 240, 270, 300,
                               330, 360, 390, 430, 470, 510, 560, 620, 680, 750, 820, 910};

TEST(SeriesTableTest, TheLowSeriesAreTheStandardsTables)
{
    // Comparing whole vectors checks length and order along with the values.
    EXPECT_EQ(Decade(StandardSeries::E3), (std::vector<int>{100, 220, 470}));
    EXPECT_EQ(Decade(StandardSeries::E6), (std::vector<int>{100, 150, 220, 330, 470, 680}));
    EXPECT_EQ(Decade(StandardSeries::E12),
              (std::vector<int>{100, 120, 150, 180, 220, 270, 330, 390, 470, 560, 680, 820}));
    // Not the rounded powers 10^(i/24), which give 2.6, 2.9, 3.2, 3.5, 3.8, 4.2, 4.6 and 8.3.
    EXPECT_EQ(Decade(StandardSeries::E24), kE24);
}

TEST(SeriesTableTest, TheHighSeriesHaveTheStandardsValues)
{
    const std::vector<int> e48 = Decade(StandardSeries::E48);
    const std::vector<int> e96 = Decade(StandardSeries::E96);
    const std::vector<int> e192 = Decade(StandardSeries::E192);
    // The sizes are asserted before anything else because the loops at the end index e192[2 * i]
    // and e96[2 * i] without a bounds check.
    ASSERT_EQ(e48.size(), 48U);
    ASSERT_EQ(e96.size(), 96U);
    ASSERT_EQ(e192.size(), 192U);
    // Samples across the decade, the first and last values, and 9.20 of E192, where the power
    // gives 9.19.
    const std::vector<std::pair<std::size_t, int>> e192Samples = {
        {0, 100}, {1, 101}, {2, 102}, {3, 104}, {15, 120}, {50, 182}, {83, 271}, {96, 316},
        {134, 499}, {150, 604}, {160, 681}, {184, 909}, {185, 920}, {186, 931}, {191, 988}};
    for (const auto& [index, value] : e192Samples) {
        EXPECT_EQ(e192.at(index), value) << "E192 value " << index;
    }
    const std::vector<std::pair<std::size_t, int>> e96Samples = {
        {0, 100}, {1, 102}, {10, 127}, {33, 221}, {48, 316}, {67, 499}, {80, 681}, {92, 909}, {93, 931}, {95, 976}};
    for (const auto& [index, value] : e96Samples) {
        EXPECT_EQ(e96.at(index), value) << "E96 value " << index;
    }
    const std::vector<std::pair<std::size_t, int>> e48Samples = {{0, 100}, {4, 121}, {24, 316}, {46, 909}, {47, 953}};
    for (const auto& [index, value] : e48Samples) {
        EXPECT_EQ(e48.at(index), value) << "E48 value " << index;
    }
    // The standard derives E96 and E48 from E192 by taking every second and fourth value.
    for (std::size_t i = 0; i < e96.size(); ++i) {
        // Ties each E96 entry to E192, so that a wrong entry between the samples shows as well:
        // 316 stands at 48 here and at 96 there.
        EXPECT_EQ(e96[i], e192[2 * i]) << i;
    }
    for (std::size_t i = 0; i < e48.size(); ++i) {
        // E48 is tied to E192 through E96: its entry 24, again 316, is entry 48 of E96.
        EXPECT_EQ(e48[i], e96[2 * i]) << i;
    }
}

TEST(SeriesTableTest, NamesAreExact)
{
    for (const StandardSeries series : korvalin::kStandardSeries) {
        // Each listed series has to survive the way to its name and back.
        EXPECT_EQ(korvalin::StandardSeriesByName(korvalin::StandardSeriesName(series)), series);
    }
    EXPECT_EQ(korvalin::StandardSeriesName(StandardSeries::E192), "E192");
    // The lookup wants the whole name: no case folding, no trimming, no bare number.
    for (const char* name : {"e24", "E25", "E", "", "E24 ", "24"}) {
        EXPECT_EQ(korvalin::StandardSeriesByName(name), std::nullopt) << name;
    }
}

// Stricter than ==, which takes -0.0 and 0.0 as equal. The tests use it to demand the very double
// that ParseNumber yields for the expected text.
bool SameBits(double a, double b)
{
    return std::memcmp(&a, &b, sizeof a) == 0;
}

// "0.27", "2.7", "27000": a table value (units of 0.01) times 10^exponent as a person types it.
std::string TypedValue(int tableValue, int exponent)
{
    std::string digits = std::to_string(tableValue);
    // Table value 470 means 4.70, so with exponent 0 one digit stands before the point, with
    // exponent 4 five do, and with a negative exponent none.
    int point = 1 + exponent;  // digits before the point
    // Drops zeros behind the point and leaves those before it: 470 at exponent 0 shrinks to "47"
    // for "4.7", while at exponent 4 the point lies beyond the digits and "470" stays whole.
    while (digits.size() > 1 && digits.back() == '0' && static_cast<int>(digits.size()) > point) {
        digits.pop_back();
    }
    if (point <= 0) {
        // 470 at exponent -2 has point = -1, so one zero goes between the point and the digits:
        // "0.047".
        return "0." + std::string(static_cast<std::size_t>(-point), '0') + digits;
    }
    if (point >= static_cast<int>(digits.size())) {
        // 470 at exponent 4 has point = 5, so two zeros are appended: "47000".
        return digits + std::string(static_cast<std::size_t>(point) - digits.size(), '0');
    }
    return digits.substr(0, static_cast<std::size_t>(point)) + "." + digits.substr(static_cast<std::size_t>(point));
}

TEST(NearestStandardValueTest, EveryE24ValueOfEveryDecadeFromATenthOfAnOhmToTenGigaohmIsItself)
{
    std::vector<std::string> texts;
    // Eleven decades of 24 texts, from "0.1" to "9100000000". The upper end of the range, 10^10,
    // would open the next decade and is therefore added on its own.
    for (int exponent = -1; exponent <= 9; ++exponent) {
        for (const int value : kE24) {
            texts.push_back(TypedValue(value, exponent));
        }
    }
    texts.emplace_back("10000000000");
    // Spot checks on TypedValue before its texts are relied on: index 24 * 7 + 16 is exponent 6
    // with table value 470.
    ASSERT_EQ(texts.front(), "0.1");
    ASSERT_EQ(texts.at(11), "0.3");
    ASSERT_EQ(texts.at(24 * 7 + 16), "4700000");
    for (const std::string& text : texts) {
        const double value = ParseNumber(text, '.');
        const auto standard = NearestStandardValue(value, StandardSeries::E24);
        ASSERT_EQ(standard.status, StandardValueStatus::Found) << text;
        // The result must be the double that typing the value gives. Scaling a digit by a power of
        // ten in doubles can land beside it: 3 * 0.1 is not the double nearest to 0.3.
        EXPECT_TRUE(SameBits(standard.value, value)) << text << " -> " << FormatResult(standard.value);
        // Exactly zero can be asked for, because wanted and found value are the same double.
        EXPECT_EQ(standard.deviationPercent, 0.0) << text;
    }
}

struct NearestCase {
    const char* name;
    StandardSeries series;
    std::string wanted;  // read with ParseNumber
    std::string nearest;
    friend void PrintTo(const NearestCase& c, std::ostream* os) { *os << c.name; }
};

class NearestFoundTest : public testing::TestWithParam<NearestCase> {};

TEST_P(NearestFoundTest, FindsTheNearestValue)
{
    const NearestCase& c = GetParam();
    const auto standard = NearestStandardValue(ParseNumber(c.wanted, '.'), c.series);
    ASSERT_EQ(standard.status, StandardValueStatus::Found);
    EXPECT_TRUE(SameBits(standard.value, ParseNumber(c.nearest, '.'))) << FormatResult(standard.value);
}

// The decision falls at the arithmetic middle of two neighbours. Between 2.2 and 4.7 that is 3.45,
// so 3.5 goes to 4.7 in E3. The top of a decade borders on the first value of the next: 9100 and
// 10000 meet at 9550, which sends 9500 down and 9600 up. At the ends, 0.0955 is the middle of
// 0.091 and 0.1 and goes up into the range; in E3 the upper limit is the middle of 10^10 and 2.2 *
// 10^10, so 15999999999 still comes down to 10^10.
INSTANTIATE_TEST_SUITE_P(
    Values, NearestFoundTest,
    testing::Values(
        NearestCase{"E24TwentyThirds", StandardSeries::E24, "6.6666666667", "6.8"},
        NearestCase{"E24BelowTheMiddle", StandardSeries::E24, "4899.9999999999", "4700"},
        NearestCase{"E24AboveTheMiddle", StandardSeries::E24, "4900.0000000001", "5100"},
        NearestCase{"E24UpToNextDecade", StandardSeries::E24, "9600", "10000"},
        NearestCase{"E24TopOfDecade", StandardSeries::E24, "9500", "9100"},
        NearestCase{"E24ThirtyNotTwentyNine", StandardSeries::E24, "2.95", "3"},
        NearestCase{"E12", StandardSeries::E12, "5000", "4700"},
        NearestCase{"E6", StandardSeries::E6, "2.7", "2.2"},
        NearestCase{"E3", StandardSeries::E3, "3.5", "4.7"},
        NearestCase{"E96", StandardSeries::E96, "4990", "4990"},
        NearestCase{"E96BetweenValues", StandardSeries::E96, "3.33", "3.32"},
        NearestCase{"E192NineNineteen", StandardSeries::E192, "9.19", "9.2"},
        NearestCase{"E192Micro", StandardSeries::E192, "0.1004", "0.1"},
        NearestCase{"E192Giga", StandardSeries::E192, "9876543210", "9880000000"},
        // Exactly in the middle (as the ten-decimal text shows the value): the larger value.
        NearestCase{"TieE24", StandardSeries::E24, "4900", "5100"},
        NearestCase{"TieE24BelowOne", StandardSeries::E24, "0.49", "0.51"},
        NearestCase{"TieE48", StandardSeries::E48, "4.99", "5.11"},
        NearestCase{"TieE192", StandardSeries::E192, "100.5", "101"},
        NearestCase{"TieE3", StandardSeries::E3, "1.6", "2.2"},
        NearestCase{"TieAcrossDecades", StandardSeries::E24, "95.5", "100"},
        NearestCase{"TieShownAfterRounding", StandardSeries::E24, "4900.00000000004", "5100"},
        // The ends of the range: values nearer to 0.1 Ω or 10 GΩ than to the next values out.
        NearestCase{"LowestEdge", StandardSeries::E24, "0.0955", "0.1"},
        NearestCase{"LowestEdgeE3", StandardSeries::E3, "0.0735", "0.1"},
        NearestCase{"HighestEdge", StandardSeries::E24, "10499999999", "10000000000"},
        NearestCase{"HighestEdgeE3", StandardSeries::E3, "15999999999", "10000000000"}),
    CaseName());

struct StatusCase {
    const char* name;
    StandardSeries series;
    // A double and not a text as in NearestCase, because ParseNumber refuses "inf" and "nan".
    double wanted;
    StandardValueStatus status;
    friend void PrintTo(const StatusCase& c, std::ostream* os) { *os << c.name; }
};

class NearestNotFoundTest : public testing::TestWithParam<StatusCase> {};

TEST_P(NearestNotFoundTest, SaysWhy)
{
    const StatusCase& c = GetParam();
    // The status alone is compared; these cases say nothing about the other members of the result.
    EXPECT_EQ(NearestStandardValue(c.wanted, c.series).status, c.status);
}

// The limits mirror the found cases. 0.0954999999 lies just below the middle of 0.091 and 0.1; for
// E192 that middle is 0.0994. 1.05e10 is the tie between 10^10 and 1.1 * 10^10, which goes to the
// larger value and so out of the range. Zero and the sign are judged on the double, not on its
// text: 4.9e-324 is written as 0.0000000000 and yet is BelowRange, and -1e-300 is Negative. NaN is
// grouped with the values above the range.
INSTANTIATE_TEST_SUITE_P(
    Values, NearestNotFoundTest,
    testing::Values(StatusCase{"Zero", StandardSeries::E24, 0.0, StandardValueStatus::Zero},
                    StatusCase{"NegativeZero", StandardSeries::E24, -0.0, StandardValueStatus::Zero},
                    StatusCase{"Negative", StandardSeries::E24, -4700, StandardValueStatus::Negative},
                    StatusCase{"NegativeTiny", StandardSeries::E24, -1e-300, StandardValueStatus::Negative},
                    StatusCase{"JustBelowTheRange", StandardSeries::E24, 0.0954999999, StandardValueStatus::BelowRange},
                    StatusCase{"BelowTheRangeE192", StandardSeries::E192, 0.0993999999, StandardValueStatus::BelowRange},
                    StatusCase{"Milliohms", StandardSeries::E3, 0.001, StandardValueStatus::BelowRange},
                    StatusCase{"Denormal", StandardSeries::E24, 4.9e-324, StandardValueStatus::BelowRange},
                    StatusCase{"TieAtTheTop", StandardSeries::E24, 1.05e10, StandardValueStatus::AboveRange},
                    StatusCase{"AboveTheRangeE192", StandardSeries::E192, 1.006e10, StandardValueStatus::AboveRange},
                    StatusCase{"Teraohms", StandardSeries::E24, 2.2e12, StandardValueStatus::AboveRange},
                    StatusCase{"Huge", StandardSeries::E3, 1.7e308, StandardValueStatus::AboveRange},
                    StatusCase{"Infinity", StandardSeries::E24, HUGE_VAL, StandardValueStatus::AboveRange},
                    StatusCase{"NotANumber", StandardSeries::E24, std::nan(""), StandardValueStatus::AboveRange}),
    CaseName());

// The nearest value found the slow way: every value of the series from 0.01 Ω to 100 GΩ against
// the ten-decimal text of the wanted value, in integers.
__extension__ using Units = unsigned __int128;

// Reads the digits of the ten-decimal text as one integer in units of 10^-10: 6.8 is written
// "6.8000000000" and gives 68000000000. Sign and point are skipped, and the exponent's digits
// would be counted in as well, so this suits positive values that are written in plain form.
Units TextUnits(double value)
{
    Units units = 0;
    for (const char c : FormatResult(value)) {
        if (c >= '0' && c <= '9') {
            units = units * 10 + static_cast<unsigned>(c - '0');
        }
    }
    return units;
}

// Distances are exact integers, so a tie is a true equality here and not a matter of rounding.
// Zero and negative values get no status of their own, so the caller has to pass positive ones.
korvalin::StandardValue ReferenceNearest(double wanted, StandardSeries series)
{
    const Units shown = TextUnits(wanted);
    // All bits set, larger than any distance that occurs, so the first value tried replaces it.
    Units bestDistance = ~Units{0};
    int bestValue = 0;
    int bestExponent = 0;
    // Runs past both ends of the range, so that a wanted value outside it finds its neighbour out
    // there and can be told from one that belongs to 0.1 or 10^10.
    for (int exponent = -2; exponent <= 11; ++exponent) {
        // A table value counts hundredths of 10^exponent, which is 10^(exponent + 8) units of
        // 10^-10: 470 at exponent 3 becomes 470 * 10^11, the same as 4700 * 10^10. The lowest
        // exponent, -2, still gives a whole power, 10^6.
        Units scale = 1;
        for (int i = 0; i < exponent + 8; ++i) {
            scale *= 10;
        }
        for (const int value : Decade(series)) {
            const Units units = static_cast<Units>(value) * scale;
            // The smaller is taken from the larger because Units is unsigned and would wrap below
            // zero.
            const Units distance = units > shown ? units - shown : shown - units;
            // Ascending values: a tie goes to the later, larger one.
            if (distance <= bestDistance) {
                bestDistance = distance;
                bestValue = value;
                bestExponent = exponent;
            }
        }
    }
    korvalin::StandardValue standard;
    if (bestExponent < -1) {
        // Exponent -1 begins with 0.1, the lowest value allowed, so a match from the decade below
        // is out of range.
        standard.status = StandardValueStatus::BelowRange;
    } else if (bestExponent > 10 || (bestExponent == 10 && bestValue != 100)) {
        // In the decade of exponent 10 just its first value, 100, is allowed, which is 10^10
        // itself; 110 would already be 1.1 * 10^10.
        standard.status = StandardValueStatus::AboveRange;
    } else {
        standard.status = StandardValueStatus::Found;
        // Goes through text and parser to get the double for the standard value, so that it can be
        // compared bit by bit.
        standard.value = ParseNumber(TypedValue(bestValue, bestExponent), '.');
    }
    return standard;
}

TEST(NearestStandardValueTest, AgreesWithASearchOfEveryValueOnRandomAndMiddleValues)
{
    std::mt19937_64 random(4711);
    // Uniform in the logarithm, so that each full decade gets about the same share; a uniform draw
    // of the value itself would put nearly everything into the top two decades. Both ends lie
    // outside the range of the series, so BelowRange and AboveRange come up too.
    std::uniform_real_distribution<double> logarithm(std::log(0.04), std::log(3e10));
    for (const StandardSeries series : korvalin::kStandardSeries) {
        const std::vector<int> decade = Decade(series);
        std::vector<double> wanted;
        for (int i = 0; i < 3000; ++i) {
            wanted.push_back(std::exp(logarithm(random)));
        }
        // Middles between neighbours and values a few units of the last decimal around them.
        for (int i = 0; i < 1000; ++i) {
            const std::size_t index = random() % decade.size();
            const int lower = decade[index];
            const int upper = index + 1 < decade.size() ? decade[index + 1] : 1000;
            // Gives -2 to 9. The cast to int has to come before the subtraction, which would wrap
            // in the generator's unsigned type.
            const int exponent = static_cast<int>(random() % 12) - 2;
            const double middle = (ParseNumber(TypedValue(lower, exponent), '.') +
                                   ParseNumber(TypedValue(upper, exponent), '.')) / 2;
            const double step = exponent >= 8 ? 1e-8 : 1e-10;
            // Moves the middle by -3 to 3 steps, where 0 leaves it unchanged; as above, the cast
            // comes before the subtraction.
            wanted.push_back(middle + static_cast<double>(static_cast<int>(random() % 7) - 3) * step);
        }
        for (const double value : wanted) {
            const auto expected = ReferenceNearest(value, series);
            const auto found = NearestStandardValue(value, series);
            // The statuses are settled first, since a value is compared for Found alone. ASSERT
            // ends the test at the first disagreement, where a systematic slip would otherwise
            // print thousands.
            ASSERT_EQ(found.status, expected.status) << FormatResult(value);
            if (expected.status == StandardValueStatus::Found) {
                ASSERT_TRUE(SameBits(found.value, expected.value))
                    << FormatResult(value) << " -> " << FormatResult(found.value) << ", expected "
                    << FormatResult(expected.value);
                // The result brings its own text along, which must be the one FormatResult writes
                // for its value.
                ASSERT_EQ(FormatResult(found.value), found.text);
            }
        }
    }
}

TEST(NearestStandardValueTest, DeviationIsInPerCentOfTheWantedValue)
{
    // (6.8 - 6.6667) / 6.6667 is 2 per cent. Measured against the standard value it would be 1.96,
    // so this case fixes the base.
    const auto star = NearestStandardValue(20.0 / 3, StandardSeries::E24);
    EXPECT_EQ(FormatResult(star.deviationPercent), "2.0000000000");
    // A standard value below the wanted one gives a negative sign: (4700 - 5000) / 5000 = -6 per
    // cent.
    EXPECT_EQ(FormatResult(NearestStandardValue(5000, StandardSeries::E12).deviationPercent), "-6.0000000000");
    EXPECT_EQ(FormatResult(NearestStandardValue(35, StandardSeries::E24).deviationPercent), "2.8571428571");
}

TEST(TerminalResistanceTest, MatchesHandWorkedNetworks)
{
    // Delta 40, 60, 20: A-B is 40 parallel to 60 + 20 = 3200 / 120, and so on.
    const auto delta = korvalin::DeltaTerminalResistances({40, 60, 20});
    EXPECT_EQ(FormatResult(delta.ab), "26.6666666667");
    // A-C is 60 parallel to 40 + 20, and B-C is 20 parallel to 40 + 60, which is 2000 / 120.
    EXPECT_EQ(FormatResult(delta.ac), "30.0000000000");
    EXPECT_EQ(FormatResult(delta.bc), "16.6666666667");
    // Its equivalent star has the same resistances between the terminals.
    const auto star = korvalin::StarTerminalResistances(korvalin::DeltaToStar({40, 60, 20}));
    // Between two terminals of a star the third resistor carries no current, so A-B is Rs1 + Rs3 =
    // 20 + 6.6667.
    EXPECT_EQ(FormatResult(star.ab), "26.6666666667");
    EXPECT_EQ(FormatResult(star.ac), "30.0000000000");
    EXPECT_EQ(FormatResult(star.bc), "16.6666666667");
    // Star 1k, 2.2k, 4.7k (Rs1 at A, Rs2 at C, Rs3 at B): two resistors in series each.
    const auto parts = korvalin::StarTerminalResistances({1000, 2200, 4700});
    // Sums of small whole numbers are exact in a double, so these can be compared without going
    // through the text.
    EXPECT_EQ(parts.ab, 5700);
    EXPECT_EQ(parts.ac, 3200);
    EXPECT_EQ(parts.bc, 6900);
    // Delta 36, 68, 18: S = 122, A-B = 36 * 86 / 122.
    const auto built = korvalin::DeltaTerminalResistances({36, 68, 18});
    EXPECT_EQ(FormatResult(built.ab), "25.3770491803");
    EXPECT_EQ(FormatResult(built.ac), "30.0983606557");
    EXPECT_EQ(FormatResult(built.bc), "15.3442622951");
    // Here S = 1 - 1 + 0 = 0. The division must end in an exception, not in an infinity or NaN
    // that would run on into the comparison.
    EXPECT_THROW(korvalin::DeltaTerminalResistances({1, -1, 0}), korvalin::ArithmeticError);
}

// Flattens a comparison into "name=text" strings, so that one vector checks names, order and
// values together. The lambda accepts text alone, so numeric items arrive here already written
// out.
std::vector<std::string> Items(const korvalin::RunValues& run, StandardSeries series)
{
    std::vector<std::string> items;
    korvalin::WriteSeriesComparison(korvalin::CompareWithSeries(run, series),
                                    [&items](std::string_view name, std::string_view text) {
                                        items.push_back(std::string(name) + "=" + std::string(text));
                                    });
    return items;
}

// Takes the three resistances of the network, optionally followed by R4 and R5. Five texts also
// switch the total on; with fewer than three, at() throws.
korvalin::RunValues RunNetwork(korvalin::Direction direction, std::vector<std::string> texts)
{
    const bool toStar = direction == korvalin::Direction::DeltaToStar;
    std::array<std::string, korvalin::kFieldCount> fields{};
    // The delta fields start at index 0, the star fields at 3.
    const std::size_t first = toStar ? 0 : 3;
    for (std::size_t i = 0; i < 3; ++i) {
        fields.at(first + i) = texts.at(i);
    }
    if (texts.size() == 5) {
        // Indices 6 and 7 are R4 and R5 in the order of the fields.
        fields.at(6) = texts.at(3);
        fields.at(7) = texts.at(4);
    }
    korvalin::TextFieldSet fieldSet(fields);
    return korvalin::CalculationRun(fieldSet, direction, texts.size() == 5, '.', korvalin::Notation::Plain);
}

// The largest pair deviation comes from B-C: 0.1333 / 16.6667 is 0.8 per cent, while the same
// change is 0.5 per cent of the 26.6667 between A and B. A-C does not contain Rs3 and stays at 30.
TEST(SeriesComparisonTest, DeltaToStarWithTotal)
{
    // Rs3 = 6.67 becomes 6.8; A-B and B-C grow by 0.1333, the bridge becomes
    // 20 + 16.8 * 30 / 46.8.
    EXPECT_EQ(Items(RunNetwork(korvalin::Direction::DeltaToStar, {"40", "60", "20", "10", "20"}), StandardSeries::E24),
              (std::vector<std::string>{
                  "Rs1_E24=20.0000000000", "Rs1_E24_Abweichung_Prozent=0.0000000000", "Rs2_E24=10.0000000000",
                  "Rs2_E24_Abweichung_Prozent=0.0000000000", "Rs3_E24=6.8000000000",
                  "Rs3_E24_Abweichung_Prozent=2.0000000000", "R_AB=26.6666666667", "R_AB_E24=26.8000000000",
                  "R_AC=30.0000000000", "R_AC_E24=30.0000000000", "R_BC=16.6666666667", "R_BC_E24=16.8000000000",
                  "Klemmen_E24_Abweichung_max_Prozent=0.8000000000", "Rges_E24=30.7692307692"}));
}

// 35 is nearer to 36 than to 33, 70 nearer to 68 than to 75, and 17.5 nearer to 18 than to 16. The
// largest pair deviation is that of B-C, 0.3443 / 15 = 2.2951 per cent. Without R4 and R5 there is
// no total, so the list ends before an Rges item.
TEST(SeriesComparisonTest, StarToDeltaComparesWithTheGivenStar)
{
    // Delta 35, 70, 17.5 becomes 36, 68, 18; the given star 20, 10, 5 has A-B 25, A-C 30, B-C 15.
    EXPECT_EQ(Items(RunNetwork(korvalin::Direction::StarToDelta, {"20", "10", "5"}), StandardSeries::E24),
              (std::vector<std::string>{
                  "Rd1_E24=36.0000000000", "Rd1_E24_Abweichung_Prozent=2.8571428571", "Rd2_E24=68.0000000000",
                  "Rd2_E24_Abweichung_Prozent=-2.8571428571", "Rd3_E24=18.0000000000",
                  "Rd3_E24_Abweichung_Prozent=2.8571428571", "R_AB=25.0000000000", "R_AB_E24=25.3770491803",
                  "R_AC=30.0000000000", "R_AC_E24=30.0983606557", "R_BC=15.0000000000", "R_BC_E24=15.3442622951",
                  "Klemmen_E24_Abweichung_max_Prozent=2.2950819672"}));
}

// A sink that takes numbers as doubles gets each numeric item so, and the texts only where there
// is no number; put together with FormatResult, its items are exactly the text-only sink's.
TEST(SeriesComparisonTest, SinkTakingNumbersGetsTheValuesOfTheSameItems)
{
    struct NumberSink {
        void operator()(std::string_view name, std::string_view text) const
        {
            items.push_back(std::string(name) + "=" + std::string(text));
        }
        void operator()(std::string_view name, double value) const
        {
            items.push_back(std::string(name) + "=" + FormatResult(value));
            numberNames.emplace_back(name);
        }
        // References, so that the const operators can fill the vectors and a copy of the sink
        // would still fill those of the test.
        std::vector<std::string>& items;
        std::vector<std::string>& numberNames;
    };
    struct Case {
        korvalin::Direction direction;
        std::vector<std::string> texts;
        // Deviations, the six terminal resistances, the largest deviation and the bridge total.
        std::size_t numbers;
    };
    // For 1, -2, 3 the sum of products is -2 - 6 + 3 = -5, so Rd1 = -5 / -2 = 2.5 can be built,
    // while Rd2 and Rd3 come out negative. With the network incomplete, neither terminal
    // resistances nor a total follow, although R4 and R5 were given.
    const std::vector<Case> cases = {
        {korvalin::Direction::DeltaToStar, {"40", "60", "20", "10", "20"}, 3 + 6 + 1 + 1},
        {korvalin::Direction::StarToDelta, {"20", "10", "5"}, 3 + 6 + 1},
        // Only Rd1 can be built: its deviation is the one number.
        {korvalin::Direction::StarToDelta, {"1", "-2", "3", "1", "1"}, 1},
    };
    for (const Case& c : cases) {
        const korvalin::RunValues run = RunNetwork(c.direction, c.texts);
        std::vector<std::string> items;
        std::vector<std::string> numberNames;
        korvalin::WriteSeriesComparison(korvalin::CompareWithSeries(run, StandardSeries::E24),
                                        NumberSink{items, numberNames});
        EXPECT_EQ(items, Items(run, StandardSeries::E24)) << c.texts.front();
        // Needed beside the comparison above, which would also hold if each item were sent as text
        // and the double overload never called.
        EXPECT_EQ(numberNames.size(), c.numbers) << c.texts.front();
        // The standard values themselves come as their listed texts.
        for (const std::string& name : numberNames) {
            // A name such as Rs1_E24 matches none of these patterns, so a standard value sent as a
            // double is caught.
            EXPECT_TRUE(name.starts_with("R_") || name.starts_with("Klemmen") || name.starts_with("Rges") ||
                        name.ends_with("_Abweichung_Prozent"))
                << name;
        }
    }
}

TEST(SeriesComparisonTest, LargestPairDeviationKeepsItsSign)
{
    // Delta 1000, 1000, 1000 -> star 333.33 each -> E24 330: every pair 660 against 666.67.
    const auto comparison = korvalin::CompareWithSeries(
        RunNetwork(korvalin::Direction::DeltaToStar, {"1000", "1000", "1000"}), StandardSeries::E24);
    // Without a complete network there are no pairs to compare, and the deviation below would mean
    // nothing.
    ASSERT_TRUE(comparison.built);
    // All three pairs deviate by -6.67 / 666.67, so a result reduced to its magnitude would show
    // up as +1.
    EXPECT_EQ(FormatResult(comparison.largestPairDeviationPercent), "-1.0000000000");
}

TEST(SeriesComparisonTest, ResultsThatCannotBeBuiltSaySoAndNoNetworkIsCompared)
{
    // Rd1 = 2.5 becomes 2.2 in E3, and -0.3 / 2.5 is the -12 per cent. A value that cannot be
    // built does not end the list: each resistor gets its item, and a single Netz item takes the
    // place of the terminal resistances and the total.
    EXPECT_EQ(Items(RunNetwork(korvalin::Direction::StarToDelta, {"1", "-2", "3", "1", "1"}), StandardSeries::E3),
              (std::vector<std::string>{"Rd1_E3=2.2000000000", "Rd1_E3_Abweichung_Prozent=-12.0000000000",
                                        "Rd2_E3=nicht baubar: der Wert ist negativ",
                                        "Rd3_E3=nicht baubar: der Wert ist negativ",
                                        "Netz_E3=nicht baubar: nicht jeder Widerstand hat einen Normwert"}));
    // Rs1 and Rs3 contain the factor 0, and Rs2 = 10^12 * 0.001 / 10^12 = 0.001, which is below
    // 0.1. So two different reasons appear side by side.
    EXPECT_EQ(Items(RunNetwork(korvalin::Direction::DeltaToStar, {"0", "1e12", "1e-3"}), StandardSeries::E24),
              (std::vector<std::string>{"Rs1_E24=nicht baubar: der Wert ist null",
                                        "Rs2_E24=nicht baubar: kleiner als der Bereich der Reihe (0.1 Ω bis 10 GΩ)",
                                        "Rs3_E24=nicht baubar: der Wert ist null",
                                        "Netz_E24=nicht baubar: nicht jeder Widerstand hat einen Normwert"}));
    // Each delta value is 3 * 10^20 / 10^10 = 3 * 10^10. All three are equal, so looking at the
    // first item is enough.
    EXPECT_EQ(Items(RunNetwork(korvalin::Direction::StarToDelta, {"1e10", "1e10", "1e10"}), StandardSeries::E24).front(),
              "Rd1_E24=nicht baubar: größer als der Bereich der Reihe (0.1 Ω bis 10 GΩ)");
}

}  // namespace
