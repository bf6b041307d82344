#pragma once

#include <string>

#include <windows.h>

#include "form/colours.h"
#include "form/layout.h"

// The window's drawn parts in GDI, at any screen scale: the network picture and the buttons'
// glyphs.
namespace korvalin::win32 {

// The window's sans font: the first of the layout's families the system has, else the system's
// dialog font.
const std::wstring& WindowFontFace();

// That font at a height of `pixels` (already scaled to the screen), bold or not; the caller
// deletes it.
HFONT CreateWindowFont(int pixels, bool bold);

// A layout colour as a GDI colour; desktop colours come from the system's current scheme.
COLORREF ToColorRef(form::Colour colour);

// Draws the picture of both networks with its top-left corner at the origin of dc, every length
// multiplied by scale; font is the window's sans font face name.
void DrawNetworkPicture(HDC dc, double scale, const wchar_t* fontFace);

// The glyph's shapes (form::ShapesOf) as an icon of size x size pixels (16 at 96 dots per inch);
// the caller destroys it.
HICON CreateGlyphIcon(form::Glyph glyph, int size);

}  // namespace korvalin::win32
