#include "form/after_event.h"

namespace korvalin::form {

ViewStep AfterEvent(const WindowState& before, const WindowState& after)
{
    ViewStep step;
    step.state = after;
    step.draw = after != before;
    if (after.error) {
        step.report = *after.error;
        step.state.error.reset();
    }
    if (after.closeRequested) {
        step.close = true;
        step.state.closeRequested = false;
    }
    return step;
}

void ShowEvent(const WindowState& before, const WindowState& after, WindowView& view, ErrorReporter& reporter)
{
    ViewStep step = AfterEvent(before, after);
    view.Keep(step.state);
    if (step.draw) {
        view.Draw();
    }
    if (step.report) {
        reporter.Report(*step.report);
    }
    if (step.close) {
        view.CloseWindow();
    }
}

}  // namespace korvalin::form
