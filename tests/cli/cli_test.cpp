#include <gtest/gtest.h>

#include <ostream>

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>
#include "case_name.h"

namespace {

struct Result {
    int exitCode = -1;
    std::string out;
    std::string err;
};

std::string ReadFile(const std::string& path)
{
    std::ifstream in(path);
    std::stringstream content;
    content << in.rdbuf();
    return content.str();
}

// Runs korvalin-calc with the arguments exactly as given (no shell), in a fixed locale.
Result RunCalc(const std::vector<std::string>& args, const char* lang = "C.UTF-8")
{
    char outPath[] = "/tmp/korvalin-cli-out-XXXXXX";
    char errPath[] = "/tmp/korvalin-cli-err-XXXXXX";
    const int outFd = mkstemp(outPath);
    const int errFd = mkstemp(errPath);
    const pid_t child = fork();
    if (child == 0) {
        dup2(outFd, STDOUT_FILENO);
        dup2(errFd, STDERR_FILENO);
        unsetenv("LC_ALL");
        unsetenv("LC_NUMERIC");
        setenv("LANG", lang, 1);
        std::vector<char*> argv;
        argv.push_back(const_cast<char*>(KORVALIN_CALC_PATH));
        for (const auto& arg : args) {
            argv.push_back(const_cast<char*>(arg.c_str()));
        }
        argv.push_back(nullptr);
        execv(KORVALIN_CALC_PATH, argv.data());
        _exit(127);
    }
    int status = 0;
    waitpid(child, &status, 0);
    close(outFd);
    close(errFd);
    Result result;
    result.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    result.out = ReadFile(outPath);
    result.err = ReadFile(errPath);
    std::remove(outPath);
    std::remove(errPath);
    return result;
}

struct CliCase {
    const char* name;
    std::vector<std::string> args;
    int exitCode;
    std::string out;
    std::string err;  // exact text on stderr; "*" for "not empty" (usage texts)
    friend void PrintTo(const CliCase& c, std::ostream* os) { *os << c.name; }
};

class CliTest : public testing::TestWithParam<CliCase> {};

TEST_P(CliTest, PrintsResultsAndExitCode)
{
    const CliCase& c = GetParam();
    const Result result = RunCalc(c.args);
    EXPECT_EQ(result.exitCode, c.exitCode);
    EXPECT_EQ(result.out, c.out);
    if (c.err == "*") {
        EXPECT_NE(result.err.find("Aufruf: korvalin-calc"), std::string::npos) << result.err;
    } else {
        EXPECT_EQ(result.err, c.err);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Calls, CliTest,
    testing::Values(
        CliCase{"DeltaToStar",
                {"delta-to-star", "40", "60", "20"},
                0,
                "Rs1=20.0000000000\nRs2=10.0000000000\nRs3=6.6666666667\n",
                ""},
        CliCase{"DeltaToStarWithTotal",
                {"delta-to-star", "40", "60", "20", "10", "20"},
                0,
                "Rs1=20.0000000000\nRs2=10.0000000000\nRs3=6.6666666667\nRges=30.7142857143\n",
                ""},
        CliCase{"StarToDelta",
                {"star-to-delta", "20", "10", "5"},
                0,
                "Rd1=35.0000000000\nRd2=70.0000000000\nRd3=17.5000000000\n",
                ""},
        CliCase{"ArgumentsAreFieldTexts",
                {"delta-to-star", " 40 ", "-5", "+1e1"},
                0,
                "Rs1=-4.4444444444\nRs2=-1.1111111111\nRs3=8.8888888889\n",
                ""},
        CliCase{"CommaSeparatorOption",
                {"-d", ",", "delta-to-star", "2,5", "2,5", "5"},
                0,
                "Rs1=0.6250000000\nRs2=1.2500000000\nRs3=1.2500000000\n",
                ""},
        CliCase{"LongSeparatorOption",
                {"--decimal-separator", ",", "star-to-delta", "1", "1", "1"},
                0,
                "Rd1=3.0000000000\nRd2=3.0000000000\nRd3=3.0000000000\n",
                ""},
        CliCase{"InvalidText",
                {"delta-to-star", "40", "abc", "20"},
                1,
                "",
                "'abc' ist kein gültiger Gleitkommawert.\n"},
        CliCase{"EmptyR5KeepsConversion",
                {"delta-to-star", "40", "60", "20", "10", ""},
                1,
                "Rs1=20.0000000000\nRs2=10.0000000000\nRs3=6.6666666667\n",
                "'' ist kein gültiger Gleitkommawert.\n"},
        CliCase{
            "DivisionByZero", {"delta-to-star", "1", "-1", "0"}, 1, "", "Gleitkommadivision durch Null.\n"},
        CliCase{"Overflow", {"delta-to-star", "1e400", "1", "1"}, 1, "", "Gleitkommaüberlauf.\n"},
        CliCase{"NoArguments", {}, 2, "", "*"},
        CliCase{"UnknownDirection", {"sideways", "1", "2", "3"}, 2, "", "*"},
        CliCase{"FourValues", {"delta-to-star", "1", "2", "3", "4"}, 2, "", "*"},
        CliCase{"SeparatorMissing", {"-d"}, 2, "", "*"},
        CliCase{"SeparatorTooLong", {"-d", ",,", "delta-to-star", "1", "2", "3"}, 2, "", "*"},
        CliCase{"SeparatorIsDigit", {"-d", "5", "delta-to-star", "1", "2", "3"}, 2, "", "*"}),
    CaseName());

TEST(CliTest, HelpGoesToStdoutWithExitZero)
{
    const Result result = RunCalc({"--help"});
    EXPECT_EQ(result.exitCode, 0);
    EXPECT_NE(result.out.find("delta-to-star"), std::string::npos);
    EXPECT_EQ(result.err, "");
}

TEST(CliTest, VersionIsTheProjectVersion)
{
    const Result result = RunCalc({"--version"});
    EXPECT_EQ(result.exitCode, 0);
    EXPECT_EQ(result.out, "korvalin-calc " KORVALIN_EXPECTED_VERSION "\n");
}

TEST(CliTest, SeparatorDefaultsToTheLocale)
{
    const Result german = RunCalc({"star-to-delta", "1,5", "1,5", "1,5"}, "de_DE.UTF-8");
    EXPECT_EQ(german.exitCode, 0) << german.err;
    EXPECT_EQ(german.out, "Rd1=4.5000000000\nRd2=4.5000000000\nRd3=4.5000000000\n");
    const Result english = RunCalc({"star-to-delta", "1,5", "1,5", "1,5"}, "C.UTF-8");
    EXPECT_EQ(english.exitCode, 1);
}

}  // namespace
