#pragma once

// The console tool as a whole: reads the command line, runs single or batch mode and turns every
// outcome into one of the exit codes of exit_code.h.
namespace korvalin::cli {

int RunTool(int argc, char** argv);

}  // namespace korvalin::cli
