#pragma once

#include <string>
#include <vector>

// Runs the built korvalin-calc as a child process with the arguments exactly as given (no shell),
// in a fixed locale, and collects what it wrote.
namespace korvalin::test {

// Where the child's stdout goes.
enum class Sink {
    File,               // a temporary file, read back into Result::out
    DevNull,            // /dev/null, for output nobody needs
    DevFull,            // /dev/full: every write fails with "no space left"
    Closed,             // descriptor 1 closed before the program starts
    PipeWithoutReader,  // a pipe whose read end is closed, with SIGPIPE ignored
};

struct Invocation {
    std::vector<std::string> args;
    std::string input;  // stdin
    bool closeStdin = false;
    Sink sink = Sink::File;
    const char* lang = "C.UTF-8";
};

struct Result {
    int exitCode = -1;  // -1 when the child did not exit normally
    std::string out;
    std::string err;
    long maxResidentKb = 0;
};

// Throws std::system_error when the child cannot be started.
Result RunCalc(const Invocation& invocation);
Result RunCalc(const std::vector<std::string>& args, const char* lang = "C.UTF-8");

}  // namespace korvalin::test
