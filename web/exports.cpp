// What the page's script calls, with plain C types: one function per event, whatever the event
// (korvalin_dispatch), so that each of the user's inputs crosses into the module once. Texts in
// are UTF-8 in the module's input buffer, which the script writes before the call; texts out are
// UTF-8, NUL-terminated, valid until the next call.
#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "form/error_reporting.h"
#include "form/event_text.h"
#include "web/page_form.h"

namespace {

using korvalin::web::PageForm;

std::unique_ptr<PageForm>& Page()
{
    static std::unique_ptr<PageForm> page = std::make_unique<PageForm>('.');
    return page;
}

// Where the script writes the text of the next call; 4 KiB hold every event but a long paste.
std::vector<char>& Input()
{
    static std::vector<char> input(4096);
    return input;
}

std::string_view InputText(int length)
{
    if (length < 0 || static_cast<std::size_t>(length) > Input().size()) {
        return {};
    }
    return {Input().data(), static_cast<std::size_t>(length)};
}

}  // namespace

extern "C" {

// The input buffer, with room for at least `length` bytes; its place changes when it grows.
char* korvalin_input(int length)
{
    if (length > 0 && static_cast<std::size_t>(length) > Input().size()) {
        Input().resize(static_cast<std::size_t>(length));
    }
    return Input().data();
}

int korvalin_input_size()
{
    return static_cast<int>(Input().size());
}

const char* korvalin_layout()
{
    return PageForm::Layout().c_str();
}

// Starts afresh: the state the window is first shown in, reading numbers with the separator of
// the decimal text in the input (form::SeparatorOf).
void korvalin_start(int length)
{
    Page() = std::make_unique<PageForm>(korvalin::form::SeparatorOf(InputText(length)));
}

// The event text in the input (form/event_text.h, ParseEvent), run: its step as JSON.
const char* korvalin_dispatch(int length)
{
    return Page()->Dispatch(InputText(length)).c_str();
}

// The whole state as one step's drawing.
const char* korvalin_draw_all()
{
    return Page()->DrawAll().c_str();
}

// Ctrl+C in the error box: what it copies for a selection from start to end (characters of the
// shown text; equal for none), as a JSON string: the message may hold a NUL character.
const char* korvalin_copied_from_error_box(int start, int end)
{
    static std::string copied;
    copied = korvalin::form::JsonString(Page()->CopiedFromErrorBox(static_cast<std::size_t>(start < 0 ? 0 : start),
                                                                  static_cast<std::size_t>(end < 0 ? 0 : end)));
    return copied.c_str();
}

// The reason the form gives a focus change (form::ReasonForFocus), as its index in the layout's
// codes.focusReasons.
int korvalin_focus_reason(int windowComingBack, int mouseButton, int key)
{
    namespace form = korvalin::form;
    const form::FocusReason reason =
        form::ReasonForFocus({.windowComingBack = windowComingBack != 0, .mouseButton = mouseButton != 0, .key = key != 0});
    for (std::size_t index = 0; index < form::kFocusReasonNames.size(); ++index) {
        if (form::kFocusReasonNames[index].second == reason) {
            return static_cast<int>(index);
        }
    }
    return -1;
}

// How wide the error box's text may grow, in CSS pixels (form::ErrorBoxTextWidth).
int korvalin_error_box_text_width(int averageCharacterWidth, int availableWidth)
{
    return korvalin::form::ErrorBoxTextWidth(averageCharacterWidth, availableWidth);
}

}  // extern "C"
