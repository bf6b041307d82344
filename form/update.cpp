#include "form/update.h"

#include <algorithm>
#include <utility>

#include "core/errors.h"
#include "form/announcement.h"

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

// The program writes a field's text: it shows from its first character, so a result of 20000
// reads 20000 and not 0000 in a narrow field.
void WriteText(FieldState& field, std::string_view text)
{
    field.text = text;
    field.caret = {};
}

// The focus comes to a control for `reason`; an edit field's caret follows the rule of entry.
void Focus(WindowState& state, Control control, FocusReason reason, std::size_t cursor = 0)
{
    state.focus = control;
    const auto field = FieldOf(control);
    if (!field) {
        return;
    }
    FieldState& entered = state.field(*field);
    if (SelectsTextOnEntry(reason)) {
        entered.caret = {0, CharacterCount(entered.text)};
    } else if (reason == FocusReason::Mouse) {
        const std::size_t at = std::min(cursor, CharacterCount(entered.text));
        entered.caret = {at, at};
    }
}

// The calculation reads and writes the state's own texts, so results written before a later step
// fails stay, as they do in the live fields of a window.
class StateFieldSet final : public FieldSet {
public:
    explicit StateFieldSet(WindowState& state) : state_(state) {}
    [[nodiscard]] std::string Text(Field field) const override { return state_.field(field).text; }
    void SetText(Field field, std::string_view text) override { WriteText(state_.field(field), text); }

private:
    WindowState& state_;
};

class Updater {
public:
    explicit Updater(const WindowState& state) : before_(state) { step_.state = state; }

    Step Finish() &&
    {
        step_.effects.draw = ChangesBetween(before_, step_.state);
        return std::move(step_);
    }

    // While the error box is open, the window takes no input; what comes meanwhile (a toolkit's
    // echo of the focus leaving for the box, say) changes nothing.
    [[nodiscard]] bool Blocked() const { return step_.state.errorMessage.has_value(); }

    void operator()(const Activate& /*event*/)
    {
        if (!state().activated) {
            state().activated = true;
            Focus(state(), Control::Edit1, FocusReason::Program);
        }
    }

    void operator()(const ClickButton& event)
    {
        if (Blocked()) {
            return;
        }
        switch (event.button) {
        case Control::BitBtn1:
            step_.effects.close = true;
            break;
        case Control::BitBtn2:
            Calculate();
            break;
        case Control::BitBtn3:
            Clear();
            break;
        default:
            break;
        }
    }

    void operator()(const SelectDirection& event)
    {
        if (Blocked() || event.direction == state().direction) {
            return;
        }
        // One step for the user: the old results and inputs go, the roles swap, and the focus lands
        // in the first field that is now an input.
        Clear();
        state().direction = event.direction;
        const bool toStar = event.direction == Direction::DeltaToStar;
        for (const Field field : toStar ? kStarFields : kDeltaFields) {
            MakeResult(state().field(field));
        }
        for (const Field field : toStar ? kDeltaFields : kStarFields) {
            MakeInput(state().field(field));
        }
        Focus(state(), toStar ? Control::Edit1 : Control::Edit4, FocusReason::Program);
    }

    void operator()(const SetTotalOption& event)
    {
        if (Blocked() || event.checked == state().withTotal) {
            return;
        }
        state().withTotal = event.checked;
        // Rges is only ever written by a calculation: it is emptied when the fields appear, so a total
        // from before never stands beside new R4 and R5. While hidden it may keep its text.
        WriteText(state().field(Field::R4), "");
        WriteText(state().field(Field::R5), "");
        if (event.checked) {
            WriteText(state().field(Field::Rges), "");
        }
        for (const Field field : {Field::R4, Field::R5, Field::Rges}) {
            state().field(field).visible = event.checked;
        }
        if (!event.checked && !IsShown(state(), state().focus)) {
            Focus(state(), Control::Rges_CheckBox1, FocusReason::Program);
        }
    }

    void operator()(const EditText& event)
    {
        FieldState& field = state().field(event.field);
        if (Blocked() || field.readOnly || !field.visible) {
            return;
        }
        field.text = event.text;
        const std::size_t cursor = std::min(event.cursor, CharacterCount(field.text));
        field.caret = {cursor, cursor};
    }

