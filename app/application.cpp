#include "app/application.h"

#include <fcntl.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cfenv>
#include <clocale>
#include <cstdio>
#include <cstdlib>

#include <QApplication>
#include <QByteArray>
#include <QFileInfo>
#include <QGuiApplication>
#include <QLibraryInfo>
#include <QStringList>
#include <QTranslator>

#include "app/error_box.h"
#include "form/layout.h"
#include "ui/error_reporting.h"
#include "ui/main_window.h"

namespace korvalin::app {
namespace {

// Until the application object exists, a fatal message from Qt means that its platform plugin
// could not be started: either the plugin was found but could not reach its display (it says so
// in its own logging category, such as qt.qpa.xcb, first), or there is no such plugin. Qt would
// abort with a trace of its plugin search; the user gets one line and exit code 1 instead.
// Warnings from that time are held back and shown only if start-up succeeds.
QStringList heldBackWarnings;
bool displayUnreachable = false;

void StartupMessageHandler(QtMsgType type, const QMessageLogContext& context, const QString& message)
{
    const QByteArray category(context.category != nullptr ? context.category : "");
    if (category.startsWith("qt.qpa.") && category != "qt.qpa.plugin") {
        displayUnreachable = true;
    }
    if (type == QtFatalMsg) {
        if (displayUnreachable) {
            std::fputs(
                "korvalin: keine grafische Anzeige erreichbar (DISPLAY oder WAYLAND_DISPLAY prüfen).\n",
                stderr);
        } else {
            std::fprintf(stderr,
                         "korvalin: Qt-Plattform-Plugin \"%s\" nicht gefunden (QT_QPA_PLATFORM prüfen).\n",
                         qgetenv("QT_QPA_PLATFORM").constData());
        }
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

void OpenClosedStandardDescriptors()
{
    // open() returns the lowest free descriptor, so going up from 0 fills exactly the gaps.
    for (int descriptor = 0; descriptor <= 2; ++descriptor) {
        if (::fcntl(descriptor, F_GETFD) == -1 && errno == EBADF) {
            const int opened = ::open("/dev/null", descriptor == 0 ? O_RDONLY : O_WRONLY);
            if (opened != descriptor && opened >= 0) {
                ::close(opened);  // not expected: something else was faster; leave it closed
            }
        }
    }
}

bool InstallQtGermanTranslation(QTranslator& translator)
{
    // The window is German whatever the user's locale, and so are Qt's own texts in it.
    if (!translator.load(QStringLiteral("qtbase_de"), QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        return false;
    }
    return QCoreApplication::installTranslator(&translator);
}

int RunApplication(char* programName)
{
    // The calculation tests its own faults, so no floating-point traps are enabled; results
    // depend on round-to-nearest, which is set here once for the whole program.
    std::fesetround(FE_TONEAREST);

    if (!DisplayConfigured()) {
        std::fputs("korvalin: keine grafische Anzeige gefunden (DISPLAY ist nicht gesetzt).\n", stderr);
        return 1;
    }
    // Qt reads its own options (-reverse, -qwindowgeometry, -platform ...) from the command line;
    // the program takes none, so Qt is handed only the program's name. QApplication keeps
    // references to both, so they live as long as it does.
    std::array<char, 9> fallbackName = {'k', 'o', 'r', 'v', 'a', 'l', 'i', 'n', '\0'};
    std::array<char*, 2> arguments = {programName != nullptr ? programName : fallbackName.data(), nullptr};
    int argumentCount = 1;

    const QtMessageHandler previousHandler = qInstallMessageHandler(StartupMessageHandler);
    QApplication application(argumentCount, arguments.data());
    qInstallMessageHandler(previousHandler);
    // Ties the window to its menu entry: docks and task switchers show the entry's icon and group
    // the window with its launcher (the Wayland app id; on X11 the entry names the window class).
    QGuiApplication::setDesktopFileName(QStringLiteral("de.korvalin.Korvalin"));
    for (const QString& warning : std::as_const(heldBackWarnings)) {
        qWarning("%s", qPrintable(warning));
    }
    // Qt adopts the user's locale for the C library; results never go through it, and keeping
    // its number format at the default rules out any library call writing "2,5".
    std::setlocale(LC_NUMERIC, "C");
    QTranslator qtTexts;
    InstallQtGermanTranslation(qtTexts);  // without it Qt's texts stay English; nothing else changes

    MessageBoxReporter reporter(
        QString::fromStdString(form::ApplicationTitle(QCoreApplication::applicationFilePath().toStdString())));
    ui::RunGuarded(reporter, [&] {
        TForm1 form(reporter);
        Form1 = &form;
        form.show();
        application.exec();
        Form1 = nullptr;
    });
    return 0;
}

}  // namespace korvalin::app
