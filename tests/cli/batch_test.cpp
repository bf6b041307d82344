// Batch mode: one answer line per input line, the same answers as single mode, streaming.

#include <gtest/gtest.h>

#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstddef>
#include <sstream>
#include <string>
#include <system_error>
#include <vector>

#include "run_calc.h"

namespace {

using korvalin::test::Invocation;
using korvalin::test::Result;
using korvalin::test::RunCalc;

using Fields = std::vector<std::string>;

// Puts a TAB before each field except the first, so {"a", "b"} gives "a\tb", and both {} and {""}
// give an empty line. The tests use it for the batch input as well as for the expected answer,
// whose items are separated the same way.
std::string JoinFields(const Fields& fields)
{
    std::string line;
    for (std::size_t i = 0; i < fields.size(); ++i) {
        line += (i == 0 ? "" : "\t") + fields[i];
    }
    return line;
}

// getline drops the newline, so "a\nb\n" and "a\nb" both give two elements and an empty text gives
// none. A "\r" would stay in its element and show up in a comparison.
std::vector<std::string> SplitLines(const std::string& text)
{
    std::vector<std::string> lines;
    std::istringstream stream(text);
    std::string line;
    while (std::getline(stream, line)) {
        lines.push_back(line);
    }
    return lines;
}

// What batch mode must answer for a line, derived from single mode given the same fields: the
// results joined by TAB, then "error=" with the calculation's message or the usage problem.
std::string SingleModeAnswer(const std::vector<std::string>& options, const Fields& fields)
{
    std::vector<std::string> args = options;
    // Ends option parsing, so the direction and values reach single mode as plain texts even if
    // one begins with '-'.
    args.emplace_back("--");
    args.insert(args.end(), fields.begin(), fields.end());
    const Result single = RunCalc(args);
    std::vector<std::string> items = SplitLines(single.out);
    const std::vector<std::string> errors = SplitLines(single.err);
    // Results printed before the failure stay in front of the error. With 40, 60, 20, 10 and an
    // empty R5, stdout has three Rs lines and stderr one message, which gives four items. Exit 1
    // with more than one line on stderr falls through to the failure below.
    if (single.exitCode == 1 && errors.size() == 1) {
        items.push_back("error=" + errors.front());
    } else if (single.exitCode == 2 && !errors.empty()) {
        // A usage error prints the problem first and may add the help hint on a second line. The
        // answer takes the first line without the program name, so "korvalin-calc: Richtung fehlt
        // ..." becomes "error=Richtung fehlt ...".
        const std::string prefix = "korvalin-calc: ";
        items.push_back("error=" + errors.front().substr(errors.front().starts_with(prefix) ? prefix.size() : 0));
    } else if (single.exitCode != 0) {
        // ADD_FAILURE marks the test as failed but does not stop it, so the remaining lines are
        // still compared.
        ADD_FAILURE() << "single mode gave exit " << single.exitCode << " and " << single.err;
    }
    return JoinFields(items);
}

// Good, failing and malformed lines as a Windows editor would save them.
const std::vector<Fields> kMixedLines = {
    {"delta-to-star", "40", "60", "20", "10", "20"},
    {"delta-to-star", "40", "abc", "20"},
    {"star-to-delta", "0", "0", "0"},
    {"star-to-delta", "20", "10", "5"},
    {"delta-to-star", " 2,5 ", "-5", "1e3"},
    {"delta-to-star", "1", "-1", "0"},
    {"delta-to-star", "40", "60", "20", "10", ""},
    {"star-to-delta", "1e400", "1", "1"},
    {"delta-to-star", "2.5", "1", "1"},
    {"delta-to-star", "\x1b[31m", "1", "1"},
    {"delta-to-star", "1", "2\r3", "4"},
    {"sideways", "1", "2", "3"},
    {"Delta-To-Star", "1", "2", "3"},
    {"delta-to-star", "1", "2"},
    {"star-to-delta", "1", "2", "3", "4"},
    {""},
    {"delta-to-star", "1", "2", "3", "4", "5", "6"},
    {"star-to-delta", ",5", "5,", ",", "1", "1"},
    {"delta-to-star", "\xff\xfe", "1", "1"},
    {"star-to-delta", "1", "\xc2\x9b" "2J\x9b", "1"},
};

TEST(BatchTest, MixedCrlfFileGivesTheSingleModeAnswerForEveryLine)
{
    const std::vector<std::string> options = {"-d", ","};
    Invocation invocation;
    invocation.args = options;
    invocation.args.emplace_back("--batch");
    std::string expected;
    for (const Fields& fields : kMixedLines) {
        // Only the CRLF at the end belongs to the line break. The "\r" inside the field "2\r3" has
        // to survive as content, which the '2\x0d3' in the answer for row 10 confirms.
        invocation.input += JoinFields(fields) + "\r\n";
        expected += SingleModeAnswer(options, fields) + "\n";
    }
    const Result batch = RunCalc(invocation);
    // One failing line is enough for exit 1, and lines that give exit 2 in single mode do not
    // raise it further. The messages belong in the answers on stdout, so stderr stays empty.
    EXPECT_EQ(batch.exitCode, 1);
    EXPECT_EQ(batch.err, "");
    EXPECT_EQ(batch.out, expected);

    // And the answers themselves, so a fault common to both modes shows as well.
    const std::vector<std::string> lines = SplitLines(batch.out);
    // Stops the test here on a wrong count, because the indexes below would otherwise run past the
    // end. They are row positions in kMixedLines, so a row inserted there shifts them.
    ASSERT_EQ(lines.size(), kMixedLines.size());
    // The sum is 40 + 60 + 20 = 120, so Rs1 = 40 * 60 / 120 = 20, Rs2 = 60 * 20 / 120 = 10 and Rs3
    // = 40 * 20 / 120 = 6.67. Rges is Rs1 plus the parallel branches Rs2 + 20 = 30 and Rs3 + 10 =
    // 16.67, so 20 + 10.71.
    EXPECT_EQ(lines[0], "Rs1=20.0000000000\tRs2=10.0000000000\tRs3=6.6666666667\tRges=30.7142857143");
    EXPECT_EQ(lines[1], "error='abc' ist kein gültiger Gleitkommawert.");
    EXPECT_EQ(lines[2], "error=Ungültige Gleitkommaoperation.");
    EXPECT_EQ(lines[6], "Rs1=20.0000000000\tRs2=10.0000000000\tRs3=6.6666666667\t"
                        "error='' ist kein gültiger Gleitkommawert.");
    EXPECT_EQ(lines[9], "error='\\x1b[31m' ist kein gültiger Gleitkommawert.");
    EXPECT_EQ(lines[10], "error='2\\x0d3' ist kein gültiger Gleitkommawert.");
    EXPECT_EQ(lines[11], "error=Unbekannte Richtung 'sideways' (erwartet: delta-to-star oder star-to-delta).");
    EXPECT_EQ(lines[13], "error=Drei Werte erwartet, oder fünf mit R4 und R5; gegeben: 2.");
    EXPECT_EQ(lines[15], "error=Richtung fehlt (delta-to-star oder star-to-delta).");
    EXPECT_EQ(lines[18], "error='\\xff\\xfe' ist kein gültiger Gleitkommawert.");
    EXPECT_EQ(lines[19], "error='\\xc2\\x9b2J\\x9b' ist kein gültiger Gleitkommawert.");
}

// Engineering notation and the standard-value comparison: each line answered with the items a
// single call writes, unbuildable results and failures included.
TEST(BatchTest, NotationAndSeriesGiveTheSingleModeItemsForEveryLine)
{
    // The two sets differ in series and decimal separator, and also in spelling: short and long
    // option names, with the value attached by '=' or given as the next argument.
    const std::vector<std::vector<std::string>> optionSets = {{"-e", "--series=E24"},
                                                              {"--engineering", "-d", ",", "--series", "E96"}};
    const std::vector<Fields> lines = {
        {"delta-to-star", "40", "60", "20", "10", "20"},
        {"delta-to-star", "4k7", "2k2", "1M"},
        {"star-to-delta", "2R2", "4,7k", "R47", "1k", "1k"},
        {"star-to-delta", "1", "-2", "3"},
        {"delta-to-star", "4k7x", "1", "1"},
        {"delta-to-star", "40", "60", "20", "10", ""},
        {"star-to-delta", "1G", "1G", "1G"},
        {"delta-to-star", "1", "2"},
    };
    for (const auto& options : optionSets) {
        Invocation invocation;
        invocation.args = options;
        invocation.args.emplace_back("--batch");
        std::string expected;
        for (const Fields& fields : lines) {
            invocation.input += JoinFields(fields) + "\n";
            expected += SingleModeAnswer(options, fields) + "\n";
        }
        const Result batch = RunCalc(invocation);
        EXPECT_EQ(batch.exitCode, 1);
        EXPECT_EQ(batch.err, "");
        EXPECT_EQ(batch.out, expected);
        const std::vector<std::string> answers = SplitLines(batch.out);
        ASSERT_EQ(answers.size(), lines.size());
        // Row 3 (1, -2, 3) has the product sum -2 - 6 + 3 = -5 and so gives negative delta values,
        // for which no standard part exists. The leading TAB in the search text means the item
        // must follow another one.
        EXPECT_NE(answers[3].find("\tNetz_E"), std::string::npos) << answers[3];
        EXPECT_EQ(answers[4], "error='4k7x' ist kein gültiger Gleitkommawert.");
        // A failed run writes no comparison.
        EXPECT_EQ(answers[5].find("_E"), std::string::npos) << answers[5];
    }
    // The first line of the first set, item by item.
    Invocation first;
    first.args = {"-e", "--series=E24", "--batch"};
    first.input = "delta-to-star\t40\t60\t20\t10\t20\n";
    // Rs3 = 6.6667 goes to 6.8, a deviation of 2 %. Between the terminals it is added to another
    // branch and weighs less: R_AB = Rs1 + Rs3 moves from 26.67 to 26.8 (0.5 %) and R_BC = Rs2 +
    // Rs3 from 16.67 to 16.8 (0.8 %), so the maximum is 0.8 %. Rges_E24 is computed from the
    // rounded parts: 20 + 30 * 16.8 / 46.8 = 30.77.
    EXPECT_EQ(RunCalc(first).out,
              "Rs1=20.0000000000\tRs2=10.0000000000\tRs3=6.6666666667\tRges=30.7142857143\t"
              "Rs1_E24=20.0000000000\tRs1_E24_Abweichung_Prozent=0.0000000000\t"
              "Rs2_E24=10.0000000000\tRs2_E24_Abweichung_Prozent=0.0000000000\t"
              "Rs3_E24=6.8000000000\tRs3_E24_Abweichung_Prozent=2.0000000000\t"
              "R_AB=26.6666666667\tR_AB_E24=26.8000000000\tR_AC=30.0000000000\tR_AC_E24=30.0000000000\t"
              "R_BC=16.6666666667\tR_BC_E24=16.8000000000\tKlemmen_E24_Abweichung_max_Prozent=0.8000000000\t"
              "Rges_E24=30.7692307692\n");
}

TEST(BatchTest, AllGoodLinesExitZeroAndTheLastLineNeedsNoNewline)
{
    Invocation invocation;
    // The file operand "-" stands for stdin, where RunCalc supplies the input. The second line
    // ends without a newline, yet its answer must have one.
    invocation.args = {"--batch", "-"};
    invocation.input = "star-to-delta\t20\t10\t5\ndelta-to-star\t40\t60\t20";
    const Result result = RunCalc(invocation);
    EXPECT_EQ(result.exitCode, 0) << result.err;
    EXPECT_EQ(result.out, "Rd1=35.0000000000\tRd2=70.0000000000\tRd3=17.5000000000\n"
                          "Rs1=20.0000000000\tRs2=10.0000000000\tRs3=6.6666666667\n");
}

TEST(BatchTest, EmptyInputGivesNoOutput)
{
    Invocation invocation;
    invocation.args = {"--batch"};
    const Result result = RunCalc(invocation);
    EXPECT_EQ(result.exitCode, 0);
    EXPECT_EQ(result.out, "");
}

TEST(BatchTest, SeparatorFollowsTheLocaleAsInSingleMode)
{
    Invocation invocation;
    invocation.args = {"--batch"};
    // No -d is given, so the comma is accepted only because of the German locale. The output keeps
    // the decimal point all the same.
    invocation.input = "star-to-delta\t1,5\t1,5\t1,5\n";
    invocation.lang = "de_DE.UTF-8";
    const Result result = RunCalc(invocation);
    EXPECT_EQ(result.exitCode, 0) << result.out;
    EXPECT_EQ(result.out, "Rd1=4.5000000000\tRd2=4.5000000000\tRd3=4.5000000000\n");
}

TEST(BatchTest, UnreadableFileIsAUsageError)
{
    const Result missing = RunCalc({"--batch", "/nonexistent/korvalin-networks.txt"});
    EXPECT_EQ(missing.exitCode, 2);
    EXPECT_EQ(missing.out, "");
    EXPECT_EQ(missing.err,
              "korvalin-calc: Datei '/nonexistent/korvalin-networks.txt' ist nicht lesbar: Datei nicht gefunden.\n");

    // Opening a directory for reading succeeds on Linux and the first read fails, so this reaches
    // the read error rather than the open error tested above.
    const Result directory = RunCalc({"--batch", "/"});
    EXPECT_EQ(directory.exitCode, 2);
    EXPECT_EQ(directory.err, "korvalin-calc: Lesefehler in '/': Das ist ein Verzeichnis.\n");
}

// A line beyond the limit is answered and skipped without being held; the next line is answered.
TEST(BatchTest, OverlongLineIsAnErrorAndTheNextLineIsAnswered)
{
    Invocation invocation;
    invocation.args = {"--batch"};
    // 3U << 20U is 3,145,728 digits, three times the limit of 1,048,576 bytes, so skipping has to
    // go on well past the point where the limit is hit.
    invocation.input = "delta-to-star\t" + std::string(3U << 20U, '1') + "\t1\t1\nstar-to-delta\t20\t10\t5\n";
    const Result result = RunCalc(invocation);
    EXPECT_EQ(result.exitCode, 1);
    EXPECT_EQ(result.out, "error=Zeile länger als 1048576 Bytes.\n"
                          "Rd1=35.0000000000\tRd2=70.0000000000\tRd3=17.5000000000\n");
}

#if !defined(__SANITIZE_ADDRESS__)
// Streaming: 300 times the input must not need noticeably more memory. (Skipped under
// AddressSanitizer, whose own bookkeeping grows with the work done.)
TEST(BatchTest, MemoryDoesNotGrowWithTheInput)
{
    const std::string line = "delta-to-star\t40\t60\t20\t10\t20\n";
    Invocation small;
    small.args = {"--batch"};
    small.sink = korvalin::test::Sink::DevNull;
    // Copied before any input is added, so both runs share arguments and sink and differ only in
    // the number of lines.
    Invocation large = small;
    for (int i = 0; i < 1000; ++i) {
        small.input += line;
    }
    large.input.reserve(line.size() * 300000);
    // A line has 29 bytes, so this makes about 8.7 MB against 29 kB for the small run. A program
    // that held its whole input would exceed the 2048 kB allowed below several times over.
    for (int i = 0; i < 300000; ++i) {
        large.input += line;
    }
    const Result smallRun = RunCalc(small);
    const Result largeRun = RunCalc(large);
    // A run that stopped early would use little memory and pass the comparison, so it must have
    // finished first.
    ASSERT_EQ(largeRun.exitCode, 0) << largeRun.err;
    EXPECT_LT(largeRun.maxResidentKb - smallRun.maxResidentKb, 2048)
        << "1,000 lines: " << smallRun.maxResidentKb << " kB, 300,000 lines: " << largeRun.maxResidentKb << " kB";
}
#endif

// A co-process writes one line and waits for its answer before it writes the next.
class CoProcess {
public:
    // Creates one pipe per direction and starts korvalin-calc with its stdin and stdout on them;
    // stderr stays that of the test. Throws std::system_error when a pipe or the fork fails.
    explicit CoProcess(const std::vector<std::string>& args)
    {
        int toChild[2];
        int fromChild[2];
        if (pipe(toChild) == -1 || pipe(fromChild) == -1) {
            throw std::system_error(errno, std::generic_category(), "pipe");
        }
        child_ = fork();
        if (child_ == -1) {
            throw std::system_error(errno, std::generic_category(), "fork");
        }
        if (child_ == 0) {
            dup2(toChild[0], STDIN_FILENO);
            dup2(fromChild[1], STDOUT_FILENO);
            close(toChild[0]);
            // Without this the child would hold a write end of its own input and would not see end
            // of file after CloseInput().
            close(toChild[1]);
            close(fromChild[0]);
            close(fromChild[1]);
            std::vector<char*> argv = {const_cast<char*>(KORVALIN_CALC_PATH)};
            for (const auto& arg : args) {
                argv.push_back(const_cast<char*>(arg.c_str()));
            }
            argv.push_back(nullptr);
            execv(KORVALIN_CALC_PATH, argv.data());
            // Reached only when execv fails. _exit skips the exit handlers and stream buffers
            // copied from the test process, and 127 then appears as the result of Wait().
            _exit(127);
        }
        close(toChild[0]);
        // While the parent kept this write end open, read() in ReceiveLine() could not report end
        // of file after the child has exited.
        close(fromChild[1]);
        input_ = toChild[1];
        output_ = fromChild[0];
    }
    // The object owns two descriptors and a child process; a copy would close and reap them a
    // second time.
    CoProcess(const CoProcess&) = delete;
    CoProcess& operator=(const CoProcess&) = delete;
    ~CoProcess()
    {
        CloseInput();
        close(output_);
        // After Wait() child_ is -1, and kill(-1, ...) would signal every process the user may
        // signal. SIGKILL comes before waitpid so that a hanging child cannot block the
        // destructor.
        if (child_ > 0) {
            kill(child_, SIGKILL);
            waitpid(child_, nullptr, 0);
        }
    }

