#include "core/standard_values.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "core/engineering_notation.h"
#include "core/errors.h"
#include "core/extended.h"
#include "core/number_text.h"

namespace korvalin {
namespace {

using extended::Extended;
using extended::RoundToFiniteDouble;

// Ten-decimal texts of the values compared here reach 2e20 units of 10^-10 Ω, past 64 bits.
__extension__ using Units = unsigned __int128;

// The tables of IEC 60063. E3, E6 and E12 are every 8th, 4th and 2nd value of E24, E48 and E96
// every 4th and 2nd of E192: the standard builds them so, and so they are written out here.
constexpr std::array<std::uint16_t, 3> kE3 = {100, 220, 470};
constexpr std::array<std::uint16_t, 6> kE6 = {100, 150, 220, 330, 470, 680};
constexpr std::array<std::uint16_t, 12> kE12 = {100, 120, 150, 180, 220, 270, 330, 390, 470, 560, 680, 820};
constexpr std::array<std::uint16_t, 24> kE24 = {100, 110, 120, 130, 150, 160, 180, 200, 220, 240, 270, 300,
                                                330, 360, 390, 430, 470, 510, 560, 620, 680, 750, 820, 910};
constexpr std::array<std::uint16_t, 48> kE48 = {
    100, 105, 110, 115, 121, 127, 133, 140, 147, 154, 162, 169, 178, 187, 196, 205,
    215, 226, 237, 249, 261, 274, 287, 301, 316, 332, 348, 365, 383, 402, 422, 442,
    464, 487, 511, 536, 562, 590, 619, 649, 681, 715, 750, 787, 825, 866, 909, 953,
};
constexpr std::array<std::uint16_t, 96> kE96 = {
    100, 102, 105, 107, 110, 113, 115, 118, 121, 124, 127, 130, 133, 137, 140, 143, 147, 150, 154, 158,
    162, 165, 169, 174, 178, 182, 187, 191, 196, 200, 205, 210, 215, 221, 226, 232, 237, 243, 249, 255,
    261, 267, 274, 280, 287, 294, 301, 309, 316, 324, 332, 340, 348, 357, 365, 374, 383, 392, 402, 412,
    422, 432, 442, 453, 464, 475, 487, 499, 511, 523, 536, 549, 562, 576, 590, 604, 619, 634, 649, 665,
    681, 698, 715, 732, 750, 768, 787, 806, 825, 845, 866, 887, 909, 931, 953, 976,
};
constexpr std::array<std::uint16_t, 192> kE192 = {
    100, 101, 102, 104, 105, 106, 107, 109, 110, 111, 113, 114, 115, 117, 118, 120, 121, 123, 124, 126,
    127, 129, 130, 132, 133, 135, 137, 138, 140, 142, 143, 145, 147, 149, 150, 152, 154, 156, 158, 160,
    162, 164, 165, 167, 169, 172, 174, 176, 178, 180, 182, 184, 187, 189, 191, 193, 196, 198, 200, 203,
    205, 208, 210, 213, 215, 218, 221, 223, 226, 229, 232, 234, 237, 240, 243, 246, 249, 252, 255, 258,
    261, 264, 267, 271, 274, 277, 280, 284, 287, 291, 294, 298, 301, 305, 309, 312, 316, 320, 324, 328,
    332, 336, 340, 344, 348, 352, 357, 361, 365, 370, 374, 379, 383, 388, 392, 397, 402, 407, 412, 417,
    422, 427, 432, 437, 442, 448, 453, 459, 464, 470, 475, 481, 487, 493, 499, 505, 511, 517, 523, 530,
    536, 542, 549, 556, 562, 569, 576, 583, 590, 597, 604, 612, 619, 626, 634, 642, 649, 657, 665, 673,
    681, 690, 698, 706, 715, 723, 732, 741, 750, 759, 768, 777, 787, 796, 806, 816, 825, 835, 845, 856,
    866, 876, 887, 898, 909, 920, 931, 942, 953, 965, 976, 988,
};

constexpr std::array<std::string_view, kStandardSeries.size()> kSeriesNames = {"E3",  "E6",  "E12", "E24",
                                                                                 "E48", "E96", "E192"};

// Decade exponents of the range: a value T * 10^(decade - 2) with T from a table, from
// 100 * 10^-3 = 0.1 Ω up to 100 * 10^8 = 10 GΩ.
constexpr int kLowestDecade = -1;
constexpr int kHighestDecade = 10;

// Below and above these no value can be nearest to one inside the range, whatever the series
// (E3's neighbours 0.047 Ω and 22 GΩ are the widest): decided without the ten-decimal text.
constexpr double kSurelyBelowRange = 0.05;
constexpr double kSurelyAboveRange = 2e10;

Units PowerOfTen(int exponent)
{
    Units power = 1;
    for (int i = 0; i < exponent; ++i) {
        power *= 10;
    }
    return power;
}

// The value as its ten-decimal text shows it, in units of 10^-10 Ω. Only for the magnitudes
// between kSurelyBelowRange and kSurelyAboveRange, which FormatResult writes in fixed notation.
Units ShownUnits(double value)
{
    const ResultText text = FormatResultText(value);
    Units units = 0;
    for (const char c : text.view()) {
        if (c >= '0' && c <= '9') {
            units = units * 10 + static_cast<unsigned>(c - '0');
        }
    }
    return units;
}

int DecimalDigitCount(Units value)
{
    int count = 0;
    for (; value != 0; value /= 10) {
        ++count;
    }
    return count;
}

// The standard value T * 10^(decade - 2) as the program reads it typed out ("6.8", "4700").
double StandardValueAsRead(std::uint16_t tableValue, int decade)
{
    const std::string digits = std::to_string(tableValue);
    return ParseNumber(ShortestDecimalText(false, digits, decade + 1, '.'), '.');
}

StandardValue WithStatus(StandardValueStatus status)
{
    StandardValue standard;
    standard.status = status;
    return standard;
}

}  // namespace

std::optional<StandardSeries> StandardSeriesByName(std::string_view name)
{
    for (std::size_t i = 0; i < kSeriesNames.size(); ++i) {
        if (kSeriesNames[i] == name) {
            return kStandardSeries[i];
        }
    }
    return std::nullopt;
}

std::string_view StandardSeriesName(StandardSeries series)
{
    return kSeriesNames.at(static_cast<std::size_t>(series));
}

std::span<const std::uint16_t> StandardSeriesDecade(StandardSeries series)
{
    switch (series) {
    case StandardSeries::E3:
        return kE3;
    case StandardSeries::E6:
        return kE6;
    case StandardSeries::E12:
        return kE12;
    case StandardSeries::E24:
        return kE24;
    case StandardSeries::E48:
        return kE48;
    case StandardSeries::E96:
        return kE96;
    case StandardSeries::E192:
        break;
    }
    return kE192;
}

StandardValue NearestStandardValue(double wanted, StandardSeries series)
{
    if (wanted == 0) {
        return WithStatus(StandardValueStatus::Zero);
    }
    if (wanted < 0) {
        return WithStatus(StandardValueStatus::Negative);
    }
    if (wanted < kSurelyBelowRange) {
        return WithStatus(StandardValueStatus::BelowRange);
    }
    if (wanted > kSurelyAboveRange) {
        return WithStatus(StandardValueStatus::AboveRange);
    }

    // shown lies in [10^(decade + 10), 10^(decade + 11)) units, so between the table's first value
    // of that decade and the first of the next one; a table value T there is T * step units.
    const Units shown = ShownUnits(wanted);
    int decade = DecimalDigitCount(shown) - 11;
    const Units step = PowerOfTen(decade + 8);
    const std::span<const std::uint16_t> table = StandardSeriesDecade(series);
    const auto above = std::upper_bound(table.begin(), table.end(), shown / step,
                                        [](Units units, std::uint16_t value) { return units < value; });
    const Units lower = *(above - 1) * step;
    const Units upper = (above == table.end() ? 1000U : *above) * step;
    std::uint16_t nearest = *(above - 1);
    // Ties to the larger value: 2 * shown == lower + upper is the middle.
    if (2 * shown >= lower + upper) {
        if (above == table.end()) {
            nearest = table.front();
            ++decade;
        } else {
            nearest = *above;
        }
    }

    if (decade < kLowestDecade) {
        return WithStatus(StandardValueStatus::BelowRange);
    }
    if (decade > kHighestDecade || (decade == kHighestDecade && nearest != table.front())) {
        return WithStatus(StandardValueStatus::AboveRange);
    }
    StandardValue standard;
    standard.status = StandardValueStatus::Found;
    standard.value = StandardValueAsRead(nearest, decade);
    standard.deviationPercent = DeviationPercent(standard.value, wanted);
    return standard;
}

TerminalResistances StarTerminalResistances(const StarValues& star)
{
    const Extended rs1 = Extended::FromDouble(star.rs1);
    const Extended rs2 = Extended::FromDouble(star.rs2);
    const Extended rs3 = Extended::FromDouble(star.rs3);
    return {RoundToFiniteDouble(rs1 + rs3), RoundToFiniteDouble(rs1 + rs2), RoundToFiniteDouble(rs2 + rs3)};
}

TerminalResistances DeltaTerminalResistances(const DeltaValues& delta)
{
    const Extended rd1 = Extended::FromDouble(delta.rd1);
    const Extended rd2 = Extended::FromDouble(delta.rd2);
    const Extended rd3 = Extended::FromDouble(delta.rd3);
    const Extended sum = rd1 + rd2 + rd3;
    const auto parallel = [&sum](const Extended& one, const Extended& otherTwo) {
        const Extended product = one * otherTwo;
        if (sum.IsZero()) {
            throw ArithmeticError(
                std::string(product.IsZero() ? kInvalidOperationMessage : kDivisionByZeroMessage));
        }
        return RoundToFiniteDouble(product / sum);
    };
    return {parallel(rd1, rd2 + rd3), parallel(rd2, rd1 + rd3), parallel(rd3, rd1 + rd2)};
}

double DeviationPercent(double actual, double wanted)
{
    const Extended difference = Extended::FromDouble(actual) - Extended::FromDouble(wanted);
    const Extended base = Extended::FromDouble(wanted);
    if (base.IsZero()) {
        throw ArithmeticError(
            std::string(difference.IsZero() ? kInvalidOperationMessage : kDivisionByZeroMessage));
    }
    return RoundToFiniteDouble(difference / base * Extended::FromInteger(100));
}

SeriesComparison CompareWithSeries(const RunValues& run, StandardSeries series)
{
    SeriesComparison comparison;
    comparison.series = series;
    comparison.direction = run.direction;
    const bool toStar = run.direction == Direction::DeltaToStar;
    const std::array<double, 3> computed = toStar ? std::array{run.star.rs1, run.star.rs2, run.star.rs3}
                                                  : std::array{run.delta.rd1, run.delta.rd2, run.delta.rd3};
    comparison.built = true;
    for (std::size_t i = 0; i < computed.size(); ++i) {
        comparison.parts.at(i) = NearestStandardValue(computed.at(i), series);
        comparison.built = comparison.built && comparison.parts.at(i).status == StandardValueStatus::Found;
    }
    if (!comparison.built) {
        return comparison;
    }

    const auto& parts = comparison.parts;
    StarValues builtStar;
    if (toStar) {
        builtStar = {parts[0].value, parts[1].value, parts[2].value};
        comparison.given = DeltaTerminalResistances(run.delta);
        comparison.fromSeries = StarTerminalResistances(builtStar);
    } else {
        const DeltaValues builtDelta{parts[0].value, parts[1].value, parts[2].value};
        comparison.given = StarTerminalResistances(run.star);
        comparison.fromSeries = DeltaTerminalResistances(builtDelta);
        if (run.withTotal) {
            builtStar = DeltaToStar(builtDelta);
        }
    }
    const std::array<double, 3> pairDeviations = {
        DeviationPercent(comparison.fromSeries.ab, comparison.given.ab),
        DeviationPercent(comparison.fromSeries.ac, comparison.given.ac),
        DeviationPercent(comparison.fromSeries.bc, comparison.given.bc),
    };
    comparison.largestPairDeviationPercent = *std::max_element(
        pairDeviations.begin(), pairDeviations.end(),
        [](double a, double b) { return std::fabs(a) < std::fabs(b); });

    if (run.withTotal) {
        comparison.withTotal = true;
        comparison.totalFromSeries = BridgeTotal(builtStar, run.r4, run.r5);
        comparison.totalDeviationPercent = DeviationPercent(comparison.totalFromSeries, run.total);
    }
    return comparison;
}

namespace {

// Item names such as "Rs3_E24_Abweichung_Prozent", put together without allocating.
class ItemName {
public:
    ItemName(std::string_view first, std::string_view series, std::string_view rest = {})
    {
        Append(first);
        Append("_");
        Append(series);
        Append(rest);
    }

