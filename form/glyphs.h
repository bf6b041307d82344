#pragma once

#include <vector>

#include "form/colours.h"
#include "form/layout.h"
#include "form/network_drawing.h"

// The buttons' glyphs as shapes on a kGlyphGrid x kGlyphGrid grid, for every view to draw with its
// own toolkit at the size its button asks for: a door for closing, a green check mark for OK, a red
// cross for cancel.
namespace korvalin::form {

inline constexpr double kGlyphGrid = 16;

// A line through points, `width` wide with round ends and joins; closed back to its first point
// when `closed`.
struct GlyphStroke {
    std::vector<PointF> points;
    bool closed = false;
    double width = 0;
    Colour colour;
};

// A polygon filled with `fill` and outlined `outlineWidth` wide in `outline`.
struct GlyphPolygon {
    std::vector<PointF> points;
    Colour fill;
    double outlineWidth = 0;
    Colour outline;
};

// A filled circle.
struct GlyphDisc {
    PointF centre;
    double radius = 0;
    Colour colour;
};

// Drawn in this order: strokes, then polygons, then discs.
struct GlyphShapes {
    std::vector<GlyphStroke> strokes;
    std::vector<GlyphPolygon> polygons;
    std::vector<GlyphDisc> discs;
};

// The shapes of a glyph; Glyph::None has none.
const GlyphShapes& ShapesOf(Glyph glyph);

}  // namespace korvalin::form
