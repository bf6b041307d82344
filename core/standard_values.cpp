#include "core/standard_values.h"

#include <algorithm>
#include <array>
#include <cassert>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "core/bit_cast.h"
#include "core/engineering_notation.h"
#include "core/errors.h"
#include "core/extended.h"
#include "core/number_text.h"

namespace korvalin {
namespace {

using extended::Extended;

[[noreturn, gnu::noinline, gnu::cold]] void ThrowOverflow()
{
    throw ArithmeticError(std::string(kOverflowMessage));
}

// extended::RoundToFiniteDouble with only the throw out of line: the comparison rounds a dozen
// values per network.
double RoundToFiniteDouble(const Extended& value)
{
    const double result = value.ToDouble();
    if (!std::isfinite(result)) [[unlikely]] {
        ThrowOverflow();
    }
    return result;
}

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
// The values looked at: one decade more below the range and everything up to the decade above it,
// so that a value near either end has both its neighbours.
constexpr int kFirstListedDecade = kLowestDecade - 1;
constexpr int kListedDecades = kHighestDecade + 1 - kFirstListedDecade + 1;

// Below and above these no value can be nearest to one inside the range, whatever the series
// (E3's neighbours 0.047 Ω and 22 GΩ are the widest): decided without the ten-decimal text.
constexpr double kSurelyBelowRange = 0.05;
constexpr double kSurelyAboveRange = 2e10;

// 10^0 ... 10^20 in units of 10^-10 Ω.
constexpr auto kUnitPowers = [] {
    std::array<Units, 21> powers{};
    Units power = 1;
    for (auto& entry : powers) {
        entry = power;
        power *= 10;
    }
    return powers;
}();

// The values of a series over the listed decades, ascending, each as the double ParseNumber reads
// from its shortest decimal text ("6.8" -> 6.8), so a standard value typed in gives the same double.
class ListedValues {
public:
    explicit ListedValues(std::span<const std::uint16_t> decade) : decade_(decade)
    {
        values_.reserve(decade.size() * kListedDecades);
        for (int exponent = kFirstListedDecade; exponent < kFirstListedDecade + kListedDecades; ++exponent) {
            for (const std::uint16_t tableValue : decade) {
                const std::string digits = std::to_string(tableValue);
                values_.push_back(ParseNumber(ShortestDecimalText(false, digits, exponent + 1, '.'), '.'));
                texts_.push_back(FormatResultText(values_.back()));
            }
        }
        for (std::size_t key = 0; key < firstAboveBucket_.size(); ++key) {
            const double bucketStart = BitCast<double>((kFirstBucketBits + key) << kBucketShift);
            firstAboveBucket_[key] = static_cast<std::uint16_t>(
                std::upper_bound(values_.begin(), values_.end(), bucketStart) - values_.begin());
        }
    }

    [[nodiscard]] const std::vector<double>& values() const { return values_; }
    [[nodiscard]] const ResultText& Text(std::size_t index) const { return texts_[index]; }

    // The index of the first listed value above a positive `value` between kSurelyBelowRange and
    // kSurelyAboveRange. Found from the bucket of its exponent and first mantissa bits, which
    // holds at most a few values of any series, rather than by a search of hundreds.
    [[nodiscard]] std::size_t FirstAbove(double value) const
    {
        const std::uint64_t key = (BitCast<std::uint64_t>(value) >> kBucketShift) - kFirstBucketBits;
        assert(key < firstAboveBucket_.size());
        // A small bucket number between the two range bounds, whatever the width of size_t.
        std::size_t index = firstAboveBucket_[static_cast<std::size_t>(key)];
        while (values_[index] <= value) {
            ++index;
        }
        return index;
    }

