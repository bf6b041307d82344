#include "ui/application.h"

int main(int argc, char** argv)
{
    return korvalin::ui::RunApplication(argc, argv);
}
