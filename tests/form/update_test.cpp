// The window's events, as the state and effects after each, without any display.
#include "form/update.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "case_name.h"
#include "form_test_support.h"

namespace korvalin::form {
namespace {

using namespace testing_support;

// Feeds events to Update and checks the Step that comes back: the next state, and the effects a
// view would carry out, such as an announcement, a report, a close or a redraw. After stands in
// where the state alone matters, and chained calls play a user's sequence of events. Many tests
// compare whole states, so a change to a field nobody meant to touch fails them as well. Order
// matters when a state is prepared, because choosing a direction or showing the total empties
// fields, and an open error box blocks the events that follow.
constexpr const char* kStartAnnouncement = "Rs1 20.0000000000, Rs2 10.0000000000, Rs3 6.6666666667";

const Event kCalculate = ClickButton{Control::BitBtn2};
const Event kClear = ClickButton{Control::BitBtn3};

// A later Activate must return the state unchanged, or coming back to the window would pull the
// focus from Edit3 to Edit1 and lose the user's place.
TEST(ActivateTest, OnlyTheFirstActivationPlacesTheFocusWithTheTextSelected)
{
    const WindowState first = Started();
    EXPECT_EQ(first.focus, Control::Edit1);
    EXPECT_EQ(first.field(Field::Rd1).caret, (Caret{0, 2}));  // "40" selected, the cursor at its start
    const WindowState moved = FocusedOn(first, Control::Edit3);
    EXPECT_EQ(After(moved, Activate{}), moved);
    // whatever the direction, the first activation goes to Rd1
    EXPECT_EQ(After(After(StartState('.'), SelectDirection{Direction::StarToDelta}), Activate{}).focus,
              Control::Edit1);
}

// One calculation: the texts before and after it, both in Field order, under a given direction and
// total option.
struct CalculateRow {
    const char* name;
    Direction direction;
    bool withTotal;
    Texts before;
    Texts after;
    // The message expected, or nullopt for a run that succeeds. It decides the report, the missing
    // announcement and the open box together.
    std::optional<std::string> error;
};

class CalculateTest : public testing::TestWithParam<CalculateRow> {};

// Builds the state, runs one calculation, then checks the effects one by one and the state as a
// whole against a copy of the input with just the permitted changes made.
TEST_P(CalculateTest, WritesResultsOrReportsTheMessage)
{
    const CalculateRow& row = GetParam();
    // The texts must go in last: a change of direction empties the six conversion fields and
    // showing the total empties its three, so texts set earlier would be lost.
    WindowState state = After(After(StartState('.'), SelectDirection{row.direction}), SetTotalOption{row.withTotal});
    state = WithTexts(state, row.before);
    const Step step = Update(state, kCalculate);
    EXPECT_EQ(TextsOf(step.state), row.after);
    EXPECT_EQ(step.effects.report, row.error);
    // Announced only after a run without failure.
    EXPECT_EQ(step.effects.announcement.has_value(), !row.error);
    EXPECT_FALSE(step.effects.close);
    // a calculation changes nothing but texts, and where it wrote, the caret: at the start
    WindowState expected = WithTexts(state, row.after);
    expected.errorMessage = row.error;  // the box open with it
    // A write is recognised by a changed text. In StartValues that is Rs1 to Rs3, whose carets go
    // to the start, while a row that writes nothing keeps every caret. A row whose result equalled
    // the old text would need its caret treated apart.
    for (std::size_t index = 0; index < kFieldCount; ++index) {
        if (row.after.at(index) != row.before.at(index)) {
            expected.fields.at(index).caret = {};
        }
    }
    EXPECT_EQ(step.state, expected);
}

// To star, each result is a product of two inputs over their sum: 40 * 60 / 120 = 20, 60 * 20 /
// 120 = 10, 40 * 20 / 120 = 6.67. To delta, the sum of the pair products, 200 + 50 + 100 = 350, is
// divided by Rs2, Rs3 and Rs1: 35, 70, 17.5. The total is Rs1 plus Rs3 + R4 in parallel with Rs2 +
// R5: 20 + 15 * 30 / 45 = 30. With all inputs zero the division is 0 / 0, hence the invalid
// operation.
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

// The separator is part of the state, so the same texts can fail under one and be read under the
// other.
TEST(CalculateTest, ReadsWithTheCurrentDecimalSeparator)
{
    WindowState state = WithTexts(StartState('.'), {"2,5", "2,5", "2,5", "", "", "", "", "", ""});
    // The step is thrown away, so state keeps no open error box and the calculation below is not
    // blocked.
    EXPECT_EQ(Update(state, kCalculate).effects.report, "'2,5' ist kein gültiger Gleitkommawert");
    state = After(state, ChangeDecimalSeparator{','});
    const Step step = Update(state, kCalculate);
    EXPECT_EQ(step.effects.report, std::nullopt);
    // Three equal inputs of 2.5 give 6.25 / 7.5 = 0.8333333333.
    EXPECT_EQ(step.state.field(Field::Rs1).text, "0.8333333333");  // written with "." whatever the separator
}

// The announcement cannot be derived from the difference between two states, as the second run
// makes none; it has to come from the run itself.
TEST(CalculateTest, EveryRunIsAnnouncedEvenOneThatChangesNothing)
{
    const Step first = Update(Started(), kCalculate);
    EXPECT_EQ(first.effects.announcement, kStartAnnouncement);
    // The focus is in Edit1, so Enter goes to the default button and repeats the calculation.
    const Step again = Update(first.state, PressKey{Key::Enter, {}});
    EXPECT_EQ(again.state, first.state);
    EXPECT_FALSE(again.effects.draw.Any());  // nothing to draw, but the user asked for the results
    EXPECT_EQ(again.effects.announcement, kStartAnnouncement);
}

TEST(ClearTest, EmptiesTheSixConversionFieldsOnly)
{
    // The total is shown first, so that 7, 8 and 9 survive because clearing leaves them alone and
    // not because they are hidden.
    WindowState state = After(Started(), SetTotalOption{true});
    state = WithTexts(state, {"1", "2", "3", "4", "5", "6", "7", "8", "9"});
    const WindowState cleared = After(state, kClear);
    EXPECT_EQ(TextsOf(cleared), (Texts{"", "", "", "", "", "", "7", "8", "9"}));
    WindowState expected = WithTexts(state, TextsOf(cleared));
    // The first six indices are Rd1 to Rs3; an emptied field also loses its old caret, which could
    // lie past the end of the empty text.
    for (std::size_t index = 0; index < 6; ++index) {
        expected.fields.at(index).caret = {};
    }
    EXPECT_EQ(cleared, expected);
    EXPECT_EQ(After(state, PressKey{Key::Escape, {}}), cleared);
}

// Closing is an effect for the view to carry out and leaves no trace in the state. Enter with the
// focus on BitBtn1 takes the same path, because the focused button is the default one.
TEST(CloseTest, SchliessenAsksTheViewToCloseAndChangesNothing)
{
    const Step step = Update(Started(), ClickButton{Control::BitBtn1});
    EXPECT_TRUE(step.effects.close);
    EXPECT_EQ(step.state, Started());
    EXPECT_TRUE(Update(FocusedOn(Started(), Control::BitBtn1), PressKey{Key::Enter, {}}).effects.close);
}

TEST(SelectDirectionTest, SwapsInputsAndResultsEmptiesAndMovesTheFocus)
{
    WindowState state = After(Started(), SetTotalOption{true});
    // The focus starts on the selector, where a user choosing a direction would be, so the move to
    // Edit4 below is the event's doing.
    state = FocusedOn(WithTexts(state, {"1", "2", "3", "4", "5", "6", "7", "8", "9"}), Control::RadioGroup1);

    const WindowState star = After(state, SelectDirection{Direction::StarToDelta});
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
    // Compared as whole fields, so text, caret, colours and visibility of the total must all
    // survive the change of direction.
    for (const Field field : {Field::R4, Field::R5, Field::Rges}) {
        EXPECT_EQ(star.field(field), state.field(field));
    }

    // Selecting the selected direction again does nothing, not even clearing.
    const WindowState typed = After(star, EditText{Field::Rs1, "20", 2});
    EXPECT_EQ(After(typed, SelectDirection{Direction::StarToDelta}), typed);

    // Starts from typed, with "20" in Rs1, to show that going back empties what was entered in the
    // meantime.
    const WindowState back = After(typed, SelectDirection{Direction::DeltaToStar});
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

// With two items, going around means that each of the four arrows selects the other one, whichever
// way it points. The result must equal the one a SelectDirection event gives, emptied fields and
// moved focus included.
TEST(SelectDirectionTest, ArrowsInTheSelectorSelectTheOtherItemAround)
{
    const WindowState onSelector = FocusedOn(Started(), Control::RadioGroup1);
    for (const Key key : {Key::Up, Key::Down, Key::Left, Key::Right}) {
        SCOPED_TRACE(static_cast<int>(key));
        const WindowState star = After(onSelector, PressKey{key, {}});
        EXPECT_EQ(star, After(onSelector, SelectDirection{Direction::StarToDelta}));
        // Selecting moved the focus to Edit4, so it has to be put back on the selector first; in a
        // field the arrow would change nothing.
        const WindowState back = After(FocusedOn(star, Control::RadioGroup1), PressKey{key, {}});
        EXPECT_EQ(back.direction, Direction::DeltaToStar);
        EXPECT_EQ(back.focus, Control::Edit1);
    }
    // Elsewhere an arrow is the toolkit's: a field's cursor moves, the form changes nothing.
    EXPECT_EQ(After(Started(), PressKey{Key::Down, {}}), Started());
}

// Showing the total is what guarantees empty fields, not hiding it: hiding empties R4 and R5 but
// leaves the old result in Rges, which the next showing removes.
TEST(SetTotalOptionTest, TotalFieldsAlwaysAppearEmpty)
{
    const WindowState shown = After(StartState('.'), SetTotalOption{true});
    for (const Field field : {Field::R4, Field::R5, Field::Rges}) {
        EXPECT_TRUE(shown.field(field).visible);
        EXPECT_EQ(shown.field(field).text, "");
    }
    // R4 and R5 are filled after the option is set, as a hidden field ignores EditText.
    const WindowState computed =
        After(After(After(shown, EditText{Field::R4, "10", 2}), EditText{Field::R5, "20", 2}), kCalculate);
    // An assertion that stops the test, because the checks below follow this very text through
    // hiding and showing.
    ASSERT_EQ(computed.field(Field::Rges).text, "30.7142857143");

    const WindowState hidden = After(computed, SetTotalOption{false});
    EXPECT_FALSE(hidden.withTotal);
    EXPECT_EQ(TextsOf(hidden), (Texts{"40", "60", "20", "20.0000000000", "10.0000000000", "6.6666666667", "", "",
                                      "30.7142857143"}));
    for (const Field field : {Field::R4, Field::R5, Field::Rges}) {
        EXPECT_FALSE(hidden.field(field).visible);
    }
    const WindowState again = After(hidden, SetTotalOption{true});
    EXPECT_EQ(again.field(Field::Rges).text, "");
    // and a calculation without the option leaves the hidden fields alone
    EXPECT_EQ(After(hidden, kCalculate).field(Field::Rges).text, "30.7142857143");
}

// A focus left in a field that is no longer visible would send typing where nobody can see it, so
// it goes to the check box that hid the field.
TEST(SetTotalOptionTest, FocusInAHiddenFieldGoesToTheCheckBox)
{
    const WindowState shown = After(Started(), SetTotalOption{true});
    for (const Control control : {Control::Edit7, Control::Edit8, Control::Edit9}) {
        EXPECT_EQ(After(FocusedOn(shown, control), SetTotalOption{false}).focus, Control::Rges_CheckBox1);
    }
    // Elsewhere the focus stays where it is.
    EXPECT_EQ(After(FocusedOn(shown, Control::Edit2), SetTotalOption{false}).focus, Control::Edit2);
    EXPECT_EQ(After(FocusedOn(shown, Control::Rges_CheckBox1), SetTotalOption{false}).focus,
              Control::Rges_CheckBox1);
}

// One key press with its modifiers, the control that has the focus, and the outcome expected.
struct KeyRow {
    const char* name;
    Key key;
    Modifiers modifiers;
    Control focus;
    // what the key did: "calculated", "cleared", "closed" or "nothing"
    const char* effect;
};

class PressKeyTest : public testing::TestWithParam<KeyRow> {};

// Names the outcome by its traces in the step and compares that name with the row's.
TEST_P(PressKeyTest, ClicksTheButtonTheKeyBelongsTo)
{
    const KeyRow& row = GetParam();
    const WindowState state = FocusedOn(Started(), row.focus);
    const Step step = Update(state, PressKey{row.key, row.modifiers});
    // The start state has "40" in Rd1 and nothing in Rs1, so each outcome leaves a mark of its
    // own: a close effect, a result in Rs1, or an empty Rd1.
    std::string effect = "nothing";
    if (step.effects.close) {
        effect = "closed";
    } else if (step.state.field(Field::Rs1).text == "20.0000000000") {
        effect = "calculated";
    } else if (step.state.field(Field::Rd1).text.empty()) {
        effect = "cleared";
    }
    EXPECT_EQ(effect, row.effect);
    // None of the three marks could still hide another change, such as a moved focus, so state and
    // effects are compared in full.
    if (effect == "nothing") {
        EXPECT_EQ(step.state, state);
        EXPECT_EQ(step.effects, Effects{});
    }
}

// Enter depends on the focus: a focused button is clicked, elsewhere it calculates. Escape clears
// wherever the focus is, even on BitBtn1. Shift, Ctrl or Alt turns Enter into nothing here, while
// Meta is ignored.
INSTANTIATE_TEST_SUITE_P(
    Rows, PressKeyTest,
    testing::Values(KeyRow{"EnterInAField", Key::Enter, {}, Control::Edit1, "calculated"},
                    KeyRow{"EnterOnTheSelector", Key::Enter, {}, Control::RadioGroup1, "calculated"},
                    KeyRow{"EnterOnTheCheckBox", Key::Enter, {}, Control::Rges_CheckBox1, "calculated"},
                    KeyRow{"EnterOnBerechnen", Key::Enter, {}, Control::BitBtn2, "calculated"},
                    KeyRow{"EnterOnLoeschen", Key::Enter, {}, Control::BitBtn3, "cleared"},
                    KeyRow{"EnterOnSchliessen", Key::Enter, {}, Control::BitBtn1, "closed"},
                    KeyRow{"MetaEnterCalculates", Key::Enter, {.meta = true}, Control::Edit1, "calculated"},
                    KeyRow{"ShiftEnter", Key::Enter, {.shift = true}, Control::Edit1, "nothing"},
                    KeyRow{"ShiftEnterOnLoeschen", Key::Enter, {.shift = true}, Control::BitBtn3, "nothing"},
                    KeyRow{"CtrlEnter", Key::Enter, {.control = true}, Control::Edit1, "nothing"},
                    KeyRow{"AltEnterOnSchliessen", Key::Enter, {.alt = true}, Control::BitBtn1, "nothing"},
                    KeyRow{"Escape", Key::Escape, {}, Control::Edit2, "cleared"},
                    KeyRow{"EscapeOnSchliessen", Key::Escape, {}, Control::BitBtn1, "cleared"},
                    KeyRow{"CtrlEscape", Key::Escape, {.control = true}, Control::Edit2, "nothing"}),
    CaseName());

// Tab is handled as an event of the form, so focus and caret change in the same step. Backward
// from Rd1 it reaches the selector, which has no text to select; with Ctrl the state stays as it
// was.
TEST(PressKeyTest, TabGoesThroughTheTabOrderSelectingTheFieldEntered)
{
    const WindowState start = Started();  // in Rd1
    const Step forward = Update(start, PressKey{Key::Tab, {}});
    EXPECT_EQ(forward.state.focus, Control::Edit2);
    EXPECT_EQ(forward.state.field(Field::Rd2).caret, (Caret{0, 2}));  // "60" selected, typing replaces it
    EXPECT_TRUE(forward.effects.draw.focus);
    const Step backward = Update(start, PressKey{Key::Tab, {.shift = true}});
    EXPECT_EQ(backward.state.focus, Control::RadioGroup1);
    EXPECT_EQ(Update(start, PressKey{Key::Tab, {.control = true}}).state, start);
}

// The message takes two ways out of a failed run: the report effect has the view show it, and
// errorMessage in the state blocks further input until CloseErrorBox resets it.
TEST(ErrorBoxTest, AFailedRunOpensTheBoxWhichTakesTheInputUntilClosed)
{
    WindowState state = Started();
    state.field(Field::Rd1).text = "abc";
    const Step failed = Update(state, kCalculate);
    // Without an open box the events below would do their normal work, so the test stops here if
    // it is missing.
    ASSERT_EQ(failed.state.errorMessage, std::optional<std::string>("'abc' ist kein gültiger Gleitkommawert"));
    EXPECT_EQ(failed.effects.report, failed.state.errorMessage);
    // Whatever reaches the window meanwhile changes nothing.
    const Event meanwhile[] = {kCalculate,
                               kClear,
                               ClickButton{Control::BitBtn1},
                               SelectDirection{Direction::StarToDelta},
                               SetTotalOption{true},
                               EditText{Field::Rd1, "40", 2},
                               MoveFocus{Control::BitBtn3, FocusReason::Mouse, 0},
                               PressKey{Key::Escape, {}},
                               PressKey{Key::Tab, {}}};
    for (const Event& event : meanwhile) {
        // Each event starts from failed.state and not from the step before, so one that slips
        // through cannot disturb the next; the index printed on failure tells which kind of event
        // it was.
        const Step step = Update(failed.state, event);
        EXPECT_EQ(step.state, failed.state) << event.index();
        EXPECT_EQ(step.effects, Effects{}) << event.index();
    }
    const Step closed = Update(failed.state, CloseErrorBox{});
    EXPECT_EQ(closed.state.errorMessage, std::nullopt);
    // The clearing that was ignored above now works, so closing the box really gives the input
    // back.
    EXPECT_EQ(Update(closed.state, kClear).state.field(Field::Rd1).text, "");
}

// A Caret holds two positions: equal ones are a plain cursor, different ones a selection, so {0,
// 2} covers all of "60". The way the focus arrives decides between selecting, placing and keeping.
TEST(CaretTest, WhereTheCursorAndSelectionStandAfterEachWayIn)
{
    const WindowState start = Started();  // Rd1 "40" with the focus
    // The last number is the cursor position the view reports after typing: 1 in "123", which the
    // form keeps instead of moving to the end.
    const WindowState typed = After(start, EditText{Field::Rd2, "123", 1});
    struct Row {
        const char* name;
        WindowState state;
        Field field;
        Caret caret;
    };
    const Row rows[] = {
        {"Tab into a field selects its text", FocusedOn(start, Control::Edit2), Field::Rd2, {0, 2}},
        {"a click places the cursor", After(start, MoveFocus{Control::Edit2, FocusReason::Mouse, 1}), Field::Rd2,
         {1, 1}},
        {"a click past the end stops at the end", After(start, MoveFocus{Control::Edit2, FocusReason::Mouse, 99}),
         Field::Rd2, {2, 2}},
        {"a click into the focused field moves its cursor",
         After(start, MoveFocus{Control::Edit1, FocusReason::Mouse, 1}), Field::Rd1, {1, 1}},
        {"typing leaves the cursor where the view has it", typed, Field::Rd2, {1, 1}},
        {"coming back with the window keeps the caret",
         After(After(typed, MoveFocus{Control::Edit1, FocusReason::Keyboard}),
               MoveFocus{Control::Edit2, FocusReason::WindowActivation}),
         Field::Rd2, {1, 1}},
        {"a result written shows from its first character", After(start, kCalculate), Field::Rs1, {0, 0}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(row.state.field(row.field).caret, row.caret);
    }
    // The toolkit's echo of a move the form made changes nothing.
    EXPECT_EQ(After(start, MoveFocus{Control::Edit1, FocusReason::Program}), start);
}

TEST(EditTextTest, OnlyAShownFieldThatTakesTextChanges)
{
    const WindowState start = Started();
    // Positions count characters, not bytes: the text has four bytes but three characters, so the
    // 99 is cut down to 3.
    EXPECT_EQ(After(start, EditText{Field::Rd1, "5 \xCE\xA9", 99}).field(Field::Rd1).caret, (Caret{3, 3}));
    EXPECT_EQ(After(start, EditText{Field::Rs1, "1", 1}), start);  // read-only
    EXPECT_EQ(After(start, EditText{Field::R4, "1", 1}), start);   // hidden
    // A hidden field cannot take the focus either, even when a mouse click is given as the reason.
    EXPECT_EQ(After(start, MoveFocus{Control::Edit7, FocusReason::Mouse}), start);
}

// Separator, total option and direction are all moved off their start values first; of these the
// separator alone may survive. The new state is also activated already, so no further Activate is
// needed to place the focus.
TEST(RestartTest, StartsOverActivatedWithTheSeparatorKept)
{
    WindowState state = After(After(Started(), ChangeDecimalSeparator{','}), SetTotalOption{true});
    state = After(state, SelectDirection{Direction::StarToDelta});
    const Step step = Update(state, Restart{});
    EXPECT_EQ(step.state, After(StartState(','), Activate{}));
    EXPECT_TRUE(step.effects.reopen);
}

// The view redraws by these flags, so one left unset would leave old content on screen. The
// per-field flags are indexed by the Field value, hence the casts.
TEST(DrawChangesTest, NameWhatTheViewRedraws)
{
    const WindowState start = Started();
    EXPECT_FALSE(ChangesBetween(start, start).Any());
    const DrawChanges calculated = Update(start, kCalculate).effects.draw;
    EXPECT_TRUE(calculated.text.at(static_cast<std::size_t>(Field::Rs1)));
    // The caret is flagged together with the rewritten text, so the view places it as well.
    EXPECT_TRUE(calculated.caret.at(static_cast<std::size_t>(Field::Rs1)));
    EXPECT_FALSE(calculated.text.at(static_cast<std::size_t>(Field::Rd1)));
    EXPECT_FALSE(calculated.focus);
    const DrawChanges toButton = Update(start, MoveFocus{Control::BitBtn3, FocusReason::Keyboard}).effects.draw;
    EXPECT_TRUE(toButton.focus);
    // Edit1 had BitBtn2 as the default button; with the focus on BitBtn3 that button takes over,
    // so a focus move can change two things to draw.
    EXPECT_TRUE(toButton.defaultButton);
    const DrawChanges total = Update(start, SetTotalOption{true}).effects.draw;
    EXPECT_TRUE(total.withTotal);
    // Becoming visible counts as a change of a field's look, apart from its text.
    EXPECT_TRUE(total.look.at(static_cast<std::size_t>(Field::Rges)));
    EXPECT_EQ(DrawChanges::Everything().Any(), true);
}

}  // namespace
}  // namespace korvalin::form
