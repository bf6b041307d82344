// The Qt window against the form: seeded random scripts of what a user does (typing good, bad,
// long and comma texts, clicking, tabbing, Enter and Escape with and without modifiers, switching
// the direction, the total option) go to the real widgets as key and mouse events, and the same
// actions go to the form as events. After every action what the window shows (texts, visibility,
// read-only, colours, the selected direction, the check box, the focus, the default button, the
// reported errors, the window still open) must be the form's state. A window that decides anything
// itself differs somewhere.
//
// KORVALIN_CONFORMANCE_SEED=N runs only that seed, as a failure names it.
#include <cstdint>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QtTest>

#include "form/after_event.h"
#include "form/layout.h"
#include "window_fixture.h"

using korvalin::Direction;
using korvalin::Field;
using korvalin::form::Control;
using korvalin::form::WindowState;

namespace form = korvalin::form;

namespace {

enum class Kind { Type, Click, Tab, Backtab, Key, Space };

struct Action {
    Kind kind = Kind::Tab;
    Control control = Control::None;  // the field typed into, or the control clicked
    int item = 0;                     // the direction item clicked, for Control::RadioGroup1
    std::string text;                 // typed
    form::Key key = form::Key::Enter;
    form::Modifiers modifiers;
};

// The control's name in the layout ("Edit4", "BitBtn2"), or "none".
std::string NameOf(Control control)
{
    for (const form::ControlLayout& layout : form::kControls) {
        if (layout.focusControl == control) {
            return std::string(layout.name);
        }
    }
    return "none";
}

std::string Describe(const Action& action)
{
    const auto name = NameOf;
    const std::string held = std::string(action.modifiers.shift ? "Shift+" : "") +
                             (action.modifiers.control ? "Ctrl+" : "") + (action.modifiers.alt ? "Alt+" : "");
    switch (action.kind) {
    case Kind::Type:
        return "type into " + name(action.control) + ": '" +
               (action.text.size() > 40 ? action.text.substr(0, 20) + "...(" + std::to_string(action.text.size()) + ")"
                                        : action.text) +
               "'";
    case Kind::Click:
        return "click " + name(action.control) +
               (action.control == Control::RadioGroup1 ? " item " + std::to_string(action.item) : "");
    case Kind::Tab:
        return "Tab";
    case Kind::Backtab:
        return "Shift+Tab";
    case Kind::Key:
        return held + (action.key == form::Key::Enter ? "Enter" : "Escape");
    case Kind::Space:
        return "Space";
    }
    return {};
}

// The form as the reference: the same step after every event that the views take.
struct Reference {
    WindowState state;
    std::vector<std::string> reports;
    bool closed = false;

