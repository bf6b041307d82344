/*
 * Runs the delta-to-star and star-to-delta calculation on field texts and on plain doubles, and
 * checks the texts, errors and field accesses that result. Each table case is loaded into a
 * RecordingFields object, CalculationRun reads and writes through it, and the test then compares
 * all nine texts and the error message with the case. Because the comparison covers all fields, a
 * wrongly touched one fails as surely as a wrong result. The access log kept by the same object
 * serves a separate test of the order of reads and writes.
 */
#include <gtest/gtest.h>

#include <ostream>

#include <array>
#include <optional>
#include <string>
#include <vector>

#include "core/errors.h"
#include "core/network_calc.h"
#include "core/number_text.h"
#include "case_name.h"

namespace {

using korvalin::Direction;
using korvalin::Field;
using Texts = std::array<std::string, korvalin::kFieldCount>;

// Field texts in the window's order: Rd1 Rd2 Rd3 | Rs1 Rs2 Rs3 | R4 R5 Rges.
struct RunCase {
    const char* name;
    Texts before;
    Direction direction;
    bool withTotal;
    Texts after;
    // nullopt means that the run must finish without a CalcError; otherwise the message has to
    // match to the letter.
    std::optional<std::string> error;
    // gtest finds this through argument-dependent lookup; without it a failing case would be
    // printed as the raw bytes of the struct.
    friend void PrintTo(const RunCase& c, std::ostream* os) { *os << c.name; }
};

// Records the order of reads and writes, to check that each step parses before it writes.
class RecordingFields final : public korvalin::FieldSet {
public:
    explicit RecordingFields(const Texts& texts) : texts_(texts) {}

    [[nodiscard]] std::string Text(Field field) const override
    {
        log_.push_back("read " + std::string(korvalin::FieldName(field)));
        return texts_.at(static_cast<std::size_t>(field));
    }

    void SetText(Field field, std::string_view text) override
    {
        log_.push_back("write " + std::string(korvalin::FieldName(field)));
        // at() throws for a Field value outside the array. The assignment copies the characters,
        // so the caller's view need not outlive the call.
        texts_.at(static_cast<std::size_t>(field)) = text;
    }