    // The caller supplies the newline. A partial write counts as failure, since the child would
    // then wait for the rest of the line.
    bool Send(const std::string& line) const
    {
        return write(input_, line.data(), line.size()) == static_cast<ssize_t>(line.size());
    }

    // The next answer line, or "" when none arrives within the time limit.
    std::string ReceiveLine(int timeoutMs)
    {
        for (;;) {
            // Looks at bytes left from an earlier read first. One block can bring several lines,
            // and polling for data that has already been read would wait in vain.
            const std::size_t newline = received_.find('\n');
            if (newline != std::string::npos) {
                std::string line = received_.substr(0, newline);
                received_.erase(0, newline + 1);
                return line;
            }
            // read() would block without limit on a silent child, so it is called only once poll
            // reports data or a closed pipe. A closed pipe gives a count of 0 and ends the loop.
            pollfd ready{output_, POLLIN, 0};
            if (poll(&ready, 1, timeoutMs) <= 0) {
                return "";
            }
            char block[4096];
            const ssize_t count = read(output_, block, sizeof block);
            if (count <= 0) {
                return "";
            }
            received_.append(block, static_cast<std::size_t>(count));
        }
    }

    // End of file tells the child that no more lines come. The -1 makes a second call harmless,
    // which the destructor relies on.
    void CloseInput()
    {
        if (input_ != -1) {
            close(input_);
            input_ = -1;
        }
    }

