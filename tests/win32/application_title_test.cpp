#include <gtest/gtest.h>

#include <string>

#include "win32/error_box.h"
#include "win32/text.h"

namespace {

using korvalin::win32::ApplicationTitle;

// The error box's caption, from the executable's path as Windows reports it.
TEST(ApplicationTitleTest, NameCutAtFirstDotAndLowerCasedAfterItsFirstCharacter)
{
    EXPECT_EQ(ApplicationTitle(L"C:\\Program Files\\Korvalin\\korvalin.exe"), L"korvalin");
    EXPECT_EQ(ApplicationTitle(L"C:\\Tools\\Demo.Tool.exe"), L"Demo");
    EXPECT_EQ(ApplicationTitle(L"D:/bin/MYCALC.exe"), L"Mycalc");
    EXPECT_EQ(ApplicationTitle(L"\\\\server\\share\\ÄRGER.EXE"), L"Ärger");
    EXPECT_EQ(ApplicationTitle(L"C:\\x.exe"), L"x");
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
