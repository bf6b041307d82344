#include <gtest/gtest.h>

#include <string>

#include "cli/request.h"

namespace {

using korvalin::cli::EscapeForTerminal;

TEST(EscapeForTerminalTest, EscapesControlsAndBrokenUtf8ByteByByteAndKeepsValidText)
{
    const struct {
        const char* name;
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
    };
    for (const auto& c : cases) {
        EXPECT_EQ(EscapeForTerminal(c.text), c.escaped) << c.name;
    }
}

}  // namespace
