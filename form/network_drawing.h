#pragma once

#include <string_view>
#include <vector>

#include "form/colours.h"

// The picture of both networks as shapes, in pixels of the 514 x 303 drawing at 96 dots per inch,
// for each view to draw with its own toolkit at any scale: on the left the delta Rd1, Rd2, Rd3
// completed to a bridge by R4 and R5, on the right the equivalent star Rs1, Rs2, Rs3 with the same
// R4 and R5. R4 and R5 are grey: they belong to the optional total only.
namespace korvalin::form {

struct PointF {
    double x = 0;
    double y = 0;
    friend constexpr bool operator==(const PointF&, const PointF&) = default;
};

struct RectF {
    double left = 0;
    double top = 0;
    double width = 0;
    double height = 0;
    friend constexpr bool operator==(const RectF&, const RectF&) = default;
};

// A straight wire, drawn wireWidth wide with flat ends.
struct Wire {
    PointF from;
    PointF to;
    Colour colour;
};

// A resistor: a box filled with `fill` and outlined wireWidth wide in `colour`.
struct ResistorBox {
    RectF bounds;
    Colour colour;
    Colour fill;
};

// A junction or terminal: a filled circle.
struct Dot {
    PointF centre;
    double radius = 0;
    Colour colour;
};

enum class TextAlign { Left, Centre, Right };

// A resistor's name, vertically centred in its rectangle and aligned within it as given.
struct Caption {
    RectF bounds;
    std::string_view text;
    TextAlign align = TextAlign::Left;
    Colour colour;
};

struct NetworkDrawing {
    double width = 0;   // the drawing's own size; the picture control may clip its right edge
    double height = 0;
    Colour background;  // filled first, over the whole drawing
    double wireWidth = 0;
    double captionPixels = 0;  // the captions' font height, in the window's sans font
    std::vector<Wire> wires;
    std::vector<ResistorBox> boxes;  // drawn over the wires
    std::vector<Dot> dots;           // drawn over the boxes
    std::vector<Caption> captions;   // drawn last
};

// The drawing; the same every call. Draw background, wires, boxes, dots, then captions.
const NetworkDrawing& TheNetworkDrawing();

}  // namespace korvalin::form