    // The listed value at `index` as T and its decade.
    [[nodiscard]] std::uint16_t TableValue(std::size_t index) const { return decade_[index % decade_.size()]; }
    [[nodiscard]] int Decade(std::size_t index) const
    {
        return kFirstListedDecade + static_cast<int>(index / decade_.size());
    }
    // The index of 0.1 Ω and of 10 GΩ.
    [[nodiscard]] std::size_t LowestInRange() const
    {
        return static_cast<std::size_t>(kLowestDecade - kFirstListedDecade) * decade_.size();
    }
    [[nodiscard]] std::size_t HighestInRange() const
    {
        return static_cast<std::size_t>(kHighestDecade - kFirstListedDecade) * decade_.size();
    }

    // The value at `index` in units of 10^-10 Ω: T * 10^(decade + 8).
    [[nodiscard]] Units InUnits(std::size_t index) const
    {
        return TableValue(index) * kUnitPowers.at(static_cast<std::size_t>(Decade(index) + 8));
    }

private:
    std::span<const std::uint16_t> decade_;
    // A bucket is the values with the same sign, exponent and first four mantissa bits: from
    // 2^-7 (below 0.01 Ω) for 47 octaves (past 100 GΩ), sixteen buckets each.
    static constexpr unsigned kBucketShift = 48;
    static constexpr std::uint64_t kFirstBucketBits = (std::uint64_t{1023} - 7) << 4;
    static constexpr std::size_t kBuckets = 47 * 16;

    std::vector<double> values_;
    std::vector<ResultText> texts_;
    // For each bucket, the index of the first listed value above its lowest value.
    std::array<std::uint16_t, kBuckets> firstAboveBucket_{};
};

template <StandardSeries series> const ListedValues& ListedValuesOf()
{
    static const ListedValues listed(StandardSeriesDecade(series));
    return listed;
}

// Built on first use of each series: a few hundred readings once, not for every value.
const ListedValues& ListedValuesOf(StandardSeries series)
{
    switch (series) {
    case StandardSeries::E3:
        return ListedValuesOf<StandardSeries::E3>();
    case StandardSeries::E6:
        return ListedValuesOf<StandardSeries::E6>();
    case StandardSeries::E12:
        return ListedValuesOf<StandardSeries::E12>();
    case StandardSeries::E24:
        return ListedValuesOf<StandardSeries::E24>();
    case StandardSeries::E48:
        return ListedValuesOf<StandardSeries::E48>();
    case StandardSeries::E96:
        return ListedValuesOf<StandardSeries::E96>();
    case StandardSeries::E192:
        break;
    }
    return ListedValuesOf<StandardSeries::E192>();
}

// The value as its ten-decimal text shows it, in units of 10^-10 Ω. Only for the magnitudes
// between kSurelyBelowRange and kSurelyAboveRange, which FormatResult writes in fixed notation.
// Out of line: it is needed only near the middle between two values, and its text buffer would
// cost every search a stack guard.
[[gnu::noinline]] Units ShownUnits(double value)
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

// Whether `wanted`, which lies between the listed values below and above, is nearer to the one
// above, or exactly in the middle as its ten-decimal text shows it.
bool NearerToUpper(double wanted, const ListedValues& listed, std::size_t above)
{
    const std::vector<double>& values = listed.values();
    const double lower = values[above - 1];
    const double upper = values[above];
    const double middle = lower + (upper - lower) / 2;
    // The ten-decimal text is within 0.5e-8 of the value (fewer decimals are exact above 10^9),
    // the double middle within a few units in the last place of the exact one: farther away than
    // both, the double comparison decides as the text would.
    const double doubt = 1e-8 + middle * 1e-15;
    if (wanted > middle + doubt) {
        return true;
    }
    if (wanted < middle - doubt) {
        return false;
    }
    return 2 * ShownUnits(wanted) >= listed.InUnits(above - 1) + listed.InUnits(above);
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
    // Also infinity and NaN, which no run gives.
    if (!(wanted <= kSurelyAboveRange)) {
        return WithStatus(StandardValueStatus::AboveRange);
    }

    const ListedValues& listed = ListedValuesOf(series);
    const std::vector<double>& values = listed.values();
    // The list spans 0.01 Ω to past 100 GΩ.
    const std::size_t above = listed.FirstAbove(wanted);
    const std::size_t nearest = NearerToUpper(wanted, listed, above) ? above : above - 1;
    if (nearest < listed.LowestInRange()) {
        return WithStatus(StandardValueStatus::BelowRange);
    }
    if (nearest > listed.HighestInRange()) {
        return WithStatus(StandardValueStatus::AboveRange);
    }
    StandardValue standard;
    standard.status = StandardValueStatus::Found;
    standard.value = values[nearest];
    standard.text = listed.Text(nearest).view();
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
    }
    return comparison;
}

namespace {

// The item names of one series, put together once: "Rs3_E24", "Rs3_E24_Abweichung_Prozent", ...
struct ItemNames {
    explicit ItemNames(std::string_view series)
    {
        const std::string suffix = "_" + std::string(series);
        for (std::size_t i = 0; i < kResultFields.size(); ++i) {
            const std::string field(FieldName(kResultFields.at(i)));
            value.at(i) = field + suffix;
            deviation.at(i) = field + suffix + "_Abweichung_Prozent";
        }
        ab = "R_AB" + suffix;
        ac = "R_AC" + suffix;
        bc = "R_BC" + suffix;
        largestPairDeviation = "Klemmen" + suffix + "_Abweichung_max_Prozent";
        total = "Rges" + suffix;
        network = "Netz" + suffix;
    }

