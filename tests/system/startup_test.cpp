// The real program started as a user's desktop starts it: on the private X server of
// tests/system/xrun.sh, with arguments it must ignore, with closed standard descriptors, and
// closed through the window manager.
#include <unistd.h>

#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QtTest>

namespace {

constexpr int kWaitMs = 20000;

// The display tests/system/xrun.sh started for this test, named by DISPLAY.
class XDisplay {
public:
    XDisplay() : display_(qEnvironmentVariable("DISPLAY")) {}

    [[nodiscard]] const QString& display() const { return display_; }

    // Runs an X client tool on this display; returns its standard output, or a null array when
    // it failed.
    [[nodiscard]] QByteArray run(const QString& tool, const QStringList& arguments) const
    {
        QProcess process;
        process.setProcessEnvironment(environment());
        process.start(tool, arguments);
        if (!process.waitForFinished(kWaitMs) || process.exitStatus() != QProcess::NormalExit ||
            process.exitCode() != 0) {
            return {};
        }
        const QByteArray output = process.readAllStandardOutput();
        return output.isNull() ? QByteArray("") : output;
    }

    [[nodiscard]] QProcessEnvironment environment() const
    {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("DISPLAY"), display_);
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
        environment.insert(QStringLiteral("LANG"), QStringLiteral("C.UTF-8"));
        environment.remove(QStringLiteral("WAYLAND_DISPLAY"));
        return environment;
    }

    // True when a window manager has announced itself on the root window.
    [[nodiscard]] bool windowManagerRuns() const
    {
        return run(QStringLiteral("xprop"),
                   {QStringLiteral("-root"), QStringLiteral("_NET_SUPPORTING_WM_CHECK")})
            .contains("window id");
    }

private:
    QString display_;
};

// The program under test; killed if a failed check leaves it running.
class Program : public QProcess {
public:
    explicit Program(const QProcessEnvironment& environment) { setProcessEnvironment(environment); }
    ~Program() override
    {
        if (state() != QProcess::NotRunning) {
            kill();
            waitForFinished(5000);
        }
    }
    Program(const Program&) = delete;
    Program& operator=(const Program&) = delete;
};

struct WindowInfo {
    QString id;
    QRect geometry;
};

// Waits until the program's window is mapped; an empty id when it never came.
WindowInfo WaitForWindow(const XDisplay& server, const QProcess& program)
{
    QDeadlineTimer deadline(kWaitMs);
    while (!deadline.hasExpired() && program.state() != QProcess::NotRunning) {
        const QByteArray info = server.run(QStringLiteral("xwininfo"),
                                           {QStringLiteral("-name"), QStringLiteral("KorvalinUmwandlung")});
        if (!info.isNull() && info.contains("IsViewable")) {
            const auto field = [&](const char* name) {
                const QRegularExpression pattern(QString::fromLatin1(name) + QStringLiteral(":\\s*(-?\\w+)"));
                return pattern.match(QString::fromUtf8(info)).captured(1);
            };
            return {field("Window id"),
                    QRect(field("Absolute upper-left X").toInt(), field("Absolute upper-left Y").toInt(),
                          field("Width").toInt(), field("Height").toInt())};
        }
        QTest::qWait(100);
    }
    return {};
}

// Alt+C, the close button's accelerator, typed into the focused window.
bool CloseWithAltC(const XDisplay& server, const WindowInfo& window)
{
    return !server
                .run(QStringLiteral("xdotool"), {QStringLiteral("windowfocus"), QStringLiteral("--sync"),
                                                 window.id, QStringLiteral("key"), QStringLiteral("alt+c")})
                .isNull();
}

}  // namespace

class StartupTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase()
    {
        QVERIFY2(!server_.display().isEmpty(), "no DISPLAY: run this test under tests/system/xrun.sh");
    }

    // Qt's own options on the command line change nothing: the program makes no use of them.
    void command_line_arguments_are_ignored()
    {
        Program program(server_.environment());
        program.start(QStringLiteral(KORVALIN_GUI_PATH),
                      {QStringLiteral("-platform"), QStringLiteral("bogus"), QStringLiteral("-reverse"),
                       QStringLiteral("-qwindowgeometry"), QStringLiteral("99999x99999+-99999+-99999")});
        const WindowInfo window = WaitForWindow(server_, program);
        QVERIFY2(!window.id.isEmpty(), program.readAllStandardError().constData());
        QCOMPARE(window.geometry.size(), QSize(531, 595));
        QVERIFY(QRect(0, 0, 1280, 1024).contains(window.geometry));
        QVERIFY(CloseWithAltC(server_, window));
        QVERIFY(program.waitForFinished(kWaitMs));
        QCOMPARE(program.exitCode(), 0);
    }

    // Started with standard descriptors closed, the program gives them /dev/null, so the X
    // connection cannot become descriptor 2 and Qt's first warning cannot be written into it.
    void closed_standard_descriptors_get_dev_null_data()
    {
        QTest::addColumn<QList<int>>("closed");
        QTest::newRow("stderr") << QList<int>{2};
        QTest::newRow("stdin and stderr") << QList<int>{0, 2};
        QTest::newRow("all three") << QList<int>{0, 1, 2};
    }

    void closed_standard_descriptors_get_dev_null()
    {
        QFETCH(QList<int>, closed);
        Program program(server_.environment());
        program.setChildProcessModifier([closed] {
            for (const int descriptor : closed) {
                ::close(descriptor);
            }
        });
        program.start(QStringLiteral(KORVALIN_GUI_PATH), {});
        const WindowInfo window = WaitForWindow(server_, program);
        QVERIFY2(!window.id.isEmpty(), "no window");
        const QString descriptors = QStringLiteral("/proc/%1/fd/").arg(program.processId());
        for (const int descriptor : closed) {
            QCOMPARE(QFileInfo(descriptors + QString::number(descriptor)).symLinkTarget(),
                     QStringLiteral("/dev/null"));
        }
        QVERIFY(CloseWithAltC(server_, window));
        QVERIFY(program.waitForFinished(kWaitMs));
        QCOMPARE(program.exitCode(), 0);
    }

    // The title bar's close box: the window manager asks the window to close; the program ends
    // with exit code 0. The window manager is the runner's (xrun.sh --wm); the other rows run
    // without one, which would move a window placed off the screen back onto it.
    void close_box_ends_the_program_with_exit_code_0()
    {
        if (!server_.windowManagerRuns()) {
            QSKIP("needs a window manager: runs as startup_test_close_box, under xrun.sh --wm");
        }
        Program program(server_.environment());
        program.start(QStringLiteral(KORVALIN_GUI_PATH), {});
        const WindowInfo window = WaitForWindow(server_, program);
        QVERIFY(!window.id.isEmpty());
        QVERIFY(
            !server_
                 .run(QStringLiteral("xdotool"), {QStringLiteral("windowactivate"), QStringLiteral("--sync"),
                                                  window.id, QStringLiteral("key"), QStringLiteral("alt+F4")})
                 .isNull());
        QVERIFY(program.waitForFinished(kWaitMs));
        QCOMPARE(program.exitStatus(), QProcess::NormalExit);
        QCOMPARE(program.exitCode(), 0);
    }

    // A platform plugin that does not exist is named as such, not taken for a missing display.
    void unknown_platform_plugin_is_reported_as_such()
    {
        QProcessEnvironment environment = server_.environment();
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("bogus"));
        Program program(environment);
        program.start(QStringLiteral(KORVALIN_GUI_PATH), {});
        QVERIFY(program.waitForFinished(kWaitMs));
        QCOMPARE(program.exitCode(), 1);
        // Only the program's own lines count; a library may warn on a machine's first run.
        const QByteArray error = program.readAllStandardError();
        QByteArrayList ownLines;
        for (const QByteArray& line : error.split('\n')) {
            if (line.startsWith("korvalin: ")) {
                ownLines << line;
            }
        }
        QCOMPARE(ownLines.size(), 1);
        QVERIFY2(ownLines.front().contains("\"bogus\""), error.constData());
        QVERIFY2(!ownLines.front().contains("keine grafische Anzeige"), error.constData());
    }

private:
    const XDisplay server_;
};

QTEST_GUILESS_MAIN(StartupTest)
#include "startup_test.moc"
