#include "cli/platform.h"

#include <cerrno>
#include <cstddef>
#include <cstdio>
#include <string>

#ifdef _WIN32
#define WIN32_LEAN_AND_MEAN
#include <io.h>
#include <windows.h>
#else
#include <fcntl.h>
#include <unistd.h>
#endif

namespace korvalin::cli {

#ifdef _WIN32

void ReserveStandardDescriptors()
{
    // The C runtime of Windows gives a program without console or redirection invalid streams that
    // fail on use; there is no descriptor reuse to guard against.
}

void PrepareConsoleOutput()
{
    // Fails harmlessly when there is no console (output into a file or a pipe), where the bytes
    // pass through unchanged.
    SetConsoleOutputCP(CP_UTF8);
}

bool IsTerminal(std::FILE* stream)
{
    return _isatty(_fileno(stream)) != 0;
}

std::ptrdiff_t ReadAvailable(std::FILE* stream, char* buffer, std::size_t size)
{
    const auto limit = static_cast<unsigned int>(size < (1U << 30U) ? size : (1U << 30U));
    return _read(_fileno(stream), buffer, limit);
}

#else

void ReserveStandardDescriptors()
{
    for (int descriptor = STDIN_FILENO; descriptor <= STDERR_FILENO; ++descriptor) {
        if (fcntl(descriptor, F_GETFD) != -1 || errno != EBADF) {
            continue;
        }
        const int flags = descriptor == STDIN_FILENO ? O_WRONLY : O_RDONLY;
        // open() returns the lowest free descriptor, which is this one: the lower ones are open.
        const int opened = open("/dev/null", flags);
        if (opened != descriptor) {
            // Without /dev/null there is no safe way on, and maybe no stderr to say so.
            _exit(2);
        }
    }
}

void PrepareConsoleOutput() {}

bool IsTerminal(std::FILE* stream)
{
    return isatty(fileno(stream)) != 0;
}

std::ptrdiff_t ReadAvailable(std::FILE* stream, char* buffer, std::size_t size)
{
    for (;;) {
        const ssize_t count = read(fileno(stream), buffer, size);
        if (count >= 0 || errno != EINTR) {
            return count;
        }
    }
}

#endif

std::string SystemErrorText(int errorNumber)
{
    switch (errorNumber) {
    case ENOSPC:
        return "Kein Platz mehr auf dem Gerät";
    case EPIPE:
        return "Die Gegenseite hat die Verbindung geschlossen";
    case EBADF:
        return "Der Datenstrom ist nicht geöffnet";
    case EIO:
        return "Ein- oder Ausgabefehler des Geräts";
    case EFBIG:
        return "Die Datei ist zu groß";
    case ENOENT:
        return "Datei nicht gefunden";
    case EACCES:
        return "Keine Berechtigung";
    case EISDIR:
        return "Das ist ein Verzeichnis";
    case ENOMEM:
        return "Nicht genug Speicher";
#ifdef EDQUOT
    case EDQUOT:
        return "Speicherkontingent überschritten";
#endif
    default:
        return "Systemfehler " + std::to_string(errorNumber);
    }
}

}  // namespace korvalin::cli
