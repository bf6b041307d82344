#include "form/main_form.h"

#include <utility>

#include "core/decimal_separator.h"
#include "core/errors.h"

namespace korvalin::form {
namespace {

constexpr std::array<Field, 3> kDeltaFields = {Field::Rd1, Field::Rd2, Field::Rd3};
constexpr std::array<Field, 3> kStarFields = {Field::Rs1, Field::Rs2, Field::Rs3};
constexpr std::array<Field, 6> kConversionFields = {Field::Rd1, Field::Rd2, Field::Rd3,
                                                    Field::Rs1, Field::Rs2, Field::Rs3};

// A field the user types into, and one the next calculation writes.
void MakeInput(FieldState& field)
{
    field.readOnly = false;
    field.background = System(SystemColour::Window);
    field.textColour = kBlack;
}

void MakeResult(FieldState& field)
{
    field.readOnly = true;
    field.background = kBlack;
    field.textColour = kLime;
}

// The calculation reads and writes the state's own texts, so results written before a later step
// fails stay, as they do in the live fields of a window.
class StateFieldSet final : public FieldSet {
public:
    explicit StateFieldSet(WindowState& state) : state_(state) {}
    [[nodiscard]] std::string Text(Field field) const override { return state_.field(field).text; }
    void SetText(Field field, std::string_view text) override { state_.field(field).text = text; }

private:
    WindowState& state_;
};

}  // namespace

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

WindowState StartState(char decimalSeparator)
{
    WindowState state;
    state.decimalSeparator = decimalSeparator;
    state.field(Field::Rd1).text = "40";
    state.field(Field::Rd2).text = "60";
    state.field(Field::Rd3).text = "20";
    for (const Field field : kStarFields) {
        MakeResult(state.field(field));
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

WindowState Activate(const WindowState& state)
{
    if (state.activated) {
        return state;
    }
    WindowState next = state;
    next.activated = true;
    next.focus = Control::Edit1;
    return next;
}

WindowState Calculate(const WindowState& state)
{
    WindowState next = state;
    next.calculated = false;
    StateFieldSet fields(next);
    try {
        CalculationRun(fields, next.direction, next.withTotal, next.decimalSeparator);
        next.calculated = true;
    } catch (const CalcError& error) {
        next.error = error.message();
    }
    return next;
}

WindowState Clear(const WindowState& state)
{
    WindowState next = state;
    for (const Field field : kConversionFields) {
        next.field(field).text.clear();
    }
    return next;
}

WindowState Close(const WindowState& state)
{
    WindowState next = state;
    next.closeRequested = true;
    return next;
}

WindowState ClickButton(const WindowState& state, Control button)
{
    switch (button) {
    case Control::BitBtn1:
        return Close(state);
    case Control::BitBtn2:
        return Calculate(state);
    case Control::BitBtn3:
        return Clear(state);
    default:
        return state;
    }
}

WindowState SelectDirection(const WindowState& state, Direction direction)
{
    if (direction == state.direction) {
        return state;
    }
    // One step for the user: the old results and inputs go, the roles swap, and the focus lands in
    // the first field that is now an input (a view draws all of it before moving the focus).
    WindowState next = Clear(state);
    next.direction = direction;
    const bool toStar = direction == Direction::DeltaToStar;
    for (const Field field : toStar ? kStarFields : kDeltaFields) {
        MakeResult(next.field(field));
    }
    for (const Field field : toStar ? kDeltaFields : kStarFields) {
        MakeInput(next.field(field));
    }
    next.focus = toStar ? Control::Edit1 : Control::Edit4;
    return next;
}

WindowState SetTotalOption(const WindowState& state, bool checked)
{
    if (checked == state.withTotal) {
        return state;
    }
    WindowState next = state;
    next.withTotal = checked;
    // Rges is only ever written by a calculation: it is emptied when the fields appear, so a total
    // from before never stands beside new R4 and R5. While hidden it may keep its text.
    next.field(Field::R4).text.clear();
    next.field(Field::R5).text.clear();
    if (checked) {
        next.field(Field::Rges).text.clear();
    }
    for (const Field field : {Field::R4, Field::R5, Field::Rges}) {
        next.field(field).visible = checked;
    }
    if (!checked && (next.focus == Control::Edit7 || next.focus == Control::Edit8 || next.focus == Control::Edit9)) {
        next.focus = Control::Rges_CheckBox1;
    }
    return next;
}

WindowState EditText(const WindowState& state, Field field, std::string_view text)
{
    if (state.field(field).text == text) {
        return state;
    }
    WindowState next = state;
    next.field(field).text = text;
    return next;
}

WindowState MoveFocus(const WindowState& state, Control control)
{
    WindowState next = state;
    next.focus = control;
    return next;
}

WindowState ChangeDecimalSeparator(const WindowState& state, char separator)
{
    WindowState next = state;
    next.decimalSeparator = separator;
    return next;
}

bool WindowTakesKey(Key /*key*/, Modifiers modifiers)
{
    return !modifiers.shift && !modifiers.control && !modifiers.alt;
}

WindowState PressKey(const WindowState& state, Key key, Modifiers modifiers)
{
    if (!WindowTakesKey(key, modifiers)) {
        return state;
    }
    if (key == Key::Escape) {
        return Clear(state);
    }
    return ClickButton(state, DefaultButton(state));
}

WindowState AcknowledgeError(const WindowState& state)
{
    WindowState next = state;
    next.error.reset();
    return next;
}

}  // namespace korvalin::form
