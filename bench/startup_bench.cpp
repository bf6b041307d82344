// Start-up of the real main window ("form") against an empty Qt widget of the same size ("bare")
// and that widget with one label ("text"): the time from exec() of a fresh process to the end of
// its first frame, in which the window and every visible child have been painted and the frame
// handed to the platform, and the peak memory of the process up to that moment.
//
//   startup_bench [RUNS]    starts RUNS rounds of one child process per kind, in an order that
//                           rotates each round, and prints median and spread of each kind and
//                           the ratios of the medians.
//   startup_bench --child KIND EXEC_NS
//                           the measured process; EXEC_NS is CLOCK_MONOTONIC just before exec.
//
// The platform is the one QT_QPA_PLATFORM names (bench/startup.sh runs offscreen and on Xvfb).
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <QApplication>
#include <QEvent>
#include <QLabel>
#include <QSet>
#include <QWidget>

#include "ui/error_reporting.h"
#include "ui/main_window.h"

namespace {

constexpr std::array<const char*, 3> kKinds = {"form", "bare", "text"};

std::int64_t MonotonicNanoseconds()
{
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<std::int64_t>(now.tv_sec) * 1'000'000'000 + now.tv_nsec;
}

// Ends the process once the first frame is complete. Painting a frame is one synchronous pass
// from a single event delivered to the window (update request or expose): the window's Paint
// event, then each child's, then the flush of the frame to the platform. So the frame is
// complete when the outermost delivery that contained the window's first Paint event returns.
class FirstFrameApplication final : public QApplication {
public:
    FirstFrameApplication(int& argc, char** argv, std::int64_t execNanoseconds)
        : QApplication(argc, argv), execNanoseconds_(execNanoseconds)
    {
    }

    void Watch(QWidget* window) { window_ = window; }

    bool notify(QObject* receiver, QEvent* event) override
    {
        if (event->type() == QEvent::Paint && receiver->isWidgetType()) {
            painted_.insert(static_cast<QWidget*>(receiver));
            windowPainted_ = windowPainted_ || receiver == window_;
        }
        ++depth_;
        const bool result = QApplication::notify(receiver, event);
        --depth_;
        if (depth_ == 0 && windowPainted_) {
            Report();
        }
        return result;
    }

private:
    void Report()
    {
        const double milliseconds = static_cast<double>(MonotonicNanoseconds() - execNanoseconds_) / 1e6;
        int visible = 1;
        for (const QWidget* child : window_->findChildren<QWidget*>()) {
            visible += child->isVisible() ? 1 : 0;
        }
        rusage usage{};
        getrusage(RUSAGE_SELF, &usage);
        std::printf("frame_ms=%.3f peak_rss_kb=%ld painted=%lld visible=%d\n", milliseconds, usage.ru_maxrss,
                    static_cast<long long>(painted_.size()), visible);
        std::fflush(stdout);
        // Nothing after the first frame is measured; tearing the window down would only add noise.
        std::_Exit(0);
    }

