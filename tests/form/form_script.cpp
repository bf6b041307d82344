// The reference for the views' conformance tests: a script of user actions, one a line on stdin,
// run through form/ as a view would forward them; after the start and after every action one JSON
// line on stdout with what the window must show. A view's test runs the same actions on the real
// window and compares what it shows with these lines.
//
//   form_script SEPARATOR     (the decimal separator the window reads numbers with, e.g. ",")
//
// Actions (TEXT is the rest of the line):
//   click CONTROL        the mouse on a field, a button or the check box (a kControls name)
//   direction 0|1        the mouse on a direction item
//   tab | backtab        Tab or Shift+Tab: the next or previous visible control of kTabOrder
//   key Enter|Escape [shift|ctrl|alt]
//   type TEXT            the focused field's whole text replaced by TEXT (Ctrl+A, then typed or pasted)
//   confirm              the error box closed with its OK button
//   layout               no action: prints where the controls stand (window coordinates, 96 dpi)
#include <cstdio>
#include <iostream>
#include <optional>
#include <sstream>
#include <string>

#include "form/after_event.h"
#include "form/error_reporting.h"
#include "form/layout.h"
#include "form/main_form.h"

namespace {

using namespace korvalin::form;
using korvalin::Direction;
using korvalin::Field;

std::string Quoted(std::string_view text)
{
    std::string quoted = "\"";
    for (const char character : text) {
        const auto byte = static_cast<unsigned char>(character);
        if (character == '"' || character == '\\') {
            quoted += '\\';
            quoted += character;
        } else if (byte < 0x20) {
            char escaped[8];
            std::snprintf(escaped, sizeof escaped, "\\u%04x", byte);
            quoted += escaped;
        } else {
            quoted += character;
        }
    }
    return quoted + "\"";
}

std::string_view NameOf(Control control)
{
    for (const ControlLayout& layout : kControls) {
        if (layout.focusControl == control) {
            return layout.name;
        }
    }
    return "";
}

std::optional<Control> ControlNamedOrNone(std::string_view name)
{
    for (const ControlLayout& layout : kControls) {
        if (layout.name == name && layout.focusControl != Control::None) {
            return layout.focusControl;
        }
    }
    return std::nullopt;
}

bool Visible(const WindowState& state, Control control)
{
    const auto field = FieldOf(control);
    return !field || state.field(*field).visible;
}

// What the toolkit's Tab does: the next control in tab order that is shown.
Control NextInTabOrder(const WindowState& state, int step)
{
    const int count = static_cast<int>(kTabOrder.size());
    int index = 0;
    while (index < count && kTabOrder.at(static_cast<std::size_t>(index)) != state.focus) {
        ++index;
    }
    for (int moved = 1; moved <= count; ++moved) {
        const Control next = kTabOrder.at(static_cast<std::size_t>(((index + step * moved) % count + count) % count));
        if (Visible(state, next)) {
            return next;
        }
    }
    return state.focus;
}

// The view's side of the step after an event: what it keeps and which message its box shows.
class ReferenceView final : public WindowView, public ErrorReporter {
public:
    explicit ReferenceView(WindowState state) : state_(std::move(state)) {}
    void Keep(const WindowState& state) override { state_ = state; }
    void Draw() override {}
    void CloseWindow() override { closed_ = true; }
    void Report(const std::string& message) override { box_ = message; }

