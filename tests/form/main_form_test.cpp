// The window's rules that read a state: the start, the default button, the tab order, the keys the
// window takes.
#include "form/main_form.h"
#include "form/update.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "case_name.h"
#include "form/layout.h"
#include "form_test_support.h"

namespace korvalin::form {
namespace {

using namespace testing_support;

// Exercises the functions that answer a question about a WindowState, a key or a focus change,
// with no view and no Store behind them. States come from StartState, or from Started, FocusedOn
// and After, which build on the window's own events, so a change in how events are applied can
// show up here too. Where many cases share one rule they stand in a table of rows, and the loop
// below it makes the calls. The answers must fit together: the focus decides the default button,
// the visible fields decide the tab order, and an open error box decides who gets a key.
TEST(StartStateTest, StartValuesDeltaInputsStarResultsTotalHidden)
{
    const WindowState state = StartState(',');
    // Texts run in Field order: Rd1 to Rd3, Rs1 to Rs3, then R4, R5 and Rges.
    EXPECT_EQ(TextsOf(state), (Texts{"40", "60", "20", "", "", "", "", "", ""}));
    EXPECT_EQ(state.direction, Direction::DeltaToStar);
    EXPECT_FALSE(state.withTotal);
    // No control has the focus until an Activate event places it.
    EXPECT_EQ(state.focus, Control::None);
    EXPECT_EQ(state.decimalSeparator, ',');
    for (const Field field : {Field::Rd1, Field::Rd2, Field::Rd3}) {
        ExpectInput(state.field(field));
        // the desktop's text colour until the first direction change
        EXPECT_EQ(state.field(field).textColour, System(SystemColour::WindowText));
    }
    for (const Field field : {Field::Rs1, Field::Rs2, Field::Rs3}) {
        ExpectResult(state.field(field));
    }
    // Hidden and read-only are separate properties: R4 and R5 already accept typing as far as
    // readOnly goes, and only need to be shown, while Rges stays a result field.
    for (const Field field : {Field::R4, Field::R5}) {
        EXPECT_FALSE(state.field(field).readOnly);
        EXPECT_FALSE(state.field(field).visible);
        EXPECT_EQ(state.field(field).background, kWhite);
    }
    EXPECT_TRUE(state.field(Field::Rges).readOnly);
    EXPECT_FALSE(state.field(Field::Rges).visible);
    EXPECT_EQ(state.field(Field::Rges).textColour, kTotalGreen);
}

// The flags are ranked, not exclusive: a window coming back outranks a mouse button, which
// outranks a key, and with no flag set the program moved the focus. So a button and a key held
// together give Mouse.
TEST(FocusTest, TheReasonOfAFocusChangeByWhatTheToolkitTells)
{
    struct Row {
        FocusCircumstances circumstances;
        FocusReason reason;
    };
    const Row rows[] = {
        {{}, FocusReason::Program},
        {{.key = true}, FocusReason::Keyboard},
        {{.mouseButton = true}, FocusReason::Mouse},
        {{.mouseButton = true, .key = true}, FocusReason::Mouse},
        {{.windowComingBack = true}, FocusReason::WindowActivation},
        {{.windowComingBack = true, .mouseButton = true}, FocusReason::WindowActivation},
        {{.windowComingBack = true, .mouseButton = true, .key = true}, FocusReason::WindowActivation},
    };
    for (const Row& row : rows) {
        const FocusCircumstances& c = row.circumstances;
        EXPECT_EQ(ReasonForFocus(c), row.reason) << c.windowComingBack << c.mouseButton << c.key;
    }
}

// Enter clicks the default button, so this answer also settles what Enter does in a field, on the
// selector or on the check box.
TEST(DefaultButtonTest, FollowsTheFocusedButtonElseBerechnen)
{
    const WindowState state = Started();
    EXPECT_EQ(DefaultButton(state), Control::BitBtn2);
    for (const Control button : {Control::BitBtn1, Control::BitBtn2, Control::BitBtn3}) {
        EXPECT_EQ(DefaultButton(FocusedOn(state, button)), button);
    }
    EXPECT_EQ(DefaultButton(FocusedOn(state, Control::Rges_CheckBox1)), Control::BitBtn2);
}

// The order runs from RadioGroup1 through the edits to Rges_CheckBox1, and on to Edit7 up to Edit9
// once the total is shown. The last stop therefore depends on the state: the check box while the
// total is hidden, Edit9 otherwise.
TEST(TabOrderTest, SkipsHiddenFieldsAndGoesAround)
{
    const WindowState hidden = Started();
    const WindowState shown = After(hidden, SetTotalOption{true});
    struct Row {
        const char* name;
        WindowState state;
        Control from;
        bool forward;
        Control to;
    };
    const Row rows[] = {
        {"next field", hidden, Control::Edit1, true, Control::Edit2},
        {"from the check box around to the selector", hidden, Control::Rges_CheckBox1, true, Control::RadioGroup1},
        {"into the shown total", shown, Control::Rges_CheckBox1, true, Control::Edit7},
        {"from the last total field around", shown, Control::Edit9, true, Control::RadioGroup1},
        {"back from the selector to the check box", hidden, Control::RadioGroup1, false, Control::Rges_CheckBox1},
        {"back from the selector to Rges", shown, Control::RadioGroup1, false, Control::Edit9},
        {"from no focus to the first", hidden, Control::None, true, Control::RadioGroup1},
        {"from no focus back to the last", hidden, Control::None, false, Control::Rges_CheckBox1},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        WindowState state = row.state;
        // Set directly, not by an event, so that a row can also start from None.
        state.focus = row.from;
        EXPECT_EQ(NextInTabOrder(state, row.forward), row.to);
    }
}

TEST(TabOrderTest, TheSelectorsTabStopIsTheSelectedItem)
{
    EXPECT_EQ(TabStopItem(Started()), Direction::DeltaToStar);
    EXPECT_EQ(TabStopItem(After(Started(), SelectDirection{Direction::StarToDelta})), Direction::StarToDelta);
}

// WindowTakesKey and DecideKey must agree on every row, as both are held to the same column. Taken
// and toolkitActs are two answers: a key with both false is swallowed, so neither the form nor the
// toolkit acts on it. No row has both true, which would let one key press act twice.
TEST(KeysTest, WhichKeysTheFormTakesAndWhichTheToolkitMayAlsoActOn)
{
    const WindowState inField = Started();
    const WindowState onSelector = FocusedOn(inField, Control::RadioGroup1);
    const WindowState onButton = FocusedOn(inField, Control::BitBtn3);
    // Differs from inField in errorMessage alone; that being set is what leaves Enter and Tab to
    // the toolkit.
    WindowState boxOpen = inField;
    boxOpen.errorMessage = "'abc' ist kein gültiger Gleitkommawert.";
    struct Row {
        const char* name;
        // A reference to one of the named states above, which outlive the rows.
        const WindowState& state;
        Key key;
        Modifiers modifiers;
        bool taken;        // the form takes it: WindowTakesKey, and DecideKey's event
        bool toolkitActs;  // DecideKey: the toolkit may act on it too
    };
    const Row rows[] = {
        {"Enter", inField, Key::Enter, {}, true, false},
        {"Escape on a button", onButton, Key::Escape, {}, true, false},
        {"Shift+Enter", inField, Key::Enter, {.shift = true}, false, true},
        {"Ctrl+Enter", inField, Key::Enter, {.control = true}, false, true},
        {"Alt+Escape", inField, Key::Escape, {.alt = true}, false, true},
        // A button never acts on Enter itself.
        {"Shift+Enter on a button", onButton, Key::Enter, {.shift = true}, false, false},
        // The Windows key is none of the three: Enter with it still calculates, in every view.
        {"Meta+Enter", inField, Key::Enter, {.meta = true}, true, false},
        {"Meta+Escape on a button", onButton, Key::Escape, {.meta = true}, true, false},
        {"Down on the selector", onSelector, Key::Down, {}, true, false},
        {"Left on the selector", onSelector, Key::Left, {}, true, false},
        // The toolkit's radio navigation would move the focus without selecting.
        {"Shift+Up on the selector", onSelector, Key::Up, {.shift = true}, false, false},
        {"an arrow in a field", inField, Key::Right, {}, false, true},
        {"an arrow on a button", onButton, Key::Down, {}, false, true},
        {"Tab", inField, Key::Tab, {}, true, false},
        {"Shift+Tab on a button", onButton, Key::Tab, {.shift = true}, true, false},
        {"Meta+Tab", inField, Key::Tab, {.meta = true}, true, false},
        // Not through a toolkit's own focus chain either.
        {"Ctrl+Tab", inField, Key::Tab, {.control = true}, false, false},
        {"Alt+Shift+Tab", inField, Key::Tab, {.shift = true, .alt = true}, false, false},
        // The box's keys are its own.
        {"Enter with the box open", boxOpen, Key::Enter, {}, false, true},
        {"Tab with the box open", boxOpen, Key::Tab, {}, false, true},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(WindowTakesKey(row.state, row.key, row.modifiers), row.taken);
        const KeyDecision decision = DecideKey(row.state, row.key, row.modifiers);
        // A taken key must come back as a PressKey with key and modifiers unchanged, since Update
        // looks at the modifiers again; any other key must yield no event.
        EXPECT_EQ(decision.event, row.taken ? std::optional<Event>(PressKey{row.key, row.modifiers}) : std::nullopt);
        EXPECT_EQ(decision.toolkitActs, row.toolkitActs);
    }
}

TEST(FocusTest, TextSelectedOnEntryByKeyboardOrProgramOnly)
{
    EXPECT_TRUE(SelectsTextOnEntry(FocusReason::Keyboard));
    EXPECT_TRUE(SelectsTextOnEntry(FocusReason::Program));
    EXPECT_FALSE(SelectsTextOnEntry(FocusReason::Mouse));
    EXPECT_FALSE(SelectsTextOnEntry(FocusReason::WindowActivation));
}

TEST(FocusTest, EditControlsAndFieldsMapBothWays)
{
    // The cast relies on the Field values running from 0 to kFieldCount - 1 without gaps.
    for (std::size_t index = 0; index < kFieldCount; ++index) {
        const auto field = static_cast<Field>(index);
        EXPECT_EQ(FieldOf(EditOf(field)), field);
    }
    // The round trip would also pass if two fields had swapped their controls in both directions,
    // so some pairs are pinned by name.
    EXPECT_EQ(EditOf(Field::Rd1), Control::Edit1);
    EXPECT_EQ(EditOf(Field::Rs3), Control::Edit6);
    EXPECT_EQ(EditOf(Field::R4), Control::Edit7);
    EXPECT_EQ(EditOf(Field::Rges), Control::Edit9);
    EXPECT_EQ(FieldOf(Control::BitBtn2), std::nullopt);
    EXPECT_EQ(FieldOf(Control::Rges_CheckBox1), std::nullopt);
}

TEST(CharacterCountTest, CountsCodePointsOfUtf8)
{
    EXPECT_EQ(CharacterCount(""), 0U);
    EXPECT_EQ(CharacterCount("40"), 2U);
    EXPECT_EQ(CharacterCount("5 \xCE\xA9"), 3U);            // 5 Ω
    // The literal is split because a hex escape takes every hex digit that follows: written
    // together, the "1" would become part of the last escape. Here four bytes form one code point
    // and the "1" is the second.
    EXPECT_EQ(CharacterCount("\xF0\x9F\x98\x80" "1"), 2U);  // an emoji, two UTF-16 units
}

}  // namespace
}  // namespace korvalin::form
