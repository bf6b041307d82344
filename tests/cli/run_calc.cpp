/*
 * Runs the program at KORVALIN_CALC_PATH in a forked child and returns its exit code, output and
 * peak memory. Input and both output streams go through temporary files rather than pipes, so the
 * parent can simply wait for the child and read afterwards, with no risk of either side blocking
 * on a full pipe. The input file must be filled and rewound before the fork, and the output files
 * are read only after the wait.
 */
#include "run_calc.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstddef>
#include <cstdlib>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

namespace korvalin::test {

namespace {

// Reads errno, so it must be called directly after the failing call, before anything else can
// overwrite it.
[[noreturn]] void ThrowSystemError(const char* what)
{
    throw std::system_error(errno, std::generic_category(), what);
}

// A scratch file that is gone when the object is.
class TempFile {
public:
    TempFile()
    {
        // mkstemp replaces the XXXXXX in place, so path_ afterwards holds the real name that the
        // destructor unlinks.
        descriptor_ = mkstemp(path_.data());
        if (descriptor_ == -1) {
            ThrowSystemError("mkstemp");
        }
    }
    // A copy would close the same descriptor and unlink the same path a second time.
    TempFile(const TempFile&) = delete;
    TempFile& operator=(const TempFile&) = delete;
    ~TempFile()
    {
        close(descriptor_);
        unlink(path_.c_str());
    }

    [[nodiscard]] int descriptor() const { return descriptor_; }

    void Write(std::string_view text) const
    {
        while (!text.empty()) {
            // write may accept fewer bytes than asked: if 4 of 10 are taken, the loop goes on with
            // the remaining 6.
            const ssize_t written = write(descriptor_, text.data(), text.size());
            if (written < 0) {
                ThrowSystemError("write");
            }
            text.remove_prefix(static_cast<std::size_t>(written));
        }
        // The child's stdin shares this file offset; without the rewind it would start at the end
        // and see empty input.
        Rewind();
    }

    [[nodiscard]] std::string Read() const
    {
        // The child's writes moved the shared offset to the end of its output.
        Rewind();
        std::string content;
        char block[65536];
        for (;;) {
            const ssize_t count = read(descriptor_, block, sizeof block);
            if (count < 0) {
                ThrowSystemError("read");
            }
            if (count == 0) {
                return content;
            }
            content.append(block, static_cast<std::size_t>(count));
        }
    }

private:
    void Rewind() const
    {
        if (lseek(descriptor_, 0, SEEK_SET) == -1) {
            ThrowSystemError("lseek");
        }
    }

    std::string path_ = "/tmp/korvalin-cli-XXXXXX";
    int descriptor_ = -1;
};

// In the child between fork and exec; only reports failure through the exit code 127.
[[noreturn]] void StartChild(const Invocation& invocation, int inFd, int outFd, int errFd)
{
    if (invocation.closeStdin) {
        close(STDIN_FILENO);
    } else if (dup2(inFd, STDIN_FILENO) == -1) {
        _exit(127);
    }
    if (invocation.sink == Sink::Closed) {
        close(STDOUT_FILENO);
    } else if (dup2(outFd, STDOUT_FILENO) == -1) {
        _exit(127);
    }
    if (dup2(errFd, STDERR_FILENO) == -1) {
        _exit(127);
    }
    if (invocation.sink == Sink::PipeWithoutReader) {
        signal(SIGPIPE, SIG_IGN);  // survives exec: the program sees EPIPE instead of dying
    }
    // Both variables take precedence over LANG, so inherited values would override invocation.lang
    // for number formatting.
    unsetenv("LC_ALL");
    unsetenv("LC_NUMERIC");
    setenv("LANG", invocation.lang, 1);
    std::vector<char*> argv;
    argv.push_back(const_cast<char*>(KORVALIN_CALC_PATH));
    for (const auto& arg : invocation.args) {
        argv.push_back(const_cast<char*>(arg.c_str()));
    }
    argv.push_back(nullptr);
    execv(KORVALIN_CALC_PATH, argv.data());
    _exit(127);
}

}  // namespace

Result RunCalc(const Invocation& invocation)
{
    const TempFile in;
    const TempFile out;
    const TempFile err;
    in.Write(invocation.input);

    int outFd = out.descriptor();
    int extraFd = -1;
    if (invocation.sink == Sink::DevNull || invocation.sink == Sink::DevFull) {
        // The child keeps only the dup2 copy on descriptor 1, which does not carry the
        // close-on-exec flag.
        extraFd = open(invocation.sink == Sink::DevNull ? "/dev/null" : "/dev/full", O_WRONLY | O_CLOEXEC);
        if (extraFd == -1) {
            ThrowSystemError("open");
        }
        outFd = extraFd;
    } else if (invocation.sink == Sink::PipeWithoutReader) {
        int ends[2];
        if (pipe2(ends, O_CLOEXEC) == -1) {
            ThrowSystemError("pipe");
        }
        close(ends[0]);  // nobody will ever read
        extraFd = ends[1];
        outFd = extraFd;
    }

    const pid_t child = fork();
    if (child == -1) {
        // close may change errno, which has to describe the failed fork.
        const int error = errno;
        if (extraFd != -1) {
            close(extraFd);
        }
        errno = error;
        ThrowSystemError("fork");
    }
    if (child == 0) {
        StartChild(invocation, in.descriptor(), outFd, err.descriptor());
    }
    if (extraFd != -1) {
        close(extraFd);
    }

    int status = 0;
    rusage usage{};
    // A signal can interrupt the wait, which is then repeated; wait4 also delivers this one
    // child's resource usage.
    while (wait4(child, &status, 0, &usage) == -1) {
        if (errno != EINTR) {
            ThrowSystemError("wait4");
        }
    }
    Result result;
    // A failed redirection or exec shows up here as 127, not as an exception.
    result.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    result.out = out.Read();
    result.err = err.Read();
    result.maxResidentKb = usage.ru_maxrss;
    return result;
}

Result RunCalc(const std::vector<std::string>& args, const char* lang)
{
    Invocation invocation;
    invocation.args = args;
    invocation.lang = lang;
    return RunCalc(invocation);
}

}  // namespace korvalin::test
