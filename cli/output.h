#pragma once

#include <cstdio>
#include <stdexcept>
#include <string>
#include <string_view>

// Writing the tool's answers with every failure noticed: a full disk, a closed stdout or a pipe
// whose reader has gone (with SIGPIPE ignored) ends the tool with a message instead of exit 0.
namespace korvalin::cli {

// A write to the output failed. The message is the German text for stderr, without the
// program name: "Schreibfehler auf der Standardausgabe: Kein Platz mehr auf dem Gerät".
class WriteError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class Output {
public:
    // flushEachLine: hand every line to the system at once (a terminal, or a co-process that
    // waits for each answer); otherwise lines are collected in a large block.
    Output(std::FILE* stream, bool flushEachLine);
    Output(const Output&) = delete;
    Output& operator=(const Output&) = delete;

    // Writes text followed by "\n". Throws WriteError.
    void WriteLine(std::string_view text);
    // Writes text as it stands. Throws WriteError.
    void Write(std::string_view text);
    // Hands everything still buffered to the system. Throws WriteError.
    void Finish();

private:
    void Check(bool succeeded);

    std::FILE* stream_;
    bool flushEachLine_;
};

}  // namespace korvalin::cli

namespace korvalin::cli {

// Writes "korvalin-calc: MESSAGE" as one line to stderr. Failures are ignored: there is no
// other place left to report them.
void PrintError(std::string_view message);

}  // namespace korvalin::cli
