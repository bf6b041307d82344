#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "core/standard_values.h"
#include "core/tolerance.h"

// The options of korvalin-calc, read with getopt_long. Option parsing stops at the first word
// that is not an option (or after "--"), so everything from the direction word on reaches the
// calculation untouched: "delta-to-star -5 ' 40 ' 1e3" passes "-5" and " 40 " as field texts.
namespace korvalin::cli {

enum class Mode { Single, Batch, Help, Version };

struct Options {
    Mode mode = Mode::Single;
    // From -d/--decimal-separator; otherwise the locale's separator is used.
    std::optional<char> decimalSeparator;
    bool lineBuffered = false;
    // -e/--engineering: field texts may use engineering notation.
    bool engineering = false;
    // --series=NAME: compare the results with the nearest values of this E series.
    std::optional<StandardSeries> series;
    // -j/--complex: field texts are impedances R+jX, results complex.
    bool complex = false;
    // --polar (with -j): magnitude and angle after each result.
    bool polar = false;
    // --tolerance=T%: the ranges of the results for parts within T of the given values.
    std::optional<Tolerance> tolerance;
    // Single mode: the direction word and the field texts. Batch mode: nothing or the FILE.
    std::vector<std::string_view> operands;
};

// What was wrong with the command line, one German line without the program name:
// "Unbekannte Option '-x'.", "Option '-d' braucht ein Dezimaltrennzeichen.".
struct UsageError {
    std::string message;
};

// Reads argv. Options may be given in every getopt_long form: "-d ,", "-d,",
// "--decimal-separator ,", "--decimal-separator=,". Does not print anything.
std::variant<Options, UsageError> ParseCommandLine(int argc, char** argv);

// The --help text, at most 80 columns wide.
extern const std::string_view kHelpText;

}  // namespace korvalin::cli
