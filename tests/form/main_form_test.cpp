// The window's rules, as state before and after each event, without any display.
#include "form/main_form.h"

#include <gtest/gtest.h>

#include <array>
#include <optional>
#include <string>
#include <vector>

#include "case_name.h"

namespace korvalin::form {
namespace {

using Texts = std::array<std::string, kFieldCount>;

Texts TextsOf(const WindowState& state)
{
    Texts texts;
    for (std::size_t index = 0; index < kFieldCount; ++index) {
        texts.at(index) = state.fields.at(index).text;
    }
    return texts;
}

WindowState WithTexts(WindowState state, const Texts& texts)
{
    for (std::size_t index = 0; index < kFieldCount; ++index) {
        state.fields.at(index).text = texts.at(index);
    }
    return state;
}

constexpr Colour kWindowColour = System(SystemColour::Window);

void ExpectInput(const FieldState& field)
{
    EXPECT_FALSE(field.readOnly);
    EXPECT_EQ(field.background, kWindowColour);
}

void ExpectResult(const FieldState& field)
{
    EXPECT_TRUE(field.readOnly);
    EXPECT_EQ(field.background, kBlack);
    EXPECT_EQ(field.textColour, kLime);
}

TEST(StartStateTest, StartValuesDeltaInputsStarResultsTotalHidden)
{
    const WindowState state = StartState(',');
    EXPECT_EQ(TextsOf(state), (Texts{"40", "60", "20", "", "", "", "", "", ""}));
    EXPECT_EQ(state.direction, Direction::DeltaToStar);
    EXPECT_FALSE(state.withTotal);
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
    for (const Field field : {Field::R4, Field::R5}) {
        EXPECT_FALSE(state.field(field).readOnly);
        EXPECT_FALSE(state.field(field).visible);
        EXPECT_EQ(state.field(field).background, kWhite);
    }
    EXPECT_TRUE(state.field(Field::Rges).readOnly);
    EXPECT_FALSE(state.field(Field::Rges).visible);
    EXPECT_EQ(state.field(Field::Rges).textColour, kTotalGreen);
}

TEST(ActivateTest, OnlyTheFirstActivationPlacesTheFocus)
{
    const WindowState first = Activate(StartState('.'));
    EXPECT_EQ(first.focus, Control::Edit1);
    const WindowState moved = MoveFocus(first, Control::Edit3);
    EXPECT_EQ(Activate(moved), moved);
    // whatever the direction, the first activation goes to Rd1
    EXPECT_EQ(Activate(SelectDirection(StartState('.'), Direction::StarToDelta)).focus, Control::Edit1);
}

struct CalculateRow {
    const char* name;
    Direction direction;
    bool withTotal;
    Texts before;
    Texts after;
    std::optional<std::string> error;
};

class CalculateTest : public testing::TestWithParam<CalculateRow> {};

TEST_P(CalculateTest, WritesResultsOrKeepsTheMessage)
{
    const CalculateRow& row = GetParam();
    WindowState state = SetTotalOption(SelectDirection(StartState('.'), row.direction), row.withTotal);
    state = WithTexts(state, row.before);
    const WindowState after = Calculate(state);
    EXPECT_EQ(TextsOf(after), row.after);
    EXPECT_EQ(after.error, row.error);
    // a calculation changes nothing but texts, the message and the mark of a run without failure
    WindowState expected = WithTexts(state, row.after);
    expected.error = row.error;
    expected.calculated = !row.error;
    EXPECT_EQ(after, expected);
}

INSTANTIATE_TEST_SUITE_P(
    Rows, CalculateTest,
    testing::Values(
        CalculateRow{"StartValues", Direction::DeltaToStar, false,
                     {"40", "60", "20", "", "", "", "", "", ""},
                     {"40", "60", "20", "20.0000000000", "10.0000000000", "6.6666666667", "", "", ""}, std::nullopt},
        CalculateRow{"StartValuesWithTotal", Direction::DeltaToStar, true,
                     {"40", "60", "20", "", "", "", "10", "20", "old"},
                     {"40", "60", "20", "20.0000000000", "10.0000000000", "6.6666666667", "10", "20", "30.7142857143"},
                     std::nullopt},
        CalculateRow{"StarToDeltaTotalReadsTheStarFields", Direction::StarToDelta, true,
                     {"", "", "", "20", "10", "5", "10", "20", ""},
                     {"35.0000000000", "70.0000000000", "17.5000000000", "20", "10", "5", "10", "20", "30.0000000000"},
                     std::nullopt},
        CalculateRow{"BadTextWritesNothing", Direction::DeltaToStar, true,
                     {"40", "abc", "20", "a", "b", "c", "10", "20", "t"},
                     {"40", "abc", "20", "a", "b", "c", "10", "20", "t"}, "'abc' ist kein gültiger Gleitkommawert"},
        CalculateRow{"FailingTotalKeepsTheConversion", Direction::DeltaToStar, true,
                     {"40", "60", "20", "", "", "", "10", "", "t"},
                     {"40", "60", "20", "20.0000000000", "10.0000000000", "6.6666666667", "10", "", "t"},
                     "'' ist kein gültiger Gleitkommawert"},
        CalculateRow{"ZeroNetworkIsAnInvalidOperation", Direction::DeltaToStar, false,
                     {"0", "0", "0", "x", "y", "z", "", "", ""},
                     {"0", "0", "0", "x", "y", "z", "", "", ""}, "Ungültige Gleitkommaoperation"},
        CalculateRow{"OmegaIsNoNumber", Direction::DeltaToStar, false,
                     {"5 Ω", "1", "1", "", "", "", "", "", ""},
                     {"5 Ω", "1", "1", "", "", "", "", "", ""}, "'5 Ω' ist kein gültiger Gleitkommawert"}),
    CaseName());

TEST(CalculateTest, ReadsWithTheCurrentDecimalSeparator)
{
    WindowState state = WithTexts(StartState('.'), {"2,5", "2,5", "2,5", "", "", "", "", "", ""});
    EXPECT_EQ(Calculate(state).error, "'2,5' ist kein gültiger Gleitkommawert");
    state = ChangeDecimalSeparator(state, ',');
    const WindowState after = Calculate(state);
    EXPECT_EQ(after.error, std::nullopt);
    EXPECT_EQ(after.field(Field::Rs1).text, "0.8333333333");  // written with "." whatever the separator
}

TEST(CalculateTest, AcknowledgedErrorIsGoneAndTheNextRunStartsClean)
{
    const WindowState failed = Calculate(WithTexts(StartState('.'), {"", "1", "1", "", "", "", "", "", ""}));
    ASSERT_TRUE(failed.error.has_value());
    const WindowState shown = AcknowledgeError(failed);
    EXPECT_EQ(shown.error, std::nullopt);
    EXPECT_EQ(Calculate(EditText(shown, Field::Rd1, "1")).error, std::nullopt);
}

TEST(ClearTest, EmptiesTheSixConversionFieldsOnly)
{
    WindowState state = SetTotalOption(Activate(StartState('.')), true);
    state = WithTexts(state, {"1", "2", "3", "4", "5", "6", "7", "8", "9"});
    const WindowState cleared = Clear(state);
    EXPECT_EQ(TextsOf(cleared), (Texts{"", "", "", "", "", "", "7", "8", "9"}));
    EXPECT_EQ(cleared, WithTexts(state, TextsOf(cleared)));
}

TEST(SelectDirectionTest, SwapsInputsAndResultsEmptiesAndMovesTheFocus)
{
    WindowState state = SetTotalOption(Activate(StartState('.')), true);
    state = MoveFocus(WithTexts(state, {"1", "2", "3", "4", "5", "6", "7", "8", "9"}), Control::RadioGroup1);

    const WindowState star = SelectDirection(state, Direction::StarToDelta);
    EXPECT_EQ(star.direction, Direction::StarToDelta);
    EXPECT_EQ(TextsOf(star), (Texts{"", "", "", "", "", "", "7", "8", "9"}));
    EXPECT_EQ(star.focus, Control::Edit4);
    for (const Field field : {Field::Rd1, Field::Rd2, Field::Rd3}) {
        ExpectResult(star.field(field));
    }
    for (const Field field : {Field::Rs1, Field::Rs2, Field::Rs3}) {
        ExpectInput(star.field(field));
        EXPECT_EQ(star.field(field).textColour, kBlack);
    }
    for (const Field field : {Field::R4, Field::R5, Field::Rges}) {
        EXPECT_EQ(star.field(field), state.field(field));
    }

    // Selecting the selected direction again does nothing, not even clearing.
    const WindowState typed = EditText(star, Field::Rs1, "20");
    EXPECT_EQ(SelectDirection(typed, Direction::StarToDelta), typed);

    const WindowState back = SelectDirection(typed, Direction::DeltaToStar);
    EXPECT_EQ(back.focus, Control::Edit1);
    EXPECT_EQ(back.field(Field::Rs1).text, "");
    for (const Field field : {Field::Rd1, Field::Rd2, Field::Rd3}) {
        ExpectInput(back.field(field));
        EXPECT_EQ(back.field(field).textColour, kBlack);  // no longer the desktop's text colour
    }
    for (const Field field : {Field::Rs1, Field::Rs2, Field::Rs3}) {
        ExpectResult(back.field(field));
    }
}

TEST(SetTotalOptionTest, TotalFieldsAlwaysAppearEmpty)
{
    const WindowState shown = SetTotalOption(StartState('.'), true);
    for (const Field field : {Field::R4, Field::R5, Field::Rges}) {
        EXPECT_TRUE(shown.field(field).visible);
        EXPECT_EQ(shown.field(field).text, "");
    }
    const WindowState computed = Calculate(EditText(EditText(shown, Field::R4, "10"), Field::R5, "20"));
    ASSERT_EQ(computed.field(Field::Rges).text, "30.7142857143");

    const WindowState hidden = SetTotalOption(computed, false);
    EXPECT_FALSE(hidden.withTotal);
    EXPECT_EQ(TextsOf(hidden), (Texts{"40", "60", "20", "20.0000000000", "10.0000000000", "6.6666666667", "", "",
                                      "30.7142857143"}));
    for (const Field field : {Field::R4, Field::R5, Field::Rges}) {
        EXPECT_FALSE(hidden.field(field).visible);
    }
    const WindowState again = SetTotalOption(hidden, true);
    EXPECT_EQ(again.field(Field::Rges).text, "");
    // and a calculation without the option leaves the hidden fields alone
    EXPECT_EQ(Calculate(hidden).field(Field::Rges).text, "30.7142857143");
}

TEST(SetTotalOptionTest, FocusInAHiddenFieldGoesToTheCheckBox)
{
    const WindowState shown = SetTotalOption(Activate(StartState('.')), true);
    for (const Control control : {Control::Edit7, Control::Edit8, Control::Edit9}) {
        EXPECT_EQ(SetTotalOption(MoveFocus(shown, control), false).focus, Control::Rges_CheckBox1);
    }
    // Elsewhere the focus stays where it is.
    EXPECT_EQ(SetTotalOption(MoveFocus(shown, Control::Edit2), false).focus, Control::Edit2);
    EXPECT_EQ(SetTotalOption(MoveFocus(shown, Control::Rges_CheckBox1), false).focus, Control::Rges_CheckBox1);
}

struct KeyRow {
    const char* name;
    Key key;
    Modifiers modifiers;
    Control focus;
    // what the key did: "calculated", "cleared", "closed" or "nothing"
    const char* effect;
};

class PressKeyTest : public testing::TestWithParam<KeyRow> {};

TEST_P(PressKeyTest, ClicksTheButtonTheKeyBelongsTo)
{
    const KeyRow& row = GetParam();
    const WindowState state = MoveFocus(Activate(StartState('.')), row.focus);
    const WindowState after = PressKey(state, row.key, row.modifiers);
    std::string effect = "nothing";
    if (after.closeRequested) {
        effect = "closed";
    } else if (after.field(Field::Rs1).text == "20.0000000000") {
        effect = "calculated";
    } else if (after.field(Field::Rd1).text.empty()) {
        effect = "cleared";
    }
    EXPECT_EQ(effect, row.effect);
    if (effect == "nothing") {
        EXPECT_EQ(after, state);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Rows, PressKeyTest,
    testing::Values(KeyRow{"EnterInAField", Key::Enter, {}, Control::Edit1, "calculated"},
                    KeyRow{"EnterOnTheSelector", Key::Enter, {}, Control::RadioGroup1, "calculated"},
                    KeyRow{"EnterOnTheCheckBox", Key::Enter, {}, Control::Rges_CheckBox1, "calculated"},
                    KeyRow{"EnterWithoutFocus", Key::Enter, {}, Control::None, "calculated"},
                    KeyRow{"EnterOnBerechnen", Key::Enter, {}, Control::BitBtn2, "calculated"},
                    KeyRow{"EnterOnLoeschen", Key::Enter, {}, Control::BitBtn3, "cleared"},
                    KeyRow{"EnterOnSchliessen", Key::Enter, {}, Control::BitBtn1, "closed"},
                    KeyRow{"ShiftEnter", Key::Enter, {true, false, false}, Control::Edit1, "nothing"},
                    KeyRow{"CtrlEnter", Key::Enter, {false, true, false}, Control::Edit1, "nothing"},
                    KeyRow{"AltEnter", Key::Enter, {false, false, true}, Control::Edit1, "nothing"},
                    KeyRow{"Escape", Key::Escape, {}, Control::Edit2, "cleared"},
                    KeyRow{"EscapeOnSchliessen", Key::Escape, {}, Control::BitBtn1, "cleared"},
                    KeyRow{"CtrlEscape", Key::Escape, {false, true, false}, Control::Edit2, "nothing"}),
    CaseName());

TEST(DefaultButtonTest, FollowsTheFocusedButtonElseBerechnen)
{
    const WindowState state = Activate(StartState('.'));
    EXPECT_EQ(DefaultButton(state), Control::BitBtn2);
    for (const Control button : {Control::BitBtn1, Control::BitBtn2, Control::BitBtn3}) {
        EXPECT_EQ(DefaultButton(MoveFocus(state, button)), button);
    }
    EXPECT_EQ(DefaultButton(MoveFocus(state, Control::Rges_CheckBox1)), Control::BitBtn2);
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
    for (std::size_t index = 0; index < kFieldCount; ++index) {
        const auto field = static_cast<Field>(index);
        EXPECT_EQ(FieldOf(EditOf(field)), field);
    }
    EXPECT_EQ(EditOf(Field::Rd1), Control::Edit1);
    EXPECT_EQ(EditOf(Field::Rs3), Control::Edit6);
    EXPECT_EQ(EditOf(Field::R4), Control::Edit7);
    EXPECT_EQ(EditOf(Field::Rges), Control::Edit9);
    EXPECT_EQ(FieldOf(Control::BitBtn2), std::nullopt);
    EXPECT_EQ(FieldOf(Control::Rges_CheckBox1), std::nullopt);
}

}  // namespace
}  // namespace korvalin::form
