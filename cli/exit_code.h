#pragma once

namespace korvalin::cli {

// The console tool's documented exit codes (--help, the manual page).
enum ExitCode : int {
    kExitSuccess = 0,
    // Single mode: the calculation failed. Batch mode: at least one line failed.
    kExitCalculationFailed = 1,
    // Wrong command line, or the batch FILE cannot be read.
    kExitUsage = 2,
    // The results could not be written (full disk, closed stdout, closed pipe).
    kExitWriteFailed = 3,
};

}  // namespace korvalin::cli
