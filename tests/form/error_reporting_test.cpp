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

}  // namespace
}  // namespace korvalin::form
