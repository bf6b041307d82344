#include "ui/error_reporting.h"

#include <exception>

#include <QApplication>
#include <QMessageBox>

#include "core/errors.h"

namespace korvalin::ui {

void MessageBoxReporter::Report(const std::string& message)
{
    QMessageBox box(QMessageBox::Critical, title_, QString::fromStdString(ErrorBoxText(message)),
                    QMessageBox::Ok, QApplication::activeWindow());
    box.setTextFormat(Qt::PlainText);
    box.setWindowModality(Qt::ApplicationModal);
    box.exec();
}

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

}  // namespace korvalin::ui
