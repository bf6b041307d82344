/*
 * Describes the three button pictures as plain coordinates, built once and handed out by
 * reference, so that drawing code can scale them without a copy of its own.
 */
#include "form/glyphs.h"

namespace korvalin::form {
namespace {

constexpr double kLineWidth = 2.6;
constexpr double kOutlineWidth = 1.2;
constexpr Colour kGreen = Rgb(0, 128, 0);
constexpr Colour kCrossRed = Rgb(200, 0, 0);

GlyphShapes Ok()
{
    return {{{{{2.5, 8.5}, {6.5, 12.5}, {13.5, 3.5}}, false, kLineWidth, kGreen}}, {}, {}};
}

GlyphShapes Cancel()
{
    return {{{{{3.5, 3.5}, {12.5, 12.5}}, false, kLineWidth, kCrossRed},
             {{{12.5, 3.5}, {3.5, 12.5}}, false, kLineWidth, kCrossRed}},
            {},
            {}};
}

GlyphShapes Close()
{
    // A door frame with the door swung open towards the viewer, and its knob.
    return {{{{{4.5, 1.5}, {13.5, 1.5}, {13.5, 14.5}, {4.5, 14.5}}, true, kOutlineWidth, kBlack}},
            {{{{4.5, 1.5}, {9.5, 3.5}, {9.5, 15.5}, {4.5, 14.5}}, Rgb(128, 64, 0), kOutlineWidth, kBlack}},
            {{{8.2, 8.8}, 0.9, Rgb(255, 220, 0)}}};
}

}  // namespace

const GlyphShapes& ShapesOf(Glyph glyph)
{
    // All four are built on the first call, whichever glyph is asked for, and live until the
    // program ends, so the returned reference stays valid.
    static const GlyphShapes none;
    static const GlyphShapes close = Close();
    static const GlyphShapes ok = Ok();
    static const GlyphShapes cancel = Cancel();
    switch (glyph) {
    case Glyph::Close:
        return close;
    case Glyph::Ok:
        return ok;
    case Glyph::Cancel:
        return cancel;
    // None and a value outside the enum both end at the empty shapes.
    case Glyph::None:
        break;
    }
    return none;
}

}  // namespace korvalin::form
