#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <variant>

#include "core/network_calc.h"
#include "core/standard_values.h"
#include "core/tolerance.h"

// One network to calculate, as the command line or one line of a batch file gives it: the
// direction word, then three field texts (or five with R4 and R5). Single mode and batch mode
// share this, so both accept the same requests and give the same answers and messages.
namespace korvalin::cli {

struct Request {
    Direction direction = Direction::DeltaToStar;
    // The field texts exactly as given: Rd1..Rd3 or Rs1..Rs3, then R4 and R5 if present.
    std::span<const std::string_view> texts;
};

// The German text of a malformed request, e.g. "Unbekannte Richtung 'sideways' (erwartet:
// delta-to-star oder star-to-delta)."; text for the user, already escaped.
struct RequestProblem {
    std::string message;
};

// "delta-to-star" / "star-to-delta" with 3 or 5 texts; any other word or count is a problem:
//   ParseRequest("delta-to-star", {"40", "60", "20"}) -> Request
//   ParseRequest("", {})                              -> "Richtung fehlt (delta-to-star oder star-to-delta)."
//   ParseRequest("delta-to-star", {"1", "2", "3", "4"})
//       -> "Drei Werte erwartet, oder fünf mit R4 und R5; gegeben: 4."
std::variant<Request, RequestProblem> ParseRequest(std::string_view directionWord,
                                                   std::span<const std::string_view> texts);

// How the field texts of every request are read, and what follows the results.
struct RunSettings {
    char decimalSeparator = '.';
    // -e: field texts may use engineering notation ("4k7", "4.7k").
    Notation notation = Notation::Plain;
    // --series: after the results, the comparison with the nearest standard values.
    std::optional<StandardSeries> series;
    // -j: field texts are impedances (ParseImpedance, complex_network.h); --polar adds the
    // magnitude and the angle of each result. Never together with series or tolerance.
    bool complex = false;
    bool polar = false;
    // --tolerance: after the results (and after the comparison, for the built network), the
    // ranges of parts within the tolerance (tolerance.h).
    std::optional<Tolerance> tolerance;
};

// Receives each result the moment the calculation writes it: the field's name ("Rs1") and text.
using ResultSink = ItemSink;

// Runs the window's calculation on the request. Results go to the sink in the order the run writes
// them; then, with a tolerance, their ranges (WriteToleranceRanges); with a series, the items of
// the comparison (WriteSeriesComparison) and, with a tolerance too, the ranges of the built network
// (WriteSeriesToleranceRanges). With complex the run is ComplexCalculationRun instead. A failed
// run writes no comparison and no ranges and returns the message as the window's error box shows
// it (with its full stop), escaped by EscapeForTerminal: "'abc' ist kein gültiger Gleitkommawert.".
// Exceptions thrown by the sink pass through.
std::optional<std::string> RunRequest(const Request& request, const RunSettings& settings, const ResultSink& sink);

// Text safe to print on a terminal: every byte of a control character, C0 (U+0000..U+001F), DEL
// and C1 (U+0080..U+009F, which a terminal may act on as ESC sequences), of a bidirectional
// formatting character (U+202A..U+202E, U+2066..U+2069, which make a terminal reorder what it
// shows), and every byte that is not part of well-formed UTF-8 (a stray or missing continuation
// byte, an overlong form, a surrogate, anything above U+10FFFF) becomes "\xHH", so a field text
// cannot clear the screen, change colours, reorder the line or leave broken text behind. All
// other text, any script, stays as it is. Never throws anything but std::bad_alloc.
//   EscapeForTerminal("\x1b[2J40")     -> "\\x1b[2J40"
//   EscapeForTerminal("\xc2\x9b" "2J") -> "\\xc2\\x9b2J"    (U+009B, CSI)
//   EscapeForTerminal("\xff\xfe" "1")  -> "\\xff\\xfe1"
//   EscapeForTerminal("\u202e" "04")   -> "\\xe2\\x80\\xae04"   (RIGHT-TO-LEFT OVERRIDE)
//   EscapeForTerminal("2,5 Ω")         -> "2,5 Ω"
std::string EscapeForTerminal(std::string_view text);

// A text in single quotes, escaped: Quoted("-x") -> "'-x'".
std::string Quoted(std::string_view text);

}  // namespace korvalin::cli
