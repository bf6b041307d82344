// Fuzz target for reading, writing and whole runs. Properties checked on every input:
//  - ParseNumber gives a finite double, or NumberError with exactly
//    "'TEXT' ist kein gültiger Gleitkommawert", or ArithmeticError "Gleitkommaüberlauf";
//  - FormatResult of a finite double below 1e30 matches -?[0-9]+\.[0-9]{10}, and below 1e9 reads
//    back within half a unit of the tenth decimal (plus the spacing of doubles there);
//  - ParseImpedance gives finite parts, or the NumberError quoting the whole text, or the
//    overflow; a text without "j", "@" and "∠" gives exactly what ParseNumber gives for it;
//  - ParseEngineeringNumber gives the double of ParseNumber on EngineeringToDecimal's text;
//  - a calculation run on arbitrary field texts ends normally or with a CalcError, nothing else.
#include <cfloat>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>

#include "core/complex_network.h"
#include "core/engineering_notation.h"
#include "core/errors.h"
#include "core/network_calc.h"
#include "core/number_text.h"

namespace {

[[noreturn]] void Violated(const char* property, std::string_view detail)
{
    std::fprintf(stderr, "property violated: %s: [%.*s]\n", property, static_cast<int>(detail.size()),
                 detail.data());
    std::abort();
}

void CheckParse(std::string_view text, char separator)
{
    try {
        const double value = korvalin::ParseNumber(text, separator);
        if (!std::isfinite(value)) {
            Violated("parsed value is finite", text);
        }
    } catch (const korvalin::NumberError& error) {
        const std::string expected = "'" + std::string(text) + "' ist kein gültiger Gleitkommawert";
        if (error.message() != expected) {
            Violated("invalid-text message", error.message());
        }
    } catch (const korvalin::ArithmeticError& error) {
        if (error.message() != korvalin::kOverflowMessage) {
            Violated("only overflow from parsing", error.message());
        }
    }
}

// ParseNumber's outcome as text: the bits of the value, or the message.
template <typename Read> std::string Outcome(Read read)
{
    try {
        const double value = read();
        std::uint64_t bits = 0;
        std::memcpy(&bits, &value, sizeof bits);
        return std::to_string(bits);
    } catch (const korvalin::CalcError& error) {
        return error.message();
    }
}

void CheckImpedance(std::string_view text, char separator)
{
    const std::string expected = "'" + std::string(text) + "' ist kein gültiger Gleitkommawert";
    try {
        const korvalin::Impedance value = korvalin::ParseImpedance(text, separator, korvalin::Notation::Plain);
        if (!std::isfinite(value.re) || !std::isfinite(value.im)) {
            Violated("impedance parts are finite", text);
        }
    } catch (const korvalin::NumberError& error) {
        if (error.message() != expected) {
            Violated("impedance message quotes the whole text", error.message());
        }
    } catch (const korvalin::ArithmeticError& error) {
        if (error.message() != korvalin::kOverflowMessage) {
            Violated("only overflow from reading an impedance", error.message());
        }
    }
    if (text.find_first_of("j@") == std::string_view::npos && text.find("\u2220") == std::string_view::npos) {
        const std::string real = Outcome([&] { return korvalin::ParseNumber(text, separator); });
        const std::string complex = Outcome([&] {
            const korvalin::Impedance value = korvalin::ParseImpedance(text, separator, korvalin::Notation::Plain);
            if (value.im != 0) {
                Violated("a real text has no imaginary part", text);
            }
            return value.re;
        });
        if (real != complex) {
            Violated("a real text reads as ParseNumber reads it", text);
        }
    }
}

void CheckEngineering(std::string_view text, char separator)
{
    const std::optional<std::string> decimal = korvalin::EngineeringToDecimal(text, separator);
    if (!decimal) {
        return;
    }
    const std::string direct = Outcome([&] { return korvalin::ParseEngineeringNumber(text, separator); });
    const std::string throughText = Outcome([&] { return korvalin::ParseNumber(*decimal, separator); });
    // The message quotes the text as given, the decimal's quotes the decimal: compare values only.
    if (direct != throughText && throughText.find('\'') == std::string::npos) {
        Violated("engineering text reads as its decimal text", text);
    }
}

bool IsTenDecimalText(const std::string& text)
{
    std::size_t pos = text.starts_with('-') ? 1 : 0;
    const std::size_t integerStart = pos;
    while (pos < text.size() && text[pos] >= '0' && text[pos] <= '9') {
        ++pos;
    }
    if (pos == integerStart || pos >= text.size() || text[pos] != '.') {
        return false;
    }
    const std::size_t decimals = text.size() - pos - 1;
    return decimals == 10 && text.find_first_not_of("0123456789", pos + 1) == std::string::npos;
}

void CheckFormat(double value)
{
    const std::string text = korvalin::FormatResult(value);
    if (!std::isfinite(value) || std::fabs(value) >= 1e30) {
        return;
    }
    if (!IsTenDecimalText(text)) {
        Violated("ten-decimal text", text);
    }
    if (std::fabs(value) < 1e9) {
        const double back = korvalin::ParseNumber(text, '.');
        const double spacing = std::nextafter(std::fabs(value), DBL_MAX) - std::fabs(value);
        if (std::fabs(back - value) > 0.5e-10 + spacing) {
            Violated("round trip", text);
        }
    }
}

void CheckRun(std::string_view text, char separator)
{
    korvalin::TextFieldSet fields;
    for (std::size_t i = 0; i < korvalin::kFieldCount; ++i) {
        const std::size_t bar = text.find('|');
        fields.SetText(static_cast<korvalin::Field>(i), text.substr(0, bar));
        text = bar == std::string_view::npos ? std::string_view() : text.substr(bar + 1);
    }
    for (const auto direction : {korvalin::Direction::DeltaToStar, korvalin::Direction::StarToDelta}) {
        try {
            korvalin::CalculationRun(fields, direction, true, separator);
        } catch (const korvalin::CalcError&) {
            // Reported to the user; any other exception escapes and fails the run.
        }
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size == 0) {
        return 0;
    }
    const char separator = (data[0] & 1) != 0 ? ',' : '.';
    const std::string_view text(reinterpret_cast<const char*>(data + 1), size - 1);
    CheckParse(text, separator);
    CheckImpedance(text, separator);
    CheckEngineering(text, separator);
    if (size >= 1 + sizeof(double)) {
        double value = 0;
        std::memcpy(&value, data + 1, sizeof value);
        CheckFormat(value);
    }
    CheckRun(text, separator);
    return 0;
}
