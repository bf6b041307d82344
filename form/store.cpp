#include "form/store.h"

namespace korvalin::form {

void Perform(const Effects& effects, const WindowState& state, WindowView& view, ErrorReporter& reporter)
{
    // A window shown again first: a closed window takes no focus, so the drawing's would be lost.
    if (effects.reopen) {
        view.ReopenWindow();
    }
    if (effects.draw.Any()) {
        view.Draw(state, effects.draw);
    }
    if (effects.announcement) {
        view.Announce(*effects.announcement);
    }
    if (effects.report) {
        reporter.Report(*effects.report);
    }
    if (effects.close) {
        view.CloseWindow();
    }
}

Store::Store(WindowState start, WindowView& view, ErrorReporter& reporter)
    : state_(std::move(start)), view_(view), reporter_(reporter)
{
}

void Store::Dispatch(const Event& event) noexcept
{
    RunGuarded(reporter_, [&] {
        Step step = Update(state_, event);
        state_ = std::move(step.state);
        // The state may change again while the effects run (an event from inside the error box's
        // own loop); each effect of this step still draws and reports what this step decided.
        const WindowState drawn = state_;
        Perform(step.effects, drawn, view_, reporter_);
    });
}

void Store::DrawAll()
{
    RunGuarded(reporter_, [&] { view_.Draw(state_, DrawChanges::Everything()); });
}

}  // namespace korvalin::form
