/*
 * Enters the program from Windows and returns RunApplication's result as exit code.
 */
#include <windows.h>

#include "win32/application.h"

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE /*previous*/, PWSTR /*commandLine*/, int showCommand)
{
    return korvalin::win32::RunApplication(instance, showCommand);
}
