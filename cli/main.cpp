// korvalin-calc: the window's calculation for terminals and scripts.
//
//   korvalin-calc [-d SEP | --decimal-separator SEP] delta-to-star RD1 RD2 RD3 [R4 R5]
//   korvalin-calc [-d SEP | --decimal-separator SEP] star-to-delta RS1 RS2 RS3 [R4 R5]
//
// Every argument after the direction is a field text, read exactly as the window reads it.
// Exit codes: 0 success, 1 the calculation failed (message on stderr), 2 wrong usage.

#include <array>
#include <cstdio>
#include <iostream>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "cli/console_output.h"
#include "core/decimal_separator.h"
#include "core/errors.h"
#include "core/network_calc.h"

namespace {

constexpr std::string_view kUsage =
    "Aufruf: korvalin-calc [-d ZEICHEN | --decimal-separator ZEICHEN] delta-to-star RD1 RD2 RD3 [R4 R5]\n"
    "        korvalin-calc [-d ZEICHEN | --decimal-separator ZEICHEN] star-to-delta RS1 RS2 RS3 [R4 R5]\n"
    "        korvalin-calc --help | --version\n"
    "\n"
    "Rechnet ein Widerstandsnetz von Dreieck in Stern um (delta-to-star) oder zurück\n"
    "(star-to-delta); mit R4 und R5 auch den Gesamtwiderstand Rges der Brücke.\n"
    "Ergebnisse mit zehn Nachkommastellen, je eine Zeile NAME=WERT.\n"
    "Eingaben mit dem Dezimaltrennzeichen der Ländereinstellung oder dem mit -d angegebenen.\n";

// Inputs come from the command line; every result is printed the moment the run writes it, so a
// run that fails in its total step still shows the conversion it completed.
class CommandLineFields final : public korvalin::FieldSet {
public:
    void SetInput(korvalin::Field field, std::string text)
    {
        inputs_.at(static_cast<std::size_t>(field)) = std::move(text);
    }

    [[nodiscard]] std::string Text(korvalin::Field field) const override
    {
        return inputs_.at(static_cast<std::size_t>(field));
    }

    void SetText(korvalin::Field field, std::string_view text) override
    {
        std::cout << korvalin::FieldName(field) << '=' << text << '\n' << std::flush;
    }

private:
    std::array<std::string, korvalin::kFieldCount> inputs_;
};

int UsageError(std::string_view problem)
{
    std::cerr << "korvalin-calc: " << problem << '\n' << kUsage;
    return 2;
}

}  // namespace

int main(int argc, char** argv)
{
    korvalin::PrepareConsoleOutput();
    const std::vector<std::string_view> args(argv + 1, argv + argc);
    std::optional<char> separator;
    std::size_t index = 0;

    for (; index < args.size(); ++index) {
        const std::string_view arg = args[index];
        if (arg == "--help" || arg == "-h") {
            std::cout << kUsage;
            return 0;
        }
        if (arg == "--version") {
            std::cout << "korvalin-calc " << KORVALIN_VERSION << '\n';
            return 0;
        }
        if (arg == "-d" || arg == "--decimal-separator") {
            if (index + 1 >= args.size()) {
                return UsageError("Option " + std::string(arg) + " braucht ein Zeichen.");
            }
            const std::string_view value = args[++index];
            if (value.size() != 1 || !korvalin::IsUsableDecimalSeparator(value[0])) {
                return UsageError("Ungeeignetes Dezimaltrennzeichen: '" + std::string(value) + "'.");
            }
            separator = value[0];
            continue;
        }
        break;
    }

    if (index >= args.size()) {
        return UsageError("Richtung fehlt (delta-to-star oder star-to-delta).");
    }
    const std::string_view directionWord = args[index++];
    korvalin::Direction direction{};
    if (directionWord == "delta-to-star") {
        direction = korvalin::Direction::DeltaToStar;
    } else if (directionWord == "star-to-delta") {
        direction = korvalin::Direction::StarToDelta;
    } else {
        return UsageError("Unbekannte Richtung: '" + std::string(directionWord) + "'.");
    }

    const std::size_t valueCount = args.size() - index;
    if (valueCount != 3 && valueCount != 5) {
        return UsageError("Drei Widerstände erwartet, oder fünf mit R4 und R5.");
    }

    CommandLineFields fields;
    const bool toStar = direction == korvalin::Direction::DeltaToStar;
    const std::array<korvalin::Field, 5> inputFields = {
        toStar ? korvalin::Field::Rd1 : korvalin::Field::Rs1,
        toStar ? korvalin::Field::Rd2 : korvalin::Field::Rs2,
        toStar ? korvalin::Field::Rd3 : korvalin::Field::Rs3,
        korvalin::Field::R4,
        korvalin::Field::R5,
    };
    for (std::size_t i = 0; i < valueCount; ++i) {
        fields.SetInput(inputFields.at(i), std::string(args[index + i]));
    }

    try {
        korvalin::CalculationRun(fields, direction, valueCount == 5,
                                 separator.value_or(korvalin::ReadLocaleDecimalSeparator()));
    } catch (const korvalin::CalcError& error) {
        std::cerr << korvalin::ErrorBoxText(error.message()) << '\n';
        return 1;
    }
    return 0;
}