    void Apply(const WindowState& next)
    {
        const form::ViewStep step = form::AfterEvent(state, next);
        state = step.state;
        if (step.report) {
            reports.push_back(*step.report);
        }
        closed = closed || step.close;
    }
};

bool Visible(const WindowState& state, Control control)
{
    const std::optional<Field> field = form::FieldOf(control);
    return !field || state.field(*field).visible;
}

// The control Tab (or Shift+Tab) moves the focus to: the next shown one in the window's tab order.
Control NextInTabOrder(const WindowState& state, bool forward)
{
    const auto& order = form::kTabOrder;
    const auto count = static_cast<std::ptrdiff_t>(order.size());
    std::ptrdiff_t index = std::find(order.begin(), order.end(), state.focus) - order.begin();
    for (std::ptrdiff_t step = 1; step <= count; ++step) {
        const std::ptrdiff_t next = ((index + (forward ? step : -step)) % count + count) % count;
        if (Visible(state, order[static_cast<std::size_t>(next)])) {
            return order[static_cast<std::size_t>(next)];
        }
    }
    return state.focus;
}

// What the user's action means to the form, as the desktop's controls turn it into events.
void Perform(Reference& reference, const Action& action)
{
    const WindowState& state = reference.state;
    switch (action.kind) {
    case Kind::Type: {
        reference.Apply(form::MoveFocus(state, action.control));
        const Field field = *form::FieldOf(action.control);
        if (!reference.state.field(field).readOnly) {
            reference.Apply(form::EditText(reference.state, field, action.text));
        }
        break;
    }
    case Kind::Click:
        // A mouse button takes the focus to the control when pressed and clicks when released.
        reference.Apply(form::MoveFocus(state, action.control));
        if (action.control == Control::RadioGroup1) {
            reference.Apply(form::SelectDirection(reference.state, static_cast<Direction>(action.item)));
        } else if (action.control == Control::Rges_CheckBox1) {
            reference.Apply(form::SetTotalOption(reference.state, !reference.state.withTotal));
        } else {
            reference.Apply(form::ClickButton(reference.state, action.control));
        }
        break;
    case Kind::Tab:
    case Kind::Backtab:
        reference.Apply(form::MoveFocus(state, NextInTabOrder(state, action.kind == Kind::Tab)));
        break;
    case Kind::Key:
        reference.Apply(form::PressKey(state, action.key, action.modifiers));
        break;
    case Kind::Space:
        if (state.focus == Control::Rges_CheckBox1) {
            reference.Apply(form::SetTotalOption(state, !state.withTotal));
        } else {
            reference.Apply(form::ClickButton(state, state.focus));
        }
        break;
    }
}

// The next action of a script: anything a user can do with what the window shows now.
Action NextAction(std::mt19937& random, const WindowState& state)
{
    const auto pick = [&random](int count) { return std::uniform_int_distribution<int>(0, count - 1)(random); };
    static const std::vector<std::string> kTexts = {"40",  "60",     "20", "2,5", "1.5", "abc", "",    "-3",
                                                    "0",   "1e3",    "10", "4,7", "7",   " 8 ", "1e400"};
    Action action;
    for (;;) {
        switch (pick(10)) {
        case 0:
        case 1:
        case 2: {
            action.kind = Kind::Type;
            action.control = form::EditOf(static_cast<Field>(pick(static_cast<int>(korvalin::kFieldCount))));
            action.text = pick(12) == 0 ? std::string(static_cast<std::size_t>(300 + pick(200)), '7')
                                        : kTexts[static_cast<std::size_t>(pick(static_cast<int>(kTexts.size())))];
            break;
        }
        case 3: {
            // "Schließen" rarely: it ends the script.
            static constexpr Control kButtons[] = {Control::BitBtn2, Control::BitBtn3, Control::BitBtn2,
                                                   Control::BitBtn3, Control::BitBtn1};
            action.kind = Kind::Click;
            action.control = kButtons[pick(pick(8) == 0 ? 5 : 4)];
            break;
        }
        case 4:
            action.kind = Kind::Click;
            action.control = Control::RadioGroup1;
            action.item = pick(2);
            break;
        case 5:
            action.kind = Kind::Click;
            action.control = Control::Rges_CheckBox1;
            break;
        case 6:
            action.kind = pick(3) == 0 ? Kind::Backtab : Kind::Tab;
            break;
        case 7:
        case 8:
            action.kind = Kind::Key;
            action.key = pick(2) == 0 ? form::Key::Enter : form::Key::Escape;
            if (pick(3) == 0) {
                action.modifiers = {pick(2) == 0, pick(2) == 0, pick(2) == 0};
            }
            break;
        default:
            action.kind = Kind::Space;
            break;
        }
        const bool spaceDoesSomething = state.focus == Control::Rges_CheckBox1 || state.focus == Control::BitBtn2 ||
                                        state.focus == Control::BitBtn3;
        if (Visible(state, action.control) && (action.kind != Kind::Space || spaceDoesSomething)) {
            return action;
        }
    }
}

}  // namespace

class ConformanceTest : public QObject {
    Q_OBJECT

private:
    // The widget the user aims at.
    static QWidget* Target(WindowFixture& window, const Action& action)
    {
        if (action.control == Control::RadioGroup1) {
            return window.control("RadioGroup1")->findChildren<QRadioButton*>().at(action.item);
        }
        for (const form::ControlLayout& layout : form::kControls) {
            if (layout.focusControl == action.control) {
                return window.control(std::string(layout.name).c_str());
            }
        }
        return nullptr;
    }

    static void Do(WindowFixture& window, const Action& action)
    {
        QWidget* focused = QApplication::focusWidget();
        switch (action.kind) {
        case Kind::Type: {
            auto* edit = static_cast<QLineEdit*>(Target(window, action));
            QTest::mouseClick(edit, Qt::LeftButton);
            QTest::keyClick(edit, Qt::Key_A, Qt::ControlModifier);
            QTest::keyClick(edit, Qt::Key_Delete);
            QTest::keyClicks(edit, QString::fromStdString(action.text));
            break;
        }
        case Kind::Click:
            QTest::mouseClick(Target(window, action), Qt::LeftButton);
            break;
        case Kind::Tab:
            QTest::keyClick(focused, Qt::Key_Tab);
            break;
        case Kind::Backtab:
            QTest::keyClick(focused, Qt::Key_Backtab, Qt::ShiftModifier);
            break;
        case Kind::Key: {
            Qt::KeyboardModifiers held;
            held.setFlag(Qt::ShiftModifier, action.modifiers.shift);
            held.setFlag(Qt::ControlModifier, action.modifiers.control);
            held.setFlag(Qt::AltModifier, action.modifiers.alt);
            QTest::keyClick(focused, action.key == form::Key::Enter ? Qt::Key_Return : Qt::Key_Escape, held);
            break;
        }
        case Kind::Space:
            QTest::keyClick(focused, Qt::Key_Space);
            break;
        }
    }

    static QColor Resolved(form::Colour colour)
    {
        const QPalette palette = QApplication::palette();
        switch (colour.system) {
        case form::SystemColour::Window:
            return palette.color(QPalette::Base);
        case form::SystemColour::WindowText:
            return palette.color(QPalette::Text);
        case form::SystemColour::ButtonFace:
            return palette.color(QPalette::Button);
        case form::SystemColour::None:
            break;
        }
        return {colour.red, colour.green, colour.blue};
    }

