#pragma once

#include <algorithm>
#include <chrono>
#include <functional>
#include <string>
#include <vector>

#include <QApplication>
#include <QCheckBox>
#include <QDeadlineTimer>
#include <QDialog>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTemporaryFile>
#include <QTest>
#include <QTimer>

#include "ui/error_reporting.h"
#include "ui/main_window.h"
#include "ui/radio_group.h"

// Collects reported messages instead of showing a modal box, so error paths never block a test.
class RecordingReporter final : public korvalin::ui::ErrorReporter {
public:
    void Report(const std::string& message) override { messages.push_back(message); }
    std::vector<std::string> messages;
};

// A shown, active main window with its own reporter, or with the one given (the real error box,
// say). Controls are looked up by objectName, as a user-facing contract, not through the class's
// members.
struct WindowFixture {
    WindowFixture() : WindowFixture(nullptr) {}
    explicit WindowFixture(korvalin::ui::ErrorReporter* errors) : form(errors != nullptr ? *errors : reporter)
    {
        form.show();
        if (!QTest::qWaitForWindowActive(&form)) {
            qFatal("main window did not become active");
        }
    }

    template <typename Widget = QWidget> Widget* control(const char* name) const
    {
        auto* widget = form.findChild<Widget*>(QString::fromLatin1(name));
        if (widget == nullptr) {
            qFatal("no control %s", name);
        }
        return widget;
    }

    QLineEdit* edit(int number) const
    {
        return control<QLineEdit>(QStringLiteral("Edit%1").arg(number).toLatin1().constData());
    }

    // Replaces a field's text the way a user does: select all, type.
    void type(int number, const QString& text) const
    {
        QLineEdit* field = edit(number);
        field->setFocus();
        QTest::keyClick(field, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(field, Qt::Key_Delete);
        QTest::keyClicks(field, text);
    }

    QStringList texts(int first, int last) const
    {
        QStringList result;
        for (int number = first; number <= last; ++number) {
            result << edit(number)->text();
        }
        return result;
    }

    RecordingReporter reporter;
    TForm1 form;
};

// Runs `trigger`, which must open a modal box, and hands that box to `answer`, which must close
// it (click OK, press Enter, ...). Returns an empty text when both happened within `limit`,
// otherwise what went wrong: check it with QVERIFY2 after the call.
//
// The box runs its own event loop inside `trigger`, so a QVERIFY in a timer function there only
// leaves that function and the box would wait for the CTest timeout. This watchdog instead closes
// a box that is still open at the deadline, so the test fails within seconds and the next test
// runs; if even that does not end `trigger`, it stops the test program with a message. `answer`
// should only record what it sees and act on the box; checks belong after the call.
inline QString AnswerModalBox(const std::function<void()>& trigger, const std::function<void(QWidget*)>& answer,
                              std::chrono::milliseconds limit = std::chrono::seconds(10))
{
    bool seen = false;
    QPointer<QWidget> box;
    QString failure;
    QDeadlineTimer grace;
    const auto closeByForce = [&](const QString& reason) {
        failure = reason;
        grace.setRemainingTime(std::chrono::seconds(5));
        if (auto* dialog = qobject_cast<QDialog*>(box.data())) {
            dialog->done(QDialog::Rejected);
        } else if (!box.isNull()) {
            box->close();
        }
    };
    const QDeadlineTimer deadline(limit);
    QTimer watchdog;
    watchdog.setInterval(10);
    QObject::connect(&watchdog, &QTimer::timeout, [&] {
        if (!seen && QApplication::activeModalWidget() != nullptr) {
            seen = true;
            box = QApplication::activeModalWidget();
            answer(box);
        } else if (!failure.isEmpty() && grace.hasExpired() && !box.isNull() && box->isVisible()) {
            qFatal("a modal box stays open even after the watchdog closed it: %s", qPrintable(failure));
        } else if (deadline.hasExpired() && !box.isNull() && box->isVisible()) {
            closeByForce(QStringLiteral("the modal box was still open after %1 ms").arg(limit.count()));
        }
    });
    watchdog.start();
    trigger();
    // A box shown without an event loop of its own (QDialog::open) may still be on its way or open.
    const auto closed = [&] { return seen && (box.isNull() || !box->isVisible()); };
    const bool done = QTest::qWaitFor([&] { return !failure.isEmpty() || closed(); },
                                      static_cast<int>(std::max<qint64>(deadline.remainingTime(), 0)));
    watchdog.stop();
    if (!failure.isEmpty()) {
        return failure;
    }
    if (!seen) {
        return QStringLiteral("no modal box opened within %1 ms").arg(limit.count());
    }
    if (!done) {
        closeByForce(QStringLiteral("the modal box was still open after %1 ms").arg(limit.count()));
        return failure;
    }
    return QString();
}

// The environment every window test runs in, whether started by CTest or by hand: the offscreen
// platform unless the developer asks for another (QT_QPA_PLATFORM=xcb to watch a test), and the
// neutral locale the expected numbers are written in. The offscreen screen is 1280 x 1024, where
// the window fits at its designed place (the platform's own 800 x 600 is too small for it), unless
// KORVALIN_TEST_SCREEN names another.
inline void PrepareWindowTestEnvironment()
{
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) {
        // KORVALIN_TEST_SCREEN=WIDTHxHEIGHT: another screen, in the window's pixels (1920 x 1080 at
        // scale 2 is 960x540).
        QByteArray width = "1280";
        QByteArray height = "1024";
        const QList<QByteArray> size = qgetenv("KORVALIN_TEST_SCREEN").split('x');
        if (size.size() == 2) {
            width = size.at(0);
            height = size.at(1);
        }
        static QTemporaryFile screens;
        if (!screens.open() ||
            screens.write(R"({"screens": [{"name": "Screen", "x": 0, "y": 0, "width": )" + width +
                          R"(, "height": )" + height +
                          R"(, "logicalDpi": 96, "logicalBaseDpi": 96, "dpr": 1}]})") < 0 ||
            !screens.flush()) {
            qFatal("cannot write the offscreen screen configuration");
        }
        qputenv("QT_QPA_PLATFORM", "offscreen:configfile=" + QFile::encodeName(screens.fileName()));
    }
    qputenv("LANG", "C.UTF-8");
    qunsetenv("LC_ALL");
    qunsetenv("LC_NUMERIC");
}

// QTEST_MAIN with the window test environment set before the application object reads it.
#define KORVALIN_QTEST_MAIN(TestObject)                                                                       \
    int main(int argc, char** argv)                                                                          \
    {                                                                                                        \
        PrepareWindowTestEnvironment();                                                                      \
        QApplication application(argc, argv);                                                                \
        application.setAttribute(Qt::AA_Use96Dpi, true);                                                     \
        TestObject test;                                                                                     \
        return QTest::qExec(&test, argc, argv);                                                              \
    }
