#include "form/error_reporting.h"

#include <exception>

#include "core/errors.h"

namespace korvalin::form {

void RunGuarded(ErrorReporter& reporter, const std::function<void()>& handler) noexcept
{
    // Reporting itself may fail (out of memory while building the box); then there is nothing
    // left to show, and the window simply carries on.
    try {
        try {
            handler();
        } catch (const CalcError& error) {
            reporter.Report(error.message());
        } catch (const std::exception& error) {
            reporter.Report(error.what());
        } catch (const SilentAbort&) {
        } catch (...) {
            reporter.Report(std::string());
        }
    } catch (...) {
    }
}

}  // namespace korvalin::form