    // Call CloseInput() first: a child still reading its input would not exit and this would
    // block. Gives -1 when a signal ended the child.
    int Wait()
    {
        int status = 0;
        waitpid(child_, &status, 0);
        child_ = -1;
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }

private:
    pid_t child_ = -1;
    int input_ = -1;
    int output_ = -1;
    // Bytes read but not yet returned, possibly several lines or the start of one.
    std::string received_;
};

TEST(BatchTest, LineBufferedAnswersEachLineBeforeTheNextArrives)
{
    CoProcess calc({"--line-buffered", "--batch"});
    constexpr int kPatienceMs = 20000;  // only a failing run waits this long
    // Stdin stays open between the two lines, so an answer held back until end of input would not
    // arrive in time.
    ASSERT_TRUE(calc.Send("star-to-delta\t20\t10\t5\n"));
    EXPECT_EQ(calc.ReceiveLine(kPatienceMs), "Rd1=35.0000000000\tRd2=70.0000000000\tRd3=17.5000000000");
    ASSERT_TRUE(calc.Send("delta-to-star\t40\tabc\t20\n"));
    EXPECT_EQ(calc.ReceiveLine(kPatienceMs), "error='abc' ist kein gültiger Gleitkommawert.");
    calc.CloseInput();
    EXPECT_EQ(calc.Wait(), 1);
}

}  // namespace
