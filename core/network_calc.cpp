#include "core/network_calc.h"

#include <cmath>
#include <limits>

#include "core/errors.h"
#include "core/number_text.h"

namespace korvalin {
namespace {

using Extended = long double;
static_assert(std::numeric_limits<Extended>::digits == 64,
              "the formulas need the 64-bit significand of x87 extended precision");

// Quotients are tested before they are formed, at the operation that would fault, so a run stops
// at the first bad division just as it would with hardware traps.
Extended Divide(Extended numerator, Extended denominator)
{
    if (denominator == 0) {
        throw ArithmeticError(
            std::string(numerator == 0 ? kInvalidOperationMessage : kDivisionByZeroMessage));
    }
    return numerator / denominator;
}

// Extended precision holds every intermediate value of these formulas (at most about 1e941);
// only the final rounding to a double can leave the range.
double RoundToDouble(Extended value)
{
    const auto result = static_cast<double>(value);
    if (!std::isfinite(result)) {
        throw ArithmeticError(std::string(kOverflowMessage));
    }
    return result;
}

Extended X(double value)
{
    return static_cast<Extended>(value);
}

}  // namespace

StarValues DeltaToStar(const DeltaValues& delta)
{
    const Extended sum = RoundToDouble(X(delta.rd1) + X(delta.rd2) + X(delta.rd3));
    StarValues star;
    star.rs1 = RoundToDouble(Divide(X(delta.rd1) * X(delta.rd2), sum));
    star.rs2 = RoundToDouble(Divide(X(delta.rd2) * X(delta.rd3), sum));
    star.rs3 = RoundToDouble(Divide(X(delta.rd1) * X(delta.rd3), sum));
    return star;
}

DeltaValues StarToDelta(const StarValues& star)
{
    DeltaValues delta;
    delta.rd1 = RoundToDouble(Divide(X(star.rs1) * X(star.rs3), X(star.rs2)) + X(star.rs1) + X(star.rs3));
    delta.rd2 = RoundToDouble(Divide(X(star.rs1) * X(star.rs2), X(star.rs3)) + X(star.rs1) + X(star.rs2));
    delta.rd3 = RoundToDouble(Divide(X(star.rs2) * X(star.rs3), X(star.rs1)) + X(star.rs2) + X(star.rs3));
    return delta;
}

double BridgeTotal(const StarValues& star, double r4, double r5)
{
    const Extended left = X(star.rs3) + X(r4);
    const Extended right = X(star.rs2) + X(r5);
    return RoundToDouble(Divide(left * right, left + right) + X(star.rs1));
}

std::string_view FieldName(Field field)
{
    static constexpr std::array<std::string_view, kFieldCount> kNames = {"Rd1", "Rd2", "Rd3", "Rs1", "Rs2",
                                                                         "Rs3", "R4",  "R5",  "Rges"};
    return kNames.at(static_cast<std::size_t>(field));
}

std::string TextFieldSet::Text(Field field) const
{
    return texts_.at(static_cast<std::size_t>(field));
}

void TextFieldSet::SetText(Field field, std::string_view text)
{
    texts_.at(static_cast<std::size_t>(field)) = text;
}

void CalculationRun(FieldSet& fields, Direction direction, bool withTotal, char decimalSeparator)
{
    const auto read = [&](Field field) { return ParseNumber(fields.Text(field), decimalSeparator); };

    StarValues star;
    if (direction == Direction::DeltaToStar) {
        DeltaValues delta;
        delta.rd1 = read(Field::Rd1);
        delta.rd2 = read(Field::Rd2);
        delta.rd3 = read(Field::Rd3);
        star = DeltaToStar(delta);
        fields.SetText(Field::Rs1, FormatResultText(star.rs1).view());
        fields.SetText(Field::Rs2, FormatResultText(star.rs2).view());
        fields.SetText(Field::Rs3, FormatResultText(star.rs3).view());
    } else {
        star.rs1 = read(Field::Rs1);
        star.rs2 = read(Field::Rs2);
        star.rs3 = read(Field::Rs3);
        const DeltaValues delta = StarToDelta(star);
        fields.SetText(Field::Rd1, FormatResultText(delta.rd1).view());
        fields.SetText(Field::Rd2, FormatResultText(delta.rd2).view());
        fields.SetText(Field::Rd3, FormatResultText(delta.rd3).view());
    }

    if (withTotal) {
        const double r4 = read(Field::R4);
        const double r5 = read(Field::R5);
        fields.SetText(Field::Rges, FormatResultText(BridgeTotal(star, r4, r5)).view());
    }
}

}  // namespace korvalin
