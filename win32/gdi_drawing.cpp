/*
 * Paints with GDI what the form code describes as plain data: the network picture straight onto a
 * device context, and a glyph as an icon by way of an enlarged bitmap. In both, a local lambda
 * scales the description's coordinates and rounds them to pixels, and ToColorRef turns its colours
 * into GDI ones. Pens, brushes and fonts made while drawing belong to a scope object that puts the
 * previous one back and then deletes them. The window's font face is looked up once and kept for
 * the life of the program. Icons and fonts that are returned belong to the caller.
 */
#include "win32/gdi_drawing.h"

#include <cmath>
#include <vector>

#include "form/glyphs.h"
#include "form/layout.h"
#include "form/network_drawing.h"
#include "win32/text.h"

namespace korvalin::win32 {
namespace {

// Halves go away from zero: 2.5 becomes 3 and -2.5 becomes -3.
int Round(double value)
{
    return static_cast<int>(std::lround(value));
}

// A GDI object that is deleted when it goes out of scope, and selected into dc meanwhile.
class Selected {
public:
    // Takes ownership of object, so callers hand over one they have just created. Two of these in
    // one scope end in reverse order, and each puts back its own kind of object.
    Selected(HDC dc, HGDIOBJ object) : dc_(dc), object_(object), previous_(SelectObject(dc, object)) {}
    // A copy would restore and delete the same object a second time.
    Selected(const Selected&) = delete;
    Selected& operator=(const Selected&) = delete;
    ~Selected()
    {
        // Deselecting comes first: GDI does not delete a pen or brush that is still selected into
        // a device context.
        SelectObject(dc_, previous_);
        DeleteObject(object_);
    }

private:
    HDC dc_;
    HGDIOBJ object_;
    HGDIOBJ previous_;
};

// A geometric pen, since end caps and joins apply to that kind. Flat caps stop a wire at its end
// point instead of half a width beyond it, and mitred joins keep box corners square. A width of
// 0.4 would round to 0, so it is raised to 1.
HPEN FlatPen(double width, COLORREF colour)
{
    LOGBRUSH brush{BS_SOLID, colour, 0};
    return ExtCreatePen(PS_GEOMETRIC | PS_SOLID | PS_ENDCAP_FLAT | PS_JOIN_MITER,
                        static_cast<DWORD>(std::max(1, Round(width))), &brush, 0, nullptr);
}

}  // namespace

// System colours are asked for at each call, so a redraw after a theme change picks up the new
// ones; red, green and blue count only for SystemColour::None.
COLORREF ToColorRef(form::Colour colour)
{
    switch (colour.system) {
    case form::SystemColour::Window:
        return GetSysColor(COLOR_WINDOW);
    case form::SystemColour::WindowText:
        return GetSysColor(COLOR_WINDOWTEXT);
    case form::SystemColour::ButtonFace:
        return GetSysColor(COLOR_BTNFACE);
    case form::SystemColour::None:
        break;
    }
    return RGB(colour.red, colour.green, colour.blue);
}

// Paints from the origin of dc, with scale in pixels per drawing unit. The order matters, as later
// shapes cover earlier ones: background, wires, boxes, dots, captions. Pens, brushes and font are
// put back at the end, but the text colour and background mode stay as set here.
void DrawNetworkPicture(HDC dc, double scale, const wchar_t* fontFace)
{
    const form::NetworkDrawing& drawing = form::TheNetworkDrawing();
    // Edges are scaled, not sizes, so shapes that share an edge meet on the same pixel. At scale
    // 1.5 a box with left 3 and width 3 runs from 5 (4.5 rounded) to 9; rounding its width by
    // itself would end it at 10.
    const auto at = [scale](double value) { return Round(value * scale); };

    const HBRUSH background = CreateSolidBrush(ToColorRef(drawing.background));
    const RECT all{0, 0, at(drawing.width), at(drawing.height)};
    FillRect(dc, &all, background);
    DeleteObject(background);

    const double wireWidth = drawing.wireWidth * scale;
    for (const form::Wire& wire : drawing.wires) {
        const Selected pen(dc, FlatPen(wireWidth, ToColorRef(wire.colour)));
        MoveToEx(dc, at(wire.from.x), at(wire.from.y), nullptr);
        LineTo(dc, at(wire.to.x), at(wire.to.y));
    }
    for (const form::ResistorBox& box : drawing.boxes) {
        const Selected pen(dc, FlatPen(wireWidth, ToColorRef(box.colour)));
        const Selected fill(dc, CreateSolidBrush(ToColorRef(box.fill)));
        Rectangle(dc, at(box.bounds.left), at(box.bounds.top), at(box.bounds.left + box.bounds.width),
                  at(box.bounds.top + box.bounds.height));
    }
    {
        // Without a null pen the dots would get an outline from the current pen. It is a stock
        // object, so it is put back by hand rather than given to Selected, which deletes.
        const HGDIOBJ previousPen = SelectObject(dc, GetStockObject(NULL_PEN));
        for (const form::Dot& dot : drawing.dots) {
            const Selected fill(dc, CreateSolidBrush(ToColorRef(dot.colour)));
            // Ellipse leaves out the right and bottom edge: one pixel more makes it round.
            Ellipse(dc, at(dot.centre.x - dot.radius), at(dot.centre.y - dot.radius),
                    at(dot.centre.x + dot.radius) + 1, at(dot.centre.y + dot.radius) + 1);
        }
        SelectObject(dc, previousPen);
    }

    LOGFONTW logFont{};
    // A negative height asks for the character height without the internal leading: 12 pixels at
    // scale 1.5 gives -18.
    logFont.lfHeight = -at(drawing.captionPixels);
    logFont.lfWeight = FW_NORMAL;
    logFont.lfCharSet = DEFAULT_CHARSET;
    logFont.lfQuality = CLEARTYPE_QUALITY;
    lstrcpynW(logFont.lfFaceName, fontFace, LF_FACESIZE);
    const Selected font(dc, CreateFontIndirectW(&logFont));
    // Otherwise the text would paint a block of background colour over the lines beneath it.
    SetBkMode(dc, TRANSPARENT);
    for (const form::Caption& caption : drawing.captions) {
        RECT bounds{at(caption.bounds.left), at(caption.bounds.top), at(caption.bounds.left + caption.bounds.width),
                    at(caption.bounds.top + caption.bounds.height)};
        UINT align = DT_LEFT;
        if (caption.align == form::TextAlign::Centre) {
            align = DT_CENTER;
        } else if (caption.align == form::TextAlign::Right) {
            align = DT_RIGHT;
        }
        SetTextColor(dc, ToColorRef(caption.colour));
        const std::wstring text = Wide(caption.text);
        // DT_VCENTER works only together with DT_SINGLELINE. DT_NOPREFIX shows an ampersand as it
        // stands, and DT_NOCLIP lets a caption wider than its bounds run over instead of being cut
        // off.
        DrawTextW(dc, text.c_str(), static_cast<int>(text.size()), &bounds,
                  align | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX | DT_NOCLIP);
    }
}

// The caller releases the icon with DestroyIcon.
HICON CreateGlyphIcon(form::Glyph glyph, int size)
{
    // Drawn four times larger and reduced with averaging, so the strokes have smooth edges; the
    // white background becomes the mask (the glyphs have no white of their own).
    constexpr int kFactor = 4;
    const int large = size * kFactor;
    const double unit = large / form::kGlyphGrid;
    const auto at = [unit](double value) { return Round(value * unit); };
    const auto points = [&](const std::vector<form::PointF>& shape) {
        std::vector<POINT> list;
        list.reserve(shape.size() + 1);
        for (const form::PointF& point : shape) {
            list.push_back({at(point.x), at(point.y)});
        }
        return list;
    };

    HDC screen = GetDC(nullptr);
    HDC largeDc = CreateCompatibleDC(screen);
    // Made to match the screen, not largeDc: a new memory context holds a monochrome bitmap, and
    // one compatible with it would have no colours.
    HBITMAP largeBitmap = CreateCompatibleBitmap(screen, large, large);
    const HGDIOBJ previousLarge = SelectObject(largeDc, largeBitmap);
    const RECT largeRect{0, 0, large, large};
    const HBRUSH white = CreateSolidBrush(RGB(255, 255, 255));
    FillRect(largeDc, &largeRect, white);
    DeleteObject(white);

    const auto roundPen = [&](double width, form::Colour colour) {
        LOGBRUSH brush{BS_SOLID, ToColorRef(colour), 0};
        return ExtCreatePen(PS_GEOMETRIC | PS_SOLID | PS_ENDCAP_ROUND | PS_JOIN_ROUND,
                            static_cast<DWORD>(std::max(1, Round(width * unit))), &brush, 0, nullptr);
    };
    const form::GlyphShapes& shapes = form::ShapesOf(glyph);
    {
        // Polygon also fills its inside; the null brush keeps a closed stroke from covering what
        // was drawn before it.
        const HGDIOBJ previousBrush = SelectObject(largeDc, GetStockObject(NULL_BRUSH));
        for (const form::GlyphStroke& stroke : shapes.strokes) {
            const Selected pen(largeDc, roundPen(stroke.width, stroke.colour));
            std::vector<POINT> list = points(stroke.points);
            if (stroke.closed) {
                Polygon(largeDc, list.data(), static_cast<int>(list.size()));
            } else {
                Polyline(largeDc, list.data(), static_cast<int>(list.size()));
            }
        }
        SelectObject(largeDc, previousBrush);
    }
    for (const form::GlyphPolygon& polygon : shapes.polygons) {
        const Selected fill(largeDc, CreateSolidBrush(ToColorRef(polygon.fill)));
        const Selected pen(largeDc, roundPen(polygon.outlineWidth, polygon.outline));
        const std::vector<POINT> list = points(polygon.points);
        Polygon(largeDc, list.data(), static_cast<int>(list.size()));
    }
    {
        const HGDIOBJ previousPen = SelectObject(largeDc, GetStockObject(NULL_PEN));
        for (const form::GlyphDisc& disc : shapes.discs) {
            const Selected fill(largeDc, CreateSolidBrush(ToColorRef(disc.colour)));
            // Ellipse leaves out the right and bottom edge: one pixel more makes it round.
            Ellipse(largeDc, at(disc.centre.x - disc.radius), at(disc.centre.y - disc.radius),
                    at(disc.centre.x + disc.radius) + 1, at(disc.centre.y + disc.radius) + 1);
        }
        SelectObject(largeDc, previousPen);
    }

    // Reduced with averaging; what stayed pure white is transparent.
    HDC colourDc = CreateCompatibleDC(screen);
    HBITMAP colour = CreateCompatibleBitmap(screen, size, size);
    const HGDIOBJ previousColour = SelectObject(colourDc, colour);
    // HALFTONE is the mode that averages: at factor 4, sixteen source pixels make one. One black
    // among fifteen white gives a light grey of about 239, which is no longer pure white and so
    // stays opaque. The brush origin has to be set again after choosing this mode.
    SetStretchBltMode(colourDc, HALFTONE);
    SetBrushOrgEx(colourDc, 0, 0, nullptr);
    StretchBlt(colourDc, 0, 0, size, size, largeDc, 0, 0, large, large, SRCCOPY);

    HDC maskDc = CreateCompatibleDC(screen);
    HBITMAP mask = CreateBitmap(size, size, 1, 1, nullptr);
    const HGDIOBJ previousMask = SelectObject(maskDc, mask);
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            // In the mask white means transparent and black opaque. The screen is ANDed with the
            // mask and then XORed with the colour, so a transparent pixel must be black in the
            // colour bitmap; left white, it would invert what lies behind it.
            const bool transparent = GetPixel(colourDc, x, y) == RGB(255, 255, 255);
            SetPixel(maskDc, x, y, transparent ? RGB(255, 255, 255) : RGB(0, 0, 0));
            if (transparent) {
                SetPixel(colourDc, x, y, RGB(0, 0, 0));
            }
        }
    }
    // The bitmaps leave their contexts before CreateIconIndirect reads them, and before the
    // contexts are deleted.
    SelectObject(maskDc, previousMask);
    SelectObject(colourDc, previousColour);
    SelectObject(largeDc, previousLarge);
    DeleteDC(maskDc);
    DeleteDC(colourDc);
    DeleteDC(largeDc);
    DeleteObject(largeBitmap);
    ReleaseDC(nullptr, screen);

    ICONINFO info{};
    info.fIcon = TRUE;
    info.hbmMask = mask;
    info.hbmColor = colour;
    HICON icon = CreateIconIndirect(&info);
    // The icon has its own copies of both bitmaps, so these can go.
    DeleteObject(mask);
    DeleteObject(colour);
    return icon;
}

