/*
 * Checks how text is made fit for showing on a terminal: control characters, bidirectional
 * formatting and bytes outside well-formed UTF-8 become one lower-case \xHH per byte, and other
 * text passes unchanged. The first test walks a table of chosen strings, the broken encodings
 * among them. The second encodes each valid code point with Utf8(), works out the expected text
 * from the code point's range and compares. Malformed bytes are covered by the table alone, since
 * Utf8() is given only valid code points.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "cli/request.h"

namespace {

using korvalin::cli::EscapeForTerminal;

// A broken sequence costs only its own bytes: in e2 c3 a9 the lead e2 lacks its continuation and
// is escaped, while c3 a9 right after it is a whole character and stays.
TEST(EscapeForTerminalTest, EscapesControlsAndBrokenUtf8ByteByByteAndKeepsValidText)
{
    const struct {
        const char* name;
        // A std::string with an explicit length can hold the NUL case. Some literals are split, as
        // in "\x9b" "2J", because a hex escape takes in every hex digit that follows it.
        std::string text;
        std::string escaped;
    } cases[] = {
        {"C0 sequences", "\x1b[2J\x1b[31mfoo", "\\x1b[2J\\x1b[31mfoo"},
        {"NUL", std::string("a\0b", 3), "a\\x00b"},
        {"TAB CR LF US DEL", "\t\r\n\x1f\x7f", "\\x09\\x0d\\x0a\\x1f\\x7f"},
        {"spaces", " 40 ", " 40 "},
        {"German and Greek", "2,5 Ω ü ß", "2,5 Ω ü ß"},
        {"right-to-left letters", "שלום مرحبا", "שלום مرحبا"},
        {"four-byte character", "R\xf0\x9f\x98\x80", "R\xf0\x9f\x98\x80"},
        {"backslash stays", "C:\\x", "C:\\x"},
        {"empty", "", ""},
        // C1 controls, U+0080..U+009F as UTF-8: both bytes, like a C0 control's one.
        {"C1 CSI", "\xc2\x9b" "2J", "\\xc2\\x9b2J"},
        {"C1 first and last", "\xc2\x80|\xc2\x9f", "\\xc2\\x80|\\xc2\\x9f"},
        {"U+00A0 after C1 stays", "\xc2\xa0", "\xc2\xa0"},
        // Bytes that are not part of well-formed UTF-8, each escaped alone.
        {"lone C1 byte", "\x9b" "2J", "\\x9b2J"},
        {"never a lead byte", "\xff\xfe", "\\xff\\xfe"},
        {"overlong two bytes", "\xc0\xaf\xc1\x9b", "\\xc0\\xaf\\xc1\\x9b"},
        {"overlong three bytes", "\xe0\x80\xaf", "\\xe0\\x80\\xaf"},
        {"overlong four bytes", "\xf0\x8f\xbf\xbf", "\\xf0\\x8f\\xbf\\xbf"},
        {"surrogate", "\xed\xa0\x80", "\\xed\\xa0\\x80"},
        {"last before surrogates stays", "\xed\x9f\xbf", "\xed\x9f\xbf"},
        {"above U+10FFFF", "\xf4\x90\x80\x80\xf5\x80", "\\xf4\\x90\\x80\\x80\\xf5\\x80"},
        {"U+10FFFF stays", "\xf4\x8f\xbf\xbf", "\xf4\x8f\xbf\xbf"},
        {"truncated at the end", "1\xe2\x82", "1\\xe2\\x82"},
        {"truncated before ASCII", "\xe2\x82" "A", "\\xe2\\x82A"},
        {"valid right after a broken lead", "\xe2\xc3\xa9", "\\xe2\xc3\xa9"},
        // Bidirectional formatting, which would make the terminal show the quote reordered.
        {"right-to-left override", "\xe2\x80\xae" "04", "\\xe2\\x80\\xae04"},
        {"embeddings and overrides", "\xe2\x80\xaa|\xe2\x80\xad", "\\xe2\\x80\\xaa|\\xe2\\x80\\xad"},
        {"isolates", "\xe2\x81\xa6|\xe2\x81\xa9", "\\xe2\\x81\\xa6|\\xe2\\x81\\xa9"},
        {"marks beside them stay", "\xe2\x80\x8f\xe2\x80\xa9\xe2\x81\xa5", "\xe2\x80\x8f\xe2\x80\xa9\xe2\x81\xa5"},
    };
    // The name labels the failure, and EXPECT lets the remaining rows run.
    for (const auto& c : cases) {
        EXPECT_EQ(EscapeForTerminal(c.text), c.escaped) << c.name;
    }
}

// UTF-8 of one code point, written from the encoding's definition.
std::string Utf8(std::uint32_t codePoint)
{
    // Braces forbid the narrowing from uint32_t to char, so each unit is cast explicitly.
    const auto unit = [](std::uint32_t bits) { return static_cast<char>(bits); };
    // The braces make a string of one char, so U+0000 yields a single NUL byte and not an empty
    // string.
    if (codePoint < 0x80) {
        return {unit(codePoint)};
    }
    if (codePoint < 0x800) {
        return {unit(0xc0 | (codePoint >> 6)), unit(0x80 | (codePoint & 0x3f))};
    }
    // U+202E: 2 goes into e2, the middle six bits are 0 and give 80, the low six are 2e and give
    // ae.
    if (codePoint < 0x10000) {
        return {unit(0xe0 | (codePoint >> 12)), unit(0x80 | ((codePoint >> 6) & 0x3f)),
                unit(0x80 | (codePoint & 0x3f))};
    }
    return {unit(0xf0 | (codePoint >> 18)), unit(0x80 | ((codePoint >> 12) & 0x3f)),
            unit(0x80 | ((codePoint >> 6) & 0x3f)), unit(0x80 | (codePoint & 0x3f))};
}

// Every scalar value, between two letters: the controls and the bidirectional formatting
// characters become one "\xHH" per byte, every other character, of any length, stays as it is.
TEST(EscapeForTerminalTest, KeepsEveryCharacterButTheControlsAndBidiFormatting)
{
    int wrong = 0;
    for (std::uint32_t codePoint = 0; codePoint <= 0x10ffff; ++codePoint) {
        // Surrogates are not scalar values and have no valid UTF-8 form; Utf8() would encode them
        // without complaint.
        if (codePoint >= 0xd800 && codePoint <= 0xdfff) {
            continue;
        }
        const std::string character = Utf8(codePoint);
        std::string expected = character;
        const bool bidi = (codePoint >= 0x202a && codePoint <= 0x202e) || (codePoint >= 0x2066 && codePoint <= 0x2069);
        if (codePoint < 0x20 || (codePoint >= 0x7f && codePoint <= 0x9f) || bidi) {
            expected.clear();
            for (const char byte : character) {
                static constexpr char kHexDigits[] = "0123456789abcdef";
                // char may be signed; a negative value would index outside kHexDigits.
                const auto value = static_cast<unsigned char>(byte);
                expected += {'\\', 'x', kHexDigits[value >> 4U], kHexDigits[value & 0xfU]};
            }
        }
        // The letters show that neighbours survive. Each mismatch is counted, but only the first
        // five are reported one by one.
        if (EscapeForTerminal("a" + character + "b") != "a" + expected + "b" && ++wrong <= 5) {
            ADD_FAILURE() << "U+" << std::hex << codePoint;
        }
    }
    EXPECT_EQ(wrong, 0);
}

}  // namespace
