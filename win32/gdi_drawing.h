#pragma once

#include <windows.h>

#include "form/colours.h"
#include "form/layout.h"

// The window's drawn parts in GDI, at any screen scale: the network picture and the buttons'
// glyphs.
namespace korvalin::win32 {

// A layout colour as a GDI colour; desktop colours come from the system's current scheme.
COLORREF ToColorRef(form::Colour colour);

// Draws the picture of both networks with its top-left corner at the origin of dc, every length
// multiplied by scale; font is the window's sans font face name.
void DrawNetworkPicture(HDC dc, double scale, const wchar_t* fontFace);

// The glyph's shapes (form::ShapesOf) as an icon of size x size pixels (16 at 96 dots per inch);
// the caller destroys it.
HICON CreateGlyphIcon(form::Glyph glyph, int size);

}  // namespace korvalin::win32
