#include <gtest/gtest.h>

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

}  // namespace
