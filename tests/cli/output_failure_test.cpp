// korvalin-calc must never report success when its answers did not arrive: a full disk, a closed
// stdout and a pipe without reader each end with one message on stderr and exit code 3.

#include <gtest/gtest.h>

#include <unistd.h>

#include <ostream>
#include <string>
#include <vector>

#include "case_name.h"
#include "run_calc.h"

namespace {

using korvalin::test::Invocation;
using korvalin::test::Result;
using korvalin::test::RunCalc;
using korvalin::test::Sink;

// Many answers, so batch mode fails in the middle of its output rather than at the end.
std::string ManyLines(int count)
{
    std::string lines;
    for (int i = 0; i < count; ++i) {
        lines += "delta-to-star\t40\t60\t20\t10\t20\n";
    }
    return lines;
}

struct WriteFailureCase {
    const char* name;
    Sink sink;
    std::vector<std::string> args;
    std::string input;
    std::string reason;
    friend void PrintTo(const WriteFailureCase& c, std::ostream* os) { *os << c.name; }
};

class WriteFailureTest : public testing::TestWithParam<WriteFailureCase> {};

TEST_P(WriteFailureTest, ReportsOnStderrWithExitThree)
{
    const WriteFailureCase& c = GetParam();
    Invocation invocation;
    invocation.args = c.args;
    invocation.input = c.input;
    invocation.sink = c.sink;
    const Result result = RunCalc(invocation);
    EXPECT_EQ(result.exitCode, 3);
    EXPECT_EQ(result.err, "korvalin-calc: Schreibfehler auf der Standardausgabe: " + c.reason + ".\n");
}

const std::vector<std::string> kSingle = {"delta-to-star", "40", "60", "20"};
const std::vector<std::string> kBatch = {"--batch"};
const std::string kFull = "Kein Platz mehr auf dem Gerät";
const std::string kClosed = "Der Datenstrom ist nicht geöffnet";
const std::string kNoReader = "Die Gegenseite hat die Verbindung geschlossen";

INSTANTIATE_TEST_SUITE_P(
    Sinks, WriteFailureTest,
    testing::Values(WriteFailureCase{"SingleToFullDisk", Sink::DevFull, kSingle, "", kFull},
                    WriteFailureCase{"SingleToClosedStdout", Sink::Closed, kSingle, "", kClosed},
                    WriteFailureCase{"SingleToPipeWithoutReader", Sink::PipeWithoutReader, kSingle, "", kNoReader},
                    WriteFailureCase{"HelpToFullDisk", Sink::DevFull, {"--help"}, "", kFull},
                    WriteFailureCase{"VersionToClosedStdout", Sink::Closed, {"--version"}, "", kClosed},
                    WriteFailureCase{"ShortBatchToFullDisk", Sink::DevFull, kBatch, ManyLines(1), kFull},
                    WriteFailureCase{"LongBatchToFullDisk", Sink::DevFull, kBatch, ManyLines(20000), kFull},
                    WriteFailureCase{"LongBatchToClosedStdout", Sink::Closed, kBatch, ManyLines(20000), kClosed},
                    WriteFailureCase{"LongBatchToPipeWithoutReader", Sink::PipeWithoutReader, kBatch,
                                     ManyLines(20000), kNoReader},
                    WriteFailureCase{"LineBufferedBatchToFullDisk", Sink::DevFull,
                                     {"--line-buffered", "--batch"}, ManyLines(3), kFull}),
    CaseName());

// A failed calculation with nowhere to write still says that the writing failed.
TEST(WriteFailureTest, WriteFailureWinsOverCalculationFailure)
{
    Invocation invocation;
    invocation.args = {"delta-to-star", "40", "60", "20", "10", ""};
    invocation.sink = Sink::DevFull;
    const Result result = RunCalc(invocation);
    EXPECT_EQ(result.exitCode, 3);
    EXPECT_EQ(result.err, "korvalin-calc: Schreibfehler auf der Standardausgabe: " + kFull + ".\n");
}

// A closed stdin gets /dev/null for writing only, so reading it fails visibly instead of looking
// like an empty input.
TEST(ClosedDescriptorTest, BatchFromClosedStdinIsAReadError)
{
    Invocation invocation;
    invocation.args = kBatch;
    invocation.closeStdin = true;
    const Result result = RunCalc(invocation);
    EXPECT_EQ(result.exitCode, 2);
    EXPECT_EQ(result.out, "");
    EXPECT_EQ(result.err, "korvalin-calc: Lesefehler in der Standardeingabe: " + kClosed + ".\n");
}

// With stdin closed, the file the tool opens must not become descriptor 0; it still reads well.
TEST(ClosedDescriptorTest, BatchFileWithClosedStdinIsRead)
{
    char path[] = "/tmp/korvalin-batch-XXXXXX";
    const int fd = mkstemp(path);
    ASSERT_NE(fd, -1);
    const std::string line = "star-to-delta\t20\t10\t5\n";
    ASSERT_EQ(write(fd, line.data(), line.size()), static_cast<ssize_t>(line.size()));
    close(fd);
    Invocation invocation;
    invocation.args = {"--batch", path};
    invocation.closeStdin = true;
    const Result result = RunCalc(invocation);
    unlink(path);
    EXPECT_EQ(result.exitCode, 0) << result.err;
    EXPECT_EQ(result.out, "Rd1=35.0000000000\tRd2=70.0000000000\tRd3=17.5000000000\n");
}

}  // namespace
