#pragma once

#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "form/main_form.h"
#include "form/update.h"

// The texts that carry the form across a boundary: the names of controls, keys, modifiers, focus
// reasons and directions; an event as one line of text (the page's script to its module, and the
// tests that speak for it); and a JSON string for the steps and state lines written back. Every
// view and test reads and writes these names here, so that no two of them spell one differently.
namespace korvalin::form {

// A name and the value it stands for, in a table read both ways.
template <class Value, std::size_t Count>
using NameTable = std::array<std::pair<std::string_view, Value>, Count>;

//   NamedIn(kKeyNames, "Escape") -> Key::Escape     NamedIn(kKeyNames, "Space") -> nullopt
template <class Value, std::size_t Count>
constexpr std::optional<Value> NamedIn(const NameTable<Value, Count>& table, std::string_view name)
{
    for (const auto& [entry, value] : table) {
        if (entry == name) {
            return value;
        }
    }
    return std::nullopt;
}

//   NameIn(kDirectionNames, Direction::StarToDelta) -> "StarToDelta"; "" for a value not listed
template <class Value, std::size_t Count>
constexpr std::string_view NameIn(const NameTable<Value, Count>& table, Value value)
{
    for (const auto& [entry, named] : table) {
        if (named == value) {
            return entry;
        }
    }
    return "";
}

inline constexpr NameTable<Key, 7> kKeyNames = {{{"Enter", Key::Enter},
                                                 {"Escape", Key::Escape},
                                                 {"Up", Key::Up},
                                                 {"Down", Key::Down},
                                                 {"Left", Key::Left},
                                                 {"Right", Key::Right},
                                                 {"Tab", Key::Tab}}};
// In the order an event text lists the modifiers held.
inline constexpr NameTable<bool Modifiers::*, 4> kModifierNames = {{{"shift", &Modifiers::shift},
                                                                    {"ctrl", &Modifiers::control},
                                                                    {"alt", &Modifiers::alt},
                                                                    {"meta", &Modifiers::meta}}};
inline constexpr NameTable<FocusReason, 4> kFocusReasonNames = {
    {{"Keyboard", FocusReason::Keyboard},
     {"Program", FocusReason::Program},
     {"Mouse", FocusReason::Mouse},
     {"WindowActivation", FocusReason::WindowActivation}}};
// In the order of the direction items (kDirectionItems).
inline constexpr NameTable<Direction, 2> kDirectionNames = {
    {{"DeltaToStar", Direction::DeltaToStar}, {"StarToDelta", Direction::StarToDelta}}};

//   KeyNamed("Escape") -> Key::Escape     KeyNamed("Space") -> nullopt
std::optional<Key> KeyNamed(std::string_view name);
// Sets the modifier named "shift", "ctrl", "alt" or "meta"; false (nothing set) for another word.
bool HoldModifierNamed(Modifiers& modifiers, std::string_view name);
// A key and the modifiers held with it, as words: "KEY MOD...", the modifiers in any order.
//   KeyPressNamed("Enter ctrl shift") -> PressKey{Key::Enter, {.shift = true, .control = true}}
//   KeyPressNamed("Tab shift") -> PressKey{Key::Tab, {.shift = true}}
//   KeyPressNamed("Space") -> nullopt     KeyPressNamed("Enter super") -> nullopt
std::optional<PressKey> KeyPressNamed(std::string_view words);

// A control by its layout name ("Edit4", "BitBtn2", "RadioGroup1"); Control::None is "none".
//   ControlName(Control::Edit4) -> "Edit4"     ControlOfName("Label1") -> nullopt (takes no focus)
std::string_view ControlName(Control control);
std::optional<Control> ControlOfName(std::string_view name);

// The separator numbers are read with, from the decimal part of a number as the user's language
// writes it (the browser's Intl.NumberFormat): "," in German, "." in English, and "." for anything
// the number syntax cannot use (several characters, a digit, a space).
//   SeparatorOf(",") -> ','     SeparatorOf("٫") -> '.'     SeparatorOf("") -> '.'
char SeparatorOf(std::string_view decimalText);

// An event as text, one line: a verb and its words, a text always last (it may hold spaces).
// Names are the tables' above; cursors in characters (code points), at most nine digits.
//   activate                          Activate
//   click BitBtn2                     ClickButton
//   direction StarToDelta             SelectDirection
//   total 1                           SetTotalOption (0 or 1)
//   edit 3 5 12345                    EditText{Rs1, "12345", cursor 5}: field index, cursor, text
//   focus Edit2 Mouse 1               MoveFocus
//   key Enter shift ctrl alt meta     PressKey, the modifiers held (any, in any order); Shift+Tab
//                                     is "key Tab shift"
//   close-box                         CloseErrorBox
//   separator ,                       ChangeDecimalSeparator{SeparatorOf(",")}
//   restart                           Restart
// nullopt for a text that is no event (an unknown verb or name, a word too many or missing).
std::optional<Event> ParseEvent(std::string_view text);

// The text ParseEvent reads as this event, in one spelling: modifiers in the order shift, ctrl,
// alt, meta.
//   EventText(PressKey{Key::Escape, {.control = true}}) -> "key Escape ctrl"
//   EventText(EditText{Field::Rd2, "2,5", 3}) -> "edit 1 3 2,5"
// ParseEvent(EventText(event)) == event for every event ParseEvent gives: a separator the number
// syntax can use (IsUsableSeparator) and cursors below a billion.
std::string EventText(const Event& event);

// Text as a JSON string, quoted: '"' and '\' escaped, every control character (and DEL) as
// \u00XX with lower-case digits; all else, UTF-8 included, as it stands.
//   JsonString("a\"b") -> "\"a\\\"b\""     JsonString("\n") -> "\"\\u000a\""
std::string JsonString(std::string_view text);
void AppendJsonString(std::string& out, std::string_view text);

}  // namespace korvalin::form
