// How an error message is split for the box: the quoted field text apart, its isolates balanced.
#include "form/error_reporting.h"

#include <gtest/gtest.h>

#include <string>

namespace korvalin::form {
namespace {

#define LRI "\u2066"
#define RLI "\u2067"
#define FSI "\u2068"
#define PDI "\u2069"

TEST(SplitAtQuoteTest, QuotedTextIsSetApartWithBalancedIsolates)
{
    struct Case {
        std::string text;
        bool hasQuote;
        std::string before;
        std::string quoted;
        std::string after;
    };
    const Case cases[] = {
        {"Kein Wert.", false, "Kein Wert.", "", ""},
        {"", false, "", "", ""},
        {"'", false, "'", "", ""},
        {"''", true, "'", "", "'"},
        {"'abc' ist kein gültiger Gleitkommawert.", true, "'", "abc", "' ist kein gültiger Gleitkommawert."},
        // From the first to the last apostrophe: apostrophes inside belong to the quote.
        {"Wert 'a'b'c' falsch", true, "Wert '", "a'b'c", "' falsch"},
        // Isolates opened and closed in the quote stay; a close without an open goes.
        {"'" RLI "x" PDI "'", true, "'", RLI "x" PDI, "'"},
        {"'" PDI "x" PDI "'", true, "'", "x", "'"},
        {"'" LRI FSI "x" PDI PDI PDI "'", true, "'", LRI FSI "x" PDI PDI, "'"},
        // Other characters of the same lead bytes, and a quote ending inside a sequence.
        {"'\u2065\u206A\xE2\x81'", true, "'", "\u2065\u206A\xE2\x81", "'"},
        // Outside the quote nothing is taken out.
        {PDI "'x'" PDI, true, PDI "'", "x", "'" PDI},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const MessageParts parts = SplitAtQuote(c.text);
        EXPECT_EQ(parts.hasQuote, c.hasQuote);
        EXPECT_EQ(parts.before, c.before);
        EXPECT_EQ(parts.quoted, c.quoted);
        EXPECT_EQ(parts.after, c.after);
    }
}

TEST(ErrorBoxForTest, ExactMessageForCopyingAndALongQuoteShortenedInItsMiddle)
{
    const ErrorBoxContent plain = ErrorBoxFor("Gleitkommadivision durch Null");
    EXPECT_EQ(plain.message, "Gleitkommadivision durch Null.");
    EXPECT_FALSE(plain.shown.hasQuote);
    EXPECT_EQ(plain.shown.before, "Gleitkommadivision durch Null.");

    const ErrorBoxContent quoted = ErrorBoxFor("'1,5' ist kein gültiger Gleitkommawert");
    EXPECT_EQ(quoted.message, "'1,5' ist kein gültiger Gleitkommawert.");
    EXPECT_EQ(quoted.shown.quoted, "1,5");
    EXPECT_EQ(quoted.shown.after, "' ist kein gültiger Gleitkommawert.");

    // 100,000 digits: the whole message to copy, 300 characters of the quote to show, its start
    // and its end, and the message's own words never shortened.
    const std::string digits = std::string(50'000, '1') + std::string(50'000, '9');
    const ErrorBoxContent huge = ErrorBoxFor("'" + digits + "' ist kein gültiger Gleitkommawert");
    EXPECT_EQ(huge.message, "'" + digits + "' ist kein gültiger Gleitkommawert.");
    EXPECT_EQ(huge.shown.quoted, std::string(150, '1') + "\u2026" + std::string(150, '9'));
    EXPECT_EQ(huge.shown.after, "' ist kein gültiger Gleitkommawert.");
}

TEST(ShortenedInMiddleTest, KeepsWholeCharacters)
{
    struct Case {
        const char* name;
        std::string text;
        std::size_t kept;
        std::string shown;
    };
    const Case cases[] = {
        {"short enough", "12345", 5, "12345"},
        {"odd count", "1234567890", 5, "123\u202690"},
        {"even count", "1234567890", 4, "12\u202690"},
        {"nothing kept", "12", 0, "\u2026"},
        // Two-, three- and four-byte characters are counted as one and never cut.
        {"umlauts", "äöüÄÖÜ", 2, "ä\u2026Ü"},
        {"emoji", "\U0001F600\U0001F601\U0001F602\U0001F603", 2, "\U0001F600\u2026\U0001F603"},
        {"empty", "", 0, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(ShortenedInMiddle(c.text, c.kept), c.shown);
    }
}

TEST(ErrorBoxCopyTest, ASelectionWithoutTheBoxsMarksElseTheWholeMessage)
{
    const std::string longQuote(400, '7');
    const ErrorBoxContent box = ErrorBoxFor("'abc' ist kein gültiger Gleitkommawert");
    const ErrorBoxContent shortened = ErrorBoxFor("'" + longQuote + "' ist kein gültiger Gleitkommawert");
    // A mark typed into the field is the user's own and stays in what is copied.
    const ErrorBoxContent typedMark = ErrorBoxFor("'a\u2068b\u2069' ist kein gültiger Gleitkommawert");
    EXPECT_EQ(ShownText(box), "'\u2068abc\u2069' ist kein gültiger Gleitkommawert.");
    struct Case {
        const char* name;
        const ErrorBoxContent& box;
        std::size_t start;
        std::size_t end;
        std::string copied;
    };
    const Case cases[] = {
        {"nothing selected: the whole message", box, 3, 3, "'abc' ist kein gültiger Gleitkommawert."},
        {"nothing selected in a shortened box: unshortened", shortened, 0, 0,
         "'" + longQuote + "' ist kein gültiger Gleitkommawert."},
        {"across the quote", box, 1, 11, "abc' ist"},
        {"backwards", box, 11, 1, "abc' ist"},
        {"all of the shown text", box, 0, 100, "'abc' ist kein gültiger Gleitkommawert."},
        {"the user's marks stay", typedMark, 0, 8, "'a\u2068b\u2069'"},
        {"the shortened quote as shown", shortened, 151, 154, "7\u20267"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(CopiedFromErrorBox(c.box, c.start, c.end), c.copied);
    }
}

TEST(ErrorBoxWidthTest, SixtyCharactersAtMostHalfTheScreen)
{
    EXPECT_EQ(ErrorBoxTextWidth(7, 1920), 420);
    EXPECT_EQ(ErrorBoxTextWidth(14, 1920), 840);  // a large scale's font
    EXPECT_EQ(ErrorBoxTextWidth(7, 600), 300);
    EXPECT_EQ(ErrorBoxTextWidth(7, 100), 100);
}

}  // namespace
}  // namespace korvalin::form
