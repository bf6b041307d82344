#pragma once

#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "core/network_calc.h"
#include "form/colours.h"

// What the window is, free of any toolkit: the state of its controls and the rules that read it.
// The events that change it, and what follows each, are in form/update.h; every view holds one
// form::Store (form/store.h) with the state, hands it the user's input as events and draws what it
// says. A view decides nothing itself.
namespace korvalin::form {

// The controls that take the focus, in tab order. RadioGroup1 stands for the direction selector
// as a whole; a view with one control per item maps it to the selected item (TabStopItem).
enum class Control {
    None,
    RadioGroup1,
    Edit1,
    Edit2,
    Edit3,
    Edit4,
    Edit5,
    Edit6,
    BitBtn1,  // "Schließen"
    BitBtn2,  // "Berechnen", the default button
    BitBtn3,  // "Löschen", the cancel button
    Rges_CheckBox1,
    Edit7,
    Edit8,
    Edit9,
};

// The edit control that shows a field, and the field an edit control shows (nullopt for the
// other controls).
Control EditOf(Field field);
std::optional<Field> FieldOf(Control control);

// Where an edit field's cursor stands and how far its selection reaches, in characters (Unicode
// code points of the UTF-8 text; a view whose toolkit counts UTF-16 units converts). The selection
// runs between `anchor` and `cursor`; equal, nothing is selected.
//   {0, 0}        the cursor before the first character: the text shows from its start
//   {0, length}   the whole text selected, the cursor at its start (entered by keyboard)
struct Caret {
    std::size_t cursor = 0;
    std::size_t anchor = 0;
    friend bool operator==(const Caret&, const Caret&) = default;
};

// One edit field as the view shows it.
struct FieldState {
    std::string text;
    bool readOnly = false;
    bool visible = true;
    Colour background = System(SystemColour::Window);
    Colour textColour = System(SystemColour::WindowText);
    // Shown by the field while it has the focus; a field without the focus shows its text from
    // where the caret's cursor puts it (from the first character after the program wrote it).
    Caret caret;

    friend bool operator==(const FieldState&, const FieldState&) = default;
};

struct WindowState {
    std::array<FieldState, kFieldCount> fields;
    Direction direction = Direction::DeltaToStar;
    bool withTotal = false;  // "Rges berechnen" checked: R4, R5 and Rges shown and calculated
    Control focus = Control::None;
    // The decimal separator numbers are read with: the user's, cached by the view at start and
    // handed in again (ChangeDecimalSeparator) when the desktop's regional settings change.
    char decimalSeparator = '.';
    bool activated = false;  // the window has been activated once
    // The message of the error box while it is open: a failed calculation opens it, the user
    // closes it (CloseErrorBox). While it is open the window takes no input.
    std::optional<std::string> errorMessage;

    [[nodiscard]] const FieldState& field(Field which) const { return fields.at(static_cast<std::size_t>(which)); }
    FieldState& field(Field which) { return fields.at(static_cast<std::size_t>(which)); }
    friend bool operator==(const WindowState&, const WindowState&) = default;
};

// The number of characters (code points) of UTF-8 text, the unit of a Caret.
std::size_t CharacterCount(std::string_view text);

// How the focus came to a control. Entered by keyboard or by the program, an edit field's whole
// text is selected, so typing replaces the value; a mouse click places the cursor where it points,
// and a window coming back to the front keeps the cursor and selection the field had.
enum class FocusReason { Keyboard, Program, Mouse, WindowActivation };
bool SelectsTextOnEntry(FocusReason reason);

// What a view's toolkit tells of a focus change the view reports, and the reason the form gives
// it, the same in every view: the window coming back to the front first (the field keeps its cursor
// and selection, even where a click brought the window back), then a mouse button pressed on the
// control, then a key (an access key); anything else is the program's own doing, such as a
// toolkit's echo of a move the form made.
//   ReasonForFocus({.mouseButton = true, .key = true}) -> FocusReason::Mouse
//   ReasonForFocus({})                                 -> FocusReason::Program
struct FocusCircumstances {
    bool windowComingBack = false;
    bool mouseButton = false;
    bool key = false;
};
FocusReason ReasonForFocus(FocusCircumstances circumstances);

// The button Enter clicks, which shows the default-button frame: a focused button itself,
// otherwise "Berechnen".
Control DefaultButton(const WindowState& state);

// The direction item that holds the selector's tab stop: the selected one, so that Tab comes to
// the chosen direction and the arrow keys move from there.
Direction TabStopItem(const WindowState& state);

// Whether a control is shown: the total's three fields only with the total option on.
bool IsShown(const WindowState& state, Control control);

// The control Tab (forward) or Shift+Tab (backward) moves the focus to: the next shown control of
// kTabOrder (form/layout.h), around from the end to the start. From no focus, Tab goes to the
// first control and Shift+Tab to the last.
Control NextInTabOrder(const WindowState& state, bool forward);

// The state the window is first shown in: Rd1 40, Rd2 60, Rd3 20, delta to star, no total, no
// focus yet. At start the input fields keep the desktop's text colour, which the first direction
// change replaces by black.
WindowState StartState(char decimalSeparator);

// The user's decimal separator as the desktop's regional settings give it (see
// core/decimal_separator.h): read by a view at start and again when the settings change.
char UserDecimalSeparator();

// True for a separator the number syntax can use: a printable ASCII character that is not a
// digit, "+", "-", "e", "E" or a space.
bool IsUsableSeparator(char separator);

// The keys the window may take itself, and the modifiers held with them. Tab stands for Tab and,
// with Shift, Shift+Tab.
enum class Key { Enter, Escape, Up, Down, Left, Right, Tab };
struct Modifiers {
    bool shift = false;
    bool control = false;
    bool alt = false;
    // The Windows, Super or Command key. The window's keys are Enter and Escape "with no Shift,
    // Ctrl or Alt", as on the platform the window comes from, where the Windows key held with
    // Enter still clicks the default button: it counts as no modifier here, in every view.
    bool meta = false;
    friend bool operator==(const Modifiers&, const Modifiers&) = default;
};

// Whether the window takes the key in this state: none while the error box is open; Enter and
// Escape without Shift, Ctrl or Alt, wherever the focus is; Tab without Ctrl or Alt (with Shift
// backwards), through kTabOrder; an arrow key without Shift, Ctrl or Alt while the direction
// selector has the focus (it selects the other item, around from the last to the first, as a
// radio group does where the window comes from). What a view does with a key is DecideKey's
// (form/update.h).
bool WindowTakesKey(const WindowState& state, Key key, Modifiers modifiers);

}  // namespace korvalin::form
