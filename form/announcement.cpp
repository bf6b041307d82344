/*
 * Builds the spoken result text by walking the fields in index order, keeping those that hold a
 * shown result and looking up each one's accessible name in the layout table.
 */
#include "form/announcement.h"

#include <algorithm>
#include <cstddef>
#include <stdexcept>
#include <string_view>

#include "form/layout.h"

namespace korvalin::form {
namespace {

std::string_view AccessibleNameOf(Field field)
{
    const Control edit = EditOf(field);
    const auto* control = std::find_if(kControls.begin(), kControls.end(),
                                       [edit](const ControlLayout& c) { return c.focusControl == edit; });
    if (control == kControls.end()) {
        // Reached only when the layout table has no entry for a field's edit control.
        throw std::logic_error("no control shows a field");
    }
    return control->accessibleName;
}

}  // namespace

std::string ResultAnnouncement(const WindowState& state)
{
    std::string text;
    for (std::size_t index = 0; index < kFieldCount; ++index) {
        const auto field = static_cast<Field>(index);
        const FieldState& shown = state.field(field);
        if (!shown.readOnly || !shown.visible || shown.text.empty()) {
            continue;
        }
        // Tests the text, not the index, because skipped fields would otherwise leave a leading
        // comma.
        if (!text.empty()) {
            text += ", ";
        }
        text += AccessibleNameOf(field);
        text += ' ';
        text += shown.text;
    }
    return text;
}

}  // namespace korvalin::form
