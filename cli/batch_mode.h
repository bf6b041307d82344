#pragma once

#include <cstddef>
#include <optional>
#include <string_view>

#include "cli/output.h"
#include "cli/request.h"

// Batch mode: many networks in one process, one per line, as a script or a co-process sends them.
//
// Input line:  the direction word, then 3 or 5 field texts, separated by TAB; a final CR is
//              dropped, so files from Windows work.
// Output line: exactly one per input line, TAB-separated: "NAME=TEXT" for each item in the
//              order the run writes it (the results, then with --tolerance their ranges, with
//              --series the comparison's items; RunRequest), and for a failed line, last,
//              "error=MESSAGE" with the message single mode shows (a malformed line gets its
//              usage message):
//   "delta-to-star\t40\t60\t20\t10\t20" -> "Rs1=20.0000000000\tRs2=10.0000000000\tRs3=6.6666666667\tRges=30.7142857143"
//   "delta-to-star\t40\tabc\t20"        -> "error='abc' ist kein gültiger Gleitkommawert."
//   "star-to-delta\t0\t0\t0"            -> "error=Ungültige Gleitkommaoperation."
// The input is read in blocks and answered as it arrives, so memory stays bounded whatever its
// size: a line longer than kMaxLineLength is answered with an error and skipped.
namespace korvalin::cli {

inline constexpr std::size_t kMaxLineLength = std::size_t{1} << 20;

// Reads FILE (stdin when absent or "-") to its end. Returns kExitSuccess when every line
// succeeded, kExitCalculationFailed when any failed, kExitUsage when FILE cannot be opened or
// read (with a message on stderr). Throws WriteError.
int RunBatch(std::optional<std::string_view> file, const RunSettings& settings, Output& output);

}  // namespace korvalin::cli
