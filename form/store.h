#pragma once

#include <string>

#include "form/error_reporting.h"
#include "form/update.h"

// The one place a view's window state lives, and what every view does after an event, decided
// once: the store keeps the state the update gives, then has the view show its window again after
// "Neu starten", draw what changed, announce the results of a calculation to a screen reader,
// report the error of a failed one, and close the window when "Schließen" asked for it, always in
// this order. Nothing after an event is written
// per view.
//
//   Store store(StartState(','), view, reporter);
//   store.DrawAll();                       // the first drawing
//   store.Dispatch(Activate{});            // view.Draw(state, {focus, caret of Rd1, ...})
//   store.Dispatch(ClickButton{Control::BitBtn2});
//
// The state is kept before anything is drawn or reported, so an event that arrives while the error
// box is open (or a toolkit's echo of the drawing) starts from the state after the step.
namespace korvalin::form {

// What a view lends the store: drawing, saying a text to a screen reader, closing its window.
class WindowView {
public:
    virtual ~WindowView() = default;
    // Brings the controls named in `changes` in line with `state`, and only those.
    virtual void Draw(const WindowState& state, const DrawChanges& changes) = 0;
    // Says text to a screen reader without moving the focus (the results after a calculation).
    // Every view must: a view that leaves it out does not compile.
    virtual void Announce(const std::string& text) = 0;
    virtual void CloseWindow() = 0;
    // Shows the window again after CloseWindow, where the view can (the page).
    virtual void ReopenWindow() {}

protected:
    WindowView() = default;
    WindowView(const WindowView&) = default;
    WindowView& operator=(const WindowView&) = default;
};

// Carries out a step's effects on the view, in their order: reopen, draw, announce, report, close.
void Perform(const Effects& effects, const WindowState& state, WindowView& view, ErrorReporter& reporter);

class Store {
public:
    Store(WindowState start, WindowView& view, ErrorReporter& reporter);

    [[nodiscard]] const WindowState& State() const { return state_; }

    // One event: the update, the state kept, the effects performed. Entered like every handler,
    // through RunGuarded: never throws; a failure outside the calculation is reported and leaves
    // the state as it was.
    void Dispatch(const Event& event) noexcept;

    // Draws the whole state, for the view's first drawing.
    void DrawAll();

private:
    WindowState state_;
    WindowView& view_;
    ErrorReporter& reporter_;
};

}  // namespace korvalin::form
