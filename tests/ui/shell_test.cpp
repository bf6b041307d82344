// The shell: the application title, the error box and the guard around every handler.
#include <memory>
#include <stdexcept>

#include <QMenu>
#include <QMessageBox>
#include <QProcess>
#include <QTemporaryDir>
#include <QTranslator>
#include <QtTest>

#include "app/application.h"
#include "app/error_box.h"
#include "core/errors.h"
#include "window_fixture.h"

namespace {

// What the program printed and how it ended. Its own lines start with its name; lines from the
// libraries below it (Qt's "XDG_RUNTIME_DIR not set" on a machine's first run, for one) are kept
// in stderrText for the failure message but are not the program's to count.
struct ProgramRun {
    int exitCode = -1;
    QByteArrayList ownLines;
    QByteArray stderrText;
};

ProgramRun RunProgram(const QProcessEnvironment& environment)
{
    QProcess program;
    program.setProcessEnvironment(environment);
    program.start(QStringLiteral(KORVALIN_GUI_PATH), {});
    ProgramRun run;
    if (!program.waitForFinished(30000) || program.exitStatus() != QProcess::NormalExit) {
        program.kill();
        program.waitForFinished();
        run.stderrText = "the program did not end normally within 30 s";
        return run;
    }
    run.exitCode = program.exitCode();
    run.stderrText = program.readAllStandardError();
    for (const QByteArray& line : run.stderrText.split('\n')) {
        if (line.startsWith("korvalin: ")) {
            run.ownLines << line;
        }
    }
    return run;
}

}  // namespace

class ShellTest : public QObject {
    Q_OBJECT

private slots:
    void error_box_shows_plain_text_with_full_stop_data()
    {
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("shown");
        QTest::newRow("full stop added") << "'abc' ist kein gültiger Gleitkommawert"
                                         << "'abc' ist kein gültiger Gleitkommawert.";
        QTest::newRow("markup stays literal") << "'<b>1</b>' ist kein gültiger Gleitkommawert"
                                              << "'<b>1</b>' ist kein gültiger Gleitkommawert.";
        QTest::newRow("ends in parenthesis") << "(leer)"
                                             << "(leer)";
    }

    void error_box_shows_plain_text_with_full_stop()
    {
        QFETCH(QString, message);
        QFETCH(QString, shown);
        QString text;
        QString title;
        Qt::TextFormat format = Qt::AutoText;
        QMessageBox::Icon icon = QMessageBox::NoIcon;
        korvalin::app::MessageBoxReporter reporter(QStringLiteral("korvalin"));
        const QString failure = AnswerModalBox([&] { reporter.Report(message.toStdString()); },
                                               [&](QWidget* widget) {
                                                   auto* box = qobject_cast<QMessageBox*>(widget);
                                                   if (box == nullptr) {
                                                       return;  // not the error box: left open, fails
                                                   }
                                                   text = box->text();
                                                   title = box->windowTitle();
                                                   format = box->textFormat();
                                                   icon = box->icon();
                                                   QTest::mouseClick(box->button(QMessageBox::Ok),
                                                                     Qt::LeftButton);
                                               });
        QVERIFY2(failure.isEmpty(), qPrintable(failure));
        QCOMPARE(text, shown);
        QCOMPARE(title, QStringLiteral("korvalin"));
        QCOMPARE(format, Qt::PlainText);
        QCOMPARE(icon, QMessageBox::Critical);
    }

    void closing_the_error_box_leaves_the_focus_in_place()
    {
        korvalin::app::MessageBoxReporter reporter(QStringLiteral("korvalin"));
        TForm1 form(reporter);
        form.show();
        QVERIFY(QTest::qWaitForWindowActive(&form));
        auto* rd2 = form.findChild<QLineEdit*>(QStringLiteral("Edit2"));
        rd2->setFocus();
        rd2->selectAll();
        QTest::keyClicks(rd2, QStringLiteral("abc"));
        QString shown;
        const QString failure = AnswerModalBox([&] { QTest::keyClick(rd2, Qt::Key_Return); },
                                               [&](QWidget* box) {
                                                   if (auto* messageBox = qobject_cast<QMessageBox*>(box)) {
                                                       shown = messageBox->text();
                                                   }
                                                   QTest::keyClick(box, Qt::Key_Return);
                                               });
        QVERIFY2(failure.isEmpty(), qPrintable(failure));
        QCOMPARE(shown, QStringLiteral("'abc' ist kein gültiger Gleitkommawert."));
        QCOMPARE(form.focusWidget(), rd2);
        // Back in the window (a window manager does this when the box closes).
        form.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&form));
        QCOMPARE(QApplication::focusWidget(), rd2);
    }

    void handler_error_reaches_the_reporter_and_the_window_carries_on()
    {
        WindowFixture window;
        window.type(2, "abc");
        QTest::mouseClick(window.control("BitBtn2"), Qt::LeftButton);
        QCOMPARE(window.reporter.messages,
                 std::vector<std::string>{"'abc' ist kein gültiger Gleitkommawert"});
        QCOMPARE(window.texts(4, 6), QStringList({"", "", ""}));
        window.type(2, "60");
        QTest::mouseClick(window.control("BitBtn2"), Qt::LeftButton);
        QCOMPARE(window.edit(5)->text(), QStringLiteral("10.0000000000"));
    }

    void without_a_display_the_program_says_so_in_one_line()
    {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"}) {
            environment.remove(QString::fromLatin1(name));
        }
        const ProgramRun unset = RunProgram(environment);
        QCOMPARE(unset.exitCode, 1);
        QCOMPARE(unset.ownLines.size(), 1);
        QVERIFY2(unset.ownLines.front().contains("keine grafische Anzeige"), unset.stderrText.constData());

        // A display that cannot be reached gives the same kind of line, not a crash. The display
        // is a socket path in a folder made for this test alone, so no X server can be listening
        // there, whatever runs on the machine; a display number or a TCP port could be in use.
        const QTemporaryDir folder;
        QVERIFY(folder.isValid());
        environment.insert(QStringLiteral("DISPLAY"), folder.filePath(QStringLiteral("X0")));
        const ProgramRun unreachable = RunProgram(environment);
        QCOMPARE(unreachable.exitCode, 1);
        QCOMPARE(unreachable.ownLines.size(), 1);
        QVERIFY2(unreachable.ownLines.front().contains("keine grafische Anzeige"),
                 unreachable.stderrText.constData());
    }

    // Qt's own texts, such as an edit field's context menu, are German like the rest of the window.
    void qt_texts_are_german()
    {
        QTranslator translator;
        QVERIFY(korvalin::app::InstallQtGermanTranslation(translator));
        WindowFixture window;
        std::unique_ptr<QMenu> menu(window.edit(1)->createStandardContextMenu());
        QStringList texts;
        for (const QAction* action : menu->actions()) {
            texts << action->text().section(QLatin1Char('\t'), 0, 0);  // without the shortcut
        }
        QCoreApplication::removeTranslator(&translator);
        QVERIFY2(texts.contains(QStringLiteral("&Rückgängig")), qPrintable(texts.join(QLatin1Char('|'))));
        QVERIFY2(texts.contains(QStringLiteral("Alles auswählen")), qPrintable(texts.join(QLatin1Char('|'))));
    }
};

KORVALIN_QTEST_MAIN(ShellTest)
#include "shell_test.moc"
