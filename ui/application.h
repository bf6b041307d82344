#pragma once

#include <QString>

namespace korvalin::ui {

// The application title shown as the caption of error boxes, from the executable's file name:
// without directory, cut at the first ".", first character kept, the rest in lower case.
//   ApplicationTitle("/usr/bin/Demo.Tool.exe") -> "Demo"
//   ApplicationTitle("MYCALC.exe")             -> "Mycalc"
//   ApplicationTitle("korvalin")               -> "korvalin"
QString ApplicationTitle(const QString& executablePath);

// The program: creates the application and the window, runs until the window is closed.
// Returns 0, also after reporting an error raised while starting; returns 1 with one line on
// stderr when no display can be reached.
int RunApplication(int argc, char** argv);

}  // namespace korvalin::ui
