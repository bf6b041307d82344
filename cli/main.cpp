// korvalin-calc: the window's calculation for terminals and scripts; see tool.h and --help.

#include "cli/platform.h"
#include "cli/tool.h"

int main(int argc, char** argv)
{
    korvalin::cli::ReserveStandardDescriptors();
    korvalin::cli::PrepareConsoleOutput();
    return korvalin::cli::RunTool(argc, argv);
}
