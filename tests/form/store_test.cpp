// What every view does after an event: the state kept first, then reopen, draw, announce, report,
// close.
#include "form/store.h"

#include <gtest/gtest.h>

#include <new>
#include <string>
#include <vector>

#include "form_test_support.h"

namespace korvalin::form {
namespace {

using namespace testing_support;

// Writes down what the store has it do, with the state the store holds at that moment.
class RecordingView final : public WindowView, public ErrorReporter {
public:
    Store* store = nullptr;
    std::vector<std::string> calls;
    // Run from inside the error box, as a user's event that arrives while it is open.
    std::optional<Event> eventInBox;

    void Draw(const WindowState& state, const DrawChanges& /*changes*/) override
    {
        calls.push_back("draw");
        EXPECT_EQ(state, store->State());  // kept before drawing
    }
    void Announce(const std::string& text) override { calls.push_back("announce " + text); }
    void CloseWindow() override { calls.push_back("close"); }
    void ReopenWindow() override { calls.push_back("reopen"); }
    void Report(const std::string& message) override
    {
        calls.push_back("report " + message);
        if (eventInBox) {
            const Event event = *eventInBox;
            eventInBox.reset();
            store->Dispatch(event);
        }
    }
};

struct Fixture {
    RecordingView view;
    Store store{Started(), view, view};
    Fixture() { view.store = &store; }
};

TEST(StoreTest, CarriesOutTheEffectsInOrder)
{
    Fixture f;
    f.store.Dispatch(ClickButton{Control::BitBtn2});
    f.store.Dispatch(EditText{Field::Rd1, "abc", 3});
    f.store.Dispatch(PressKey{Key::Enter, {}});
    f.store.Dispatch(CloseErrorBox{});
    f.store.Dispatch(ClickButton{Control::BitBtn1});
    f.store.Dispatch(Restart{});
    EXPECT_EQ(f.view.calls, (std::vector<std::string>{
                                "draw", "announce Rs1 20.0000000000, Rs2 10.0000000000, Rs3 6.6666666667",
                                "draw",  // the typed text
                                "report 'abc' ist kein gültiger Gleitkommawert", "close",
                                "reopen", "draw"}));  // shown again before the focus is placed
}

TEST(StoreTest, NothingDrawnForAnEventThatChangesNothing)
{
    Fixture f;
    f.store.Dispatch(Activate{});
    f.store.Dispatch(MoveFocus{Control::Edit1, FocusReason::Program});
    EXPECT_TRUE(f.view.calls.empty());
}

TEST(StoreTest, AnEventWhileTheBoxIsOpenStartsFromTheStateAfterTheStep)
{
    Fixture f;
    f.store.Dispatch(EditText{Field::Rd1, "abc", 3});
    f.view.calls.clear();
    // From the state before the step, with no box open, "Löschen" would empty the fields; from
    // the state after it, the open box takes it.
    f.view.eventInBox = ClickButton{Control::BitBtn3};
    f.store.Dispatch(ClickButton{Control::BitBtn2});
    EXPECT_EQ(f.view.calls, (std::vector<std::string>{"report 'abc' ist kein gültiger Gleitkommawert"}));
    EXPECT_EQ(f.store.State().field(Field::Rd1).text, "abc");
    f.store.Dispatch(CloseErrorBox{});
    f.store.Dispatch(ClickButton{Control::BitBtn3});
    EXPECT_EQ(f.store.State().field(Field::Rd1).text, "");
}

TEST(StoreTest, AFailureWhileDrawingIsReported)
{
    class FailingView final : public WindowView, public ErrorReporter {
    public:
        std::vector<std::string> reports;
        void Draw(const WindowState& /*state*/, const DrawChanges& /*changes*/) override { throw std::bad_alloc(); }
        void Announce(const std::string& /*text*/) override {}
        void CloseWindow() override {}
        void Report(const std::string& message) override { reports.push_back(message); }
    } view;
    Store store(Started(), view, view);
    store.Dispatch(ClickButton{Control::BitBtn3});
    EXPECT_EQ(view.reports, (std::vector<std::string>{std::bad_alloc().what()}));
    // The state was kept before the drawing failed; the next event starts from it.
    EXPECT_EQ(store.State().field(Field::Rd1).text, "");
}

}  // namespace
}  // namespace korvalin::form
