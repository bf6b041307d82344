/*
 * Writes text through a C stream, with Output turning failures into WriteError. Text gathers in
 * the stream's buffer, so a full disk may show only at a flush; Finish() must therefore come last,
 * before the output counts as written.
 */
#include "cli/output.h"

#include <cerrno>
#include <cstddef>
#include <cstdio>
#include <string>
#include <string_view>

#include "cli/platform.h"

namespace korvalin::cli {

namespace {
constexpr std::size_t kBlockSize = std::size_t{1} << 16;
}  // namespace

Output::Output(std::FILE* stream, bool flushEachLine) : stream_(stream), flushEachLine_(flushEachLine)
{
    // Line buffering is done by Finish() after each line rather than by _IOLBF, which some C
    // runtimes treat as full buffering.
    std::setvbuf(stream_, nullptr, _IOFBF, kBlockSize);
}

void Output::Write(std::string_view text)
{
    // Cleared so that Check() cannot report a leftover error from an earlier call.
    errno = 0;
    Check(std::fwrite(text.data(), 1, text.size(), stream_) == text.size());
}

void Output::WriteLine(std::string_view text)
{
    Write(text);
    errno = 0;
    Check(std::fputc('\n', stream_) != EOF);
    if (flushEachLine_) {
        Finish();
    }
}

void Output::Finish()
{
    errno = 0;
    Check(std::fflush(stream_) == 0);
}

void Output::Check(bool succeeded)
{
    // The stream's error flag stays set after a failed write, so later calls throw even if they
    // succeed themselves.
    if (succeeded && std::ferror(stream_) == 0) {
        return;
    }
    // Copied before the message is built, since allocating memory may change errno.
    const int error = errno;
    std::string message = stream_ == stdout ? "Schreibfehler auf der Standardausgabe" : "Schreibfehler";
    if (error != 0) {
        message += ": " + SystemErrorText(error);
    }
    throw WriteError(message + ".");
}

}  // namespace korvalin::cli

namespace korvalin::cli {

void PrintError(std::string_view message)
{
    std::string line = "korvalin-calc: ";
    line.append(message).append("\n");
    std::fwrite(line.data(), 1, line.size(), stderr);
    std::fflush(stderr);
}

}  // namespace korvalin::cli
