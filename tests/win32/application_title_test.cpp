#include <gtest/gtest.h>

#include <cstddef>
#include <string>

#include "form/layout.h"
#include "win32/text.h"

namespace {

// The error box's caption, from the executable's path as Windows reports it (UTF-16, taken to
// UTF-8 for the form and back for the caption), as the program takes it.
std::wstring TitleOf(const std::wstring& path)
{
    return korvalin::win32::Wide(korvalin::form::ApplicationTitle(korvalin::win32::Utf8(path)));
}

TEST(ApplicationTitleTest, NameCutAtFirstDotAndLowerCasedAfterItsFirstCharacter)
{
    EXPECT_EQ(TitleOf(L"C:\\Program Files\\Korvalin\\korvalin.exe"), L"korvalin");
    EXPECT_EQ(TitleOf(L"C:\\Tools\\Demo.Tool.exe"), L"Demo");
    EXPECT_EQ(TitleOf(L"D:/bin/MYCALC.exe"), L"Mycalc");
    EXPECT_EQ(TitleOf(L"\\\\server\\share\\\u00C4RGER.\u00C9X\u00C9"), L"\u00C4rger");
    EXPECT_EQ(TitleOf(L"C:\\Programme\\\u00DCBUNG\u00D6L.exe"), L"\u00DCbung\u00F6l");
    EXPECT_EQ(TitleOf(L"C:\\x.exe"), L"x");
}

// Texts cross between the form (UTF-8) and the wide API unchanged, also beyond the BMP.
TEST(TextTest, RoundTripsThroughUtf16)
{
    for (const std::string text : {"", "40", "5 Ω", "'abc' ist kein gültiger Gleitkommawert.", "\xF0\x9D\x9B\x80"}) {
        EXPECT_EQ(korvalin::win32::Utf8(korvalin::win32::Wide(text)), text);
    }
    EXPECT_EQ(korvalin::win32::Wide("5 Ω"), L"5 \u03A9");
    // A lone surrogate (typed or pasted into a field) becomes U+FFFD, not a broken byte sequence.
    EXPECT_EQ(korvalin::win32::Utf8(std::wstring(1, static_cast<wchar_t>(0xD800))), "\xEF\xBF\xBD");
}

// The form counts a caret in characters, an edit control in UTF-16 units: a character beyond the
// BMP takes two units, and a position past the end stands for the end, both ways.
TEST(TextTest, CaretPositionsBetweenCharactersAndUtf16Units)
{
    struct Row {
        const char* name;
        std::wstring text;
        std::size_t units;
        std::size_t characters;
    };
    const std::wstring mathBold = L"a\U0001D6C0b";  // a, one character in two units, b
    const Row rows[] = {
        {"empty text", L"", 0, 0},
        {"ASCII, inside", L"40,5", 2, 2},
        {"ASCII, at the end", L"40,5", 4, 4},
        {"before the pair", mathBold, 1, 1},
        {"after the pair", mathBold, 3, 2},
        {"at the end after the pair", mathBold, 4, 3},
        {"Latin-1 and a right-to-left override", L"\u00E4\u202E9", 3, 3},
    };
    for (const Row& row : rows) {
        EXPECT_EQ(korvalin::win32::CharactersIn(row.text, row.units), row.characters) << row.name;
        EXPECT_EQ(korvalin::win32::UnitsOf(row.text, row.characters), row.units) << row.name;
    }
    EXPECT_EQ(korvalin::win32::CharactersIn(L"40", 9), 2U) << "units past the end";
    EXPECT_EQ(korvalin::win32::UnitsOf(mathBold, 9), 4U) << "characters past the end";
    // A position between the two units of a pair counts the character as passed.
    EXPECT_EQ(korvalin::win32::CharactersIn(mathBold, 2), 2U);
}

}  // namespace
