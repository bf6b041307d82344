#include <gtest/gtest.h>

#include <string>

#include "cli/request.h"

namespace {

using korvalin::cli::EscapeControlCharacters;

TEST(EscapeControlCharactersTest, EscapesC0AndDeleteOnly)
{
    const struct {
        std::string text;
        std::string escaped;
    } cases[] = {
        {"\x1b[2J\x1b[31mfoo", "\\x1b[2J\\x1b[31mfoo"},
        {std::string("a\0b", 3), "a\\x00b"},
        {"\t\r\n\x1f\x7f", "\\x09\\x0d\\x0a\\x1f\\x7f"},
        {" 40 ", " 40 "},
        {"2,5 Ω ü", "2,5 Ω ü"},  // UTF-8 bytes are not control characters
        {"C:\\x", "C:\\x"},
        {"", ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(EscapeControlCharacters(c.text), c.escaped) << c.escaped;
    }
}

}  // namespace
