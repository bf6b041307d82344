// The functions the page's script calls, one per event, with plain C types. Texts in and out are
// UTF-8; a returned text stays valid until the next call.
#include <cstddef>
#include <optional>
#include <string_view>

#include "web/page_form.h"

namespace {

using korvalin::Direction;
using korvalin::Field;
using korvalin::kFieldCount;
using korvalin::web::FromCode;
using korvalin::web::PageForm;
namespace form = korvalin::form;

// Every function that takes an event runs one, this one when its arguments name none, so that
// the step the page reads after it is always the step of that call.
form::WindowState Unchanged(const form::WindowState& state)
{
    return state;
}

PageForm& Page()
{
    static PageForm page('.');
    return page;
}

}  // namespace

extern "C" {

const char* korvalin_layout()
{
    return PageForm::Layout().c_str();
}

const char* korvalin_state()
{
    return Page().StateJson().c_str();
}

// Starts afresh: the state the window is first shown in, reading numbers with the separator of
// decimalText (see PageForm::SeparatorOf).
void korvalin_start(const char* decimalText)
{
    Page() = PageForm(PageForm::SeparatorOf(decimalText));
}

void korvalin_change_separator(const char* decimalText)
{
    const char separator = PageForm::SeparatorOf(decimalText);
    Page().Handle([separator](const form::WindowState& state) { return form::ChangeDecimalSeparator(state, separator); });
}

void korvalin_activate()
{
    Page().Handle(form::Activate);
}

void korvalin_click(const char* controlName)
{
    const form::Control button = PageForm::ControlNamed(controlName);
    Page().Handle([button](const form::WindowState& state) { return form::ClickButton(state, button); });
}

// key: a code of the layout's "codes.keys". Whether the window took the key (form::WindowTakesKey):
// a key it does not take belongs to the browser, which the script then leaves it to.
int korvalin_key(int key, int shift, int control, int alt)
{
    const std::optional<form::Key> which = FromCode(korvalin::web::kKeyCodes, key);
    const form::Modifiers modifiers{shift != 0, control != 0, alt != 0};
    if (!which) {
        Page().Handle(Unchanged);
        return 0;
    }
    Page().Handle([which, modifiers](const form::WindowState& state) { return form::PressKey(state, *which, modifiers); });
    return form::WindowTakesKey(*which, modifiers) ? 1 : 0;
}

// direction: a code of the layout's "codes.directions".
void korvalin_select_direction(int direction)
{
    const std::optional<Direction> which = FromCode(korvalin::web::kDirectionCodes, direction);
    if (!which) {
        Page().Handle(Unchanged);
        return;
    }
    Page().Handle([which](const form::WindowState& state) { return form::SelectDirection(state, *which); });
}

void korvalin_set_total(int checked)
{
    Page().Handle([checked](const form::WindowState& state) { return form::SetTotalOption(state, checked != 0); });
}

// The text with its length in bytes: a field text may hold a NUL character.
void korvalin_edit_text(int field, const char* text, int length)
{
    if (field < 0 || static_cast<unsigned>(field) >= kFieldCount || length < 0) {
        Page().Handle(Unchanged);
        return;
    }
    const auto which = static_cast<Field>(field);
    const std::string_view value(text, static_cast<std::size_t>(length));
    Page().Handle([which, value](const form::WindowState& state) { return form::EditText(state, which, value); });
}

void korvalin_move_focus(const char* controlName)
{
    const form::Control control = PageForm::ControlNamed(controlName);
    Page().Handle([control](const form::WindowState& state) { return form::MoveFocus(state, control); });
}

// Whether a field entered this way gets its whole text selected; reason: a code of the layout's
// "codes.focusReasons".
int korvalin_selects_text_on_entry(int reason)
{
    const std::optional<form::FocusReason> which = FromCode(korvalin::web::kFocusReasonCodes, reason);
    return which && form::SelectsTextOnEntry(*which) ? 1 : 0;
}

}  // extern "C"
