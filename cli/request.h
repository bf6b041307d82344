#pragma once

#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <variant>

#include "core/network_calc.h"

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

// Receives each result the moment the calculation writes it: the field's name ("Rs1") and text.
using ResultSink = std::function<void(std::string_view name, std::string_view text)>;

// Runs the window's calculation on the request. Results go to the sink in the order the run writes
// them; a failed run returns the message as the window's error box shows it (with its full stop),
// escaped for the terminal: "'abc' ist kein gültiger Gleitkommawert.".
// Exceptions thrown by the sink pass through.
std::optional<std::string> RunRequest(const Request& request, char decimalSeparator, const ResultSink& sink);

// Text safe to print on a terminal: every C0 control character and DEL becomes "\xHH", so a field
// text cannot clear the screen or change colours. Everything else, UTF-8 included, stays.
//   EscapeControlCharacters("\x1b[2J40") -> "\\x1b[2J40"
//   EscapeControlCharacters("2,5 Ω")     -> "2,5 Ω"
std::string EscapeControlCharacters(std::string_view text);

// A text in single quotes, escaped: Quoted("-x") -> "'-x'".
std::string Quoted(std::string_view text);

}  // namespace korvalin::cli
