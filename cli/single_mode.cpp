/*
 * Prints one request's results as name=text lines and turns a failure message into stderr output
 * and an exit code.
 */
#include "cli/single_mode.h"

#include <cstdio>
#include <string>
#include <string_view>

#include "cli/exit_code.h"

namespace korvalin::cli {

int RunSingle(const Request& request, const RunSettings& settings, Output& output)
{
    std::string line;
    const auto sink = [&](std::string_view name, std::string_view text) {
        line.assign(name).append("=").append(text);
        output.WriteLine(line);
    };
    const auto failure = RunRequest(request, settings, sink);
    // Runs after a failure too, since results may have been written before it.
    output.Finish();
    if (failure) {
        std::fprintf(stderr, "%s\n", failure->c_str());
        return kExitCalculationFailed;
    }
    return kExitSuccess;
}

}  // namespace korvalin::cli
