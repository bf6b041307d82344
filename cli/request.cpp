#include "cli/request.h"

#include <array>
#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <variant>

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

std::optional<std::string> RunRequest(const Request& request, char decimalSeparator, const ResultSink& sink)
{
    RequestFields fields(request, sink);
    try {
        CalculationRun(fields, request.direction, request.texts.size() == 5, decimalSeparator);
    } catch (const CalcError& error) {
        // The only text from outside in a message is the quoted field text, so escaping the
        // whole message escapes exactly that.
        return EscapeControlCharacters(ErrorBoxText(error.message()));
    }
    return std::nullopt;
}

std::string EscapeControlCharacters(std::string_view text)
{
    static constexpr std::string_view kHexDigits = "0123456789abcdef";
    std::string escaped;
    escaped.reserve(text.size());
    for (const char character : text) {
        const auto byte = static_cast<unsigned char>(character);
        if (byte < 0x20 || byte == 0x7f) {
            escaped += "\\x";
            escaped += kHexDigits[byte >> 4U];
            escaped += kHexDigits[byte & 0xfU];
        } else {
            escaped += character;
        }
    }
    return escaped;
}

std::string Quoted(std::string_view text)
{
    return "'" + EscapeControlCharacters(text) + "'";
}

}  // namespace korvalin::cli
