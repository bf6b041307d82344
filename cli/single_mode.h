#pragma once

#include "cli/output.h"
#include "cli/request.h"

namespace korvalin::cli {

// One network from the command line: each result as a line "Rs1=20.0000000000" on the output the
// moment the run writes it, so a run that fails in its total step still shows its conversion; the
// error message goes to stderr. Returns kExitSuccess or kExitCalculationFailed.
// Throws WriteError.
int RunSingle(const Request& request, const RunSettings& settings, Output& output);

}  // namespace korvalin::cli
