/*
 * The reaction to an event is split in two: AfterEvent only compares states and returns a step,
 * and ShowEvent carries that step out through the view and the reporter.
 */
#include "form/after_event.h"

#include "form/announcement.h"

namespace korvalin::form {

ViewStep AfterEvent(const WindowState& before, const WindowState& after)
{
    ViewStep step;
    step.state = after;
    // Cleared before the comparison, so the mark alone cannot cause a drawing.
    step.state.calculated = false;
    // What the user sees; the calculation's mark is only the step's.
    step.draw = step.state != before;
    if (after.calculated) {
        step.announcement = ResultAnnouncement(after);
    }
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
    // Must precede Draw, which takes no state and works from the kept one.
    view.Keep(step.state);
    if (step.draw) {
        view.Draw();
    }
    if (step.announcement) {
        view.Announce(*step.announcement);
    }
    if (step.report) {
        reporter.Report(*step.report);
    }
    if (step.close) {
        view.CloseWindow();
    }
}

}  // namespace korvalin::form
