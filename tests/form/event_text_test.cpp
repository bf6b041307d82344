// The texts that carry the form across a boundary: the names of keys, modifiers, controls, focus
// reasons and directions, an event as one line both ways, and JSON strings.
#include "form/event_text.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <string_view>

#include "case_name.h"
#include "form/layout.h"
#include "form_test_support.h"

namespace korvalin::form {
namespace {

using namespace std::string_view_literals;
using testing_support::After;
using testing_support::Started;

TEST(EventNamesTest, KeysAndModifiersByName)
{
    // The rows come from the table itself, so a key added there is checked without a change here.
    for (const auto& [name, key] : kKeyNames) {
        EXPECT_EQ(KeyNamed(name), key) << name;
    }
    // Names match whole and by case: Space has no row, and enter is not Enter.
    EXPECT_EQ(KeyNamed("Space"), std::nullopt);
    EXPECT_EQ(KeyNamed("enter"), std::nullopt);
    // One value goes through all four calls, so the flags add up. The comparison after the loop
    // fails if a call clears an earlier flag or if two names set the same one.
    Modifiers held;
    for (const char* name : {"shift", "ctrl", "alt", "meta"}) {
        EXPECT_TRUE(HoldModifierNamed(held, name)) << name;
    }
    EXPECT_EQ(held, (Modifiers{true, true, true, true}));
    // A refused name must leave the flags as they were. The word in the text is ctrl, so control
    // is unknown although the member has that name.
    Modifiers none;
    EXPECT_FALSE(HoldModifierNamed(none, "super"));
    EXPECT_FALSE(HoldModifierNamed(none, "control"));
    EXPECT_EQ(none, Modifiers{});
}

// The key comes first and the modifiers follow in whatever order, one space before each. The order
// typed leaves no trace in the result, since Modifiers is a set of flags.
TEST(EventNamesTest, KeyWithModifiersInAnyOrder)
{
    EXPECT_EQ(KeyPressNamed("Escape"), (PressKey{Key::Escape, {}}));
    EXPECT_EQ(KeyPressNamed("Up meta alt"), (PressKey{Key::Up, {.alt = true, .meta = true}}));
    EXPECT_EQ(KeyPressNamed("Enter ctrl shift"), (PressKey{Key::Enter, {.shift = true, .control = true}}));
    EXPECT_EQ(KeyPressNamed("Tab shift"), (PressKey{Key::Tab, {.shift = true}}));
    // Refused as a whole, not read in part: no key, an unknown key or modifier, two spaces in a
    // row, and a modifier where the key should stand.
    for (const std::string_view words : {""sv, "Space"sv, "Enter super"sv, "Enter  ctrl"sv, "shift"sv}) {
        EXPECT_EQ(KeyPressNamed(words), std::nullopt) << words;
    }
}

// Every control that takes the focus by its layout name and back; the others have none here.
TEST(EventNamesTest, ControlsByLayoutNameBothWays)
{
    for (const ControlLayout& layout : kControls) {
        SCOPED_TRACE(layout.name);
        if (layout.focusControl == Control::None) {
            EXPECT_EQ(ControlOfName(layout.name), std::nullopt);
        } else {
            EXPECT_EQ(ControlName(layout.focusControl), layout.name);
            EXPECT_EQ(ControlOfName(layout.name), layout.focusControl);
        }
    }
    EXPECT_EQ(ControlName(Control::None), "none");
    EXPECT_EQ(ControlOfName("none"), Control::None);
    // Label1 is in the layout but takes no focus, so its name is refused as well.
    for (const std::string_view name : {""sv, "edit1"sv, "Edit10"sv, "Label1"sv}) {
        EXPECT_EQ(ControlOfName(name), std::nullopt) << name;
    }
}

TEST(EventNamesTest, EveryNameOnceAndEveryValueNamed)
{
    EXPECT_EQ(NameIn(kFocusReasonNames, FocusReason::WindowActivation), "WindowActivation");
    EXPECT_EQ(NamedIn(kFocusReasonNames, "Mouse"), FocusReason::Mouse);
    EXPECT_EQ(NamedIn(kFocusReasonNames, "mouse"), std::nullopt);
    // The layout gives each direction item the name at its index.
    EXPECT_EQ(NameIn(kDirectionNames, Direction::DeltaToStar), kDirectionNames.at(0).first);
    EXPECT_EQ(NameIn(kDirectionNames, Direction::StarToDelta), kDirectionNames.at(1).first);
    EXPECT_NE(kDirectionNames.at(0).first, kDirectionNames.at(1).first);
    // Were a reason listed twice under different names, NameIn could give just one of them and the
    // other row would fail.
    for (const auto& [name, reason] : kFocusReasonNames) {
        EXPECT_EQ(NameIn(kFocusReasonNames, reason), name);
    }
}

struct SeparatorRow {
    const char* name;
    std::string_view decimalText;
    char separator;
};

class SeparatorTest : public testing::TestWithParam<SeparatorRow> {};

TEST_P(SeparatorTest, FromTheDecimalTextOrAPoint)
{
    EXPECT_EQ(SeparatorOf(GetParam().decimalText), GetParam().separator);
}

// One ASCII punctuation mark is taken as it is; the other rows fall back to the point. A char
// cannot hold the two bytes of the Arabic separator, and a digit or an e could be taken for part
// of the number. Row names keep to letters and digits because googletest allows only those and
// underscores in a test's name.
INSTANTIATE_TEST_SUITE_P(DecimalTexts, SeparatorTest,
                         testing::Values(SeparatorRow{"German", ",", ','}, SeparatorRow{"English", ".", '.'},
                                         SeparatorRow{"Apostrophe", "'", '\''},
                                         SeparatorRow{"ArabicSeparatorIsSeveralBytes", "\xD9\xAB", '.'},
                                         SeparatorRow{"Empty", "", '.'}, SeparatorRow{"Digit", "5", '.'},
                                         SeparatorRow{"Exponent", "e", '.'}, SeparatorRow{"Space", " ", '.'},
                                         SeparatorRow{"TwoCommas", ",,", '.'}),
                         CaseName());

// Events written as text and read back: the text is the one spelling EventText gives, and
// ParseEvent reads the same event from it.
struct EventTextRow {
    const char* name;
    Event event;
    std::string_view text;
};

class EventTextTableTest : public testing::TestWithParam<EventTextRow> {};

// Both directions are held against the text in the row. Reading back EventText's own output alone
// would pass even if writer and reader shared the same wrong spelling.
TEST_P(EventTextTableTest, WrittenAndReadBack)
{
    const EventTextRow& row = GetParam();
    EXPECT_EQ(EventText(row.event), row.text);
    EXPECT_EQ(ParseEvent(row.text), std::optional<Event>(row.event));
}

// An edit line holds the field's index from 0 (Rd1 is 0, Rges 8), the cursor, one space, and then
// the text to the end of the line, untouched. So "edit 6 3  8  1 " carries " 8  1 " with its outer
// spaces, and an emptied field leaves a space at the end. Modifiers are written in the order
// shift, ctrl, alt, meta.
INSTANTIATE_TEST_SUITE_P(
    Events, EventTextTableTest,
    testing::Values(
        EventTextRow{"Activate", Activate{}, "activate"}, EventTextRow{"Restart", Restart{}, "restart"},
        EventTextRow{"ClickClose", ClickButton{Control::BitBtn1}, "click BitBtn1"},
        EventTextRow{"ClickCalculate", ClickButton{Control::BitBtn2}, "click BitBtn2"},
        EventTextRow{"ClickNothing", ClickButton{Control::None}, "click none"},
        EventTextRow{"DirectionStarToDelta", SelectDirection{Direction::StarToDelta},
                     "direction StarToDelta"},
        EventTextRow{"DirectionDeltaToStar", SelectDirection{Direction::DeltaToStar},
                     "direction DeltaToStar"},
        EventTextRow{"TotalOn", SetTotalOption{true}, "total 1"},
        EventTextRow{"TotalOff", SetTotalOption{false}, "total 0"},
        EventTextRow{"EditFirstField", EditText{Field::Rd1, "40", 2}, "edit 0 2 40"},
        EventTextRow{"EditTotalField", EditText{Field::Rges, "7", 1}, "edit 8 1 7"},
        EventTextRow{"EditEmptied", EditText{Field::Rd2, "", 0}, "edit 1 0 "},
        EventTextRow{"EditTextWithSpaces", EditText{Field::R4, " 8  1 ", 3}, "edit 6 3  8  1 "},
        EventTextRow{"EditTextLikeAnEvent", EditText{Field::Rs1, "key Enter", 0}, "edit 3 0 key Enter"},
        // a letter, a right-to-left override and a digit
        EventTextRow{"EditUtf8", EditText{Field::Rd3, "\u00E4\u202E9", 3}, "edit 2 3 \u00E4\u202E9"},
        EventTextRow{"EditLargestCursor", EditText{Field::R5, "x", 999999999}, "edit 7 999999999 x"},
        EventTextRow{"FocusByMouse", MoveFocus{Control::Edit2, FocusReason::Mouse, 1}, "focus Edit2 Mouse 1"},
        EventTextRow{"FocusByKeyboard", MoveFocus{Control::RadioGroup1, FocusReason::Keyboard, 0},
                     "focus RadioGroup1 Keyboard 0"},
        EventTextRow{"FocusByProgram", MoveFocus{Control::Rges_CheckBox1, FocusReason::Program, 0},
                     "focus Rges_CheckBox1 Program 0"},
        EventTextRow{"FocusBack", MoveFocus{Control::Edit9, FocusReason::WindowActivation, 12},
                     "focus Edit9 WindowActivation 12"},
        EventTextRow{"FocusNowhere", MoveFocus{Control::None, FocusReason::WindowActivation, 0},
                     "focus none WindowActivation 0"},
        EventTextRow{"Enter", PressKey{Key::Enter, {}}, "key Enter"},
        EventTextRow{"MetaEscape", PressKey{Key::Escape, {.meta = true}}, "key Escape meta"},
        EventTextRow{"CtrlAltLeft", PressKey{Key::Left, {.control = true, .alt = true}}, "key Left ctrl alt"},
        EventTextRow{"EveryModifierDown", PressKey{Key::Down, {true, true, true, true}},
                     "key Down shift ctrl alt meta"},
        EventTextRow{"SeparatorComma", ChangeDecimalSeparator{','}, "separator ,"},
        EventTextRow{"SeparatorPoint", ChangeDecimalSeparator{'.'}, "separator ."},
        EventTextRow{"ShiftTab", PressKey{Key::Tab, {.shift = true}}, "key Tab shift"},
        EventTextRow{"BoxClosed", CloseErrorBox{}, "close-box"}),
    CaseName());

// Every name of the tables in the event that carries it, both ways.
TEST(EventTextTest, EveryNameReadBack)
{
    const WindowState state = Started();
    const auto roundTrip = [&state](const Event& event) {
        EXPECT_EQ(ParseEvent(EventText(event)), std::optional<Event>(event)) << EventText(event);
    };
    for (const auto& [name, key] : kKeyNames) {
        roundTrip(PressKey{key, {}});
        // held is a pointer to a bool member of Modifiers, so the row picks the flag; a fresh
        // modifiers keeps it the only one set.
        for (const auto& [modifier, held] : kModifierNames) {
            Modifiers modifiers;
            modifiers.*held = true;
            roundTrip(PressKey{key, modifiers});
        }
    }
    for (const auto& [name, reason] : kFocusReasonNames) {
        for (const Control control : kTabOrder) {
            roundTrip(MoveFocus{control, reason, 3});
        }
    }
    for (const auto& [name, direction] : kDirectionNames) {
        roundTrip(SelectDirection{direction});
    }
    // The cast is valid because Field runs from 0 to kFieldCount - 1, the same numbers an edit
    // line holds.
    for (std::size_t field = 0; field < kFieldCount; ++field) {
        roundTrip(EditText{static_cast<Field>(field), "1,5", 2});
    }
}

// What ParseEvent reads besides EventText's own spelling: modifiers in any order, a decimal text
// that gives no usable separator.
TEST(EventTextTest, ReadsOtherSpellings)
{
    EXPECT_EQ(ParseEvent("key Enter meta shift"),
              std::optional<Event>(PressKey{Key::Enter, {.shift = true, .meta = true}}));
    // A separator that cannot be used still gives an event, with the point in its place, as
    // SeparatorOf does. Even the bare word is read, which is why no separator line is among the
    // refused texts below.
    EXPECT_EQ(ParseEvent("separator \xD9\xAB"), std::optional<Event>(ChangeDecimalSeparator{'.'}));
    EXPECT_EQ(ParseEvent("separator"), std::optional<Event>(ChangeDecimalSeparator{'.'}));
    // The space after the cursor may be left out when the text is empty; EventText writes it all
    // the same.
    EXPECT_EQ(ParseEvent("edit 4 2"), std::optional<Event>(EditText{Field::Rs2, "", 2}));
}

TEST(EventTextTest, NoEventFromOtherTexts)
{
    const WindowState state = Started();
    // A line must be an event from start to end, so a word too many is refused as much as one too
    // few. Field 9 is one past the last index, 1234567890 has one digit more than the largest
    // cursor read above, and a direction goes by its name, not its index. In "focus  Keyboard 0"
    // the control's name is empty, which is not the same as none.
    for (const std::string_view text : {
             ""sv, "Activate"sv, "activate now"sv, "restart 1"sv, "tab"sv, "close-box 1"sv,
             "click"sv, "click Label1"sv, "click Edit1 Edit2"sv, "direction"sv, "direction 1"sv,
             "direction Up"sv, "total"sv, "total 2"sv, "total true"sv, "edit"sv, "edit 1"sv,
             "edit 9 0 x"sv, "edit -1 0 x"sv, "edit 1 x y"sv, "edit 1 1234567890 x"sv,
             "focus Edit1 Mouse"sv, "focus Edit1 Mouse 1 more"sv, "focus Edit1 Touch 0"sv,
             "focus Label1 Mouse 0"sv, "focus  Keyboard 0"sv, "key"sv, "key Space"sv, "key enter"sv,
             "key Enter super"sv, "key Enter  ctrl"sv, "press Enter"sv}) {
        EXPECT_EQ(ParseEvent(text), std::nullopt) << text;
    }
}

struct JsonRow {
    const char* name;
    // A string_view carries its length, so the row with a NUL in the middle keeps all three
    // characters. It needs the sv suffix there, as a plain literal would be measured up to the
    // NUL.
    std::string_view text;
    std::string_view json;
};

class JsonStringTest : public testing::TestWithParam<JsonRow> {};

TEST_P(JsonStringTest, QuotedAndEscaped)
{
    EXPECT_EQ(JsonString(GetParam().text), GetParam().json);
    // AppendJsonString must add to what the string already holds, so it starts with a bracket that
    // has to survive.
    std::string appended = "[";
    AppendJsonString(appended, GetParam().text);
    EXPECT_EQ(appended, "[" + std::string(GetParam().json));
}

INSTANTIATE_TEST_SUITE_P(
    Texts, JsonStringTest,
    testing::Values(JsonRow{"Empty", "", R"("")"},
                    JsonRow{"Plain", "Rs1 20.0000000000", R"("Rs1 20.0000000000")"},
                    JsonRow{"QuoteAndBackslash", R"(a"b\c)", R"("a\"b\\c")"},
                    JsonRow{"SlashAsItStands", "1/2", R"("1/2")"},
                    JsonRow{"NewlineAndTab", "a\nb\tc", R"("a\u000ab\u0009c")"},
                    JsonRow{"NulInTheMiddle", "a\0b"sv, R"("a\u0000b")"},
                    JsonRow{"LastControlCharacterAndDel", "\x1f\x7f", R"("\u001f\u007f")"},
                    JsonRow{"Utf8AndIsolateMarks", "\xC3\xA4\xE2\x81\xA8x\xE2\x81\xA9",
                            "\"\xC3\xA4\xE2\x81\xA8x\xE2\x81\xA9\""},
                    JsonRow{"LatinOneByteAsItStands", "\xFF", "\"\xFF\""}),
    CaseName());

}  // namespace
}  // namespace korvalin::form