    static Control ShownFocus(WindowFixture& window)
    {
        QWidget* focused = QApplication::focusWidget();
        if (focused == nullptr) {
            return Control::None;
        }
        if (focused->parentWidget() == window.control("RadioGroup1")) {
            return Control::RadioGroup1;
        }
        for (const form::ControlLayout& layout : form::kControls) {
            if (focused->objectName() == QString::fromUtf8(layout.name.data(), static_cast<qsizetype>(layout.name.size()))) {
                return layout.focusControl;
            }
        }
        return Control::None;
    }

    // The first difference between what the window shows and the reference, or an empty text.
    static std::string Difference(WindowFixture& window, const Reference& reference, std::size_t reportsSeen)
    {
        if (reference.closed || !window.form.isVisible()) {
            return reference.closed == !window.form.isVisible() ? std::string() : "window open or closed";
        }
        const WindowState& state = reference.state;
        for (std::size_t index = 0; index < korvalin::kFieldCount; ++index) {
            const form::FieldState& field = state.fields.at(index);
            const QLineEdit* edit = window.edit(static_cast<int>(index) + 1);
            const std::string name = "Edit" + std::to_string(index + 1);
            if (edit->text().toStdString() != field.text) {
                return name + " shows '" + edit->text().left(40).toStdString() + "', form has '" +
                       field.text.substr(0, 40) + "'";
            }
            if (edit->isVisible() != field.visible) {
                return name + " visible " + std::to_string(edit->isVisible());
            }
            if (edit->isReadOnly() != field.readOnly) {
                return name + " read-only " + std::to_string(edit->isReadOnly());
            }
            if (edit->palette().color(QPalette::Base) != Resolved(field.background) ||
                edit->palette().color(QPalette::Text) != Resolved(field.textColour)) {
                return name + " colours";
            }
        }
        const auto items = window.control("RadioGroup1")->findChildren<QRadioButton*>();
        if (!items.at(static_cast<int>(state.direction))->isChecked()) {
            return "direction item " + std::to_string(static_cast<int>(state.direction)) + " not selected";
        }
        if (window.control<QCheckBox>("Rges_CheckBox1")->isChecked() != state.withTotal) {
            return "check box";
        }
        if (ShownFocus(window) != state.focus) {
            return "focus on " + NameOf(ShownFocus(window)) + ", form has " + NameOf(state.focus);
        }
        const Control defaultButton = form::DefaultButton(state);
        for (const char* name : {"BitBtn1", "BitBtn2", "BitBtn3"}) {
            const bool isDefault = window.control<QPushButton>(name)->isDefault();
            if (isDefault != (form::ControlNamed(name).focusControl == defaultButton)) {
                return std::string(name) + " default " + std::to_string(isDefault);
            }
        }
        if (window.reporter.messages.size() - reportsSeen != reference.reports.size() - reportsSeen ||
            !std::equal(reference.reports.begin() + static_cast<std::ptrdiff_t>(reportsSeen), reference.reports.end(),
                        window.reporter.messages.begin() + static_cast<std::ptrdiff_t>(reportsSeen))) {
            return "reported " + std::to_string(window.reporter.messages.size()) + " errors, form " +
                   std::to_string(reference.reports.size());
        }
        return {};
    }

    struct Totals {
        int actions = 0;
        std::size_t reports = 0;
    };

    static std::string RunScript(std::uint32_t seed, int length, Totals& totals)
    {
        std::mt19937 random(seed);
        WindowFixture window;
        Reference reference;
        reference.state = form::Activate(form::StartState('.'));
        std::string script;
        std::string difference = Difference(window, reference, 0);
        for (int step = 0; step < length && difference.empty() && !reference.closed; ++step) {
            const Action action = NextAction(random, reference.state);
            script += "  " + std::to_string(step + 1) + ". " + Describe(action) + "\n";
            const std::size_t reportsSeen = reference.reports.size();
            Perform(reference, action);
            Do(window, action);
            difference = Difference(window, reference, reportsSeen);
            ++totals.actions;
        }
        totals.reports += reference.reports.size();
        if (difference.empty()) {
            return {};
        }
        return "seed " + std::to_string(seed) + ": " + difference + " after\n" + script;
    }

private slots:
    void window_shows_the_form_state_after_every_action()
    {
        std::vector<std::uint32_t> seeds;
        if (qEnvironmentVariableIsSet("KORVALIN_CONFORMANCE_SEED")) {
            seeds.push_back(static_cast<std::uint32_t>(qEnvironmentVariableIntValue("KORVALIN_CONFORMANCE_SEED")));
        } else {
            for (std::uint32_t seed = 1; seed <= 40; ++seed) {
                seeds.push_back(seed);
            }
        }
        Totals totals;
        for (const std::uint32_t seed : seeds) {
            const std::string failure = RunScript(seed, 40, totals);
            QVERIFY2(failure.empty(), failure.c_str());
        }
        qInfo("%zu scripts, %d actions, %zu errors reported", seeds.size(), totals.actions, totals.reports);
    }
};

KORVALIN_QTEST_MAIN(ConformanceTest)
#include "window_conformance_test.moc"