    void Event(const WindowState& after) { ShowEvent(state_, after, *this, *this); }
    [[nodiscard]] const WindowState& State() const { return state_; }
    std::optional<std::string>& Box() { return box_; }
    [[nodiscard]] bool Closed() const { return closed_; }

private:
    WindowState state_;
    std::optional<std::string> box_;
    bool closed_ = false;
};

void PrintState(ReferenceView& view)
{
    const WindowState& state = view.State();
    std::ostringstream out;
    out << "{\"fields\": {";
    for (std::size_t index = 0; index < korvalin::kFieldCount; ++index) {
        const FieldState& field = state.fields.at(index);
        out << (index == 0 ? "" : ", ") << Quoted(NameOf(EditOf(static_cast<Field>(index)))) << ": {\"text\": "
            << Quoted(field.text) << ", \"readOnly\": " << (field.readOnly ? "true" : "false")
            << ", \"visible\": " << (field.visible ? "true" : "false") << "}";
    }
    out << "}, \"direction\": " << static_cast<int>(state.direction)
        << ", \"total\": " << (state.withTotal ? "true" : "false") << ", \"focus\": " << Quoted(NameOf(state.focus))
        << ", \"closed\": " << (view.Closed() ? "true" : "false") << ", \"box\": ";
    if (view.Box()) {
        // The box's text as it reads, the quote shortened: what the user sees.
        const MessageParts shown = ErrorBoxFor(*view.Box()).shown;
        out << Quoted(shown.before + shown.quoted + shown.after);
    } else {
        out << "null";
    }
    out << "}";
    std::cout << out.str() << std::endl;
}

void PrintLayout()
{
    std::ostringstream out;
    out << "{";
    const char* separator = "";
    const auto rect = [&](std::string_view name, Rect bounds) {
        out << separator << Quoted(name) << ": [" << bounds.left << ", " << bounds.top << ", " << bounds.width
            << ", " << bounds.height << "]";
        separator = ", ";
    };
    for (const ControlLayout& layout : kControls) {
        Rect bounds = layout.bounds;
        if (layout.parent != kWindow) {
            bounds.left += ControlNamed(layout.parent).bounds.left;
            bounds.top += ControlNamed(layout.parent).bounds.top;
        }
        rect(layout.name, bounds);
    }
    const Rect group = ControlNamed("RadioGroup1").bounds;
    for (std::size_t item = 0; item < kDirectionItems.size(); ++item) {
        Rect bounds = DirectionItemBounds(item);
        bounds.left += group.left;
        bounds.top += group.top;
        rect("item" + std::to_string(item), bounds);
    }
    out << "}";
    std::cout << out.str() << std::endl;
}

// One action; false for a line that is none.
bool Run(ReferenceView& view, const std::string& line)
{
    const std::size_t space = line.find(' ');
    const std::string verb = line.substr(0, space);
    const std::string rest = space == std::string::npos ? "" : line.substr(space + 1);
    const WindowState& state = view.State();
    if (view.Box()) {
        // The box is modal: only closing it reaches the program.
        if (verb != "confirm") {
            return false;
        }
        view.Box().reset();
        return true;
    }
    if (verb == "click") {
        const auto control = ControlNamedOrNone(rest);
        if (!control || !Visible(state, *control)) {
            return false;
        }
        // The mouse gives the focus first, then clicks.
        view.Event(MoveFocus(state, *control));
        if (*control == Control::Rges_CheckBox1) {
            view.Event(SetTotalOption(view.State(), !view.State().withTotal));
        } else if (GlyphOf(*control) != Glyph::None) {
            view.Event(ClickButton(view.State(), *control));
        }
        return true;
    }
    if (verb == "direction" && (rest == "0" || rest == "1")) {
        view.Event(MoveFocus(state, Control::RadioGroup1));
        view.Event(SelectDirection(view.State(), rest == "0" ? Direction::DeltaToStar : Direction::StarToDelta));
        return true;
    }
    if (verb == "tab" || verb == "backtab") {
        view.Event(MoveFocus(state, NextInTabOrder(state, verb == "tab" ? 1 : -1)));
        return true;
    }
    if (verb == "key") {
        std::istringstream words(rest);
        std::string keyName;
        std::string modifier;
        words >> keyName >> modifier;
        if (keyName != "Enter" && keyName != "Escape") {
            return false;
        }
        const Key key = keyName == "Enter" ? Key::Enter : Key::Escape;
        const Modifiers modifiers{modifier == "shift", modifier == "ctrl", modifier == "alt"};
        if (WindowTakesKey(key, modifiers)) {
            view.Event(PressKey(state, key, modifiers));
        }
        return true;
    }
    if (verb == "type") {
        const auto field = FieldOf(state.focus);
        if (!field) {
            return false;
        }
        // A read-only field takes no typing.
        if (!state.field(*field).readOnly) {
            view.Event(EditText(state, *field, rest));
        }
        return true;
    }
    return false;
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc != 2 || std::string(argv[1]).size() != 1) {
        std::cerr << "usage: form_script SEPARATOR\n";
        return 2;
    }
    ReferenceView view(StartState(argv[1][0]));
    view.Event(Activate(view.State()));
    PrintState(view);
    std::string line;
    while (std::getline(std::cin, line)) {
        if (line == "layout") {
            PrintLayout();
            continue;
        }
        if (!Run(view, line)) {
            std::cerr << "form_script: not an action here: " << line << "\n";
            return 2;
        }
        PrintState(view);
    }
    return 0;
}
