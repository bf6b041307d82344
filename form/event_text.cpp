/*
 * Converts window events to one-line texts and back, and writes strings as JSON. A line is a verb
 * followed by words parted by single spaces: EventText picks a Writer overload for the event, and
 * ParseEvent takes the words off the front again with NextWord. Both directions share the same
 * name tables and the layout's control names, so a renamed entry changes reading and writing
 * together. Text that does not fit the form gives nothing instead of throwing.
 */
#include "form/event_text.h"

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

#include "form/layout.h"

namespace korvalin::form {
namespace {

// The next word of text (up to a space), taken off its front.
std::string_view NextWord(std::string_view& text)
{
    // Without a space the whole text is the word and nothing remains. Two spaces in a row yield an
    // empty word between them, which Count refuses.
    const std::size_t space = text.find(' ');
    const std::string_view word = text.substr(0, space);
    text = space == std::string_view::npos ? std::string_view() : text.substr(space + 1);
    return word;
}

// A count of up to nine digits, so that it never overflows.
std::optional<std::size_t> Count(std::string_view word)
{
    // The largest accepted value, 999999999, fits even a 32-bit size_t.
    if (word.empty() || word.size() > 9 || word.find_first_not_of("0123456789") != std::string_view::npos) {
        return std::nullopt;
    }
    std::size_t count = 0;
    for (const char digit : word) {
        count = count * 10 + static_cast<std::size_t>(digit - '0');
    }
    return count;
}

// EventText for each event, by overload.
struct Writer {
    std::string operator()(const Activate& /*event*/) const { return "activate"; }
    std::string operator()(const Restart& /*event*/) const { return "restart"; }
    std::string operator()(const CloseErrorBox& /*event*/) const { return "close-box"; }
    std::string operator()(const ClickButton& event) const
    {
        return "click " + std::string(ControlName(event.button));
    }
    std::string operator()(const SelectDirection& event) const
    {
        return "direction " + std::string(NameIn(kDirectionNames, event.direction));
    }
    std::string operator()(const SetTotalOption& event) const
    {
        return event.checked ? "total 1" : "total 0";
    }
    std::string operator()(const ChangeDecimalSeparator& event) const
    {
        return "separator " + std::string(1, event.separator);
    }
    std::string operator()(const EditText& event) const
    {
        // The field's text goes last and unescaped, since it may contain spaces itself; ParseEvent
        // takes everything after the cursor as the text.
        return "edit " + std::to_string(static_cast<int>(event.field)) + " " + std::to_string(event.cursor) +
               " " + event.text;
    }
    std::string operator()(const MoveFocus& event) const
    {
        return "focus " + std::string(ControlName(event.control)) + " " +
               std::string(NameIn(kFocusReasonNames, event.reason)) + " " + std::to_string(event.cursor);
    }
    std::string operator()(const PressKey& event) const
    {
        std::string text = "key " + std::string(NameIn(kKeyNames, event.key));
        // Modifiers are written in table order, so the same set of held keys gives the same text.
        for (const auto& [name, held] : kModifierNames) {
            if (event.modifiers.*held) {
                text += ' ';
                text += name;
            }
        }
        return text;
    }
};

}  // namespace

std::optional<Key> KeyNamed(std::string_view name)
{
    return NamedIn(kKeyNames, name);
}

bool HoldModifierNamed(Modifiers& modifiers, std::string_view name)
{
    const auto held = NamedIn(kModifierNames, name);
    if (held) {
        // Reads as modifiers.*(*held): the optional is opened first, then the member pointer
        // inside it is applied. An unknown name leaves modifiers as they were.
        modifiers.** held = true;
    }
    return held.has_value();
}

std::optional<PressKey> KeyPressNamed(std::string_view words)
{
    const auto key = KeyNamed(NextWord(words));
    if (!key) {
        return std::nullopt;
    }
    PressKey press{*key, {}};
    while (!words.empty()) {
        // One unknown modifier rejects the whole key press, so no press comes back with a part of
        // its modifiers missing.
        if (!HoldModifierNamed(press.modifiers, NextWord(words))) {
            return std::nullopt;
        }
    }
    return press;
}

// A control that no layout entry has as its focus control is also written as "none".
std::string_view ControlName(Control control)
{
    if (control == Control::None) {
        return "none";
    }
    for (const ControlLayout& layout : kControls) {
        if (layout.focusControl == control) {
            return layout.name;
        }
    }
    return "none";
}

std::optional<Control> ControlOfName(std::string_view name)
{
    if (name == "none") {
        return Control::None;
    }
    for (const ControlLayout& layout : kControls) {
        // Entries without a focus control are passed over, so Control::None is returned for the
        // word "none" alone.
        if (layout.name == name && layout.focusControl != Control::None) {
            return layout.focusControl;
        }
    }
    return std::nullopt;
}

// Empty, longer or unusable text falls back to the point, so a "separator" line always parses.
char SeparatorOf(std::string_view decimalText)
{
    if (decimalText.size() == 1 && IsUsableSeparator(decimalText.front())) {
        return decimalText.front();
    }
    return '.';
}

std::optional<Event> ParseEvent(std::string_view text)
{
    std::string_view rest = text;
    const std::string_view verb = NextWord(rest);
    // Extra words fail this test, match no later verb either, and end at the final nullopt:
    // "restart now" is not a restart.
    if (verb == "activate" && rest.empty()) {
        return Activate{};
    }
    if (verb == "restart" && rest.empty()) {
        return Restart{};
    }
    if (verb == "close-box" && rest.empty()) {
        return CloseErrorBox{};
    }
    if (verb == "click") {
        if (const auto control = ControlOfName(rest)) {
            return ClickButton{*control};
        }
        return std::nullopt;
    }
    if (verb == "direction") {
        if (const auto direction = NamedIn(kDirectionNames, rest)) {
            return SelectDirection{*direction};
        }
        return std::nullopt;
    }
    if (verb == "total" && (rest == "0" || rest == "1")) {
        return SetTotalOption{rest == "1"};
    }
    if (verb == "separator") {
        return ChangeDecimalSeparator{SeparatorOf(rest)};
    }
    if (verb == "edit") {
        // Each NextWord call shortens rest, so field and cursor must be read in separate
        // statements in this order. "edit 0 3 1 2" gives field 0, cursor 3 and the text "1 2". The
        // cursor is not compared with the text's length.
        const auto field = Count(NextWord(rest));
        const auto cursor = Count(NextWord(rest));
        if (!field || *field >= kFieldCount || !cursor) {
            return std::nullopt;
        }
        return EditText{static_cast<Field>(*field), std::string(rest), *cursor};
    }
    if (verb == "focus") {
        const auto control = ControlOfName(NextWord(rest));
        const auto reason = NamedIn(kFocusReasonNames, NextWord(rest));
        const auto cursor = Count(NextWord(rest));
        // Anything left after the cursor makes the line invalid, unlike "edit", where the
        // remainder is the text.
        if (!control || !reason || !cursor || !rest.empty()) {
            return std::nullopt;
        }
        return MoveFocus{*control, *reason, *cursor};
    }
    if (verb == "key") {
        if (const auto press = KeyPressNamed(rest)) {
            return *press;
        }
        return std::nullopt;
    }
    return std::nullopt;
}

std::string EventText(const Event& event)
{
    // std::visit needs a matching overload for each alternative, so a new event type also needs
    // one in Writer.
    return std::visit(Writer{}, event);
}

void AppendJsonString(std::string& out, std::string_view text)
{
    static constexpr std::string_view kHexDigits = "0123456789abcdef";
    out += '"';
    for (const char character : text) {
        // The unsigned value matters: where char is signed, bytes from 0x80 on would be negative
        // and count as control characters. As it is, UTF-8 sequences pass through unchanged.
        const auto byte = static_cast<unsigned char>(character);
        if (character == '"' || character == '\\') {
            out += '\\';
            out += character;
        } else if (byte < 0x20 || byte == 0x7f) {
            out += "\\u00";
            out += kHexDigits[byte >> 4U];
            out += kHexDigits[byte & 0xfU];
        } else {
            out += character;
        }
    }
    out += '"';
}

std::string JsonString(std::string_view text)
{
    std::string out;
    AppendJsonString(out, text);
    return out;
}

}  // namespace korvalin::form