    std::int64_t execNanoseconds_;
    QWidget* window_ = nullptr;
    QSet<QWidget*> painted_;
    bool windowPainted_ = false;
    int depth_ = 0;
};

class PrintingReporter final : public korvalin::ui::ErrorReporter {
public:
    void Report(const std::string& message) override { std::fprintf(stderr, "%s\n", message.c_str()); }
};

int RunChild(const std::string& kind, std::int64_t execNanoseconds)
{
    int argc = 1;
    char name[] = "startup_bench";
    char* argv[] = {name, nullptr};
    FirstFrameApplication application(argc, argv, execNanoseconds);
    PrintingReporter reporter;
    std::unique_ptr<QWidget> window;
    if (kind == "form") {
        window = std::make_unique<TForm1>(reporter);
    } else {
        window = std::make_unique<QWidget>();
        window->resize(531, 595);
        if (kind == "text") {
            // The least a window with any text needs: the font database and one shaped line.
            new QLabel(QStringLiteral("Berechnen"), window.get());
        }
    }
    application.Watch(window.get());
    window->show();
    return QApplication::exec();
}

struct Sample {
    double milliseconds = 0;
    double peakKilobytes = 0;
};

// Starts one measured child and waits for it; its peak memory comes from the kernel's account
// of the whole child process.
bool RunOnce(const char* self, const char* kind, Sample& sample)
{
    int output[2];
    if (pipe(output) != 0) {
        std::perror("pipe");
        return false;
    }
    const pid_t child = fork();
    if (child < 0) {
        std::perror("fork");
        return false;
    }
    if (child == 0) {
        dup2(output[1], STDOUT_FILENO);
        close(output[0]);
        close(output[1]);
        const std::string start = std::to_string(MonotonicNanoseconds());
        execl(self, self, "--child", kind, start.c_str(), static_cast<char*>(nullptr));
        std::_Exit(127);
    }
    close(output[1]);
    std::string text;
    char buffer[256];
    ssize_t count = 0;
    while ((count = read(output[0], buffer, sizeof buffer)) > 0 || (count < 0 && errno == EINTR)) {
        if (count > 0) {
            text.append(buffer, static_cast<std::size_t>(count));
        }
    }
    close(output[0]);
    int status = 0;
    rusage usage{};
    wait4(child, &status, 0, &usage);
    int painted = 0;
    int visible = 0;
    long reportedPeak = 0;
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0 ||
        std::sscanf(text.c_str(), "frame_ms=%lf peak_rss_kb=%ld painted=%d visible=%d", &sample.milliseconds,
                    &reportedPeak, &painted, &visible) != 4) {
        std::fprintf(stderr, "%s: child failed: %s\n", kind, text.c_str());
        return false;
    }
    if (painted < visible) {
        std::fprintf(stderr, "%s: only %d of %d widgets painted in the first frame\n", kind, painted, visible);
        return false;
    }
    sample.peakKilobytes = static_cast<double>(usage.ru_maxrss);
    return true;
}

double Quantile(std::vector<double> values, double fraction)
{
    std::sort(values.begin(), values.end());
    const double position = fraction * static_cast<double>(values.size() - 1);
    const auto below = static_cast<std::size_t>(position);
    const std::size_t above = std::min(below + 1, values.size() - 1);
    return values[below] + (values[above] - values[below]) * (position - static_cast<double>(below));
}

struct Summary {
    double median;
    double lower;  // first quartile
    double upper;  // third quartile
};

Summary Summarise(const std::vector<double>& values)
{
    return {Quantile(values, 0.5), Quantile(values, 0.25), Quantile(values, 0.75)};
}

int RunDriver(const char* self, int rounds)
{
    std::map<std::string, std::vector<double>> milliseconds;
    std::map<std::string, std::vector<double>> kilobytes;
    for (int round = 0; round < rounds; ++round) {
        for (std::size_t index = 0; index < kKinds.size(); ++index) {
            const char* kind = kKinds[(index + static_cast<std::size_t>(round)) % kKinds.size()];
            Sample sample;
            if (!RunOnce(self, kind, sample)) {
                return 1;
            }
            milliseconds[kind].push_back(sample.milliseconds);
            kilobytes[kind].push_back(sample.peakKilobytes);
        }
    }
    const char* platform = std::getenv("QT_QPA_PLATFORM");
    std::printf("platform %s, %d alternating runs of each; median [quartiles]\n", platform ? platform : "(default)",
                rounds);
    for (const char* kind : kKinds) {
        const Summary time = Summarise(milliseconds[kind]);
        const Summary memory = Summarise(kilobytes[kind]);
        std::printf("%-5s exec to first frame %7.2f ms [%7.2f, %7.2f]   peak RSS %7.0f kB [%7.0f, %7.0f]\n", kind,
                    time.median, time.lower, time.upper, memory.median, memory.lower, memory.upper);
    }
    for (const char* base : {"bare", "text"}) {
        std::printf("form / %s: time %.3f, peak RSS %.3f\n", base,
                    Summarise(milliseconds["form"]).median / Summarise(milliseconds[base]).median,
                    Summarise(kilobytes["form"]).median / Summarise(kilobytes[base]).median);
    }
    return 0;
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc == 4 && std::strcmp(argv[1], "--child") == 0) {
        return RunChild(argv[2], std::strtoll(argv[3], nullptr, 10));
    }
    const int rounds = argc > 1 ? std::atoi(argv[1]) : 25;
    if (rounds < 1) {
        std::fprintf(stderr, "usage: %s [RUNS]\n", argv[0]);
        return 2;
    }
    return RunDriver("/proc/self/exe", rounds);
}
