#include "win32/error_reporting.h"

#include <exception>

#include "core/errors.h"

namespace korvalin::win32 {

void RunGuarded(ErrorReporter& reporter, const std::function<void()>& handler) noexcept
{
    // Reporting itself may fail (out of memory while building the box); then there is nothing
    // left to show, and the window carries on.
    try {
        try {
            handler();
        } catch (const CalcError& error) {
            reporter.Report(error.message());
        } catch (const std::exception& error) {
            reporter.Report(error.what());
        } catch (...) {
            reporter.Report(std::string());
        }
    } catch (...) {
    }
}

}  // namespace korvalin::win32
