#include "ui/application.h"

#include <cfenv>
#include <clocale>
#include <cstdio>
#include <cstdlib>

#include <QApplication>
#include <QFileInfo>
#include <QGuiApplication>
#include <QStringList>

#include "ui/error_reporting.h"
#include "ui/main_window.h"

namespace korvalin::ui {
namespace {

// Until the application object exists, a fatal message from Qt means that no display could be
// reached. Qt would abort with a trace of its plugin search; the user gets one line and exit code
// 1 instead. Warnings from that time are held back and shown only if start-up succeeds.
QStringList heldBackWarnings;

void StartupMessageHandler(QtMsgType type, const QMessageLogContext& /*context*/, const QString& message)
{
    if (type == QtFatalMsg) {
        std::fputs("korvalin: keine grafische Anzeige erreichbar (DISPLAY oder WAYLAND_DISPLAY prüfen).\n",
                   stderr);
        std::fflush(stderr);
        std::_Exit(1);
    }
    if (type != QtDebugMsg && type != QtInfoMsg) {
        heldBackWarnings << message;
    }
}

bool DisplayConfigured()
{
    return qEnvironmentVariableIsSet("QT_QPA_PLATFORM") || qEnvironmentVariableIsSet("DISPLAY") ||
           qEnvironmentVariableIsSet("WAYLAND_DISPLAY");
}

}  // namespace

QString ApplicationTitle(const QString& executablePath)
{
    QString name = QFileInfo(executablePath).fileName();
    const qsizetype dot = name.indexOf(QLatin1Char('.'));
    if (dot >= 0) {
        name.truncate(dot);
    }
    if (name.size() > 1) {
        name = name.left(1) + name.mid(1).toLower();
    }
    return name;
}

int RunApplication(int argc, char** argv)
{
    // The calculation tests its own faults, so no floating-point traps are enabled; results
    // depend on round-to-nearest, which is set here once for the whole program.
    std::fesetround(FE_TONEAREST);

    if (!DisplayConfigured()) {
        std::fputs("korvalin: keine grafische Anzeige gefunden (DISPLAY ist nicht gesetzt).\n", stderr);
        return 1;
    }
    const QtMessageHandler previousHandler = qInstallMessageHandler(StartupMessageHandler);
    QApplication application(argc, argv);
    qInstallMessageHandler(previousHandler);
    QGuiApplication::setDesktopFileName(QStringLiteral("de.korvalin.Korvalin"));
    for (const QString& warning : std::as_const(heldBackWarnings)) {
        qWarning("%s", qPrintable(warning));
    }
    // Qt adopts the user's locale for the C library; results never go through it, and keeping
    // its number format at the default rules out any library call writing "2,5".
    std::setlocale(LC_NUMERIC, "C");

    MessageBoxReporter reporter(ApplicationTitle(QCoreApplication::applicationFilePath()));
    RunGuarded(reporter, [&] {
        TForm1 form(reporter);
        Form1 = &form;
        form.show();
        application.exec();
        Form1 = nullptr;
    });
    return 0;
}

}  // namespace korvalin::ui
