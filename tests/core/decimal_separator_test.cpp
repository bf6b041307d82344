/*
 * Checks which decimal separator ReadLocaleDecimalSeparator reports for given LC_ALL, LC_NUMERIC
 * and LANG values, and which characters IsUsableDecimalSeparator accepts. The locale tests run
 * only off Windows: each builds a LocaleEnvironment first, reads the separator while that object
 * is alive, and gets the old variables back when it is destroyed. The variables belong to the
 * whole process, so tests must not overlap in it.
 */
#include <gtest/gtest.h>

#include <ostream>

#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "core/decimal_separator.h"
#include "core/number_text.h"
#include "case_name.h"

namespace {

// The POSIX locale variables; on Windows the separator comes from the user's regional settings,
// which the cross-build comparison of the console tools covers.
#ifndef _WIN32

// Sets the three locale variables for one test and restores them afterwards.
class LocaleEnvironment {
public:
    LocaleEnvironment(const char* all, const char* numeric, const char* lang)
    {
        Set("LC_ALL", all);
        Set("LC_NUMERIC", numeric);
        Set("LANG", lang);
    }
    ~LocaleEnvironment()
    {
        // An empty optional means the variable did not exist before, so it is removed again;
        // setting it to an empty text would leave a different environment.
        for (const auto& [name, value] : saved_) {
            if (value.has_value()) {
                setenv(name.c_str(), value->c_str(), 1);
            } else {
                unsetenv(name.c_str());
            }
        }
    }
    LocaleEnvironment(const LocaleEnvironment&) = delete;
    LocaleEnvironment& operator=(const LocaleEnvironment&) = delete;

private:
    void Set(const char* name, const char* value)
    {
        const char* old = std::getenv(name);
        // Copies the old value before the variable changes, because the pointer from getenv may
        // stop being valid after setenv or unsetenv.
        saved_.emplace_back(name, old ? std::optional<std::string>(old) : std::nullopt);
        // Null stands for an unset variable, so a case is independent of what the shell running
        // the tests had exported.
        if (value != nullptr) {
            setenv(name, value, 1);
        } else {
            unsetenv(name);
        }
    }
    std::vector<std::pair<std::string, std::optional<std::string>>> saved_;
};

struct LocaleCase {
    const char* name;
    const char* all;
    const char* numeric;
    const char* lang;
    char separator;
    friend void PrintTo(const LocaleCase& c, std::ostream* os) { *os << c.name; }
};

class LocaleSeparatorTest : public testing::TestWithParam<LocaleCase> {};

TEST_P(LocaleSeparatorTest, FollowsPosixPrecedence)
{
    const LocaleCase& c = GetParam();
    // Needs a name: an unnamed temporary would be destroyed at the end of this statement and
    // restore the variables before the read below.
    const LocaleEnvironment environment(c.all, c.numeric, c.lang);
    EXPECT_EQ(korvalin::ReadLocaleDecimalSeparator(), c.separator);
}

// The test command installs de_DE.UTF-8; its decimal separator is ",".
INSTANTIATE_TEST_SUITE_P(
    Environments, LocaleSeparatorTest,
    testing::Values(LocaleCase{"Unset", nullptr, nullptr, nullptr, '.'},
                    LocaleCase{"GermanLang", nullptr, nullptr, "de_DE.UTF-8", ','},
                    LocaleCase{"GermanNumericOverridesLang", nullptr, "de_DE.UTF-8", "C", ','},
                    LocaleCase{"AllOverridesGermanNumeric", "C.UTF-8", "de_DE.UTF-8", "de_DE.UTF-8", '.'},
                    LocaleCase{"GermanAll", "de_DE.UTF-8", "C", "C", ','},
                    LocaleCase{"NotInstalledFallsBackToPoint", "xx_XX.UTF-8", nullptr, nullptr, '.'}),
    CaseName());

TEST(LocaleSeparatorTest, GermanLocaleReadsCommaButLeavesWritingAndTheRuntimeAlone)
{
    const LocaleEnvironment environment(nullptr, nullptr, "de_DE.UTF-8");
    const char separator = korvalin::ReadLocaleDecimalSeparator();
    // Stops here if the locale is not installed, since the parse of "2,5" below relies on the
    // comma.
    ASSERT_EQ(separator, ',') << "de_DE.UTF-8 missing? The test command generates it.";
    EXPECT_EQ(korvalin::ParseNumber("2,5", separator), 2.5);
    EXPECT_EQ(korvalin::FormatResult(2.5), "2.5000000000");
    char printed[16];
    std::snprintf(printed, sizeof printed, "%.1f", 2.5);
    EXPECT_STREQ(printed, "2.5") << "the C runtime's numeric locale must stay untouched";
}

#endif  // _WIN32

TEST(DecimalSeparatorTest, RejectsCharactersTheNumberSyntaxUses)
{
    for (const char usable : {'.', ',', '\'', '/', ';'}) {
        EXPECT_TRUE(korvalin::IsUsableDecimalSeparator(usable)) << usable;
    }
    // '\xc3' is the first byte of a two-byte UTF-8 character, which a single char cannot hold. The
    // failure message prints codes because several of these characters are invisible.
    for (const char unusable : {'0', '9', '+', '-', 'e', 'E', ' ', '\t', '\0', '\x7f', '\xc3'}) {
        EXPECT_FALSE(korvalin::IsUsableDecimalSeparator(unusable)) << int(unusable);
    }
}

}  // namespace
