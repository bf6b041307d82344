#pragma once

#include <QString>

class QTranslator;

namespace korvalin::app {

// Opens /dev/null on each of the descriptors 0, 1 and 2 that is closed. A program started with
// stderr closed would otherwise get its display connection as descriptor 2, and the first
// warning written to stderr would corrupt that connection. The console tool does the same with
// the directions swapped and exits when it cannot (cli/platform.h): its stdout is its result, so
// writing into a closed one must fail. The window writes only diagnostics there, which may go
// nowhere, and it would rather start with a descriptor left closed than not at all.
void OpenClosedStandardDescriptors();

// Loads Qt's German texts (context menus of the edit fields, standard buttons) into translator
// and installs it. Returns false, and changes nothing, when the translation is not installed.
bool InstallQtGermanTranslation(QTranslator& translator);

// The program: creates the application and the window, runs until the window is closed.
// programName (argv[0], may be null) is the only thing of the command line Qt gets to see: the
// program takes no arguments, and Qt's own options such as -reverse are not honoured; the QT_*
// environment variables still are. Returns 0, also after reporting an error raised while
// starting; returns 1 with one line on stderr when no display can be reached or the platform
// plugin named in QT_QPA_PLATFORM does not exist.
int RunApplication(char* programName);

}  // namespace korvalin::app
