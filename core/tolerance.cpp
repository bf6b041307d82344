#include "core/tolerance.h"

#include <array>
#include <cassert>
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>

#include "core/extended.h"

namespace korvalin {
namespace {

using extended::Extended;

bool Less(const Extended& a, const Extended& b)
{
    const Extended difference = a - b;
    return difference.IsNegative() && !difference.IsZero();
}

// The two factors 1 - t and 1 + t, each rounded once from the exact integers.
struct Factors {
    Extended low;
    Extended high;
};

Factors ToleranceFactors(const Tolerance& tolerance)
{
    std::uint64_t whole = 100;
    for (int i = 0; i < tolerance.decimals; ++i) {
        whole *= 10;
    }
    const Extended scale = Extended::FromInteger(whole);
    return {Extended::FromInteger(whole - tolerance.numerator) / scale,
            Extended::FromInteger(whole + tolerance.numerator) / scale};
}

// The formulas of network_calc.h in extended precision without the roundings to double, for
// positive values only (no division by zero can occur).
struct Delta {
    Extended rd1, rd2, rd3;
};
struct Star {
    Extended rs1, rs2, rs3;
};

Star ToStar(const Delta& d)
{
    const Extended sum = d.rd1 + d.rd2 + d.rd3;
    return {d.rd1 * d.rd2 / sum, d.rd2 * d.rd3 / sum, d.rd1 * d.rd3 / sum};
}

Extended Bridge(const Star& s, const Extended& r4, const Extended& r5)
{
    const Extended left = s.rs3 + r4;
    const Extended right = s.rs2 + r5;
    return left * right / (left + right) + s.rs1;
}

// A bound's text in a fixed buffer: the integer digits (at most 328: a result near the top of the
// double range at a corner of a tolerance just below 100 %), the point and ten decimals.
class BoundText {
public:
    [[nodiscard]] std::string_view view() const { return {chars_.data(), size_}; }
    void Append(char c)
    {
        assert(size_ < chars_.size());
        chars_[size_++] = c;
    }
    void Append(char c, std::size_t count)
    {
        for (std::size_t i = 0; i < count; ++i) {
            Append(c);
        }
    }

private:
    std::array<char, 400> chars_;  // only the first size_ are written and read
    std::size_t size_ = 0;
};

// The wanted bound of a positive value: widened by 2^-56 relative, scaled so that at most 63
// bits of integer remain (10^10, or less from 10^9 on), rounded to an integer downwards or
// upwards and written back with the point in its place.
BoundText FormatBound(const Extended& value, bool upper)
{
    const Extended widen = Extended::FromBinary(false, std::uint64_t{1}, -56);
    const Extended limit = Extended::FromBinary(false, std::uint64_t{1}, 63);
    int places = 10;
    Extended scaled = value * Extended::PowerOfTen(places);
    while (!Less(scaled, limit)) {
        --places;
        scaled = extended::ScaleByPowerOfTen(value, places);
    }
    const Extended one = Extended::FromInteger(1);
    scaled = scaled * (upper ? one + widen : one - widen);
    std::uint64_t integer = scaled.RoundToInteger();
    const Extended rounded = Extended::FromInteger(integer);
    if (upper && Less(rounded, scaled)) {
        ++integer;
    } else if (!upper && Less(scaled, rounded)) {
        --integer;
    }
    // integer · 10^-places with ten decimals: its digits, at least places + 1 of them, then zeros
    // for the places below 10^-places.
    std::array<char, 20> digits;
    std::size_t count = 0;
    do {
        digits[count++] = static_cast<char>('0' + integer % 10);
        integer /= 10;
    } while (integer != 0);
    const std::size_t fraction = places > 0 ? static_cast<std::size_t>(places) : 0;
    while (count <= fraction) {
        digits[count++] = '0';
    }
    BoundText text;
    for (std::size_t i = count; i-- > fraction;) {
        text.Append(digits[i]);
    }
    if (places < 0) {
        text.Append('0', static_cast<std::size_t>(-places));
    }
    text.Append('.');
    for (std::size_t i = fraction; i-- > 0;) {
        text.Append(digits[i]);
    }
    text.Append('0', 10 - fraction);
    return text;
}

constexpr std::string_view kNoRange = "kein Bereich: ein gegebener Wert ist null oder negativ";

bool AllPositive(std::initializer_list<double> values)
{
    for (const double value : values) {
        if (!(value > 0)) {
            return false;
        }
    }
    return true;
}

// The names of a range's two items.
struct RangeNames {
    std::string_view low;
    std::string_view high;
};

void WriteRange(const ItemSink& sink, RangeNames names, const Extended& low, const Extended& high)
{
    sink(names.low, FormatBound(low, false).view());
    sink(names.high, FormatBound(high, true).view());
}

void WriteNamedRange(const ItemSink& sink, const std::string& name, const Extended& low, const Extended& high)
{
    WriteRange(sink, RangeNames{name + "_min", name + "_max"}, low, high);
}

// A value within the tolerance, at its lower or upper end.
struct Corner {
    Factors factors;
    Extended operator()(double value, bool high) const
    {
        return Extended::FromDouble(value) * (high ? factors.high : factors.low);
    }
};

}  // namespace

std::optional<Tolerance> ParseTolerance(std::string_view text)
{
    if (text.ends_with('%')) {
        text.remove_suffix(1);
        while (text.ends_with(' ')) {
            text.remove_suffix(1);
        }
    }
    Tolerance tolerance;
    bool point = false;
    bool anyDigit = false;
    for (const char c : text) {
        if (c == '.' || c == ',') {
            if (point) {
                return std::nullopt;
            }
            point = true;
            continue;
        }
        if (c < '0' || c > '9') {
            return std::nullopt;
        }
        anyDigit = true;
        if (point) {
            if (tolerance.decimals == 16) {
                return std::nullopt;
            }
            ++tolerance.decimals;
        }
        if (tolerance.numerator > 1'000'000'000'000'000'000ULL) {
            return std::nullopt;
        }
        tolerance.numerator = tolerance.numerator * 10 + static_cast<std::uint64_t>(c - '0');
    }
    std::uint64_t whole = 100;
    for (int i = 0; i < tolerance.decimals; ++i) {
        whole *= 10;
    }
    if (!anyDigit || tolerance.numerator >= whole) {
        return std::nullopt;
    }
    return tolerance;
}

std::string FormatLowerBound(double value)
{
    return std::string(FormatBound(Extended::FromDouble(value), false).view());
}

std::string FormatUpperBound(double value)
{
    return std::string(FormatBound(Extended::FromDouble(value), true).view());
}

void WriteToleranceRanges(const RunValues& run, const Tolerance& tolerance, const ItemSink& sink)
{
    const Corner at{ToleranceFactors(tolerance)};
    // Which corner each bound lies at: true for a value at its upper end.
    if (run.direction == Direction::DeltaToStar) {
        const DeltaValues& d = run.delta;
        if (AllPositive({d.rd1, d.rd2, d.rd3})) {
            // Rs1 = Rd1·Rd2/S and its two companions, each at the corner it needs.
            const auto product = [&](bool h1, bool h2, bool h3, int first, int second) {
                const std::array<Extended, 3> rd = {at(d.rd1, h1), at(d.rd2, h2), at(d.rd3, h3)};
                return rd[static_cast<std::size_t>(first)] * rd[static_cast<std::size_t>(second)] /
                       (rd[0] + rd[1] + rd[2]);
            };
            WriteRange(sink, {"Rs1_min", "Rs1_max"}, product(false, false, true, 0, 1),
                       product(true, true, false, 0, 1));
            WriteRange(sink, {"Rs2_min", "Rs2_max"}, product(true, false, false, 1, 2),
                       product(false, true, true, 1, 2));
            WriteRange(sink, {"Rs3_min", "Rs3_max"}, product(false, true, false, 0, 2),
                       product(true, false, true, 0, 2));
        } else {
            sink("Toleranz", kNoRange);
        }
        if (run.withTotal) {
            if (AllPositive({d.rd1, d.rd2, d.rd3, run.r4, run.r5})) {
                const auto total = [&](bool h) {
                    return Bridge(ToStar({at(d.rd1, h), at(d.rd2, h), at(d.rd3, h)}), at(run.r4, h),
                                  at(run.r5, h));
                };
                WriteRange(sink, {"Rges_min", "Rges_max"}, total(false), total(true));
            } else {
                sink("Rges_Toleranz", kNoRange);
            }
        }
        return;
    }
    const StarValues& s = run.star;
    if (AllPositive({s.rs1, s.rs2, s.rs3})) {
        // Rd1 = Rs1·Rs3/Rs2 + Rs1 + Rs3 and its two companions.
        const auto rd1 = [&](bool h) {
            const Extended a = at(s.rs1, h), c = at(s.rs3, h);
            return a * c / at(s.rs2, !h) + a + c;
        };
        const auto rd2 = [&](bool h) {
            const Extended a = at(s.rs1, h), b = at(s.rs2, h);
            return a * b / at(s.rs3, !h) + a + b;
        };
        const auto rd3 = [&](bool h) {
            const Extended b = at(s.rs2, h), c = at(s.rs3, h);
            return b * c / at(s.rs1, !h) + b + c;
        };
        WriteRange(sink, {"Rd1_min", "Rd1_max"}, rd1(false), rd1(true));
        WriteRange(sink, {"Rd2_min", "Rd2_max"}, rd2(false), rd2(true));
        WriteRange(sink, {"Rd3_min", "Rd3_max"}, rd3(false), rd3(true));
    } else {
        sink("Toleranz", kNoRange);
    }
    if (run.withTotal) {
        if (AllPositive({s.rs1, s.rs2, s.rs3, run.r4, run.r5})) {
            const auto total = [&](bool h) {
                return Bridge({at(s.rs1, h), at(s.rs2, h), at(s.rs3, h)}, at(run.r4, h), at(run.r5, h));
            };
            WriteRange(sink, {"Rges_min", "Rges_max"}, total(false), total(true));
        } else {
            sink("Rges_Toleranz", kNoRange);
        }
    }
}

void WriteSeriesToleranceRanges(const SeriesComparison& comparison, const RunValues& run,
                                const Tolerance& tolerance, const ItemSink& sink)
{
    if (!comparison.built) {
        return;
    }
    const Corner at{ToleranceFactors(tolerance)};
    const std::string series(StandardSeriesName(comparison.series));
    const double p1 = comparison.parts[0].value;
    const double p2 = comparison.parts[1].value;
    const double p3 = comparison.parts[2].value;
    const bool builtStar = comparison.direction == Direction::DeltaToStar;
    // Every terminal resistance and the total grow with every part: all low, or all high.
    const auto terminals = [&](bool h) -> std::array<Extended, 3> {
        const Extended a = at(p1, h), b = at(p2, h), c = at(p3, h);
        if (builtStar) {
            return {a + c, a + b, b + c};  // AB = Rs1 + Rs3, AC = Rs1 + Rs2, BC = Rs2 + Rs3
        }
        const Extended sum = a + b + c;
        return {a * (b + c) / sum, b * (a + c) / sum, c * (a + b) / sum};
    };
    const std::array<Extended, 3> low = terminals(false);
    const std::array<Extended, 3> high = terminals(true);
    WriteNamedRange(sink, "R_AB_" + series, low[0], high[0]);
    WriteNamedRange(sink, "R_AC_" + series, low[1], high[1]);
    WriteNamedRange(sink, "R_BC_" + series, low[2], high[2]);
    if (!comparison.withTotal) {
        return;
    }
    if (!AllPositive({run.r4, run.r5})) {
        sink("Rges_" + series + "_Toleranz", kNoRange);
        return;
    }
    const auto total = [&](bool h) {
        const Extended a = at(p1, h), b = at(p2, h), c = at(p3, h);
        const Star star = builtStar ? Star{a, b, c} : ToStar({a, b, c});
        return Bridge(star, at(run.r4, h), at(run.r5, h));
    };
    WriteNamedRange(sink, "Rges_" + series, total(false), total(true));
}

}  // namespace korvalin