// The window's sans font: the first of the layout's families the system has, else the system's
// dialog font.
const std::wstring& WindowFontFace()
{
    // Runs at the first call only, so a font installed later is not noticed until the program
    // restarts. The returned reference stays valid.
    static const std::wstring face = [] {
        HDC dc = GetDC(nullptr);
        std::wstring found = L"MS Shell Dlg 2";
        for (const std::string_view family : form::kFontFamilies) {
            const std::wstring candidate = Wide(family);
            LOGFONTW wanted{};
            wanted.lfCharSet = DEFAULT_CHARSET;
            lstrcpynW(wanted.lfFaceName, candidate.c_str(), LF_FACESIZE);
            bool exists = false;
            // The callback is called for fonts of the wanted name, so being called at all proves
            // the family exists. It captures nothing, as a function pointer requires, and reaches
            // exists through the LPARAM; returning 0 ends the enumeration at the first match.
            EnumFontFamiliesExW(
                dc, &wanted,
                [](const LOGFONTW*, const TEXTMETRICW*, DWORD, LPARAM flag) -> int {
                    *reinterpret_cast<bool*>(flag) = true;
                    return 0;
                },
                reinterpret_cast<LPARAM>(&exists), 0);
            if (exists) {
                found = candidate;
                // Stopping here keeps the order of preference of kFontFamilies.
                break;
            }
        }
        ReleaseDC(nullptr, dc);
        return found;
    }();
    return face;
}

// The size is the character height in device pixels, already scaled by the caller, who also
// deletes the font with DeleteObject.
HFONT CreateWindowFont(int pixels, bool bold)
{
    LOGFONTW font{};
    font.lfHeight = -pixels;
    font.lfWeight = bold ? FW_BOLD : FW_NORMAL;
    font.lfCharSet = DEFAULT_CHARSET;
    font.lfQuality = CLEARTYPE_QUALITY;
    lstrcpynW(font.lfFaceName, WindowFontFace().c_str(), LF_FACESIZE);
    return CreateFontIndirectW(&font);
}

}  // namespace korvalin::win32
