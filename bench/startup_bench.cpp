// Time from main() to the window's first paint, and peak memory at that moment, for the real
// main window ("form"), an empty Qt widget of the same size ("bare"), or that widget with one
// label ("text"). bench/startup.sh runs them many times and compares the medians.
#include <sys/resource.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <memory>

#include <QApplication>
#include <QEvent>
#include <QLabel>
#include <QTimer>
#include <QWidget>

#include "ui/error_reporting.h"
#include "ui/main_window.h"

namespace {

const auto kStart = std::chrono::steady_clock::now();

class FirstPaint final : public QObject {
public:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Paint && !seen_) {
            seen_ = true;
            const auto elapsed =
                std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - kStart);
            rusage usage{};
            getrusage(RUSAGE_SELF, &usage);
            std::printf("first_paint_ms=%.2f peak_rss_kb=%ld\n", elapsed.count(), usage.ru_maxrss);
            QTimer::singleShot(0, qApp, &QCoreApplication::quit);
        }
        return QObject::eventFilter(watched, event);
    }

private:
    bool seen_ = false;
};

class NoReporter final : public korvalin::ui::ErrorReporter {
public:
    void Report(const std::string& message) override { std::fprintf(stderr, "%s\n", message.c_str()); }
};

}  // namespace

int main(int argc, char** argv)
{
    const char* kind = argc > 1 ? argv[1] : "form";
    QApplication application(argc, argv);
    NoReporter reporter;
    std::unique_ptr<QWidget> window;
    if (std::strcmp(kind, "bare") == 0 || std::strcmp(kind, "text") == 0) {
        window = std::make_unique<QWidget>();
        window->resize(531, 595);
        if (std::strcmp(kind, "text") == 0) {
            // The least a window with any text needs: the font database and one shaped line.
            new QLabel(QStringLiteral("Berechnen"), window.get());
        }
    } else {
        window = std::make_unique<TForm1>(reporter);
    }
    FirstPaint watcher;
    window->installEventFilter(&watcher);
    window->show();
    return application.exec();
}
