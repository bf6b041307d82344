#include "cli/request.h"

#include <array>
#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <variant>

#include "core/complex_network.h"
#include "core/errors.h"

namespace korvalin::cli {

namespace {

// The field texts of a run, read from the request; results go straight to the sink.
class RequestFields final : public FieldSet {
public:
    RequestFields(const Request& request, const ResultSink& sink) : sink_(sink)
    {
        const bool toStar = request.direction == Direction::DeltaToStar;
        const std::array<Field, 5> inputs = {
            toStar ? Field::Rd1 : Field::Rs1, toStar ? Field::Rd2 : Field::Rs2,
            toStar ? Field::Rd3 : Field::Rs3, Field::R4, Field::R5,
        };
        for (std::size_t i = 0; i < request.texts.size(); ++i) {
            texts_.at(static_cast<std::size_t>(inputs.at(i))) = request.texts[i];
        }
    }

    [[nodiscard]] std::string Text(Field field) const override
    {
        return std::string(texts_.at(static_cast<std::size_t>(field)));
    }

    void SetText(Field field, std::string_view text) override { sink_(FieldName(field), text); }

private:
    std::array<std::string_view, kFieldCount> texts_{};
    const ResultSink& sink_;
};

}  // namespace

std::variant<Request, RequestProblem> ParseRequest(std::string_view directionWord,
                                                   std::span<const std::string_view> texts)
{
    Request request;
    if (directionWord == "delta-to-star") {
        request.direction = Direction::DeltaToStar;
    } else if (directionWord == "star-to-delta") {
        request.direction = Direction::StarToDelta;
    } else if (directionWord.empty() && texts.empty()) {
        return RequestProblem{"Richtung fehlt (delta-to-star oder star-to-delta)."};
    } else {
        return RequestProblem{"Unbekannte Richtung " + Quoted(directionWord) +
                              " (erwartet: delta-to-star oder star-to-delta)."};
    }
    if (texts.size() != 3 && texts.size() != 5) {
        return RequestProblem{"Drei Werte erwartet, oder fünf mit R4 und R5; gegeben: " +
                              std::to_string(texts.size()) + "."};
    }
    request.texts = texts;
    return request;
}

std::optional<std::string> RunRequest(const Request& request, const RunSettings& settings, const ResultSink& sink)
{
    RequestFields fields(request, sink);
    const bool withTotal = request.texts.size() == 5;
    try {
        if (settings.complex) {
            ComplexCalculationRun(fields, request.direction, withTotal, settings.decimalSeparator, settings.notation,
                                  settings.polar, sink);
            return std::nullopt;
        }
        const RunValues values =
            CalculationRun(fields, request.direction, withTotal, settings.decimalSeparator, settings.notation);
        if (settings.tolerance) {
            WriteToleranceRanges(values, *settings.tolerance, sink);
        }
        if (settings.series) {
            const SeriesComparison comparison = CompareWithSeries(values, *settings.series);
            WriteSeriesComparison(comparison, sink);
            if (settings.tolerance) {
                WriteSeriesToleranceRanges(comparison, values, *settings.tolerance, sink);
            }
        }
    } catch (const CalcError& error) {
        // The only text from outside in a message is the quoted field text, so escaping the
        // whole message escapes exactly that.
        return EscapeForTerminal(ErrorBoxText(error.message()));
    }
    return std::nullopt;
}

namespace {

// The length of the well-formed UTF-8 sequence that `text` (not empty) starts with, or 0 when its
// first byte starts none.
std::size_t ValidUtf8Length(std::string_view text)
{
    const auto byte = [&text](std::size_t i) { return static_cast<unsigned char>(text[i]); };
    const unsigned char lead = byte(0);
    if (lead < 0x80) {
        return 1;
    }
    // The lowest and highest second byte each lead byte allows: these bounds are what rule out
    // overlong forms (E0 80..9F, F0 80..8F), surrogates (ED A0..BF) and code points above
    // U+10FFFF (F4 90..BF); the bytes C0, C1 and F5..FF never lead.
    std::size_t length = 0;
    unsigned char low = 0x80;
    unsigned char high = 0xbf;
    if (lead >= 0xc2 && lead <= 0xdf) {
        length = 2;
    } else if (lead >= 0xe0 && lead <= 0xef) {
        length = 3;
        low = lead == 0xe0 ? 0xa0 : 0x80;
        high = lead == 0xed ? 0x9f : 0xbf;
    } else if (lead >= 0xf0 && lead <= 0xf4) {
        length = 4;
        low = lead == 0xf0 ? 0x90 : 0x80;
        high = lead == 0xf4 ? 0x8f : 0xbf;
    } else {
        return 0;
    }
    if (text.size() < length || byte(1) < low || byte(1) > high) {
        return 0;
    }
    for (std::size_t i = 2; i < length; ++i) {
        if (byte(i) < 0x80 || byte(i) > 0xbf) {
            return 0;
        }
    }
    return length;
}

// U+0080..U+009F, encoded C2 80..C2 9F.
bool IsC1Control(std::string_view sequence)
{
    return sequence.size() == 2 && static_cast<unsigned char>(sequence[0]) == 0xc2 &&
           static_cast<unsigned char>(sequence[1]) <= 0x9f;
}

// The bidirectional embeddings, overrides and isolates, U+202A..U+202E (E2 80 AA..AE) and
// U+2066..U+2069 (E2 81 A6..A9): a terminal that honours them would show the text around them
// reordered, so a message could seem to quote something else than was given.
bool IsBidiControl(std::string_view sequence)
{
    if (sequence.size() != 3 || static_cast<unsigned char>(sequence[0]) != 0xe2) {
        return false;
    }
    const auto second = static_cast<unsigned char>(sequence[1]);
    const auto third = static_cast<unsigned char>(sequence[2]);
    return (second == 0x80 && third >= 0xaa && third <= 0xae) || (second == 0x81 && third >= 0xa6 && third <= 0xa9);
}

}  // namespace

std::string EscapeForTerminal(std::string_view text)
{
    static constexpr std::string_view kHexDigits = "0123456789abcdef";
    std::string escaped;
    escaped.reserve(text.size());
    while (!text.empty()) {
        const std::size_t length = ValidUtf8Length(text);
        const std::string_view sequence = text.substr(0, length);
        const auto first = static_cast<unsigned char>(text.front());
        const bool isControl = length == 1 && (first < 0x20 || first == 0x7f);
        if (length == 0 || isControl || IsC1Control(sequence) || IsBidiControl(sequence)) {
            // Byte by byte, so the escaped text names exactly the bytes that were given. A byte
            // that starts no valid sequence is escaped alone; the ones after it are looked at
            // afresh, so valid text right behind a broken sequence stays as it is.
            const std::size_t count = length == 0 ? 1 : length;
            for (std::size_t i = 0; i < count; ++i) {
                const auto byte = static_cast<unsigned char>(text[i]);
                escaped += "\\x";
                escaped += kHexDigits[byte >> 4U];
                escaped += kHexDigits[byte & 0xfU];
            }
            text.remove_prefix(count);
        } else {
            escaped += sequence;
            text.remove_prefix(length);
        }
    }
    return escaped;
}

std::string Quoted(std::string_view text)
{
    return "'" + EscapeForTerminal(text) + "'";
}

}  // namespace korvalin::cli
