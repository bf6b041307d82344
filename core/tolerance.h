#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "core/network_calc.h"
#include "core/standard_values.h"

// The range of a run's results when every given resistor may be off by a tolerance (±1 %, ±5 %):
// what parts within that tolerance of the given values can give. The console tool offers it on
// request (--tolerance); the window does not.
//
// For positive values the extremes lie at corners of the tolerance box: each conversion result is
// monotone in each given resistor (Rs1 = Rd1·Rd2/S grows with Rd1 and Rd2 and falls with Rd3;
// Rd1 = Rs1·Rs3/Rs2 + Rs1 + Rs3 grows with Rs1 and Rs3 and falls with Rs2; the others alike), and
// the resistance between two terminals of a network of resistors, the bridge total among them,
// grows with every resistor of it. So each bound is the formula at one corner, computed in
// extended precision from the exact corner values x·(1 ± t) (each rounded once). The roundings
// of that (a few dozen units of 2^-64 relative, as positive values never cancel) are covered by
// widening each bound by 2^-56 relative, and the bound is then rounded down (the lower one) or up
// (the upper one) at the tenth decimal, so the printed range encloses the true one. Values of
// 10^9 and more are rounded at their 19th significant digit instead, and written with the
// remaining places as zeros, as FormatResult writes them; all digits are written, also from 10^40
// on.
namespace korvalin {

// A tolerance in per cent: numerator / 10^decimals.
struct Tolerance {
    std::uint64_t numerator = 0;
    int decimals = 0;
    bool operator==(const Tolerance&) const = default;
};

// "1%", "0.5%", "0,5 %", "5" (per cent; the "%" may be left out; "." or "," as the point); at
// most 16 decimals; from 0 up to but not including 100 %. Nothing for any other text.
//   ParseTolerance("1%") -> {1, 0}     ParseTolerance("0,25%") -> {25, 2}
//   ParseTolerance("100%") -> nothing  ParseTolerance("-1%") -> nothing
std::optional<Tolerance> ParseTolerance(std::string_view text);

// A positive value's bound, rounded down or up as above:
//   FormatLowerBound(19.0) -> "18.9999999999"   FormatUpperBound(19.0) -> "19.0000000001"
//   FormatUpperBound(1.0 / 3) -> "0.3333333334"  FormatLowerBound(1.0 / 3) -> "0.3333333333"
// Does not throw except std::bad_alloc.
std::string FormatLowerBound(double value);
std::string FormatUpperBound(double value);

// The ranges of the run's results as items, after the results (names as in the run):
//   Rs1_min=...  Rs1_max=...  Rs2_min=... Rs2_max=... Rs3_min=... Rs3_max=...
//   with the total: Rges_min=...  Rges_max=...
// Where a given value of the conversion is zero or negative, one item instead of the six:
//   Toleranz=kein Bereich: ein gegebener Wert ist null oder negativ
// and for the total, where one of its five resistors is:
//   Rges_Toleranz=kein Bereich: ein gegebener Wert ist null oder negativ
// Does not throw except std::bad_alloc and what the sink throws.
//   WriteToleranceRanges(run of delta-to-star 40 60 20, {5, 0}, sink)
//     -> Rs1_min=18.6724137931 (38·57/116)  Rs1_max=21.3387096775 (42·63/124)  Rs2_min=...
// A bound that is itself a ten-decimal number is written one unit further out (7.35 as
// Rs3_max=7.3500000001): the widening moves it past the decimal before the rounding.
void WriteToleranceRanges(const RunValues& run, const Tolerance& tolerance, const ItemSink& sink);

// For the network built from the standard values (when it was built), with parts of that
// tolerance: the range between each pair of terminals, and with the total the bridge total's
// (R4 and R5 within the tolerance as well), beside the given values the comparison wrote:
//   R_AB_E24_min=... R_AB_E24_max=... R_AC_E24_min=... ... Rges_E24_min=... Rges_E24_max=...
// or, for the total with R4 or R5 zero or negative, Rges_E24_Toleranz=kein Bereich: ...
void WriteSeriesToleranceRanges(const SeriesComparison& comparison, const RunValues& run,
                                const Tolerance& tolerance, const ItemSink& sink);

}  // namespace korvalin