    [[nodiscard]] const Texts& texts() const { return texts_; }
    [[nodiscard]] const std::vector<std::string>& log() const { return log_; }

private:
    Texts texts_;
    // Text() is const in the interface but has to log the read, hence mutable.
    mutable std::vector<std::string> log_;
};

class CalculationRunTest : public testing::TestWithParam<RunCase> {};

// A failing step leaves none of its own results behind but keeps those of the step before. In
// BridgeSumZeroKeepsConversionResults the two branches are 5 + 0 and 10 - 15; their sum 0 stops
// the total, while the delta texts stay written.
TEST_P(CalculationRunTest, WritesExpectedFieldsOrFailsWithMessage)
{
    const RunCase& c = GetParam();
    RecordingFields fields(c.before);
    std::optional<std::string> error;
    try {
        korvalin::CalculationRun(fields, c.direction, c.withTotal, '.');
    } catch (const korvalin::CalcError& e) {
        error = e.message();
    }
    EXPECT_EQ(error, c.error);
    // Checked after an error too: the fields must show exactly what had been written up to the
    // throw.
    EXPECT_EQ(fields.texts(), c.after);
}

// Marks old content. It is not a number, so a run that read such a field as input would fail with
// a message.
const std::string kOld = "alt";

// With S the sum of the delta values, Rs1 = Rd1 * Rd2 / S, Rs2 = Rd2 * Rd3 / S and Rs3 = Rd1 * Rd3
// / S: 40, 60, 20 give 2400 / 120 = 20, then 10 and 6.67. The way back divides the sum of the
// three star products by Rs2, Rs3 and Rs1: 20, 10, 5 give 350 and so 35, 70, 17.5. Rges is Rs1
// plus the parallel of Rs3 + R4 and Rs2 + R5, for that star 20 + 15 * 30 / 45 = 30.
INSTANTIATE_TEST_SUITE_P(
    Runs, CalculationRunTest,
    testing::Values(
        RunCase{"StartValuesToStar",
                {"40", "60", "20", "", "", "", "", "", ""},
                Direction::DeltaToStar,
                false,
                {"40", "60", "20", "20.0000000000", "10.0000000000", "6.6666666667", "", "", ""},
                std::nullopt},
        RunCase{
            "StartValuesWithTotal",
            {"40", "60", "20", "", "", "", "10", "20", ""},
            Direction::DeltaToStar,
            true,
            {"40", "60", "20", "20.0000000000", "10.0000000000", "6.6666666667", "10", "20", "30.7142857143"},
            std::nullopt},
        RunCase{"StarToDelta",
                {"", "", "", "20", "10", "5", "", "", ""},
                Direction::StarToDelta,
                false,
                {"35.0000000000", "70.0000000000", "17.5000000000", "20", "10", "5", "", "", ""},
                std::nullopt},
        RunCase{
            "StarToDeltaTotalUsesTheStarFields",
            {"", "", "", "20", "10", "5", "10", "20", kOld},
            Direction::StarToDelta,
            true,
            {"35.0000000000", "70.0000000000", "17.5000000000", "20", "10", "5", "10", "20", "30.0000000000"},
            std::nullopt},
        RunCase{"TotalOffLeavesTotalFieldsAlone",
                {"40", "60", "20", kOld, kOld, kOld, "x", "y", kOld},
                Direction::DeltaToStar,
                false,
                {"40", "60", "20", "20.0000000000", "10.0000000000", "6.6666666667", "x", "y", kOld},
                std::nullopt},
        RunCase{"NegativeValues",
                {"10", "10", "-5", "", "", "", "", "", ""},
                Direction::DeltaToStar,
                false,
                {"10", "10", "-5", "6.6666666667", "-3.3333333333", "-3.3333333333", "", "", ""},
                std::nullopt},
        RunCase{"AllZeroIsInvalidOperation",
                {"0", "0", "0", kOld, kOld, kOld, "", "", ""},
                Direction::DeltaToStar,
                false,
                {"0", "0", "0", kOld, kOld, kOld, "", "", ""},
                "Ungültige Gleitkommaoperation"},
        RunCase{"ZeroSumDividesByZero",
                {"1", "-1", "0", kOld, kOld, kOld, "", "", ""},
                Direction::DeltaToStar,
                false,
                {"1", "-1", "0", kOld, kOld, kOld, "", "", ""},
                "Gleitkommadivision durch Null"},
        RunCase{"StarRs2ZeroDividesByZero",
                {kOld, kOld, kOld, "1", "0", "2", "", "", ""},
                Direction::StarToDelta,
                false,
                {kOld, kOld, kOld, "1", "0", "2", "", "", ""},
                "Gleitkommadivision durch Null"},
        RunCase{"StarRs1AndRs2ZeroIsInvalidOperation",
                {kOld, kOld, kOld, "0", "0", "2", "", "", ""},
                Direction::StarToDelta,
                false,
                {kOld, kOld, kOld, "0", "0", "2", "", "", ""},
                "Ungültige Gleitkommaoperation"},
        RunCase{"InvalidTextStopsBeforeReadingFurther",
                {"40", "abc", "", kOld, kOld, kOld, "", "", ""},
                Direction::DeltaToStar,
                false,
                {"40", "abc", "", kOld, kOld, kOld, "", "", ""},
                "'abc' ist kein gültiger Gleitkommawert"},
        RunCase{"EmptyR5KeepsConversionResults",
                {"40", "60", "20", "", "", "", "10", "", kOld},
                Direction::DeltaToStar,
                true,
                {"40", "60", "20", "20.0000000000", "10.0000000000", "6.6666666667", "10", "", kOld},
                "'' ist kein gültiger Gleitkommawert"},
        RunCase{"BridgeSumZeroKeepsConversionResults",
                {"", "", "", "1", "10", "5", "0", "-15", kOld},
                Direction::StarToDelta,
                true,
                {"6.5000000000", "13.0000000000", "65.0000000000", "1", "10", "5", "0", "-15", kOld},
                "Gleitkommadivision durch Null"},
        RunCase{"SumOverflows",
                {"1e308", "1e308", "0", kOld, kOld, kOld, "", "", ""},
                Direction::DeltaToStar,
                false,
                {"1e308", "1e308", "0", kOld, kOld, kOld, "", "", ""},
                "Gleitkommaüberlauf"},
        RunCase{"QuotientOverflows",
                {kOld, kOld, kOld, "1e200", "1e-200", "1e200", "", "", ""},
                Direction::StarToDelta,
                false,
                {kOld, kOld, kOld, "1e200", "1e-200", "1e200", "", "", ""},
                "Gleitkommaüberlauf"},
        RunCase{"TenThousandMillion",
                {"1e10", "1e10", "1e10", "", "", "", "", "", ""},
                Direction::DeltaToStar,
                false,
                {"1e10", "1e10", "1e10", "3333333333.3333334920", "3333333333.3333334920",
                 "3333333333.3333334920", "", "", ""},
                std::nullopt}),
    CaseName());

TEST(CalculationRunTest, ParsesInputsInOrderBeforeEachStepWrites)
{
    RecordingFields fields({"40", "60", "20", "", "", "", "10", "20", ""});
    korvalin::CalculationRun(fields, Direction::DeltaToStar, true, '.');
    // R4 and R5 are read after the star texts are out, so a bad text there cannot hold back the
    // conversion.
    const std::vector<std::string> expected = {"read Rd1",  "read Rd2", "read Rd3", "write Rs1", "write Rs2",
                                               "write Rs3", "read R4",  "read R5",  "write Rges"};
    EXPECT_EQ(fields.log(), expected);
}

TEST(CalculationRunTest, UsesTheGivenDecimalSeparator)
{
    // Rs1 = 2.5 * 2.5 / 10 = 0.625.
    RecordingFields fields({"2,5", "2,5", "5", "", "", "", "", "", ""});
    korvalin::CalculationRun(fields, Direction::DeltaToStar, false, ',');
    EXPECT_EQ(fields.texts()[3], "0.6250000000");  // written with "." whatever the separator
}

TEST(FormulaTest, StarToDeltaUndoesDeltaToStarOnTheDoubles)
{
    // Rs3 = 6.666... has no exact double, so the way back may miss the start values in the last
    // bits. Comparing the ten-decimal texts allows for that and still catches a swapped resistor.
    const korvalin::StarValues star = korvalin::DeltaToStar({40, 60, 20});
    const korvalin::DeltaValues delta = korvalin::StarToDelta(star);
    EXPECT_EQ(korvalin::FormatResult(delta.rd1), "40.0000000000");
    EXPECT_EQ(korvalin::FormatResult(delta.rd2), "60.0000000000");
    EXPECT_EQ(korvalin::FormatResult(delta.rd3), "20.0000000000");
}

TEST(FormulaTest, TinyResultsBecomeZeroWithoutError)
{
    // Rs1 = 1e-300 * 1e-300 / 1e300 = 1e-900, far below the smallest double. Underflow gives 0, in
    // contrast to overflow, which throws.
    const korvalin::StarValues star = korvalin::DeltaToStar({1e-300, 1e-300, 1e300});
    EXPECT_EQ(star.rs1, 0.0);
}

}  // namespace
