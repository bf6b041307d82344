/*
 * Answers questions about the window from a WindowState passed in: which control belongs to which
 * field, what is shown, where Tab leads, which button is the default and which keys the window
 * takes itself. StartState makes the first such state, and the queries only read it. The mapping
 * between fields and controls rests on the order of their enums; IsShown builds on it, and
 * NextInTabOrder on IsShown.
 */
#include "form/main_form.h"

#include "core/decimal_separator.h"
#include "form/layout.h"

namespace korvalin::form {

// Relies on Rd1..Rs3 running in step with Edit1..Edit6, and R4..Rges with Edit7..Edit9: Rs1 has
// index 3 and gives Edit4. Reordering one enum alone breaks this and FieldOf, its inverse.
Control EditOf(Field field)
{
    const int index = static_cast<int>(field);
    if (field <= Field::Rs3) {
        return static_cast<Control>(static_cast<int>(Control::Edit1) + index);
    }
    return static_cast<Control>(static_cast<int>(Control::Edit7) + index - static_cast<int>(Field::R4));
}

std::optional<Field> FieldOf(Control control)
{
    if (control >= Control::Edit1 && control <= Control::Edit6) {
        return static_cast<Field>(static_cast<int>(control) - static_cast<int>(Control::Edit1));
    }
    if (control >= Control::Edit7 && control <= Control::Edit9) {
        return static_cast<Field>(static_cast<int>(Field::R4) + static_cast<int>(control) -
                                  static_cast<int>(Control::Edit7));
    }
    return std::nullopt;
}

std::size_t CharacterCount(std::string_view text)
{
    std::size_t count = 0;
    for (const char byte : text) {
        // Continuation bytes of UTF-8, 10xxxxxx, are not counted: "Löschen" has 8 bytes but 7
        // characters.
        if ((static_cast<unsigned char>(byte) & 0xC0) != 0x80) {
            ++count;
        }
    }
    return count;
}

char UserDecimalSeparator()
{
    return ReadLocaleDecimalSeparator();
}

bool IsUsableSeparator(char separator)
{
    return IsUsableDecimalSeparator(separator);
}

bool SelectsTextOnEntry(FocusReason reason)
{
    return reason == FocusReason::Keyboard || reason == FocusReason::Program;
}

FocusReason ReasonForFocus(FocusCircumstances circumstances)
{
    // The order decides when several circumstances hold: a returning window outranks a mouse
    // button, and that outranks a key.
    if (circumstances.windowComingBack) {
        return FocusReason::WindowActivation;
    }
    if (circumstances.mouseButton) {
        return FocusReason::Mouse;
    }
    return circumstances.key ? FocusReason::Keyboard : FocusReason::Program;
}

Control DefaultButton(const WindowState& state)
{
    switch (state.focus) {
    case Control::BitBtn1:
    case Control::BitBtn2:
    case Control::BitBtn3:
        return state.focus;
    default:
        return Control::BitBtn2;
    }
}

Direction TabStopItem(const WindowState& state)
{
    return state.direction;
}

bool IsShown(const WindowState& state, Control control)
{
    const auto field = FieldOf(control);
    // A control without a field has no visibility flag to ask and counts as shown.
    return control != Control::None && (!field || state.field(*field).visible);
}

Control NextInTabOrder(const WindowState& state, bool forward)
{
    const auto count = static_cast<int>(kTabOrder.size());
    // One step outside the order, so that a focus not listed in it leads to the first control
    // going forward and to the last going back.
    int index = forward ? -1 : count;
    for (int at = 0; at < count; ++at) {
        if (kTabOrder.at(static_cast<std::size_t>(at)) == state.focus) {
            index = at;
        }
    }
    const int step = forward ? 1 : -1;
    for (int moved = 1; moved <= count; ++moved) {
        // A C++ remainder keeps the sign, hence the added count: back from index 0, -1 % 14 + 14 =
        // 13. In the start state 13, 12 and 11 are hidden fields, so the focus lands on 10, the
        // check box.
        const Control next = kTabOrder.at(static_cast<std::size_t>(((index + step * moved) % count + count) % count));
        if (IsShown(state, next)) {
            return next;
        }
    }
    return state.focus;
}

WindowState StartState(char decimalSeparator)
{
    WindowState state;
    state.decimalSeparator = decimalSeparator;
    state.field(Field::Rd1).text = "40";
    state.field(Field::Rd2).text = "60";
    state.field(Field::Rd3).text = "20";
    for (const Field field : {Field::Rs1, Field::Rs2, Field::Rs3}) {
        FieldState& result = state.field(field);
        result.readOnly = true;
        result.background = kBlack;
        result.textColour = kLime;
    }
    for (const Field field : {Field::R4, Field::R5}) {
        state.field(field).background = kWhite;
    }
    FieldState& total = state.field(Field::Rges);
    total.readOnly = true;
    total.background = kBlack;
    total.textColour = kTotalGreen;
    for (const Field field : {Field::R4, Field::R5, Field::Rges}) {
        state.field(field).visible = false;
    }
    return state;
}

bool WindowTakesKey(const WindowState& state, Key key, Modifiers modifiers)
{
    if (state.errorMessage || modifiers.control || modifiers.alt) {
        return false;
    }
    // Comes before the shift test, since Shift+Tab is taken too, while Shift with another key is
    // not.
    if (key == Key::Tab) {
        return true;
    }
    if (modifiers.shift) {
        return false;
    }
    switch (key) {
    case Key::Tab:
    case Key::Enter:
    case Key::Escape:
        return true;
    case Key::Up:
    case Key::Down:
    case Key::Left:
    case Key::Right:
        return state.focus == Control::RadioGroup1;
    }
    return false;
}

}  // namespace korvalin::form
