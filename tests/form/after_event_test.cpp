// What every view does after an event: keep, draw, report, close, in that order.
#include "form/after_event.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "core/errors.h"

namespace korvalin::form {
namespace {

constexpr const char* kStartAnnouncement = "Rs1 20.0000000000, Rs2 10.0000000000, Rs3 6.6666666667";

WindowState Started()
{
    return Activate(StartState('.'));
}

TEST(AfterEventTest, SaysWhatTheViewDoes)
{
    const WindowState start = Started();
    WindowState bad = start;
    bad.field(Field::Rd2).text = "abc";
    // The state a view keeps after a run.
    const WindowState calculated = AfterEvent(start, Calculate(start)).state;
    struct Case {
        const char* name;
        WindowState before;
        WindowState after;
        bool draw;
        std::optional<std::string> report;
        bool close;
        std::optional<std::string> announcement;
    };
    const Case cases[] = {
        {"nothing changed", start, start, false, std::nullopt, false, std::nullopt},
        {"focus moved", start, MoveFocus(start, Control::Edit2), true, std::nullopt, false, std::nullopt},
        {"calculated", start, Calculate(start), true, std::nullopt, false, kStartAnnouncement},
        // Nothing to draw, but the run is announced again: the user asked for it.
        {"calculated again", calculated, Calculate(calculated), false,
         std::nullopt, false, kStartAnnouncement},
        {"Enter calculates", start, PressKey(start, Key::Enter, {}), true, std::nullopt, false, kStartAnnouncement},
        {"failed calculation", bad, Calculate(bad), true, "'abc' ist kein gültiger Gleitkommawert", false,
         std::nullopt},
        {"cleared", calculated, Clear(calculated), true, std::nullopt, false, std::nullopt},
        {"close", start, ClickButton(start, Control::BitBtn1), true, std::nullopt, true, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const ViewStep step = AfterEvent(c.before, c.after);
        EXPECT_EQ(step.draw, c.draw);
        EXPECT_EQ(step.report, c.report);
        EXPECT_EQ(step.close, c.close);
        EXPECT_EQ(step.announcement, c.announcement);
        // The kept state carries neither the error, the request nor the calculation's mark: each is
        // done once.
        EXPECT_FALSE(step.state.error);
        EXPECT_FALSE(step.state.closeRequested);
        EXPECT_FALSE(step.state.calculated);
        WindowState expected = c.after;
        expected.error.reset();
        expected.closeRequested = false;
        expected.calculated = false;
        EXPECT_EQ(step.state, expected);
    }
}

TEST(AfterEventTest, ResultsWrittenBeforeAFailureAreDrawn)
{
    WindowState state = SetTotalOption(Started(), true);
    state.field(Field::R4).text = "x";
    const ViewStep step = AfterEvent(state, Calculate(state));
    EXPECT_TRUE(step.draw);
    EXPECT_EQ(step.state.field(Field::Rs1).text, "20.0000000000");
    EXPECT_EQ(step.report, "'x' ist kein gültiger Gleitkommawert");
    // The error box speaks for itself; half the results are not announced.
    EXPECT_FALSE(step.announcement);
}

// Records what the step asks of the view and the reporter, with the state the view keeps at the
// moment of each call.
class RecordingView final : public WindowView, public ErrorReporter {
public:
    void Keep(const WindowState& state) override { kept = state; }
    void Draw() override { calls.push_back("draw"); }
    void CloseWindow() override { calls.push_back("close"); }
    void Announce(const std::string& text) override { calls.push_back("announce " + text); }
    void Report(const std::string& message) override
    {
        // While the box is open the view already answers from a state without the error.
        calls.push_back("report " + message + (kept.error ? " (error kept)" : ""));
    }

    WindowState kept;
    std::vector<std::string> calls;
};

TEST(ShowEventTest, DrawsThenAnnouncesOrReportsThenCloses)
{
    RecordingView calculating;
    ShowEvent(Started(), Calculate(Started()), calculating, calculating);
    EXPECT_EQ(calculating.calls, (std::vector<std::string>{"draw", std::string("announce ") + kStartAnnouncement}));
    EXPECT_FALSE(calculating.kept.calculated);

    WindowState bad = Started();
    bad.field(Field::Rd1).text = "";
    RecordingView view;
    ShowEvent(bad, Calculate(bad), view, view);
    EXPECT_EQ(view.calls, (std::vector<std::string>{"draw", "report '' ist kein gültiger Gleitkommawert"}));

    RecordingView closing;
    const WindowState start = Started();
    ShowEvent(start, PressKey(MoveFocus(start, Control::BitBtn1), Key::Enter, {}), closing, closing);
    EXPECT_EQ(closing.calls, (std::vector<std::string>{"draw", "close"}));
    EXPECT_FALSE(closing.kept.closeRequested);

    RecordingView idle;
    ShowEvent(start, PressKey(start, Key::Escape, {.shift = true}), idle, idle);
    EXPECT_EQ(idle.calls, std::vector<std::string>{});
    EXPECT_EQ(idle.kept, start);
}

class MessageRecorder final : public ErrorReporter {
public:
    void Report(const std::string& message) override { messages.push_back(message); }
    std::vector<std::string> messages;
};

TEST(RunGuardedTest, ReportsEachKindOfErrorAndNeverThrows)
{
    MessageRecorder reporter;
    RunGuarded(reporter, [] { throw ArithmeticError(std::string(kOverflowMessage)); });
    RunGuarded(reporter, [] { throw std::runtime_error("kein Speicher"); });
    RunGuarded(reporter, [] { throw SilentAbort(); });
    RunGuarded(reporter, [] { throw 42; });
    RunGuarded(reporter, [] {});
    EXPECT_EQ(reporter.messages, (std::vector<std::string>{"Gleitkommaüberlauf", "kein Speicher", ""}));

    // A reporter that fails itself is swallowed: the window carries on.
    class FailingReporter final : public ErrorReporter {
    public:
        void Report(const std::string& /*message*/) override { throw std::bad_alloc(); }
    } failing;
    EXPECT_NO_THROW(RunGuarded(failing, [] { throw std::runtime_error("x"); }));
}

}  // namespace
}  // namespace korvalin::form
