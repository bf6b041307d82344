#include "cli/tool.h"

#include <cstdio>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <variant>

#include "cli/batch_mode.h"
#include "cli/command_line.h"
#include "cli/exit_code.h"
#include "cli/output.h"
#include "cli/platform.h"
#include "cli/request.h"
#include "cli/single_mode.h"
#include "core/decimal_separator.h"

namespace korvalin::cli {

namespace {

int ReportUsageError(std::string_view message)
{
    PrintError(message);
    std::fputs("Aufrufhilfe: korvalin-calc --help\n", stderr);
    return kExitUsage;
}

// A field text that is one of the tool's options as the user would write it before the direction
// word ("-e", "-j", "-d,", "--series=E24"); "-5" and "-.5" are values.
bool LooksLikeOption(std::string_view text)
{
    if (text.starts_with("--")) {
        return text.size() > 2 && text[2] >= 'a' && text[2] <= 'z';
    }
    if (text.size() < 2 || text[0] != '-') {
        return false;
    }
    const char letter = text[1];
    return (text.size() == 2 && (letter == 'e' || letter == 'j' || letter == 'h' || letter == 'd')) ||
           (letter == 'd' && text.size() == 3);
}

// After a failed call whose field texts hold an option: options are read only before the
// direction word, and this one was taken as a value.
void HintAtMisplacedOption(std::span<const std::string_view> texts)
{
    for (const std::string_view text : texts) {
        if (LooksLikeOption(text)) {
            const std::string hint =
                "Hinweis: Optionen stehen vor der Richtung (" + Quoted(text) + " wurde als Wert gelesen).\n";
            std::fputs(hint.c_str(), stderr);
            return;
        }
    }
}

int RunBatchMode(const Options& options, const RunSettings& settings)
{
    if (options.operands.size() > 1) {
        return ReportUsageError("--batch liest höchstens eine DATEI, gegeben: " +
                                std::to_string(options.operands.size()) + ".");
    }
    // Line by line for a person at a terminal or a co-process waiting for each answer; in large
    // blocks for files and pipes, where that is many times faster.
    Output output(stdout, options.lineBuffered || IsTerminal(stdout));
    const std::optional<std::string_view> file =
        options.operands.empty() ? std::nullopt : std::optional(options.operands.front());
    return RunBatch(file, settings, output);
}

int RunSingleMode(const Options& options, const RunSettings& settings)
{
    const std::string_view directionWord = options.operands.empty() ? "" : options.operands.front();
    const std::span<const std::string_view> texts =
        options.operands.empty() ? std::span<const std::string_view>() : std::span(options.operands).subspan(1);
    const auto parsed = ParseRequest(directionWord, texts);
    if (const auto* problem = std::get_if<RequestProblem>(&parsed)) {
        const int exitCode = ReportUsageError(problem->message);
        HintAtMisplacedOption(texts);
        return exitCode;
    }
    Output output(stdout, false);
    const int exitCode = RunSingle(std::get<Request>(parsed), settings, output);
    if (exitCode == kExitCalculationFailed) {
        HintAtMisplacedOption(texts);
    }
    return exitCode;
}

// Asks the locale only when no -d was given.
RunSettings Settings(const Options& options)
{
    RunSettings settings;
    settings.decimalSeparator = options.decimalSeparator ? *options.decimalSeparator : ReadLocaleDecimalSeparator();
    settings.notation = options.engineering ? Notation::Engineering : Notation::Plain;
    settings.series = options.series;
    settings.complex = options.complex;
    settings.polar = options.polar;
    settings.tolerance = options.tolerance;
    return settings;
}

int RunMode(const Options& options)
{
    switch (options.mode) {
    case Mode::Help: {
        Output output(stdout, false);
        output.Write(kHelpText);
        output.Finish();
        return kExitSuccess;
    }
    case Mode::Version: {
        Output output(stdout, false);
        output.WriteLine("korvalin-calc " KORVALIN_VERSION);
        output.Finish();
        return kExitSuccess;
    }
    case Mode::Batch:
        return RunBatchMode(options, Settings(options));
    case Mode::Single:
        break;
    }
    return RunSingleMode(options, Settings(options));
}

}  // namespace

int RunTool(int argc, char** argv)
{
    const auto parsed = ParseCommandLine(argc, argv);
    if (const auto* problem = std::get_if<UsageError>(&parsed)) {
        return ReportUsageError(problem->message);
    }
    try {
        return RunMode(std::get<Options>(parsed));
    } catch (const WriteError& error) {
        PrintError(error.what());
        return kExitWriteFailed;
    }
}

}  // namespace korvalin::cli
