#pragma once

#include <QIcon>

#include "form/layout.h"

namespace korvalin::ui {

// A button's glyph (form/glyphs.h), drawn at whatever size and screen scale the button asks for.
// Drawing it costs far less at start-up than looking it up in the desktop's icon theme.
QIcon GlyphIcon(form::Glyph glyph);

// The program's own icon (a delta with its star inside), drawn as data/korvalin.svg draws it for
// the desktop's icon theme, sharp at any size.
QIcon ApplicationIcon();

}  // namespace korvalin::ui
