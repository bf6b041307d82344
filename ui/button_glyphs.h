#pragma once

#include <QIcon>

namespace korvalin::ui {

enum class ButtonGlyph { Close, Ok, Cancel };

// The glyphs of the three buttons, drawn as vector shapes at whatever size and screen scale the
// button asks for: a door for closing, a green check mark for OK, a red cross for cancel.
// Drawing them costs far less at start-up than looking them up in the desktop's icon theme.
QIcon GlyphIcon(ButtonGlyph glyph);

// The program's own icon (a delta with its star inside), drawn as data/korvalin.svg draws it for
// the desktop's icon theme, sharp at any size.
QIcon ApplicationIcon();

}  // namespace korvalin::ui
