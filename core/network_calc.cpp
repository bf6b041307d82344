/*
 * Turns the texts of resistor fields into doubles, converts them between delta and star form, and
 * writes the results back as texts. CalculationRun drives this: it parses the source side, calls
 * DeltaToStar or StarToDelta, and with the total asked for passes the star values on to
 * BridgeTotal. Those three hand the shared formula templates ResistanceArithmetic, which supplies
 * the extended type, the checked division and the final rounding. Nothing is kept between runs
 * except what the caller's FieldSet holds.
 */
#include "core/network_calc.h"

#include "core/engineering_notation.h"
#include "core/errors.h"
#include "core/extended.h"
#include "core/network_formulas.h"
#include "core/number_text.h"

namespace korvalin {
namespace {

using extended::Extended;

// Resistances: the formulas compute in extended reals, each result rounded to a double.
struct ResistanceArithmetic {
    using Value = double;
    using Delta = DeltaValues;
    using Star = StarValues;
    using Wide = Extended;

    // Extended precision holds every intermediate value of these formulas (at most about 1e941);
    // only the rounding to a double (Narrow) can leave the range.
    static Wide Widen(double value) { return Extended::FromDouble(value); }
    // Range is tested only here, on the finished value. For a delta of three times 1e300 the
    // product 1e600 is past the double range but fits Wide, and divided by 3e300 it narrows to
    // about 3.33e299.
    static double Narrow(const Wide& value) { return extended::RoundToFiniteDouble(value); }

    // Quotients are tested before they are formed, at the operation that would fault, so a run
    // stops at the first bad division just as it would with hardware traps.
    static Wide Divide(const Wide& numerator, const Wide& denominator)
    {
        // IsZero is also true for negative zero, so 5 / -0 throws instead of giving an infinity.
        if (denominator.IsZero()) {
            throw ArithmeticError(
                std::string(numerator.IsZero() ? kInvalidOperationMessage : kDivisionByZeroMessage));
        }
        return numerator / denominator;
    }
};

}  // namespace

StarValues DeltaToStar(const DeltaValues& delta)
{
    return network_formulas::DeltaToStar<ResistanceArithmetic>(delta);
}

DeltaValues StarToDelta(const StarValues& star)
{
    return network_formulas::StarToDelta<ResistanceArithmetic>(star);
}

double BridgeTotal(const StarValues& star, double r4, double r5)
{
    return network_formulas::BridgeTotal<ResistanceArithmetic>(star, r4, r5);
}

std::string_view FieldName(Field field)
{
    // The order must match the enumerators of Field, whose value is the index: Field::R4 is 6 and
    // picks "R4".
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
    // Copies the characters, so the caller's buffer may go away afterwards.
    texts_.at(static_cast<std::size_t>(field)) = text;
}

void CalculationRun(FieldSet& fields, Direction direction, bool withTotal, char decimalSeparator)
{
    CalculationRun(fields, direction, withTotal, decimalSeparator, Notation::Plain);
}

RunValues CalculationRun(FieldSet& fields, Direction direction, bool withTotal, char decimalSeparator,
                         Notation notation)
{
    const auto read = [&](Field field) {
        const std::string text = fields.Text(field);
        return notation == Notation::Engineering ? ParseEngineeringNumber(text, decimalSeparator)
                                                 : ParseNumber(text, decimalSeparator);
    };

    RunValues values;
    values.direction = direction;
    if (direction == Direction::DeltaToStar) {
        // Separate statements fix the reading order, so with several unreadable texts the first
        // one decides the error.
        values.delta.rd1 = read(Field::Rd1);
        values.delta.rd2 = read(Field::Rd2);
        values.delta.rd3 = read(Field::Rd3);
        values.star = DeltaToStar(values.delta);
        fields.SetText(Field::Rs1, FormatResultText(values.star.rs1).view());
        fields.SetText(Field::Rs2, FormatResultText(values.star.rs2).view());
        fields.SetText(Field::Rs3, FormatResultText(values.star.rs3).view());
    } else {
        values.star.rs1 = read(Field::Rs1);
        values.star.rs2 = read(Field::Rs2);
        values.star.rs3 = read(Field::Rs3);
        values.delta = StarToDelta(values.star);
        fields.SetText(Field::Rd1, FormatResultText(values.delta.rd1).view());
        fields.SetText(Field::Rd2, FormatResultText(values.delta.rd2).view());
        fields.SetText(Field::Rd3, FormatResultText(values.delta.rd3).view());
    }

    if (withTotal) {
        values.withTotal = true;
        values.r4 = read(Field::R4);
        values.r5 = read(Field::R5);
        // Takes the star as doubles, not as the texts just written, so digits lost in formatting
        // don't reach the total.
        values.total = BridgeTotal(values.star, values.r4, values.r5);
        fields.SetText(Field::Rges, FormatResultText(values.total).view());
    }
    return values;
}

}  // namespace korvalin
