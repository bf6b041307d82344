#pragma once

#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <variant>

#include "form/main_form.h"

// Every input the window takes, as one value type, and the one function that decides what it does.
// A view turns its toolkit's input into these events and hands them to its form::Store
// (form/store.h); it never changes the state itself.
//
//   WindowState state = StartState('.');
//   Step step = Update(state, Activate{});               // focus in Rd1, "40" selected
//   step = Update(step.state, PressKey{Key::Enter, {}});  // Rs1..Rs3 "20.0000000000", "10.0000000000",
//                                                        // "6.6666666667"; effects.announcement says them
//
// Update never throws for a calculation failure: a failed run's message comes back in
// effects.report (results written before the failure stay, as the run wrote them). Only a failure
// outside the calculation, such as running out of memory, escapes, and then nothing has changed.
namespace korvalin::form {

// The window became the active window. Only the first activation places the focus (in Rd1, whatever
// the direction): coming back from another program or from the error box leaves it where it was.
struct Activate {
    friend bool operator==(const Activate&, const Activate&) = default;
};

// A click on a button, or the space bar on it: "Schließen" closes, "Berechnen" calculates,
// "Löschen" empties Rd1..Rd3 and Rs1..Rs3 (direction, styles and the total fields stay).
struct ClickButton {
    Control button = Control::BitBtn2;
    friend bool operator==(const ClickButton&, const ClickButton&) = default;
};

// The user selected a direction item. Selecting the one already selected changes nothing; the other
// empties the six conversion fields, swaps which three are inputs and which results, and puts the
// focus into the first new input (Rd1 or Rs1).
struct SelectDirection {
    Direction direction = Direction::DeltaToStar;
    friend bool operator==(const SelectDirection&, const SelectDirection&) = default;
};

// "Rges berechnen" checked or unchecked by the user (mouse or space bar). Checked: R4, R5 and Rges
// are emptied and shown. Unchecked: R4 and R5 are emptied and all three hidden, a focus in them
// going to the check box. So they always appear empty.
struct SetTotalOption {
    bool checked = false;
    friend bool operator==(const SetTotalOption&, const SetTotalOption&) = default;
};

// The user changed a field's text (typing, pasting, cutting, deleting): the whole new text, and
// where the cursor stands after it (in characters; past the end means the end). A read-only or
// hidden field takes no text: the event changes nothing there.
struct EditText {
    Field field = Field::Rd1;
    std::string text;
    std::size_t cursor = 0;
    friend bool operator==(const EditText&, const EditText&) = default;
};

// The focus moved by the user's doing (Tab, a click, the window coming back), or the toolkit's
// echo of a move the form made; the view has already moved it. For a mouse click into an edit
// field, `cursor` is where the click put the cursor (in characters).
struct MoveFocus {
    Control control = Control::None;
    FocusReason reason = FocusReason::Keyboard;
    std::size_t cursor = 0;
    friend bool operator==(const MoveFocus&, const MoveFocus&) = default;
};

// A key the window takes (WindowTakesKey); any other changes nothing. Enter clicks the default
// button (DefaultButton), Escape "Löschen", an arrow in the direction selector the other item, Tab
// moves the focus to the next control of the tab order (NextInTabOrder; with Shift the one
// before), entered by keyboard.
struct PressKey {
    Key key = Key::Enter;
    Modifiers modifiers;
    friend bool operator==(const PressKey&, const PressKey&) = default;
};

// The user closed the error box (its OK, Enter, Escape or its close box): the window takes input
// again.
struct CloseErrorBox {
    friend bool operator==(const CloseErrorBox&, const CloseErrorBox&) = default;
};

// The desktop's regional settings changed: numbers are read with the new separator from now on.
struct ChangeDecimalSeparator {
    char separator = '.';
    friend bool operator==(const ChangeDecimalSeparator&, const ChangeDecimalSeparator&) = default;
};

// The window opened again after "Schließen", where the view can do that (the page's "Neu
// starten"): the start state, activated, with the separator kept.
struct Restart {
    friend bool operator==(const Restart&, const Restart&) = default;
};

using Event = std::variant<Activate, ClickButton, SelectDirection, SetTotalOption, EditText, MoveFocus, PressKey,
                           CloseErrorBox, ChangeDecimalSeparator, Restart>;

// What a view does with a key pressed on a control of the window: the event it hands its store
// (none for a key the window leaves alone), and whether its toolkit may act on the key as well.
// The window's keys (WindowTakesKey) are the form's alone; so are the arrows in the direction
// selector with any modifier (the toolkit's radio navigation would move the focus without
// selecting), Tab with Ctrl or Alt (it does nothing: the toolkits' own focus chains differ) and
// Enter on a focused button (a button never acts on Enter itself, so Shift+Enter on it clicks
// nothing). Any other key keeps its desktop meaning: Shift+Enter and Alt+Escape, the arrows in a
// field. While the error box is open its keys are its own.
//   DecideKey(state, Key::Enter, {})              -> {PressKey{Enter}, toolkit no}
//   DecideKey(state, Key::Left, {})  (in a field) -> {none, toolkit yes}
//   DecideKey(state, Key::Tab, {.shift = true})   -> {PressKey{Tab, shift}, toolkit no}
struct KeyDecision {
    std::optional<Event> event;
    bool toolkitActs = true;
    friend bool operator==(const KeyDecision&, const KeyDecision&) = default;
};
KeyDecision DecideKey(const WindowState& state, Key key, Modifiers modifiers);

// What a step changed, so that a view redraws that and nothing more: setting an unchanged text or
// moving the focus again would take the user's cursor and selection for nothing.
struct DrawChanges {
    std::array<bool, kFieldCount> text{};   // the field's text
    std::array<bool, kFieldCount> caret{};  // its cursor and selection
    std::array<bool, kFieldCount> look{};   // read-only, shown, colours
    bool direction = false;
    bool withTotal = false;
    bool focus = false;
    bool defaultButton = false;

    [[nodiscard]] bool Any() const;
    // Everything, for a view's first drawing of a state.
    static DrawChanges Everything();
    friend bool operator==(const DrawChanges&, const DrawChanges&) = default;
};
DrawChanges ChangesBetween(const WindowState& before, const WindowState& after);

// What follows an event besides the new state, carried out by form::Perform in this order: reopen,
// draw, announce, report, close.
struct Effects {
    DrawChanges draw;
    // After each calculation without failure, even one that changed nothing: the results for a
    // screen reader (ResultAnnouncement), said without moving the focus.
    std::optional<std::string> announcement;
    std::optional<std::string> report;  // a failed calculation's message, for the error reporter
    bool close = false;                 // "Schließen": the view closes its window
    bool reopen = false;                // Restart: the view shows its window again
    friend bool operator==(const Effects&, const Effects&) = default;
};

struct Step {
    WindowState state;
    Effects effects;
};

Step Update(const WindowState& state, const Event& event);

}  // namespace korvalin::form
