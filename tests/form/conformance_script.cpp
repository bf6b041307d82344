/*
 * Plays text actions against the form's own store, tells as JSON what a window must show
 * afterwards, and produces the scripts of such actions. Run turns a line into events for the
 * store, whose callbacks come back into the same Reference: Draw forgets cursors placed by the
 * mouse, and CloseWindow marks the end. StateJson reads the store's state together with those
 * flags and the clipboard. GenerateScript plays candidate lines on a Reference of its own, so
 * whether a line gets into a script depends on the state the earlier ones left.
 */
#include "conformance_script.h"

#include <cstdio>
#include <random>
#include <sstream>
#include <stdexcept>

#include "form/event_text.h"
#include "form/layout.h"

namespace korvalin::conformance {
namespace {

using form::Control;
using form::ControlName;
using form::FocusReason;
using form::JsonString;

// A system colour wins over the red, green and blue parts, which count only when the system colour
// is None.
std::string ColourText(form::Colour colour)
{
    switch (colour.system) {
    case form::SystemColour::Window:
        return "window";
    case form::SystemColour::WindowText:
        return "windowText";
    case form::SystemColour::ButtonFace:
        return "buttonFace";
    case form::SystemColour::None:
        break;
    }
    // Exactly enough for "#", six hex digits and the terminating zero.
    char text[8];
    std::snprintf(text, sizeof text, "#%02x%02x%02x", colour.red, colour.green, colour.blue);
    return text;
}

// Gives nothing for an unknown name, for None and for a control the state hides, so Run can refuse
// all three in one check.
std::optional<Control> ShownControlNamed(const form::WindowState& state, std::string_view name)
{
    const auto control = form::ControlOfName(name);
    if (!control || *control == Control::None || !form::IsShown(state, *control)) {
        return std::nullopt;
    }
    return control;
}

}  // namespace

std::string UnescapedText(std::string_view text)
{
    std::string plain;
    for (std::size_t at = 0; at < text.size(); ++at) {
        // A backslash at the very end has no code after it and stays as it is.
        if (text[at] != '\\' || at + 1 == text.size()) {
            plain += text[at];
            continue;
        }
        const char code = text[++at];
        if (code == 'n') {
            plain += '\n';
        } else if (code == 't') {
            // Needs both digits present: in "\x1b" the index stands on the x at 1, and 1 + 2 is
            // still below the size of 4. The digits must be hexadecimal, since std::stoi throws
            // when it finds no number.
            plain += '\t';
        } else if (code == 'x' && at + 2 < text.size()) {
            plain += static_cast<char>(std::stoi(std::string(text.substr(at + 1, 2)), nullptr, 16));
            at += 2;
        } else {
            // Any other code stands for itself, which is how a doubled backslash becomes a single
            // one.
            plain += code;
        }
    }
    return plain;
}

std::string EscapedText(std::string_view text)
{
    std::string escaped;
    for (const char character : text) {
        // Unsigned, because plain char may be signed: a UTF-8 byte such as 0xC3 would then be
        // negative, pass for a control character below 0x20 and be escaped.
        const auto byte = static_cast<unsigned char>(character);
        if (character == '\\') {
            escaped += "\\\\";
        } else if (character == '\n') {
            escaped += "\\n";
        } else if (character == '\t') {
            escaped += "\\t";
        } else if (byte < 0x20 || byte == 0x7F) {
            char code[8];
            std::snprintf(code, sizeof code, "\\x%02x", byte);
            escaped += code;
        } else {
            escaped += character;
        }
    }
    return escaped;
}

Reference::Reference(char separator, std::string_view program)
    : store_(form::StartState(separator), *this, *this), title_(form::ApplicationTitle(program))
{
    // Sent from the body, not the initialisers: the store calls back into this object, and Draw
    // writes click flags that are declared after store_ and so are initialised later.
    store_.Dispatch(form::Activate{});
}

// Works on the two click marks only. The per-field mark goes when that field's text or caret
// changes; the mark for the focused field goes when its caret changes or the focus moves, but not
// on a change of text alone.
void Reference::Draw(const form::WindowState& /*state*/, const form::DrawChanges& changes)
{
    // Anything the form places itself is known again.
    for (std::size_t index = 0; index < kFieldCount; ++index) {
        if (changes.text.at(index) || changes.caret.at(index)) {
            placedByClick_.at(index) = false;
        }
    }
    if (const auto field = form::FieldOf(store_.State().focus)) {
        if (changes.caret.at(static_cast<std::size_t>(*field)) || changes.focus) {
            caretByClick_ = false;
        }
    }
}

bool Reference::Run(std::string_view line)
{
    const std::size_t space = line.find(' ');
    const std::string_view verb = line.substr(0, space);
    // Only the first space separates, so blanks in the text survive: "type  8 " leaves " 8 " as
    // the rest. A verb without a space has an empty rest.
    const std::string_view rest = space == std::string_view::npos ? "" : line.substr(space + 1);
    const form::WindowState& state = store_.State();
    // Comes before the box's own keys, so that after closing even "confirm" and "copy" are
    // refused.
    if (closed_) {
        return false;
    }
    if (state.errorMessage) {
        // The box is modal: only its own keys reach anything.
        if (verb == "copy") {
            clipboard_ = form::CopiedFromErrorBox(form::ErrorBoxFor(*state.errorMessage), 0, 0);
            return true;
        }
        if (verb == "confirm") {
            store_.Dispatch(form::CloseErrorBox{});
            // The window active again, its focus where it was.
            store_.Dispatch(form::MoveFocus{state.focus, FocusReason::WindowActivation});
            store_.Dispatch(form::Activate{});
            return true;
        }
        return false;
    }
    if (verb == "click") {
        const auto control = ShownControlNamed(state, rest);
        if (!control) {
            return false;
        }
        // The mouse gives the focus when the button goes down, and clicks when it comes up.
        const bool intoField = form::FieldOf(*control).has_value();
        // Has to come before the click marks are set: a Draw caused by this event clears
        // caretByClick_ when the focus changes, and would wipe out a mark set earlier.
        store_.Dispatch(form::MoveFocus{*control, FocusReason::Mouse, 0});
        if (intoField) {
            caretByClick_ = true;
            placedByClick_.at(static_cast<std::size_t>(*form::FieldOf(*control))) = true;
        } else if (*control == Control::Rges_CheckBox1) {
            // A click on the check box turns the option round, so the new value is the opposite of
            // the one in the store.
            store_.Dispatch(form::SetTotalOption{!store_.State().withTotal});
        } else if (*control != Control::RadioGroup1) {
            // The direction group is left out above: a click on it gives the focus and nothing
            // more, while "direction" picks an item.
            store_.Dispatch(form::ClickButton{*control});
        }
        return true;
    }
    if (verb == "direction" && (rest == "0" || rest == "1")) {
        store_.Dispatch(form::MoveFocus{Control::RadioGroup1, FocusReason::Mouse});
        store_.Dispatch(form::SelectDirection{rest == "0" ? Direction::DeltaToStar : Direction::StarToDelta});
        return true;
    }
    if (verb == "tab" || verb == "backtab") {
        const form::KeyDecision decision = form::DecideKey(state, form::Key::Tab, {.shift = verb == "backtab"});
        if (decision.event) {
            store_.Dispatch(*decision.event);
        }
        // True even when the key leads to no event: the user can still press it, and the window
        // must then show the same state.
        return true;
    }
    if (verb == "key") {
        const auto press = form::KeyPressNamed(rest);
        if (!press || press->key == form::Key::Tab) {
            return false;  // Tab is "tab" or "backtab"
        }
        const auto [key, modifiers] = *press;
        // Tab was refused above and the two keys named here are excluded, so what remains counts
        // as an arrow.
        const bool arrow = key != form::Key::Enter && key != form::Key::Escape;
        const form::KeyDecision decision = form::DecideKey(state, key, modifiers);
        if (arrow && decision.toolkitActs) {
            return false;  // the toolkit's own, which moves a cursor the reference does not follow
        }
        if (decision.event) {
            store_.Dispatch(*decision.event);
        }
        return true;
    }
    // Acts on whatever has the focus. In an edit field a space would be text, so the default
    // refuses it there.
    if (verb == "space") {
        switch (state.focus) {
        case Control::BitBtn1:
        case Control::BitBtn2:
        case Control::BitBtn3:
            store_.Dispatch(form::ClickButton{state.focus});
            return true;
        case Control::Rges_CheckBox1:
            store_.Dispatch(form::SetTotalOption{!state.withTotal});
            return true;
        case Control::RadioGroup1:
            store_.Dispatch(form::SelectDirection{form::TabStopItem(state)});
            return true;
        default:
            return false;
        }
    }
    // An empty "type" is allowed and empties the field, whereas an empty "paste" falls through to
    // the refusal at the end.
    if (verb == "type" || (verb == "paste" && !rest.empty())) {
        const auto field = form::FieldOf(state.focus);
        if (!field || state.field(*field).readOnly) {
            return false;
        }
        const std::string text = UnescapedText(rest);
        // Only pasting changes the clipboard; typed text leaves the last copied or pasted one in
        // place.
        if (verb == "paste") {
            clipboard_ = text;
        }
        store_.Dispatch(form::EditText{*field, text, form::CharacterCount(text)});
        // Needed besides Draw, which keeps this mark when only the text changed. The whole text is
        // replaced and the cursor's place is given with the event, so it is known again.
        caretByClick_ = false;
        return true;
    }
    return false;
}

std::string Reference::StateJson() const
{
    const form::WindowState& state = store_.State();
    std::ostringstream out;
    out << "{\"fields\": {";
    // The index is the Field's value, and the state's fields, the change flags passed to Draw and
    // placedByClick_ are all read by it. They must keep the same order, or a field is reported
    // under another's name.
    for (std::size_t index = 0; index < kFieldCount; ++index) {
        const form::FieldState& field = state.fields.at(index);
        out << (index == 0 ? "" : ", ") << JsonString(ControlName(form::EditOf(static_cast<Field>(index))))
            << ": {\"text\": " << JsonString(field.text) << ", \"readOnly\": " << (field.readOnly ? "true" : "false")
            << ", \"visible\": " << (field.visible ? "true" : "false")
            << ", \"background\": " << JsonString(ColourText(field.background))
            << ", \"textColour\": " << JsonString(ColourText(field.textColour)) << ", \"cursor\": ";
        // A shown field without the focus shows its text from its cursor on; unknown where the
        // mouse put it.
        if (field.visible && form::FieldOf(state.focus) != static_cast<Field>(index) && !placedByClick_.at(index)) {
            out << field.caret.cursor;
        } else {
            out << "null";
        }
        out << "}";
    }
    out << "}, \"direction\": " << static_cast<int>(state.direction)
        << ", \"total\": " << (state.withTotal ? "true" : "false")
        << ", \"focus\": " << JsonString(ControlName(state.focus))
        << ", \"default\": " << JsonString(ControlName(form::DefaultButton(state))) << ", \"caret\": ";
    if (const auto field = form::FieldOf(state.focus)) {
        const form::Caret caret = state.field(*field).caret;
        // The store's caret is not the real one after a click, since the place depends on the
        // view's font and layout, so a word stands in for the numbers.
        if (caretByClick_) {
            out << "{\"cursor\": \"click\", \"anchor\": \"click\"}";
        } else {
            out << "{\"cursor\": " << caret.cursor << ", \"anchor\": " << caret.anchor << "}";
        }
    } else {
        out << "null";
    }
    out << ", \"texts\": {";
    const char* comma = "";
    for (const form::ControlLayout& layout : form::kControls) {
        if (!layout.text.empty() && layout.kind != form::ControlKind::Edit) {
            out << comma << JsonString(layout.name) << ": " << JsonString(layout.text);
            comma = ", ";
        }
    }
    // Each item writes its comma first without asking, which relies on at least one control above
    // having written a text.
    for (std::size_t item = 0; item < form::kDirectionItems.size(); ++item) {
        out << ", \"item" << item << "\": " << JsonString(form::kDirectionItems.at(item));
    }
    out << "}, \"box\": ";
    if (state.errorMessage) {
        out << "{\"title\": " << JsonString(title_)
            << ", \"text\": " << JsonString(form::ShownText(form::ErrorBoxFor(*state.errorMessage)))
            << ", \"button\": " << JsonString(form::kErrorBoxButton) << "}";
    } else {
        out << "null";
    }
    out
        << ", \"clipboard\": " << (clipboard_ ? JsonString(*clipboard_) : "null")
        << ", \"closed\": " << (closed_ ? "true" : "false") << "}";
    return out.str();
}

namespace {

// The directed scripts: what a random script meets only by luck, in a few actions.
// Seed 0: a long text that fails is shortened in the middle of the box's quote, and Ctrl+C copies
// the whole message; a text with a right-to-left override stays inside its quote; a calculation
// writes results, whose first digits the fields show; Escape empties filled fields; pasted texts
// count as typed ones; the total option with its own fields; the other direction.
// Seed 1, read with ",": "2,5" is a number, "1.5" is refused, results are written with a point.
const std::vector<std::string>& DirectedLines(std::uint32_t seed)
{
    // The literal is split before the 9 because a hex escape takes every hex digit that follows:
    // unsplit, the 9 would become part of the last byte's escape.
    static const std::vector<std::string> kPoint = {
        "click Edit1", "type " + std::string(400, 'W'), "click BitBtn2", "copy", "confirm",
        "click Edit1", "type " + EscapedText("\xC3\xA4\xE2\x80\xAE" "9"), "key Enter", "copy", "confirm",
        "type 12345678901234567890", "tab", "type 98765432109876543210", "tab", "type 1e-5", "key Enter",
        "key Escape", "click Edit1", "paste 40", "tab", "paste 60", "tab", "type 20", "key Enter",
        "click Rges_CheckBox1", "click Edit7", "type 4.7", "tab", "paste 10", "click BitBtn2", "direction 1",
        "paste 20", "tab", "paste 10", "tab", "type 5", "key Enter", "key Escape",
    };
    static const std::vector<std::string> kComma = {
        "click Edit1", "type 2,5", "key Enter", "click Edit2", "paste 1.5", "key Enter", "confirm",
        "type 4,7", "key Enter", "click Rges_CheckBox1", "click Edit7", "paste 0,5", "tab", "type 1,5",
        "key Enter", "direction 1", "paste 6,6666666667", "tab", "type 2,5", "tab", "type 1e3", "key Enter",
        "key Escape",
    };
    return seed == 0 ? kPoint : kComma;
}

// Plays the lines on a Reference as well, so a directed line that the form no longer accepts stops
// with an exception naming it, instead of reaching a view's test as an action that cannot be done.
std::vector<std::string> DirectedScript(std::uint32_t seed, int count)
{
    Reference reference(SeparatorOf(seed));
    std::vector<std::string> script;
    for (const std::string& line : DirectedLines(seed)) {
        if (static_cast<int>(script.size()) == count) {
            break;
        }
        if (!reference.Run(line)) {
            throw std::logic_error("the directed script's line cannot run: " + line);
        }
        script.push_back(line);
    }
    return script;
}

}  // namespace

// Seeds 1, 2, 5 and 8 give a comma; 0, 3, 4, 6 and 7 give a point.
char SeparatorOf(std::uint32_t seed)
{
    return seed == 1 || (seed >= 2 && seed % 3 == 2) ? ',' : '.';
}

std::vector<std::string> GenerateScript(std::uint32_t seed, int count)
{
    if (seed <= 1) {
        return DirectedScript(seed, count);
    }
    std::mt19937 random(seed);
    // Gives 0 to range - 1, so range must be at least 1. All choices draw from one generator:
    // adding, removing or reordering a pick changes the rest of the script for every random seed.
    const auto pick = [&random](int range) { return std::uniform_int_distribution<int>(0, range - 1)(random); };
    static const std::vector<std::string> kTexts = {
        "40", "60", "20", "2,5", "1.5", "abc", "", "-3", "0", "1e3", "10", "4,7", "7", " 8 ", "1e400", "0,0", "1e-5",
        "12345678901234567890", "\xC3\xA4\xE2\x80\xAE" "9",  // a letter and a right-to-left override
    };
    Reference reference(SeparatorOf(seed));
    std::vector<std::string> script;
    int attempts = 0;
    // Refused lines use up attempts too. The limit, 5000 for a count of 50, ends the loop when
    // hardly anything is accepted, so a script can come out shorter than count.
    while (static_cast<int>(script.size()) < count && !reference.Closed() && attempts < count * 100) {
        ++attempts;
        std::string line;
        if (reference.BoxOpen()) {
            // Copying leaves the box open, so several copies may follow one another before a
            // confirm closes it.
            line = pick(3) == 0 ? "copy" : "confirm";
        } else {
            // Of 13 equally likely values, four give texts, two give keys and the two without a
            // case, 10 and 11, give the space bar.
            switch (pick(13)) {
            case 0:
            case 1:
            case 2:
            case 12: {
                std::string text;
                if (pick(10) == 0) {
                    // Between 300 and 2099 characters, either a valid run of digits or letters
                    // that are no number.
                    text = std::string(static_cast<std::size_t>(300 + pick(1800)), pick(2) == 0 ? '7' : 'W');
                } else {
                    text = kTexts.at(static_cast<std::size_t>(pick(static_cast<int>(kTexts.size()))));
                }
                // A quarter of the texts pasted; the clipboard never empty.
                line = (pick(4) == 0 && !text.empty() ? "paste " : "type ") + EscapedText(text);
                break;
            }
            case 3: {
                // May name a field that is hidden at the moment; Run refuses the click then and
                // the line is dropped.
                const auto field = static_cast<Field>(pick(static_cast<int>(kFieldCount)));
                line = "click " + std::string(ControlName(form::EditOf(field)));
                break;
            }
            case 4: {
                // "Schließen" rarely: it ends the script.
                static constexpr std::string_view kButtons[] = {"BitBtn2", "BitBtn3", "BitBtn2", "BitBtn3", "BitBtn1"};
                // BitBtn1 stands last, at index 4, and is within reach only when the inner pick
                // allows five: 1/10 * 1/5, or one button click in fifty. It must stay last for
                // this to hold.
                line = "click " + std::string(kButtons[pick(pick(10) == 0 ? 5 : 4)]);
                break;
            }
            case 5:
                line = "direction " + std::to_string(pick(2));
                break;
            case 6:
                line = "click Rges_CheckBox1";
                break;
            case 7:
                line = pick(3) == 0 ? "backtab" : "tab";
                break;
            case 8:
            case 9: {
                static constexpr std::string_view kKeys[] = {"Enter", "Escape", "Enter", "Up", "Down", "Left", "Right"};
                line = "key " + std::string(kKeys[pick(7)]);
                if (pick(3) == 0) {
                    static constexpr std::string_view kModifiers[] = {" shift", " ctrl", " alt", " meta"};
                    line += kModifiers[pick(4)];
                }
                break;
            }
            default:
                line = "space";
                break;
            }
        }
        // Run both tests the line and moves the reference on, so the next line is chosen from the
        // state after this one. A click that closes the window is still kept, as the script's last
        // line.
        if (reference.Run(line)) {
            script.push_back(line);
        }
    }
    return script;
}

}  // namespace korvalin::conformance
