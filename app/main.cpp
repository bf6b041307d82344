#include "app/application.h"

int main(int argc, char** argv)
{
    // Before anything can open a file: a closed stdin, stdout or stderr gets /dev/null.
    korvalin::app::OpenClosedStandardDescriptors();
    return korvalin::app::RunApplication(argc > 0 ? argv[0] : nullptr);
}
