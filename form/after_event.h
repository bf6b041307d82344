#pragma once

#include <optional>
#include <string>

#include "form/error_reporting.h"
#include "form/main_form.h"

// What every view does after an event, decided once. An event gives the state after it; the view
// keeps the state this step says, draws it when anything changed, then announces the results of a
// calculation to a screen reader, or shows the error of a failed one, then closes the window when
// "Schließen" asked for it, always in this order. Nothing after an event is written per view.
//
//   ViewStep step = AfterEvent(state, Calculate(state));  // "abc" in Rd1
//   step.draw   -> true
//   step.report -> "'abc' ist kein gültiger Gleitkommawert"   (the box adds the full stop)
//   step.announcement -> nullopt (only a run without failure announces its results)
//   step.state.error -> nullopt: cleared before the box opens, so whatever the user does while it
//                       is open starts from a state without it
namespace korvalin::form {

struct ViewStep {
    WindowState state;  // the state the view keeps from now on: error and close request taken out
    // Something the user sees changed. Drawing an unchanged state would still move the focus where
    // the state has it, taking a field's cursor and selection from the user for nothing.
    bool draw = false;
    std::optional<std::string> report;  // a message for the error reporter
    // After each calculation without failure, even one that changed nothing: ResultAnnouncement of
    // the state, for the view to hand to a screen reader (the results' fields keep no focus).
    std::optional<std::string> announcement;
    bool close = false;
};

ViewStep AfterEvent(const WindowState& before, const WindowState& after);

// What a view lends the step: keeping and drawing its state, and closing its window.
class WindowView {
public:
    virtual ~WindowView() = default;
    // The state the view answers its next input from; also kept while the error box is open.
    virtual void Keep(const WindowState& state) = 0;
    // Brings every control in line with the kept state.
    virtual void Draw() = 0;
    virtual void CloseWindow() = 0;
    // Says text to a screen reader without moving the focus; a view that has no way to do so
    // leaves it.
    virtual void Announce(const std::string& /*text*/) {}

protected:
    WindowView() = default;
    WindowView(const WindowView&) = default;
    WindowView& operator=(const WindowView&) = default;
};

// Carries out AfterEvent(before, after) on the view: keep, draw, announce, report, close.
void ShowEvent(const WindowState& before, const WindowState& after, WindowView& view, ErrorReporter& reporter);

}  // namespace korvalin::form