    void operator()(const MoveFocus& event)
    {
        if (Blocked() || !IsShown(state(), event.control)) {
            return;  // the focus leaving for the error box or another window is no move within it
        }
        if (event.control == state().focus) {
            // A click into the focused field moves its cursor; any other report of the focus where
            // it already is (a toolkit's echo of the form's own move) changes nothing.
            if (event.reason == FocusReason::Mouse) {
                Focus(state(), event.control, FocusReason::Mouse, event.cursor);
            }
            return;
        }
        Focus(state(), event.control, event.reason, event.cursor);
    }

    void operator()(const PressKey& event)
    {
        if (!WindowTakesKey(state(), event.key, event.modifiers)) {
            return;
        }
        switch (event.key) {
        case Key::Enter:
            (*this)(ClickButton{DefaultButton(state())});
            break;
        case Key::Escape:
            Clear();
            break;
        case Key::Tab:
            Focus(state(), NextInTabOrder(state(), !event.modifiers.shift), FocusReason::Keyboard);
            break;
        case Key::Up:
        case Key::Left:
        case Key::Down:
        case Key::Right: {
            // The next item down (or back up), around from the last to the first.
            const bool forward = event.key == Key::Down || event.key == Key::Right;
            const int count = 2;
            const int next = (static_cast<int>(state().direction) + (forward ? 1 : count - 1)) % count;
            (*this)(SelectDirection{static_cast<Direction>(next)});
            break;
        }
        }
    }

    void operator()(const CloseErrorBox& /*event*/) { state().errorMessage.reset(); }

    void operator()(const ChangeDecimalSeparator& event) { state().decimalSeparator = event.separator; }

    void operator()(const Restart& /*event*/)
    {
        step_.state = StartState(state().decimalSeparator);
        (*this)(Activate{});
        step_.effects.reopen = true;
    }

private:
    WindowState& state() { return step_.state; }

    void Calculate()
    {
        StateFieldSet fields(state());
        try {
            CalculationRun(fields, state().direction, state().withTotal, state().decimalSeparator);
            step_.effects.announcement = ResultAnnouncement(state());
        } catch (const CalcError& error) {
            state().errorMessage = error.message();
            step_.effects.report = error.message();
        }
    }

    void Clear()
    {
        for (const Field field : kConversionFields) {
            WriteText(state().field(field), "");
        }
    }

    const WindowState& before_;
    Step step_;
};

}  // namespace

bool DrawChanges::Any() const
{
    return *this != DrawChanges{};
}

DrawChanges DrawChanges::Everything()
{
    DrawChanges all;
    all.text.fill(true);
    all.caret.fill(true);
    all.look.fill(true);
    all.direction = true;
    all.withTotal = true;
    all.focus = true;
    all.defaultButton = true;
    return all;
}

DrawChanges ChangesBetween(const WindowState& before, const WindowState& after)
{
    DrawChanges changes;
    for (std::size_t index = 0; index < kFieldCount; ++index) {
        const FieldState& was = before.fields.at(index);
        const FieldState& is = after.fields.at(index);
        changes.text.at(index) = was.text != is.text;
        // A text written again puts its caret back where the rule says, even if it was there.
        changes.caret.at(index) = was.caret != is.caret || changes.text.at(index);
        changes.look.at(index) = was.readOnly != is.readOnly || was.visible != is.visible ||
                                 was.background != is.background || was.textColour != is.textColour;
    }
    changes.direction = before.direction != after.direction;
    changes.withTotal = before.withTotal != after.withTotal;
    changes.focus = before.focus != after.focus;
    changes.defaultButton = DefaultButton(before) != DefaultButton(after);
    return changes;
}

KeyDecision DecideKey(const WindowState& state, Key key, Modifiers modifiers)
{
    if (state.errorMessage) {
        return {std::nullopt, true};
    }
    const bool taken = WindowTakesKey(state, key, modifiers);
    const bool arrow = key == Key::Up || key == Key::Down || key == Key::Left || key == Key::Right;
    const bool onButton =
        state.focus == Control::BitBtn1 || state.focus == Control::BitBtn2 || state.focus == Control::BitBtn3;
    const bool formsAlone = taken || key == Key::Tab || (arrow && state.focus == Control::RadioGroup1) ||
                            (key == Key::Enter && onButton);
    KeyDecision decision;
    if (taken) {
        decision.event = PressKey{key, modifiers};
    }
    decision.toolkitActs = !formsAlone;
    return decision;
}

Step Update(const WindowState& state, const Event& event)
{
    Updater updater(state);
    std::visit(updater, event);
    return std::move(updater).Finish();
}

}  // namespace korvalin::form
