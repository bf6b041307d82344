#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string_view>
#include <type_traits>

#include "core/network_calc.h"
#include "core/number_text.h"

// Standard resistor values: the E series of IEC 60063, and how far a network built from them is
// from the one computed. The values are the standard's table values, which for E24 and E192 are
// not all the rounded powers 10^(i/n): E24 has 2.7, 3.0, 3.3, 3.6, 3.9, 4.3, 4.7 and 8.2 where
// the powers give 2.6, 2.9, 3.2, 3.5, 3.8, 4.2, 4.6 and 8.3, E192 has 9.20 for 9.19.
namespace korvalin {

enum class StandardSeries { E3, E6, E12, E24, E48, E96, E192 };

inline constexpr std::array<StandardSeries, 7> kStandardSeries = {
    StandardSeries::E3,  StandardSeries::E6,  StandardSeries::E12,  StandardSeries::E24,
    StandardSeries::E48, StandardSeries::E96, StandardSeries::E192,
};

// "E3", "E6", ..., "E192", exactly so; nothing for any other text ("e24", "E25").
std::optional<StandardSeries> StandardSeriesByName(std::string_view name);
std::string_view StandardSeriesName(StandardSeries series);

// One decade of the series as its table gives it, as three-digit integers for 1.00 ... 9.88:
//   E3 -> {100, 220, 470}      E24 -> {100, 110, 120, 130, 150, ..., 820, 910}
//   E192 -> {100, 101, 102, 104, ..., 976, 988}
std::span<const std::uint16_t> StandardSeriesDecade(StandardSeries series);

// Values are taken from the decades 0.1 Ω to 9.88 GΩ and 10 GΩ.
enum class StandardValueStatus {
    Found,
    Zero,
    Negative,
    // The nearest value of the series lies below 0.1 Ω or above 10 GΩ (also for infinity and
    // NaN, which no run gives).
    BelowRange,
    AboveRange,
};

struct StandardValue {
    StandardValueStatus status = StandardValueStatus::Zero;
    // Only when found: the standard value, the double ParseNumber reads from its decimal text
    // ("6.8" -> 6.8), its FormatResult text (kept with the series' values for the whole run), and
    // (value - wanted) / wanted * 100.
    double value = 0;
    std::string_view text;
    double deviationPercent = 0;
};

// The series value nearest to `wanted`: the one with the smallest difference, and so the smallest
// deviation in per cent. Decided on `wanted` as its ten-decimal text (FormatResult) shows it, so
// what the user reads decides: a value exactly in the middle between two neighbours (the
// arithmetic mean: 4900 between 4700 and 5100 in E24) gets the larger one, which is also the
// nearer one in ratio. Deviations are computed in extended precision and rounded once.
//   NearestStandardValue(6.6666666667, E24) -> 6.8, +2 %
//   NearestStandardValue(4900, E24)         -> 5100       NearestStandardValue(4899.99, E24) -> 4700
//   NearestStandardValue(0.0955, E24)       -> 0.1        NearestStandardValue(0.095, E24) -> below range
//   NearestStandardValue(1.04e10, E24)      -> 1e10       NearestStandardValue(1.06e10, E24) -> above range
//   NearestStandardValue(0, E24)            -> zero       NearestStandardValue(-5, E24) -> negative
// Does not throw except std::bad_alloc (the values of a series are listed on its first use).
StandardValue NearestStandardValue(double wanted, StandardSeries series);

// The resistance between two terminals with the third one open.
struct TerminalResistances {
    double ab = 0;
    double ac = 0;
    double bc = 0;
};

// AB = Rs1 + Rs3, AC = Rs1 + Rs2, BC = Rs2 + Rs3, each computed in extended precision and
// rounded once. Throws ArithmeticError("Gleitkommaüberlauf") for a sum beyond the double range.
//   StarTerminalResistances({20, 10, 20.0 / 3}) -> {26.666..., 30, 16.666...}
TerminalResistances StarTerminalResistances(const StarValues& star);

// AB = Rd1 (Rd2 + Rd3) / S, AC = Rd2 (Rd1 + Rd3) / S, BC = Rd3 (Rd1 + Rd2) / S with
// S = Rd1 + Rd2 + Rd3: one resistor parallel to the other two in series. Throws ArithmeticError
// as the conversion formulas do (network_calc.h).
//   DeltaTerminalResistances({40, 60, 20}) -> {26.666..., 30, 16.666...}
TerminalResistances DeltaTerminalResistances(const DeltaValues& delta);

// (actual - wanted) / wanted * 100 in extended precision, rounded once. Throws ArithmeticError
// for wanted == 0.
double DeviationPercent(double actual, double wanted);

// A run's results put against the network built from the nearest standard values.
struct SeriesComparison {
    StandardSeries series = StandardSeries::E24;
    Direction direction = Direction::DeltaToStar;
    // For the three computed resistors: Rs1, Rs2, Rs3 (delta-to-star) or Rd1, Rd2, Rd3.
    std::array<StandardValue, 3> parts;
    // Whether all three were found; everything below is set only then.
    bool built = false;
    // Between the terminals: the network the run was given, and the one built.
    TerminalResistances given;
    TerminalResistances fromSeries;
    // The pair deviation (fromSeries against given) of the largest magnitude, with its sign.
    double largestPairDeviationPercent = 0;
    // With the total: the bridge total of the built network with R4 and R5 as given.
    bool withTotal = false;
    double totalFromSeries = 0;
};

// Throws ArithmeticError only where a formula above does (a sum or quotient beyond the double
// range), never for a value that cannot be built.
SeriesComparison CompareWithSeries(const RunValues& run, StandardSeries series);

// Where items go: any callable taking (name, text), referred to for the duration of one call and
// called through one function pointer. Items come by the dozen per answer line in batch mode,
// where a std::function's call and a copy of the callable on the way would cost more than the
// item itself. The callable must outlive the sink, so pass it straight as the argument:
//   WriteSeriesComparison(comparison, [&](std::string_view name, std::string_view text) { ... });
// Numbers are given as a double (sink(name, 2.0)): a callable that also takes (name, double) gets
// them so and writes FormatResult's text itself (WriteResultText, straight into its buffer); any
// other gets the text of FormatResultText.
class ItemSink {
public:
    template <typename Callable>
        requires(!std::is_same_v<std::remove_cvref_t<Callable>, ItemSink> &&
                 std::is_invocable_v<Callable&, std::string_view, std::string_view>)
    // NOLINTNEXTLINE(google-explicit-constructor): converts from a lambda like std::function does
    ItemSink(Callable&& callable) noexcept
        : callable_(const_cast<void*>(static_cast<const void*>(std::addressof(callable)))),
          callWithText_([](void* target, std::string_view name, std::string_view text) {
              (*static_cast<std::remove_reference_t<Callable>*>(target))(name, text);
          }),
          callWithNumber_([](void* target, std::string_view name, double value) {
              auto& call = *static_cast<std::remove_reference_t<Callable>*>(target);
              if constexpr (std::is_invocable_v<Callable&, std::string_view, double>) {
                  call(name, value);
              } else {
                  call(name, FormatResultText(value).view());
              }
          })
    {
    }