    [[nodiscard]] std::string_view view() const { return {chars_.data(), size_}; }

private:
    void Append(std::string_view text)
    {
        const std::size_t count = std::min(text.size(), chars_.size() - size_);
        std::copy_n(text.begin(), count, chars_.begin() + static_cast<std::ptrdiff_t>(size_));
        size_ += count;
    }

    std::array<char, 64> chars_{};
    std::size_t size_ = 0;
};

std::string_view NotBuildableText(StandardValueStatus status)
{
    switch (status) {
    case StandardValueStatus::Zero:
        return "nicht baubar: der Wert ist null";
    case StandardValueStatus::Negative:
        return "nicht baubar: der Wert ist negativ";
    case StandardValueStatus::BelowRange:
        return "nicht baubar: kleiner als der Bereich der Reihe (0.1 Ω bis 10 GΩ)";
    case StandardValueStatus::AboveRange:
    case StandardValueStatus::Found:
        break;
    }
    return "nicht baubar: größer als der Bereich der Reihe (0.1 Ω bis 10 GΩ)";
}

constexpr std::string_view kDeviation = "_Abweichung_Prozent";

}  // namespace

void WriteSeriesComparison(const SeriesComparison& comparison, const ItemSink& sink)
{
    const std::string_view series = StandardSeriesName(comparison.series);
    const bool toStar = comparison.direction == Direction::DeltaToStar;
    const std::array<Field, 3> fields = toStar ? std::array{Field::Rs1, Field::Rs2, Field::Rs3}
                                               : std::array{Field::Rd1, Field::Rd2, Field::Rd3};
    for (std::size_t i = 0; i < fields.size(); ++i) {
        const StandardValue& part = comparison.parts.at(i);
        const std::string_view name = FieldName(fields.at(i));
        if (part.status != StandardValueStatus::Found) {
            sink(ItemName(name, series).view(), NotBuildableText(part.status));
            continue;
        }
        sink(ItemName(name, series).view(), FormatResultText(part.value).view());
        sink(ItemName(name, series, kDeviation).view(), FormatResultText(part.deviationPercent).view());
    }
    if (!comparison.built) {
        sink(ItemName("Netz", series).view(), "nicht baubar: nicht jeder Widerstand hat einen Normwert");
        return;
    }
    const auto pair = [&](std::string_view pairName, double given, double fromSeries) {
        sink(pairName, FormatResultText(given).view());
        sink(ItemName(pairName, series).view(), FormatResultText(fromSeries).view());
    };
    pair("R_AB", comparison.given.ab, comparison.fromSeries.ab);
    pair("R_AC", comparison.given.ac, comparison.fromSeries.ac);
    pair("R_BC", comparison.given.bc, comparison.fromSeries.bc);
    sink(ItemName("Klemmen", series, "_Abweichung_max_Prozent").view(),
         FormatResultText(comparison.largestPairDeviationPercent).view());
    if (comparison.withTotal) {
        sink(ItemName("Rges", series).view(), FormatResultText(comparison.totalFromSeries).view());
        sink(ItemName("Rges", series, kDeviation).view(), FormatResultText(comparison.totalDeviationPercent).view());
    }
}

}  // namespace korvalin
