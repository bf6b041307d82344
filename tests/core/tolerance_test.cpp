// Tolerance ranges: the printed bounds against a brute-force search over the exact values of every
// corner of the tolerance box and of random points inside it.

#include "core/tolerance.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <random>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

#include "core/network_calc.h"
#include "core/standard_values.h"
#include "exact_arithmetic.h"

namespace {

using korvalin::Direction;
using korvalin::ParseTolerance;
using korvalin::RunValues;
using korvalin::Tolerance;
using korvalin::testing::BigUint;
using korvalin::testing::Fraction;

// A tolerance is a decimal held as an integer and a count of decimals, so "0,25 %" becomes {25,
// 2}, which is 25 / 10^2 per cent. No floating point enters, and the exact fractions used further
// down can be built from it without error.
TEST(ParseToleranceTest, ReadsPerCent)
{
    EXPECT_EQ(ParseTolerance("1%"), (Tolerance{1, 0}));
    EXPECT_EQ(ParseTolerance("0.5%"), (Tolerance{5, 1}));
    EXPECT_EQ(ParseTolerance("0,25 %"), (Tolerance{25, 2}));
    EXPECT_EQ(ParseTolerance("5"), (Tolerance{5, 0}));
    EXPECT_EQ(ParseTolerance("0%"), (Tolerance{0, 0}));
    EXPECT_EQ(ParseTolerance("99.9%"), (Tolerance{999, 1}));
    EXPECT_EQ(ParseTolerance(".5%"), (Tolerance{5, 1}));
    // 100 per cent and above must be refused: the low end x·(1 - t) would reach zero or go
    // negative. A blank is accepted before the per cent sign but not in front of the number, and
    // an entry with too many decimals is refused instead of being rounded to zero.
    for (const char* invalid : {"", "%", "100%", "150", "-1%", "+1%", "1%%", "1e1%", "1.2.3%", "abc", " 1%",
                                "0.00000000000000001%"}) {
        EXPECT_EQ(ParseTolerance(invalid), std::nullopt) << invalid;
    }
}

TEST(ToleranceBoundTest, RoundsOutwardsAtTheTenthDecimal)
{
    // 19 is exact both as a double and in ten decimals, yet the bounds still move one unit of the
    // tenth decimal outwards. A printed bound is strictly outside its value, never equal to it.
    EXPECT_EQ(korvalin::FormatLowerBound(19.0), "18.9999999999");
    EXPECT_EQ(korvalin::FormatUpperBound(19.0), "19.0000000001");
    EXPECT_EQ(korvalin::FormatUpperBound(1.0 / 3), "0.3333333334");
    EXPECT_EQ(korvalin::FormatLowerBound(1.0 / 3), "0.3333333333");
    // 2.5e-11 is smaller than one unit of the tenth decimal, so the lower bound falls to zero and
    // the upper one rises to a full unit.
    EXPECT_EQ(korvalin::FormatLowerBound(2.5e-11), "0.0000000000");
    EXPECT_EQ(korvalin::FormatUpperBound(2.5e-11), "0.0000000001");
}

TEST(ToleranceBoundTest, EnclosesTheValueAtEveryMagnitude)
{
    // From 10^9 on at the 19th significant digit, the rest written as zeros; beyond 10^40 all
    // digits are written.
    for (const double value : {1e10 / 3, 123456789.123, 4.9e9, 1e19, 7.77e25, 1e30, 1.5e300, 3e-12}) {
        const std::string low = korvalin::FormatLowerBound(value);
        const std::string high = korvalin::FormatUpperBound(value);
        const Fraction exact = Fraction::FromDouble(value);
        // The eleventh character from the end must be the point, which pins exactly ten decimals
        // even for values printed with hundreds of digits.
        EXPECT_EQ(low.substr(low.size() - 11, 1), ".") << low;
        EXPECT_EQ(high.substr(high.size() - 11, 1), ".") << high;
        EXPECT_LT(Compare(korvalin::testing::DecimalTextValue(low), exact), 0) << low;
        EXPECT_GT(Compare(korvalin::testing::DecimalTextValue(high), exact), 0) << high;
        // Not wider than the widening and a unit of the 19th digit or of the tenth decimal.
        const Fraction slack =
            Fraction{BigUint(1), BigUint(10'000'000'000ULL)} + exact * Fraction{BigUint(1), BigUint(1) << 52};
        // The slack is added to the lower bound rather than taken from the value: for 3e-12 the
        // slack of about 1e-10 is larger than the value, and the difference would be negative.
        EXPECT_LT(Compare(exact, korvalin::testing::DecimalTextValue(low) + slack), 0) << low;
        EXPECT_LT(Compare(korvalin::testing::DecimalTextValue(high), exact + slack), 0) << high;
    }
}

using Items = std::map<std::string, std::string>;

// Runs a writer against a sink that copies each name and text into owned strings, so the result
// does not depend on how long the views stay valid. Being a map, it loses the order of writing,
// and a name written twice keeps only its last text.
Items Collect(const std::function<void(const korvalin::ItemSink&)>& write)
{
    Items items;
    write(
        [&](std::string_view name, std::string_view text) { items[std::string(name)] = std::string(text); });
    return items;
}

// Turns the tolerance into an exact fraction of one: {5, 1}, half a per cent, gives 5 / (100·10) =
// 5/1000.
Fraction Percent(const Tolerance& tolerance)
{
    BigUint scale(100);
    for (int i = 0; i < tolerance.decimals; ++i) {
        scale = scale * BigUint(10);
    }
    return {BigUint(tolerance.numerator), scale};
}

// x·(1 + t·u) for u = step/steps in [-1, 1], exactly.
Fraction Within(double value, const Fraction& tolerance, int step, int steps)
{
    const Fraction x = Fraction::FromDouble(value);
    const BigUint denominator = tolerance.denominator * BigUint(static_cast<std::uint64_t>(steps));
    // Everything is put over the common denominator of tolerance times steps. With t = 5/100, step
    // -1 of 1, base is 100 and shift is 5, so the factor is 95/100.
    const BigUint base = tolerance.denominator * BigUint(static_cast<std::uint64_t>(steps));
    // The magnitude is taken before the cast to unsigned, since a negative step would wrap to a
    // huge number; the sign is applied below by choosing between difference and sum. The
    // difference stays positive because t is below 1 and the step does not exceed steps.
    const BigUint shift = tolerance.numerator * BigUint(static_cast<std::uint64_t>(step < 0 ? -step : step));
    return x * Fraction{step < 0 ? base - shift : base + shift, denominator};
}

// The exact formulas, for positive values.
std::vector<Fraction> ExactResults(Direction direction, const std::vector<Fraction>& v)
{
    // The star values are kept in both directions because the bridge total is computed from them.
    // The order of the results must match the order of names_ in RangeCheck, as the two are
    // compared by index.
    std::vector<Fraction> star;
    std::vector<Fraction> results;
    if (direction == Direction::DeltaToStar) {
        // For 40, 60, 20 the sum is 120 and the star is 20, 10 and 20/3; the other branch leads
        // from these back to 40, 60, 20.
        const Fraction sum = v[0] + v[1] + v[2];
        star = {v[0] * v[1] / sum, v[1] * v[2] / sum, v[0] * v[2] / sum};
        results = star;
    } else {
        star = {v[0], v[1], v[2]};
        results = {v[0] * v[2] / v[1] + v[0] + v[2], v[0] * v[1] / v[2] + v[0] + v[1],
                   v[1] * v[2] / v[0] + v[1] + v[2]};
    }
    // Five values mean that R4 and R5 follow the three network values. For 40, 60, 20, 10, 20 the
    // branches are 20/3 + 10 and 10 + 20, in parallel about 10.714, and with the 20 in series
    // about 30.714.
    if (v.size() == 5) {
        const Fraction left = star[2] + v[3];
        const Fraction right = star[1] + v[4];
        results.push_back(left * right / (left + right) + star[0]);
    }
    return results;
}

// A check of one run's printed ranges: every evaluated point inside, and the bounds no farther
// out than the rounding at the tenth decimal (and the widening) makes them.
class RangeCheck {
public:
    RangeCheck(const RunValues& run, const Tolerance& tolerance) : run_(run), tolerance_(Percent(tolerance))
    {
        items_ = Collect(
            [&](const korvalin::ItemSink& sink) { korvalin::WriteToleranceRanges(run, tolerance, sink); });
        const bool toStar = run.direction == Direction::DeltaToStar;
        names_ = toStar ? std::vector<std::string>{"Rs1", "Rs2", "Rs3"}
                        : std::vector<std::string>{"Rd1", "Rd2", "Rd3"};
        if (run.withTotal) {
            names_.emplace_back("Rges");
        }
        // The same order that ExactResults expects: the three values of the given side, then R4
        // and R5 if there is a total.
        given_ = toStar ? std::vector<double>{run.delta.rd1, run.delta.rd2, run.delta.rd3}
                        : std::vector<double>{run.star.rs1, run.star.rs2, run.star.rs3};
        if (run.withTotal) {
            given_.push_back(run.r4);
            given_.push_back(run.r5);
        }
        for (const std::string& name : names_) {
            // A missing range makes at() throw, so the test fails here and not later with a
            // misleading comparison.
            low_.push_back(korvalin::testing::DecimalTextValue(items_.at(name + "_min")));
            high_.push_back(korvalin::testing::DecimalTextValue(items_.at(name + "_max")));
        }
        lowest_.resize(names_.size());
        highest_.resize(names_.size());
    }

    // steps[i] in -steps ... steps: where the given value i lies in its tolerance.
    void Point(const std::vector<int>& at, int steps, const std::string& what)
    {
        // The vector must hold one step for each given value. Both the comparison with the bounds
        // and the running extremes use exact fractions, so a failure cannot come from rounding in
        // the test itself.
        std::vector<Fraction> values;
        for (std::size_t i = 0; i < given_.size(); ++i) {
            values.push_back(Within(given_[i], tolerance_, at[i], steps));
        }
        const std::vector<Fraction> results = ExactResults(run_.direction, values);
        for (std::size_t r = 0; r < names_.size(); ++r) {
            EXPECT_LE(Compare(low_[r], results[r]), 0)
                << what << ": " << names_[r] << " below " << items_.at(names_[r] + "_min");
            EXPECT_GE(Compare(high_[r], results[r]), 0)
                << what << ": " << names_[r] << " above " << items_.at(names_[r] + "_max");
            // The extremes accumulate over all calls on this object, and an empty optional stands
            // for no point yet; Search relies on them after its loops.
            if (!lowest_[r] || Compare(results[r], *lowest_[r]) < 0) {
                lowest_[r] = results[r];
            }
            if (!highest_[r] || Compare(results[r], *highest_[r]) > 0) {
                highest_[r] = results[r];
            }
        }
    }

    // Every corner, then random points inside.
    void Search(std::mt19937_64& engine, int interiorPoints, const std::string& what)
    {
        const std::size_t count = given_.size();
        // Bit i of the corner number puts value i at its high or low end: corner 5, binary 101,
        // raises values 0 and 2 and lowers value 1. With three values there are 8 corners, with
        // five 32. Each result is monotone in every single given value while the others are held,
        // so its extremes over the box lie at corners.
        for (std::uint32_t corner = 0; corner < (1U << count); ++corner) {
            std::vector<int> at;
            for (std::size_t i = 0; i < count; ++i) {
                at.push_back(((corner >> i) & 1U) != 0 ? 1 : -1);
            }
            Point(at, 1, what + " corner " + std::to_string(corner));
        }
        // Steps of a thousandth of the tolerance; both ends are included, so a point may also land
        // on the edge of the box.
        std::uniform_int_distribution<int> step(-1000, 1000);
        for (int p = 0; p < interiorPoints; ++p) {
            std::vector<int> at;
            for (std::size_t i = 0; i < count; ++i) {
                at.push_back(step(engine));
            }
            Point(at, 1000, what + " interior");
        }
        // The extremes found at the corners lie within two units of the tenth decimal (and the
        // widening, and the 19th digit for large values) of the bounds: the bounds are the
        // corners', not wider. A wrong corner would be off by about the tolerance itself.
        const Fraction units{BigUint(2), BigUint(10'000'000'000ULL)};
        const Fraction relative{BigUint(1), BigUint(1) << 53};
        for (std::size_t r = 0; r < names_.size(); ++r) {
            // Dereferencing is valid because the corner loop has already evaluated at least one
            // point for every result.
            const Fraction belowSlack = units + *lowest_[r] * relative;
            const Fraction aboveSlack = units + *highest_[r] * relative;
            EXPECT_LT(Compare(*lowest_[r], low_[r] + belowSlack), 0)
                << what << ": " << names_[r] << "_min too low";
            EXPECT_GT(Compare(*highest_[r] + aboveSlack, high_[r]), 0)
                << what << ": " << names_[r] << "_max too high";
        }
    }

private:
    RunValues run_;
    Fraction tolerance_;
    Items items_;
    std::vector<std::string> names_;
    std::vector<double> given_;
    // Parsed printed bounds, and below them the extremes actually reached; all four vectors run
    // parallel to names_.
    std::vector<Fraction> low_;
    std::vector<Fraction> high_;
    std::vector<std::optional<Fraction>> lowest_;
    std::vector<std::optional<Fraction>> highest_;
};

// Builds a run the way the calculation does: the given side is stored as it is and the other side
// comes from the library's own conversion. Takes three values, or five to include the bridge.
RunValues RealRun(Direction direction, const std::vector<double>& given)
{
    RunValues run;
    run.direction = direction;
    if (direction == Direction::DeltaToStar) {
        run.delta = {given[0], given[1], given[2]};
        run.star = korvalin::DeltaToStar(run.delta);
    } else {
        run.star = {given[0], given[1], given[2]};
        run.delta = korvalin::StarToDelta(run.star);
    }
    if (given.size() == 5) {
        run.withTotal = true;
        run.r4 = given[3];
        run.r5 = given[4];
        // The total reads run.star, so the conversion above must come first in both directions.
        run.total = korvalin::BridgeTotal(run.star, run.r4, run.r5);
    }
    return run;
}

TEST(ToleranceRangeTest, DoneWhenExampleEnclosesEveryCornerAndInteriorPoint)
{
    // The fixed seed repeats the same engine sequence on each run, so a failing point can be
    // reproduced with the same standard library.
    std::mt19937_64 engine(40602010);
    RangeCheck check(RealRun(Direction::DeltaToStar, {40, 60, 20, 10, 20}), {5, 0});
    check.Search(engine, 500, "40 60 20 10 20 at 5 %");
}

TEST(ToleranceRangeTest, RandomNetworksInBothDirections)
{
    std::mt19937_64 engine(1217);
    std::uniform_real_distribution<double> mantissa(1, 10);
    std::uniform_int_distribution<int> decade(-2, 6);
    const std::vector<Tolerance> tolerances = {{1, 0}, {5, 0}, {5, 1}, {20, 0}, {1, 2}};
    // Direction, number of values and tolerance cycle with periods 2, 3 and 5, which share no
    // factor. In 60 networks each pairing of direction and tolerance therefore occurs six times,
    // twice without and four times with the bridge.
    for (int i = 0; i < 60; ++i) {
        const Direction direction = i % 2 == 0 ? Direction::DeltaToStar : Direction::StarToDelta;
        std::vector<double> given;
        for (int v = 0; v < (i % 3 == 0 ? 3 : 5); ++v) {
            // Values from 0.01 to just under 10^7, so one network can mix very different
            // magnitudes.
            given.push_back(mantissa(engine) * std::pow(10.0, decade(engine)));
        }
        const Tolerance& tolerance = tolerances[static_cast<std::size_t>(i) % tolerances.size()];
        RangeCheck check(RealRun(direction, given), tolerance);
        // Search draws from the same engine as the networks, so changing the number of interior
        // points also changes every later network.
        check.Search(engine, 40, "network " + std::to_string(i));
    }
}

TEST(ToleranceRangeTest, ZeroOrNegativeValuesGetNoRange)
{
    const std::string noRange = "kein Bereich: ein gegebener Wert ist null oder negativ";
    const Items conversion = Collect([](const korvalin::ItemSink& sink) {
        // The sum 10 + 10 - 5 is still positive, so the conversion itself works; the negative
        // value alone rules out the range. Comparing the whole map also proves that no other item
        // is written.
        korvalin::WriteToleranceRanges(RealRun(Direction::DeltaToStar, {10, 10, -5}), {1, 0}, sink);
    });
    EXPECT_EQ(conversion, (Items{{"Toleranz", noRange}}));
    const Items total = Collect([](const korvalin::ItemSink& sink) {
        // Only R4 is zero here, so the delta ranges remain and just the total's range is replaced
        // by the message.
        korvalin::WriteToleranceRanges(RealRun(Direction::StarToDelta, {20, 10, 5, 0, 5}), {1, 0}, sink);
    });
    EXPECT_EQ(total.at("Rges_Toleranz"), noRange);
    EXPECT_EQ(total.count("Rd1_min"), 1U);
    EXPECT_EQ(total.count("Rges_min"), 0U);
}

TEST(ToleranceRangeTest, BuiltNetworkRangesEncloseItsCorners)
{
    const RunValues run = RealRun(Direction::DeltaToStar, {40, 60, 20, 10, 20});
    const korvalin::SeriesComparison comparison =
        korvalin::CompareWithSeries(run, korvalin::StandardSeries::E24);
    // Without a built network the items looked up below would have no meaning, so the test stops
    // here.
    ASSERT_TRUE(comparison.built);
    const Items items = Collect([&](const korvalin::ItemSink& sink) {
        korvalin::WriteSeriesToleranceRanges(comparison, run, {1, 0}, sink);
    });
    // Built star 20, 10, 6.8 with 1 % parts: R_AB = Rs1 + Rs3 from 26.532 to 27.068, exactly.
    EXPECT_EQ(items.at("R_AB_E24_min"), "26.5319999999");
    EXPECT_EQ(items.at("R_AB_E24_max"), "27.0680000001");
    // The bridge of the built network at its all-low and all-high corners, against the exact values.
    const Fraction low = Fraction{BigUint(99), BigUint(100)};
    const Fraction high = Fraction{BigUint(101), BigUint(100)};
    for (const auto& [factor, name, lower] :
         {std::tuple{low, "Rges_E24_min", true}, std::tuple{high, "Rges_E24_max", false}}) {
        // The total rises with each of its five resistances, so all-low and all-high are its true
        // extremes. At nominal values it is 16.8 parallel 30 plus 20, about 30.769; the common
        // factor carries through, giving about 30.462 and 31.077.
        const Fraction rs1 = Fraction::FromDouble(20) * factor;
        const Fraction rs2 = Fraction::FromDouble(10) * factor;
        const Fraction rs3 = Fraction::FromDouble(6.8) * factor;
        const Fraction left = rs3 + Fraction::FromDouble(10) * factor;
        const Fraction right = rs2 + Fraction::FromDouble(20) * factor;
        const Fraction exact = left * right / (left + right) + rs1;
        const Fraction bound = korvalin::testing::DecimalTextValue(items.at(name));
        // Equality with -1 or 1 demands a bound strictly outside the exact value; a bound that
        // merely touches it fails.
        EXPECT_EQ(Compare(bound, exact), lower ? -1 : 1) << name;
    }
}

}  // namespace
