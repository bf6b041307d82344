#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>

#include "core/network_calc.h"
#include "form/colours.h"

// What the window does, free of any toolkit: the state of its controls and one function per event,
// each taking the state before the event and giving the state after it. A view (Qt, Win32, the
// page) draws a state and forwards the user's input as these events; it decides nothing itself.
//
//   WindowState state = StartState('.');
//   state = Activate(state);                  // focus in Rd1
//   state = PressKey(state, Key::Enter, {});  // Rs1..Rs3 "20.0000000000", "10.0000000000", "6.6666666667"
//
// No event throws for a calculation failure: a failed run leaves its message in `error` (written
// results stay, as the run wrote them), which the view reports and then clears with
// AcknowledgeError. Only a failure outside the calculation, such as running out of memory,
// escapes an event, with the state before it unchanged.
namespace korvalin::form {

// The controls that take the focus, in tab order. RadioGroup1 stands for the direction selector
// as a whole; a view with one control per item maps it to the selected item.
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

// One edit field as the view shows it.
struct FieldState {
    std::string text;
    bool readOnly = false;
    bool visible = true;
    Colour background = System(SystemColour::Window);
    Colour textColour = System(SystemColour::WindowText);

    friend bool operator==(const FieldState&, const FieldState&) = default;
};

struct WindowState {
    std::array<FieldState, kFieldCount> fields;
    Direction direction = Direction::DeltaToStar;
    bool withTotal = false;  // "Rges berechnen" checked: R4, R5 and Rges shown and calculated
    Control focus = Control::None;
    // The decimal separator numbers are read with: the user's, cached by the view at start and
    // handed in again when the desktop's regional settings change.
    char decimalSeparator = '.';
    bool activated = false;  // the window has been activated once
    // The message of the last failed calculation, until the view has shown it; the error box
    // shows it through ErrorBoxText, which adds the final full stop.
    std::optional<std::string> error;
    bool closeRequested = false;  // "Schließen" was pressed: the view closes the window
    // A calculation ran without failure: the view announces its results (see after_event.h). Set
    // even when the results are the same as before, so every run is announced once.
    bool calculated = false;

    [[nodiscard]] const FieldState& field(Field which) const { return fields.at(static_cast<std::size_t>(which)); }
    FieldState& field(Field which) { return fields.at(static_cast<std::size_t>(which)); }
    friend bool operator==(const WindowState&, const WindowState&) = default;
};

// How the focus came to a control. Entered by keyboard or by the program, an edit field's whole
// text is selected, so typing replaces the value; a mouse click places the cursor where it points,
// and a window coming back to the front keeps the cursor and selection the field had.
enum class FocusReason { Keyboard, Program, Mouse, WindowActivation };
bool SelectsTextOnEntry(FocusReason reason);

// The button Enter clicks, which shows the default-button frame: a focused button itself,
// otherwise "Berechnen".
Control DefaultButton(const WindowState& state);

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

// --- Events ---------------------------------------------------------------------------------------

// The window became the active window. Only the first activation places the focus (in Rd1, whatever
// the direction): coming back from another program or from the error box leaves it where it was.
WindowState Activate(const WindowState& state);

// "Berechnen": one calculation on the field texts, with the direction and the total option.
WindowState Calculate(const WindowState& state);

// "Löschen": empties Rd1..Rd3 and Rs1..Rs3; direction, styles and the total fields stay.
WindowState Clear(const WindowState& state);

// "Schließen": asks the view to close the window; nothing is saved or asked.
WindowState Close(const WindowState& state);

// A click on a button, or the space bar on it.
WindowState ClickButton(const WindowState& state, Control button);

// The user selected a direction. Selecting the one already selected changes nothing; the other
// empties the six conversion fields, swaps which three are inputs and which results, and puts
// the focus into the first new input (Rd1 or Rs1).
WindowState SelectDirection(const WindowState& state, Direction direction);

// "Rges berechnen" checked or unchecked by the user. Checked: R4, R5 and Rges are emptied and
// shown. Unchecked: R4 and R5 are emptied and all three hidden. So they always appear empty.
WindowState SetTotalOption(const WindowState& state, bool checked);

// The user changed a field's text (typing, pasting, cutting). The view's controls keep the user
// from typing into a read-only field; the form takes the text the view shows.
WindowState EditText(const WindowState& state, Field field, std::string_view text);

// The focus moved by the user's doing (Tab, a click); the view has already moved it.
WindowState MoveFocus(const WindowState& state, Control control);

// The desktop's regional settings changed: numbers are read with the new separator from now on.
WindowState ChangeDecimalSeparator(const WindowState& state, char separator);

// Enter and Escape, the two keys the window handles itself, with the modifiers held.
// Enter without Shift, Ctrl or Alt clicks the focused button, or "Berechnen" when no button has
// the focus; Escape without them clicks "Löschen". With a modifier nothing happens.
enum class Key { Enter, Escape };
struct Modifiers {
    bool shift = false;
    bool control = false;
    bool alt = false;
};
WindowState PressKey(const WindowState& state, Key key, Modifiers modifiers);

// Whether the window takes the key (Enter or Escape without a modifier); a view hands any other
// key on to its toolkit, so that Shift+Enter or Alt+Escape keep their desktop meaning.
bool WindowTakesKey(Key key, Modifiers modifiers);

// The view has shown the error box for state.error; clears it.
WindowState AcknowledgeError(const WindowState& state);

}  // namespace korvalin::form
