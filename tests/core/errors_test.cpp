/*
 * Checks with a table of messages when ErrorBoxText adds a closing full stop to the text it is
 * given.
 */
#include <gtest/gtest.h>

#include <ostream>

#include "core/errors.h"
#include "case_name.h"

namespace {

struct BoxTextCase {
    const char* name;
    const char* message;
    const char* shown;
    friend void PrintTo(const BoxTextCase& c, std::ostream* os) { *os << c.name; }
};

class ErrorBoxTextTest : public testing::TestWithParam<BoxTextCase> {};

TEST_P(ErrorBoxTextTest, AppendsFullStopOnlyAfterCharactersSortingAboveIt)
{
    EXPECT_EQ(korvalin::ErrorBoxText(GetParam().message), GetParam().shown);
}

// The full stop is 0x2E in ASCII. '!' (0x21), ')' (0x29) and ',' (0x2C) sort below it and stay as
// they are, while '/' (0x2F) is the nearest character above and gains one. "Umlaut" has its
// non-ASCII letter inside the text, not at the end.
INSTANTIATE_TEST_SUITE_P(
    Messages, ErrorBoxTextTest,
    testing::Values(BoxTextCase{"Letter", "Gleitkommadivision durch Null", "Gleitkommadivision durch Null."},
                    BoxTextCase{"Quote", "'abc' ist kein gültiger Gleitkommawert",
                                "'abc' ist kein gültiger Gleitkommawert."},
                    BoxTextCase{"Umlaut", "Gleitkommaüberlauf", "Gleitkommaüberlauf."},
                    BoxTextCase{"FullStop", "Fertig.", "Fertig."},
                    BoxTextCase{"Exclamation", "Fertig!", "Fertig!"},
                    BoxTextCase{"Parenthesis", "(leer)", "(leer)"}, BoxTextCase{"Comma", "a,", "a,"},
                    BoxTextCase{"Slash", "a/", "a/."}, BoxTextCase{"Empty", "", ""}),
    CaseName());

}  // namespace
