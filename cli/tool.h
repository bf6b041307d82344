#pragma once

// The console tool as a whole: reads the command line, runs single or batch mode and turns every
// outcome into one of the documented exit codes.
namespace korvalin::cli {

enum ExitCode : int {
    kExitSuccess = 0,
    // Single mode: the calculation failed. Batch mode: at least one line failed.
    kExitCalculationFailed = 1,
    // Wrong command line, or the batch FILE cannot be read.
    kExitUsage = 2,
    // The results could not be written (full disk, closed stdout, closed pipe).
    kExitWriteFailed = 3,
};

int RunTool(int argc, char** argv);

}  // namespace korvalin::cli
