/*
 * Turns argv into an Options value or a single German error message, and holds the help text.
 * ParseCommandLine() lets getopt_long walk the words and stores each option as it comes; an option
 * with a value passes through a Read function that either fills its field or returns the error
 * that ends parsing. Rules between options are checked once the loop is done, and what is left of
 * argv becomes the operands. getopt_long keeps its state in globals (optind, optarg, optopt), so
 * calls must not overlap between threads.
 */
#include "cli/command_line.h"

#include <getopt.h>

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

#include "cli/request.h"
#include "core/decimal_separator.h"

namespace korvalin::cli {

// The adjacent literals join into one string, so each line needs its own "\n". The option list is
// kept by hand next to kLongOptions, and the series names appear both here and in kSeriesNames: a
// change to one needs the other.
const std::string_view kHelpText =
    "Aufruf: korvalin-calc [OPTION]... delta-to-star RD1 RD2 RD3 [R4 R5]\n"
    "        korvalin-calc [OPTION]... star-to-delta RS1 RS2 RS3 [R4 R5]\n"
    "        korvalin-calc [OPTION]... --batch [DATEI]\n"
    "\n"
    "Rechnet ein Widerstandsnetz von Dreieck in Stern um (delta-to-star) oder zurück\n"
    "(star-to-delta), mit R4 und R5 auch den Gesamtwiderstand Rges der Brücke.\n"
    "Die Werte nach der Richtung sind Feldtexte wie im Fenster, auch \"-5\".\n"
    "Ausgabe: je Ergebnis eine Zeile NAME=WERT mit zehn Nachkommastellen.\n"
    "Meldungen zeigen Steuerzeichen (C0, DEL, C1) und jedes Byte, das nicht zu\n"
    "gültigem UTF-8 gehört, als \\xHH.\n"
    "\n"
    "Optionen:\n"
    "  -d, --decimal-separator=ZEICHEN\n"
    "                      Dezimaltrennzeichen der Eingaben, ein ASCII-Zeichen\n"
    "                      (sonst das der Ländereinstellung aus LC_ALL,\n"
    "                      LC_NUMERIC oder LANG)\n"
    "      --batch         je Zeile von DATEI ein Netz rechnen (ohne DATEI oder mit\n"
    "                      \"-\": Standardeingabe); Felder durch Tabulator getrennt:\n"
    "                      Richtung, dann 3 oder 5 Werte. Je Zeile eine Antwort:\n"
    "                      NAME=WERT, durch Tabulator getrennt, bei einem Fehler\n"
    "                      zuletzt error=MELDUNG\n"
    "      --line-buffered jede Antwortzeile sofort ausgeben (für Koprozesse)\n"
    "  -e, --engineering   Werte auch so lesen, wie sie auf Bauteilen stehen: mit\n"
    "                      Kennbuchstabe als Komma nach IEC 60062 (4k7, 4K7, 2R2,\n"
    "                      470R, R47, k47, 1M5; vor oder nach dem Buchstaben darf\n"
    "                      die Ziffernfolge fehlen) oder als Zahl mit SI-Vorsatz\n"
    "                      (4.7k, .5k, 5.k, 1.5M, 10G; mit Komma als Trennzeichen\n"
    "                      4,7k). Groß und klein zählen: m milli, M mega; u, µ\n"
    "                      oder μ mikro, k oder K kilo, G giga, T tera; R nur als\n"
    "                      Komma\n"
    "  -j, --complex       Werte sind Impedanzen R+jX: 3+4j, 3+j4, 3-4j, 4j, -j4, j,\n"
    "                      3 oder in Polarform 5∠53.13 (auch 5@53.13; Winkel in\n"
    "                      Grad); mit -e auch 4k7+j2k2. Ergebnisse als a+bj mit\n"
    "                      zehn Nachkommastellen je Teil; ist jeder Imaginärteil\n"
    "                      null, genau die Zeilen der reellen Rechnung. Nicht mit\n"
    "                      --series oder --tolerance (nur für reelle Widerstände)\n"
    "      --polar         mit -j: nach jedem Ergebnis NAME_Betrag=|Z| und\n"
    "                      NAME_Winkel_Grad=Winkel in Grad\n"
    "      --tolerance=T%  je Ergebnis und für Rges der Bereich, den Bauteile mit\n"
    "                      der Toleranz T (etwa 1% oder 0.5%) um die gegebenen\n"
    "                      Werte ergeben: NAME_min= und NAME_max=, abgerundet und\n"
    "                      aufgerundet, so dass der Bereich sicher umschlossen\n"
    "                      ist. Für positive Werte ist jedes Ergebnis in jedem\n"
    "                      gegebenen Widerstand monoton, Rges in jedem Bauteil:\n"
    "                      gerechnet wird an den Ecken. Ist ein Wert null oder\n"
    "                      negativ: eine Zeile Toleranz=kein Bereich. Mit\n"
    "                      --series auch für das Netz aus Normwerten\n"
    "                      (R_AB_REIHE_min= ...)\n"
    "      --series=REIHE  nach den Ergebnissen die nächsten Normwerte der Reihe\n"
    "                      REIHE nach IEC 60063: E3, E6, E12, E24, E48, E96, E192.\n"
    "                      Je berechnetem Widerstand NAME_REIHE=Normwert und die\n"
    "                      Abweichung in Prozent; für das Netz aus den Normwerten\n"
    "                      R_AB, R_AC, R_BC (zwischen zwei Klemmen, die dritte\n"
    "                      offen) neben denen des gegebenen Netzes und die größte\n"
    "                      Abweichung; mit R4 und R5 auch Rges_REIHE.\n"
    "                      Nächster Normwert: kleinste Differenz zum Ergebnis mit\n"
    "                      zehn Nachkommastellen; liegt es genau in der Mitte\n"
    "                      zwischen zwei Normwerten, gilt der größere.\n"
    "                      Normwerte von 0.1 Ω bis 10 GΩ; ist ein Ergebnis null,\n"
    "                      negativ oder außerhalb: NAME_REIHE=nicht baubar: GRUND\n"
    "  -h, --help          diese Hilfe anzeigen\n"
    "      --version       Versionsnummer anzeigen\n"
    "      --              Ende der Optionen (alle Optionen stehen vor der Richtung)\n"
    "\n"
    "Rückgabewert:\n"
    "  0  Erfolg\n"
    "  1  Rechenfehler (Meldung auf der Standardfehlerausgabe, schon berechnete\n"
    "     Ergebnisse auf der Standardausgabe); mit --batch: eine oder mehr Zeilen\n"
    "     schlugen fehl\n"
    "  2  falscher Aufruf, oder DATEI ist nicht lesbar\n"
    "  3  Ergebnisse nicht schreibbar (etwa Datenträger voll)\n"
    "\n"
    "Beispiel:\n"
    "  $ korvalin-calc delta-to-star 40 60 20 10 20\n"
    "  Rs1=20.0000000000\n"
    "  Rs2=10.0000000000\n"
    "  Rs3=6.6666666667\n"
    "  Rges=30.7142857143\n";

namespace {

// Return values for options without a short letter. Counting from 256 keeps them above every
// character getopt_long can return, including ':' and '?', so they share one switch with the
// letters.
enum LongOnly : int { kBatch = 256, kLineBuffered, kVersion, kSeries, kPolar, kTolerance };

// With a null flag pointer getopt_long returns the last member, so "--complex" and "-j" reach the
// same case. The all-zero entry ends the table and counts towards the 11: ten options plus the end
// mark.
constexpr std::array<option, 11> kLongOptions = {{
    {"decimal-separator", required_argument, nullptr, 'd'},
    {"engineering", no_argument, nullptr, 'e'},
    {"complex", no_argument, nullptr, 'j'},
    {"polar", no_argument, nullptr, kPolar},
    {"tolerance", required_argument, nullptr, kTolerance},
    {"series", required_argument, nullptr, kSeries},
    {"batch", no_argument, nullptr, kBatch},
    {"line-buffered", no_argument, nullptr, kLineBuffered},
    {"help", no_argument, nullptr, 'h'},
    {"version", no_argument, nullptr, kVersion},
    {nullptr, 0, nullptr, 0},
}};

// "+": stop at the first operand instead of searching the field texts for options.
// ":": report a missing value as ':' rather than printing getopt's own English message.
constexpr const char* kShortOptions = "+:d:ehj";

// Like the other Read functions, returns nothing on success and the error otherwise. The size is
// tested first, so an empty value (-d "") is rejected before value[0] is read.
std::optional<UsageError> ReadSeparator(std::string_view value, Options& options)
{
    // One byte, as the number syntax reads it: "é" is one letter but two bytes in UTF-8, so the
    // message says ASCII rather than "one character".
    if (value.size() != 1 || !IsUsableDecimalSeparator(value[0])) {
        return UsageError{"Ungeeignetes Dezimaltrennzeichen " + Quoted(value) +
                          " (ein druckbares ASCII-Zeichen, keine Ziffer, kein Vorzeichen, kein Leerzeichen, kein e)."};
    }
    options.decimalSeparator = value[0];
    return std::nullopt;
}

// Text for messages only; which names are accepted is decided by StandardSeriesByName().
constexpr std::string_view kSeriesNames = "E3, E6, E12, E24, E48, E96, E192";

std::optional<UsageError> ReadSeries(std::string_view value, Options& options)
{
    // Assigned before the test: an unknown name leaves the field empty, and the error then makes
    // the caller drop the whole Options. If the option is repeated, the last one counts.
    options.series = StandardSeriesByName(value);
    if (!options.series) {
        return UsageError{"Unbekannte E-Reihe " + Quoted(value) + " (erwartet: " + std::string(kSeriesNames) + ")."};
    }
    return std::nullopt;
}

std::optional<UsageError> ReadTolerance(std::string_view value, Options& options)
{
    // Same pattern as ReadSeries(): an empty result means the text was not a usable tolerance.
    options.tolerance = ParseTolerance(value);
    if (!options.tolerance) {
        return UsageError{"Ungeeignete Toleranz " + Quoted(value) +
                          " (in Prozent, ab 0 und unter 100, etwa 1% oder 0.5%)."};
    }
    return std::nullopt;
}

// Options that do not go together, and why.
std::optional<UsageError> CheckCombination(const Options& options)
{
    // Has to come before the early return below, which ends the check for every real-valued
    // calculation.
    if (options.polar && !options.complex) {
        return UsageError{"Option --polar gilt nur mit -j (--complex)."};
    }
    if (!options.complex) {
        return std::nullopt;
    }
    if (options.series) {
        return UsageError{"Option --series geht nicht mit -j (--complex): Normwerte gibt es nur für "
                          "reelle Widerstände."};
    }
    if (options.tolerance) {
        return UsageError{"Option --tolerance geht nicht mit -j (--complex): Bereiche gibt es nur für "
                          "reelle Widerstände."};
    }
    // An empty optional compares unequal to any character, so this matches only a separator given
    // with -d, and the dereference below always finds a value.
    if (options.decimalSeparator == 'j' || options.decimalSeparator == '@') {
        return UsageError{"Dezimaltrennzeichen " + Quoted(std::string(1, *options.decimalSeparator)) +
                          " geht nicht mit -j (--complex): j und @ gehören zur Schreibweise der Impedanzen."};
    }
    return std::nullopt;
}

// The argument getopt_long just rejected, named as the user typed it.
UsageError RejectedOption(char** argv, int rejectedIndex)
{
    const std::string_view typed = argv[rejectedIndex];
    if (typed.starts_with("--")) {
        // Without '=' find() gives npos and substr() keeps the whole word. "--batch=x" is thus
        // reported as "--batch", and an abbreviation stays as it was typed.
        const std::string_view name = typed.substr(0, typed.find('='));
        // For a long option that exists but was given an unwanted value, getopt_long puts its
        // return value in optopt; for an unknown name optopt is 0.
        if (optopt != 0) {
            return UsageError{"Option " + Quoted(name) + " nimmt keinen Wert an."};
        }
        return UsageError{"Unbekannte Option " + Quoted(name) + "."};
    }
    // Short options can be bundled, so the letter comes from optopt and not from the word: "-ex"
    // is reported as '-x'.
    return UsageError{"Unbekannte Option " + Quoted(std::string{'-', static_cast<char>(optopt)}) + "."};
}

}  // namespace

std::variant<Options, UsageError> ParseCommandLine(int argc, char** argv)
{
    Options options;
    // Keeps getopt_long from printing its own messages; all errors go back to the caller as
    // UsageError.
    opterr = 0;
    optind = 0;  // start afresh, also when called more than once
    for (;;) {
        // The index of the word about to be scanned, saved because getopt_long may move optind
        // past it before reporting an error. Before the first call optind is still 0 while
        // scanning begins at argv[1], hence the 1.
        const int previousIndex = optind == 0 ? 1 : optind;
        const int option = getopt_long(argc, argv, kShortOptions, kLongOptions.data(), nullptr);
        // Reached at the first operand, after "--" or at the end of argv; optind then points at
        // the first operand, or equals argc.
        if (option == -1) {
            break;
        }
        switch (option) {
        case 'd':
            if (auto problem = ReadSeparator(optarg, options)) {
                return *problem;
            }
            break;
        case 'e':
            options.engineering = true;
            break;
        case 'j':
            options.complex = true;
            break;
        case kPolar:
            options.polar = true;
            break;
        case kTolerance:
            if (auto problem = ReadTolerance(optarg, options)) {
                return *problem;
            }
            break;
        case kSeries:
            if (auto problem = ReadSeries(optarg, options)) {
                return *problem;
            }
            break;
        // The option takes no value itself: FILE is an operand. It therefore also ends the
        // options, and in "--batch nets.txt --polar" the word "--polar" is a second operand.
        case kBatch:
            options.mode = Mode::Batch;
            break;
        case kLineBuffered:
            options.lineBuffered = true;
            break;
        // Help and version return at once: later words are not read and CheckCombination() does
        // not run, so "--polar --help" shows the help. An error in an earlier word still wins, as
        // in "-x --help".
        case 'h':
            options.mode = Mode::Help;
            return options;
        case kVersion:
            options.mode = Mode::Version;
            return options;
        // The value is missing only when the option is the last word; otherwise the next word is
        // taken as the value, so "--series --polar" complains about an unknown series "--polar".
        // optopt tells which option it was.
        case ':':
            if (optopt == kTolerance) {
                return UsageError{"Option --tolerance braucht eine Toleranz in Prozent (etwa 1%)."};
            }
            if (optopt == kSeries) {
                return UsageError{"Option --series braucht eine E-Reihe (" + std::string(kSeriesNames) + ")."};
            }
            // Only three options require a value, so after the two tests above this must be -d. A
            // new option with a value needs its own test here.
            return UsageError{"Option -d (--decimal-separator) braucht ein Dezimaltrennzeichen."};
        default:
            return RejectedOption(argv, previousIndex);
        }
    }
    // Checked after the loop because the order of options is free: "--polar -j" is valid although
    // -j is not yet known when --polar is read.
    if (auto problem = CheckCombination(options)) {
        return *problem;
    }
    // The operands are views into the argv strings, not copies, so those strings must outlive the
    // Options. Their number is not checked here.
    options.operands.assign(argv + optind, argv + argc);
    return options;
}

}  // namespace korvalin::cli