    // Rs1, Rs2, Rs3, Rd1, Rd2, Rd3.
    static constexpr std::array<Field, 6> kResultFields = {Field::Rs1, Field::Rs2, Field::Rs3,
                                                          Field::Rd1, Field::Rd2, Field::Rd3};
    std::array<std::string, 6> value;
    std::array<std::string, 6> deviation;
    std::string ab;
    std::string ac;
    std::string bc;
    std::string largestPairDeviation;
    std::string total;
    std::string network;
};

const ItemNames& ItemNamesOf(StandardSeries series)
{
    static const std::array<ItemNames, kStandardSeries.size()> names = {
        ItemNames(kSeriesNames[0]), ItemNames(kSeriesNames[1]), ItemNames(kSeriesNames[2]),
        ItemNames(kSeriesNames[3]), ItemNames(kSeriesNames[4]), ItemNames(kSeriesNames[5]),
        ItemNames(kSeriesNames[6]),
    };
    return names.at(static_cast<std::size_t>(series));
}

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

}  // namespace

void WriteSeriesComparison(const SeriesComparison& comparison, const ItemSink& sink)
{
    const ItemNames& names = ItemNamesOf(comparison.series);
    // Rs1..Rs3 are names 0..2, Rd1..Rd3 names 3..5.
    const std::size_t firstName = comparison.direction == Direction::DeltaToStar ? 0 : 3;
    for (std::size_t i = 0; i < comparison.parts.size(); ++i) {
        const StandardValue& part = comparison.parts.at(i);
        if (part.status != StandardValueStatus::Found) {
            sink(names.value.at(firstName + i), NotBuildableText(part.status));
            continue;
        }
        sink(names.value.at(firstName + i), part.text);
        sink(names.deviation.at(firstName + i), part.deviationPercent);
    }
    if (!comparison.built) {
        sink(names.network, "nicht baubar: nicht jeder Widerstand hat einen Normwert");
        return;
    }
    sink("R_AB", comparison.given.ab);
    sink(names.ab, comparison.fromSeries.ab);
    sink("R_AC", comparison.given.ac);
    sink(names.ac, comparison.fromSeries.ac);
    sink("R_BC", comparison.given.bc);
    sink(names.bc, comparison.fromSeries.bc);
    sink(names.largestPairDeviation, comparison.largestPairDeviationPercent);
    if (comparison.withTotal) {
        sink(names.total, comparison.totalFromSeries);
    }
}

}  // namespace korvalin
