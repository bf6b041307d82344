// What a screen reader is told after a calculation: the shown results with their fields' names.
#include "form/announcement.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "case_name.h"
#include "form_test_support.h"

namespace korvalin::form {
namespace {

using testing_support::After;

WindowState Calculated(const WindowState& state)
{
    return After(state, ClickButton{Control::BitBtn2});
}

WindowState Cleared(const WindowState& state)
{
    return After(state, ClickButton{Control::BitBtn3});
}

WindowState WithOption(const WindowState& state, bool checked)
{
    return After(state, SetTotalOption{checked});
}

// Writes the text straight into the state and sends no event, so the field holds exactly this text
// whatever the form does on typing. The state comes in by value and the changed copy goes back,
// which lets calls be nested or chained.
WindowState Typed(WindowState state, Field field, const std::string& text)
{
    state.field(field).text = text;
    return state;
}

// The state is a function and not a finished value, so the form's events run inside the test that
// needs them and not while the parameter list is being built.
struct AnnouncementCase {
    const char* name;
    std::function<WindowState()> state;
    std::string expected;
};

class ResultAnnouncementTest : public testing::TestWithParam<AnnouncementCase> {};

TEST_P(ResultAnnouncementTest, SaysTheShownResults)
{
    EXPECT_EQ(ResultAnnouncement(GetParam().state()), GetParam().expected);
}

WindowState Start()
{
    return testing_support::Started();
}

// Made to be checked by hand: the products of neighbours add up to 20*10 + 10*5 + 5*20 = 350, and
// 350/10, 350/5 and 350/20 give the 35, 70 and 17.5 expected below.
WindowState StarInputs()
{
    WindowState state = After(Start(), SelectDirection{Direction::StarToDelta});
    state = Typed(state, Field::Rs1, "20");
    state = Typed(state, Field::Rs2, "10");
    return Typed(state, Field::Rs3, "5");
}

// With star results of 20, 10 and 6.6667, the expected total is 20 + (6.6667 + 10) * (10 + 20) /
// (16.6667 + 30) = 30.7143, so a change to either value here changes Rges in the table.
WindowState WithTotal(WindowState state)
{
    state = WithOption(state, true);
    state = Typed(state, Field::R4, "10");
    return Typed(state, Field::R5, "20");
}

INSTANTIATE_TEST_SUITE_P(
    Rows, ResultAnnouncementTest,
    testing::Values(
        AnnouncementCase{"BeforeAnyCalculation", [] { return Start(); }, ""},
        AnnouncementCase{"DeltaToStar", [] { return Calculated(Start()); },
                         "Rs1 20.0000000000, Rs2 10.0000000000, Rs3 6.6666666667"},
        AnnouncementCase{"DeltaToStarWithTotal", [] { return Calculated(WithTotal(Start())); },
                         "Rs1 20.0000000000, Rs2 10.0000000000, Rs3 6.6666666667, Rges 30.7142857143"},
        AnnouncementCase{"StarToDelta", [] { return Calculated(StarInputs()); },
                         "Rd1 35.0000000000, Rd2 70.0000000000, Rd3 17.5000000000"},
        // The total's fields hidden again: Rges is no result to speak of.
        AnnouncementCase{"TotalUncheckedAfterARun",
                         [] { return WithOption(Calculated(WithTotal(Start())), false); },
                         "Rs1 20.0000000000, Rs2 10.0000000000, Rs3 6.6666666667"},
        AnnouncementCase{"ClearedResults", [] { return Cleared(Calculated(Start())); }, ""},
        // A failed total leaves the conversion's results written before it and an empty Rges.
        AnnouncementCase{"FailedTotal",
                         [] { return Calculated(Typed(WithOption(Start(), true), Field::R4, "x")); },
                         "Rs1 20.0000000000, Rs2 10.0000000000, Rs3 6.6666666667"}),
    CaseName());

}  // namespace
}  // namespace korvalin::form