    void operator()(std::string_view name, std::string_view text) const { callWithText_(callable_, name, text); }
    // The item NAME=FormatResult(value).
    void operator()(std::string_view name, double value) const { callWithNumber_(callable_, name, value); }

private:
    void* callable_;
    void (*callWithText_)(void* target, std::string_view name, std::string_view text);
    void (*callWithNumber_)(void* target, std::string_view name, double value);
};

// The comparison as NAME=TEXT items, in this order (E24 stands for the series' name, numbers in
// FormatResult's ten-decimal form, deviations in per cent):
//   for each computed resistor, e.g. Rs3:
//     Rs3_E24=6.8000000000  Rs3_E24_Abweichung_Prozent=2.0000000000
//     or one item Rs3_E24=nicht baubar: ... (null, negativ, kleiner/größer als der Bereich)
//   when all three were found:
//     R_AB=...  R_AB_E24=...  R_AC=...  R_AC_E24=...  R_BC=...  R_BC_E24=...
//     Klemmen_E24_Abweichung_max_Prozent=...
//     and with the total: Rges_E24=... (beside the run's Rges)
//   otherwise one item: Netz_E24=nicht baubar: ...
// Exceptions thrown by the sink pass through.
void WriteSeriesComparison(const SeriesComparison& comparison, const ItemSink& sink);

}  // namespace korvalin
