#pragma once

#include <array>
#include <cstddef>
#include <string>
#include <string_view>

// Delta <-> star conversion of a three-resistor network and the total of the bridge that R4 and R5
// complete. Node names, as in the window's picture: terminal A at the top, corners B (left) and C
// (right), terminal D at the bottom.
//   Delta: Rd1 A-B, Rd2 A-C, Rd3 B-C.   Star: Rs1 A-centre, Rs3 B-centre, Rs2 C-centre.
//   Bridge: R4 B-D, R5 C-D; Rges is the resistance between A and D.
// Zero and negative values are computed like any others.
namespace korvalin {

struct DeltaValues {
    double rd1 = 0;
    double rd2 = 0;
    double rd3 = 0;
};

struct StarValues {
    double rs1 = 0;
    double rs2 = 0;
    double rs3 = 0;
};

// The formulas are evaluated in x87 extended precision (64-bit significand, the same on every
// machine), each result rounded to a double once.
// They throw ArithmeticError with
//   "Gleitkommadivision durch Null"  for a non-zero value divided by zero,
//   "Ungültige Gleitkommaoperation"  for zero divided by zero,
//   "Gleitkommaüberlauf"             for a result beyond the double range;
// results too small for a double quietly become denormal or zero.

// S = Rd1 + Rd2 + Rd3 (rounded to a double); Rs1 = Rd1·Rd2/S, Rs2 = Rd2·Rd3/S, Rs3 = Rd1·Rd3/S.
//   DeltaToStar({40, 60, 20}) -> {20, 10, 6.666...}
StarValues DeltaToStar(const DeltaValues& delta);

// Rd1 = Rs1·Rs3/Rs2 + Rs1 + Rs3, Rd2 = Rs1·Rs2/Rs3 + Rs1 + Rs2, Rd3 = Rs2·Rs3/Rs1 + Rs2 + Rs3.
//   StarToDelta({20, 10, 5}) -> {35, 70, 17.5}
DeltaValues StarToDelta(const StarValues& star);

// Rs1 in series with (Rs3 + R4) parallel to (Rs2 + R5).
//   BridgeTotal({20, 10, 20.0 / 3}, 10, 20) -> 30.714285714...
double BridgeTotal(const StarValues& star, double r4, double r5);

enum class Direction { DeltaToStar = 0, StarToDelta = 1 };

// The nine edit fields of the window by role; the numbering is the window's Edit1 ... Edit9.
enum class Field : std::size_t { Rd1, Rd2, Rd3, Rs1, Rs2, Rs3, R4, R5, Rges };
inline constexpr std::size_t kFieldCount = 9;

// "Rd1", "Rs2", "R4", "Rges", ...: the name of a field's resistor, as the picture labels it.
std::string_view FieldName(Field field);

// The fields a calculation reads and writes. The window binds its live edit fields here, so a
// result written before a later step fails is already in its field when the error is reported.
class FieldSet {
public:
    virtual ~FieldSet() = default;
    [[nodiscard]] virtual std::string Text(Field field) const = 0;
    virtual void SetText(Field field, std::string_view text) = 0;

protected:
    FieldSet() = default;
    FieldSet(const FieldSet&) = default;
    FieldSet& operator=(const FieldSet&) = default;
};

// Nine plain texts, for callers without a window.
class TextFieldSet final : public FieldSet {
public:
    TextFieldSet() = default;
    explicit TextFieldSet(const std::array<std::string, kFieldCount>& texts) : texts_(texts) {}

    [[nodiscard]] std::string Text(Field field) const override;
    void SetText(Field field, std::string_view text) override;

private:
    std::array<std::string, kFieldCount> texts_;
};

// One press of "Berechnen":
//  1. Conversion: DeltaToStar reads Rd1, Rd2, Rd3 (in this order) and writes Rs1, Rs2, Rs3;
//     StarToDelta reads Rs1, Rs2, Rs3 and writes Rd1, Rd2, Rd3.
//  2. Only withTotal: reads R4, then R5, and writes Rges = BridgeTotal of the star values (the
//     ones just computed, or just read) and R4, R5. Otherwise R4, R5 and Rges are left alone.
// Each step parses and computes everything before it writes, so a failing step changes none of its
// own fields, while the conversion results stay written when the total step fails.
// Throws NumberError or ArithmeticError (see ParseNumber and the formulas); catches nothing.
void CalculationRun(FieldSet& fields, Direction direction, bool withTotal, char decimalSeparator);

// How field texts are read: as the window reads them (ParseNumber), or also in engineering
// notation ("4k7", "4.7k"; ParseEngineeringNumber, engineering_notation.h).
enum class Notation { Plain, Engineering };

// The values of a run as read and as computed, before they became texts: for callers that go on
// with them (the comparison with standard values, standard_values.h). The side that was not
// computed is the one read; r4, r5 and total are 0 without the total.
struct RunValues {
    Direction direction = Direction::DeltaToStar;
    DeltaValues delta;
    StarValues star;
    bool withTotal = false;
    double r4 = 0;
    double r5 = 0;
    double total = 0;
};

// The same run, reading the field texts in the given notation; returns the values when the whole
// run succeeded. With Notation::Plain it writes exactly what the four-argument form writes.
RunValues CalculationRun(FieldSet& fields, Direction direction, bool withTotal, char decimalSeparator,
                         Notation notation);

}  // namespace korvalin
