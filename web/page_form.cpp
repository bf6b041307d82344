/*
 * Turns the form's state and effects into JSON text for the page's script. The constant layout is
 * built once from the form's tables, while a step is gathered in step_: Dispatch or DrawAll opens
 * an "effects" array, the store calls back into the private overrides, each appends one effect,
 * and the array is then closed. The helpers all append to one string passed by reference, and an
 * Object writes its closing brace in its destructor, so scopes decide where braces fall. The
 * overrides rely on that opened array and must not run outside those two calls.
 */
#include "web/page_form.h"

#include <cstddef>
#include <array>
#include <cmath>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>
#include <variant>

#include "form/main_form.h"
#include "form/update.h"
#include "form/error_reporting.h"
#include "form/event_text.h"
#include "form/glyphs.h"
#include "form/layout.h"
#include "form/network_drawing.h"

namespace korvalin::web {
namespace {

using form::Colour;
using form::Control;
using form::SystemColour;

// --- JSON text ------------------------------------------------------------------------------------

void AppendNumber(std::string& out, double value)
{
    // The layout and the drawing hold whole and half pixels only, which this writes exactly.
    const auto twice = static_cast<long long>(value * 2);
    // Works in halves: 12.5 is held as 25, giving "12" and, as 25 is odd, ".5"; 12 is held as 24
    // and stays "12". Anything finer is cut off by the cast, so 12.3 becomes 24 and is written as
    // "12". Values off the half-pixel grid belong in AppendDecimal.
    out += std::to_string(twice / 2);
    if (twice % 2 != 0) {
        out += ".5";
    }
}

// 10 to the power, exactly up to 10^22.
double PowerOfTen(int power)
{
    // A power of zero or less gives 1, so AppendDecimal divides by the positive power instead of
    // asking for a negative one. Scaling by an exact power rounds once, where repeated steps of
    // ten would add up their errors.
    double result = 1;
    for (int i = 0; i < power; ++i) {
        result *= 10;
    }
    return result;
}

// A glyph's coordinates and widths are not bound to half pixels; six significant digits hold them,
// written as printf's "%.6g" writes them, halves to even (without the printf family, some 7 KB of
// the module):
//   AppendDecimal(out, 0.1 + 0.2) -> "0.3"     AppendDecimal(out, -12.345678) -> "-12.3457"
//   AppendDecimal(out, 130.4375) -> "130.438"  AppendDecimal(out, 999999.5) -> "1e+06"
//   AppendDecimal(out, 0.00001) -> "1e-05"
void AppendDecimal(std::string& out, double value)
{
    // The sign is split off first, so everything below deals with a magnitude. Testing the sign
    // bit rather than value < 0 also catches negative zero, which comes out as "-0", as printf
    // writes it.
    if (std::signbit(value)) {
        out += '-';
        value = -value;
    }
    // Zero has to leave here: multiplying it by ten would never bring it up to 1, and the second
    // loop below would not end.
    if (!(value > 0)) {
        out += '0';
        return;
    }
    // The decimal exponent, first estimated, then set by the rounded digits: 100000 to 999999.
    int exponent = 0;
    // Only one of the two loops runs. 130.4375 is divided twice, giving exponent 2; 0.05 is
    // multiplied twice, giving -2. Repeated scaling rounds at each step, so near a power of ten
    // the estimate can be one off, which the attempts below put right.
    for (double scaled = value; scaled >= 10; scaled /= 10) {
        ++exponent;
    }
    for (double scaled = value; scaled < 1; scaled *= 10) {
        --exponent;
    }
    double digits = 0;
    // Scales the value to a six-digit integer and moves the exponent when rounding leaves that
    // range. For 999999.5 the exponent starts at 5 and the digits round to 1000000, which is too
    // many; with exponent 6 the value is divided by 10 and rounds to 100000, which fits. Rounding
    // afresh from the value each time avoids rounding an already rounded number.
    for (int attempt = 0; attempt < 3; ++attempt) {
        const int shift = 5 - exponent;
        digits = std::nearbyint(shift >= 0 ? value * PowerOfTen(shift) : value / PowerOfTen(-shift));
        if (digits >= 1e6) {
            ++exponent;
        } else if (digits < 1e5) {
            --exponent;
        } else {
            break;
        }
    }
    std::array<char, 6> text{};
    auto rest = static_cast<std::uint32_t>(digits);
    // Fills the six places from the last to the first, since the remainder by ten yields the
    // lowest digit first.
    for (std::size_t i = text.size(); i-- > 0; rest /= 10) {
        text.at(i) = static_cast<char>('0' + rest % 10);
    }
    // Trailing zeros are dropped, as "%g" does, but one digit is kept: 300000 leaves "3", and
    // 130438 keeps all six. The zeros that a whole number needs are put back further down.
    std::size_t used = text.size();
    while (used > 1 && text.at(used - 1) == '0') {
        --used;
    }
    const std::string_view significant(text.data(), used);
    // The same bounds as "%.6g": exponents from -4 to 5 are written plainly, others in scientific
    // form with at least two exponent digits. So 100000 stays as it is, while a million becomes
    // "1e+06". JSON accepts both forms as numbers.
    if (exponent < -4 || exponent >= 6) {
        out += significant.front();
        if (used > 1) {
            out += '.';
            out += significant.substr(1);
        }
        out += exponent < 0 ? "e-" : "e+";
        const int magnitude = exponent < 0 ? -exponent : exponent;
        if (magnitude < 10) {
            out += '0';
        }
        out += std::to_string(magnitude);
    } else if (exponent < 0) {
        // The leading zeros after the point number one fewer than the negative exponent: 0.05 has
        // exponent -2 and digit "5", so one zero is added and "0.05" results.
        out += "0.";
        out.append(static_cast<std::size_t>(-exponent - 1), '0');
        out += significant;
    } else {
        // The number of digits before the point. 12.5 has digits "125" and two whole places,
        // giving "12" and ".5"; 1200 has digits "12" and four whole places, so two zeros are added
        // back. The first substr may ask for more than there is and is clamped, but the second
        // would throw with a start past the end, hence its test.
        const auto whole = static_cast<std::size_t>(exponent) + 1;
        out += significant.substr(0, whole);
        out.append(whole > used ? whole - used : 0, '0');
        if (used > whole) {
            out += '.';
            out += significant.substr(whole);
        }
    }
}

// A member "name": value, with the comma before every member but the first of its object.
class Object {
public:
    // The braces follow the object's lifetime. A nested Object must be destroyed before its parent
    // gets another member, or that member lands inside the nested one; this is why loops and inner
    // blocks below bound their lifetimes. The string must outlive the Object, since the destructor
    // still writes to it.
    explicit Object(std::string& out) : out_(out) { out_ += '{'; }
    ~Object() { out_ += '}'; }
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    // Writes the comma, name and colon, and returns the shared string for the caller to append
    // exactly one value. Leaving the value out, or appending two, breaks the JSON. The reference
    // is to the whole output, not to a separate piece for this member.
    std::string& Member(std::string_view name)
    {
        if (!first_) {
            out_ += ',';
        }
        first_ = false;
        form::AppendJsonString(out_, name);
        out_ += ':';
        return out_;
    }
    void String(std::string_view name, std::string_view value) { form::AppendJsonString(Member(name), value); }
    void Number(std::string_view name, double value) { AppendNumber(Member(name), value); }
    void Decimal(std::string_view name, double value) { AppendDecimal(Member(name), value); }
    void Bool(std::string_view name, bool value) { Member(name) += value ? "true" : "false"; }

private:
    std::string& out_;
    bool first_ = true;
};

// The CSS colour: a fixed one as #rrggbb, a desktop colour as the browser's own system colour.
std::string CssColour(Colour colour)
{
    switch (colour.system) {
    case SystemColour::Window:
        return "Field";
    case SystemColour::WindowText:
        return "FieldText";
    case SystemColour::ButtonFace:
        return "ButtonFace";
    case SystemColour::None:
        break;
    }
    static constexpr std::string_view kHexDigits = "0123456789abcdef";
    std::string css = "#";
    // Each component gives two digits, the high four bits first: 192 is 0xc0, so it yields 12 and
    // 0, written "c0". Small values keep their leading zero, so the result is always seven
    // characters long.
    for (const std::uint8_t component : {colour.red, colour.green, colour.blue}) {
        css += kHexDigits[component >> 4U];
        css += kHexDigits[component & 0xfU];
    }
    return css;
}

std::string_view KindName(form::ControlKind kind)
{
    switch (kind) {
    case form::ControlKind::Picture:
        return "picture";
    case form::ControlKind::Label:
        return "label";
    case form::ControlKind::RadioGroup:
        return "radiogroup";
    case form::ControlKind::Edit:
        return "edit";
    case form::ControlKind::Button:
        return "button";
    case form::ControlKind::GroupBox:
        return "groupbox";
    case form::ControlKind::CheckBox:
        return "checkbox";
    }
    return "";
}

// A control's name as the page's elements carry it; "" for no control (no focus).
std::string_view ElementName(Control control)
{
    return control == Control::None ? std::string_view() : form::ControlName(control);
}

void AppendRect(std::string& out, double left, double top, double width, double height)
{
    Object rect(out);
    rect.Number("left", left);
    rect.Number("top", top);
    rect.Number("width", width);
    rect.Number("height", height);
}

// Points go through AppendDecimal, unlike the rectangles above, so coordinates off the half-pixel
// grid keep up to six significant digits.
void AppendPoint(std::string& out, form::PointF point)
{
    Object object(out);
    object.Decimal("x", point.x);
    object.Decimal("y", point.y);
}

void AppendPoints(std::string& out, const std::vector<form::PointF>& points)
{
    out += '[';
    for (std::size_t i = 0; i < points.size(); ++i) {
        out += i == 0 ? "" : ",";
        AppendPoint(out, points[i]);
    }
    out += ']';
}

// Used both as the key in the layout's "glyphs" object and as the value of a control's "glyph"
// member, so that the one can be looked up by the other. A control without a glyph gets "", which
// has no entry there.
std::string_view GlyphName(form::Glyph glyph)
{
    switch (glyph) {
    case form::Glyph::Close:
        return "Close";
    case form::Glyph::Ok:
        return "Ok";
    case form::Glyph::Cancel:
        return "Cancel";
    case form::Glyph::None:
        break;
    }
    return "";
}

// Every glyph's shapes by its name, on a grid of "grid" units square.
void AppendGlyphs(std::string& out)
{
    Object glyphs(out);
    glyphs.Decimal("grid", form::kGlyphGrid);
    for (const form::Glyph glyph : {form::Glyph::Close, form::Glyph::Ok, form::Glyph::Cancel}) {
        const form::GlyphShapes& shapes = form::ShapesOf(glyph);
        Object entry(glyphs.Member(GlyphName(glyph)));
        // This name, like polygons and discs below, refers to the same string as out. Each array
        // must therefore be closed before the next member is begun. The Object made in each loop
        // pass ends with that pass, so its brace is written before the next comma.
        std::string& strokes = entry.Member("strokes");
        strokes += '[';
        for (std::size_t i = 0; i < shapes.strokes.size(); ++i) {
            strokes += i == 0 ? "" : ",";
            Object stroke(strokes);
            AppendPoints(stroke.Member("points"), shapes.strokes[i].points);
            stroke.Bool("closed", shapes.strokes[i].closed);
            stroke.Decimal("width", shapes.strokes[i].width);
            stroke.String("colour", CssColour(shapes.strokes[i].colour));
        }
        strokes += ']';
        std::string& polygons = entry.Member("polygons");
        polygons += '[';
        for (std::size_t i = 0; i < shapes.polygons.size(); ++i) {
            polygons += i == 0 ? "" : ",";
            Object polygon(polygons);
            AppendPoints(polygon.Member("points"), shapes.polygons[i].points);
            polygon.String("fill", CssColour(shapes.polygons[i].fill));
            polygon.Decimal("outlineWidth", shapes.polygons[i].outlineWidth);
            polygon.String("outline", CssColour(shapes.polygons[i].outline));
        }
        polygons += ']';
        std::string& discs = entry.Member("discs");
        discs += '[';
        for (std::size_t i = 0; i < shapes.discs.size(); ++i) {
            discs += i == 0 ? "" : ",";
            Object disc(discs);
            AppendPoint(disc.Member("centre"), shapes.discs[i].centre);
            disc.Decimal("radius", shapes.discs[i].radius);
            disc.String("colour", CssColour(shapes.discs[i].colour));
        }
        discs += ']';
    }
}

// A name table's names: ["Enter", "Escape", ...].
template <class Value, std::size_t Count>
void AppendNames(std::string& out, const form::NameTable<Value, Count>& table)
{
    out += '[';
    for (std::size_t i = 0; i < Count; ++i) {
        out += i == 0 ? "" : ",";
        form::AppendJsonString(out, table[i].first);
    }
    out += ']';
}

// A caption with "&" before its accelerator letter, split for the view: the text before, the
// underlined letter, the text after ("S&chließen" -> "S", "c", "hließen").
void AppendCaption(Object& object, std::string_view caption)
{
    // Only the first "&" counts. Without one, or with one as the last character, the caption is
    // passed on unchanged and the three split members are left out, so a reader must allow for
    // their absence.
    const std::size_t mark = caption.find('&');
    if (mark == std::string_view::npos || mark + 1 >= caption.size()) {
        object.String("text", caption);
        return;
    }
    object.String("text", std::string(caption.substr(0, mark)) + std::string(caption.substr(mark + 1)));
    object.String("textBefore", caption.substr(0, mark));
    // Takes a single byte as the letter, so the accelerator has to be an ASCII character for the
    // UTF-8 text to stay whole. The following substr cannot throw: the mark has at least one byte
    // after it, so its start is at most the caption's length, where it returns an empty text.
    object.String("accessKey", caption.substr(mark + 1, 1));
    object.String("textAfter", caption.substr(mark + 2));
}

void AppendDrawing(std::string& out)
{
    const form::NetworkDrawing& drawing = form::TheNetworkDrawing();
    Object object(out);
    object.Number("width", drawing.width);
    object.Number("height", drawing.height);
    object.String("background", CssColour(drawing.background));
    object.Number("wireWidth", drawing.wireWidth);
    object.Number("captionPixels", drawing.captionPixels);
    std::string& wires = object.Member("wires");
    wires += '[';
    for (std::size_t i = 0; i < drawing.wires.size(); ++i) {
        wires += i == 0 ? "" : ",";
        Object wire(wires);
        AppendPoint(wire.Member("from"), drawing.wires[i].from);
        AppendPoint(wire.Member("to"), drawing.wires[i].to);
        wire.String("colour", CssColour(drawing.wires[i].colour));
    }
    wires += ']';
    std::string& boxes = object.Member("boxes");
    boxes += '[';
    for (std::size_t i = 0; i < drawing.boxes.size(); ++i) {
        boxes += i == 0 ? "" : ",";
        Object box(boxes);
        const form::RectF& bounds = drawing.boxes[i].bounds;
        AppendRect(box.Member("bounds"), bounds.left, bounds.top, bounds.width, bounds.height);
        box.String("colour", CssColour(drawing.boxes[i].colour));
        box.String("fill", CssColour(drawing.boxes[i].fill));
    }
    boxes += ']';
    std::string& dots = object.Member("dots");
    dots += '[';
    for (std::size_t i = 0; i < drawing.dots.size(); ++i) {
        dots += i == 0 ? "" : ",";
        Object dot(dots);
        AppendPoint(dot.Member("centre"), drawing.dots[i].centre);
        dot.Number("radius", drawing.dots[i].radius);
        dot.String("colour", CssColour(drawing.dots[i].colour));
    }
    dots += ']';
    std::string& captions = object.Member("captions");
    captions += '[';
    for (std::size_t i = 0; i < drawing.captions.size(); ++i) {
        captions += i == 0 ? "" : ",";
        const form::Caption& caption = drawing.captions[i];
        Object entry(captions);
        AppendRect(entry.Member("bounds"), caption.bounds.left, caption.bounds.top, caption.bounds.width,
                   caption.bounds.height);
        entry.String("text", caption.text);
        // The last branch takes whatever is neither left nor centred, so a new alignment value
        // would be written as "right" unless it is added here.
        entry.String("align", caption.align == form::TextAlign::Left     ? "left"
                              : caption.align == form::TextAlign::Centre ? "centre"
                                                                         : "right");
        entry.String("colour", CssColour(caption.colour));
    }
    captions += ']';
}

std::string BuildLayout()
{
    std::string out;
    {
        Object layout(out);
        layout.String("caption", form::kWindowCaption);
        layout.String("applicationTitle", form::ApplicationTitle(kProgramName));
        layout.Number("clientWidth", form::kClientSize.width);
        layout.Number("clientHeight", form::kClientSize.height);
        layout.Number("smallFontPixels", form::kSmallFontPixels);
        layout.Number("largeFontPixels", form::kLargeFontPixels);
        std::string fonts;
        // Builds a CSS font list in which each family is quoted and followed by a comma and a
        // space, so the generic family can be appended directly. Two families A and B give "A",
        // "B", sans-serif; the inner quotes are escaped when the list is written as a JSON string.
        for (const std::string_view family : form::kFontFamilies) {
            fonts += "\"" + std::string(family) + "\", ";
        }
        layout.String("fontFamily", fonts + "sans-serif");
        layout.Number("groupCaptionInset", form::kGroupCaptionInset);
        layout.Number("groupCaptionPadding", form::kGroupCaptionPadding);
        layout.String("groupFrameShadow", CssColour(form::kGroupFrameShadow));
        layout.String("groupFrameHighlight", CssColour(form::kGroupFrameHighlight));
        layout.Number("errorBoxLineCharacters", form::kErrorBoxLineCharacters);
        layout.String("windowColour", CssColour(form::System(SystemColour::ButtonFace)));
        layout.String("textColour", CssColour(form::System(SystemColour::WindowText)));
        layout.String("pictureName", form::kPictureName);
        layout.String("pictureDescription", form::kPictureDescription);
        std::string& items = layout.Member("directionItems");
        items += '[';
        // The text, the name, the direction and the bounds come from separate sources joined only
        // by position. Reordering one table without the others would pair an item with the wrong
        // direction.
        for (std::size_t i = 0; i < form::kDirectionItems.size(); ++i) {
            items += i == 0 ? "" : ",";
            Object item(items);
            item.String("text", form::kDirectionItems.at(i));
            item.String("name", form::kDirectionItemNames.at(i));
            item.String("direction", form::kDirectionNames.at(i).first);
            const form::Rect bounds = form::DirectionItemBounds(i);
            AppendRect(item.Member("bounds"), bounds.left, bounds.top, bounds.width, bounds.height);
        }
        items += ']';
        std::string& order = layout.Member("tabOrder");
        order += '[';
        for (std::size_t i = 0; i < form::kTabOrder.size(); ++i) {
            order += i == 0 ? "" : ",";
            form::AppendJsonString(order, ElementName(form::kTabOrder.at(i)));
        }
        order += ']';
        std::string& controls = layout.Member("controls");
        controls += '[';
        for (std::size_t i = 0; i < form::kControls.size(); ++i) {
            const form::ControlLayout& control = form::kControls.at(i);
            controls += i == 0 ? "" : ",";
            Object entry(controls);
            entry.String("name", control.name);
            entry.String("kind", KindName(control.kind));
            entry.String("parent", control.parent);
            AppendRect(entry.Member("bounds"), control.bounds.left, control.bounds.top, control.bounds.width,
                       control.bounds.height);
            AppendCaption(entry, control.text);
            entry.Number("fontPixels",
                         control.font == form::FontSize::Small ? form::kSmallFontPixels : form::kLargeFontPixels);
            entry.Bool("bold", control.bold);
            entry.String("textColour", CssColour(control.textColour));
            entry.String("background", CssColour(control.background));
            entry.Bool("focusable", control.focusControl != Control::None);
            entry.String("accessibleName", control.accessibleName);
            // A control that edits no field gets a bare null, which is why this goes through
            // Member and not String. Otherwise the field's enumerator value is written as a
            // number, so changing the enumeration's order changes what the page receives.
            const std::optional<Field> field = form::FieldOf(control.focusControl);
            entry.Member("field") += field ? std::to_string(static_cast<int>(*field)) : "null";
            entry.String("glyph", GlyphName(form::GlyphOf(control.focusControl)));
        }
        controls += ']';
        AppendDrawing(layout.Member("drawing"));
        AppendGlyphs(layout.Member("glyphs"));
        {
            // The desktop's own colours as the page writes them, for a test to resolve.
            Object system(layout.Member("systemColours"));
            system.String("window", CssColour(form::System(SystemColour::Window)));
            system.String("windowText", CssColour(form::System(SystemColour::WindowText)));
            system.String("buttonFace", CssColour(form::System(SystemColour::ButtonFace)));
        }
        Object names(layout.Member("codes"));
        AppendNames(names.Member("keys"), form::kKeyNames);
        // korvalin_focus_reason searches this same table and returns a position in it, so the
        // index fits this list as long as both keep the table's order.
        AppendNames(names.Member("focusReasons"), form::kFocusReasonNames);
        AppendNames(names.Member("directions"), form::kDirectionNames);
    }
    return out;
}

void AppendCaret(std::string& out, form::Caret caret)
{
    Object object(out);
    object.Number("cursor", static_cast<double>(caret.cursor));
    object.Number("anchor", static_cast<double>(caret.anchor));
}

// What a step changed, and only that (form::DrawChanges), for the page to draw in this order:
//   {"fields": [{"field": 3, "text", "caret", "readOnly", "visible", "background", "textColour"}],
//    "direction", "withTotal", "defaultButton",
//    "focus": {"control": "Edit1" or "", "item": the direction item for RadioGroup1,
//              "caret": the edit's caret, to set once it has the focus}}
// Each field lists only its changed parts: its text (and with it its caret), its caret, its look.
void AppendDraw(std::string& out, const form::WindowState& state, const form::DrawChanges& changes)
{
    Object draw(out);
    // The "fields" array is opened at the first changed field, so it is absent when no field
    // changed, and a step without any change gives "{}". The pointer also serves as the mark that
    // the array is open and needs a comma or a closing bracket.
    std::string* fields = nullptr;
    for (std::size_t i = 0; i < kFieldCount; ++i) {
        if (!changes.text.at(i) && !changes.caret.at(i) && !changes.look.at(i)) {
            continue;
        }
        if (fields == nullptr) {
            fields = &draw.Member("fields");
            *fields += '[';
        } else {
            *fields += ',';
        }
        const form::FieldState& field = state.fields.at(i);
        Object entry(*fields);
        entry.Number("field", static_cast<double>(i));
        if (changes.text.at(i)) {
            entry.String("text", field.text);
        }
        if (changes.caret.at(i)) {
            AppendCaret(entry.Member("caret"), field.caret);
        }
        if (changes.look.at(i)) {
            entry.Bool("readOnly", field.readOnly);
            entry.Bool("visible", field.visible);
            entry.String("background", CssColour(field.background));
            entry.String("textColour", CssColour(field.textColour));
        }
    }
    // The bracket has to come before any further member of draw, as both write to the same string.
    if (fields != nullptr) {
        *fields += ']';
    }
    if (changes.direction) {
        draw.String("direction", form::NameIn(form::kDirectionNames, state.direction));
    }
    if (changes.withTotal) {
        draw.Bool("withTotal", state.withTotal);
    }
    if (changes.defaultButton) {
        draw.String("defaultButton", ElementName(form::DefaultButton(state)));
    }
    if (changes.focus) {
        Object focus(draw.Member("focus"));
        focus.String("control", ElementName(state.focus));
        if (state.focus == Control::RadioGroup1) {
            focus.String("item", form::NameIn(form::kDirectionNames, form::TabStopItem(state)));
        }
        // The caret is written here from the state even if changes.caret is not set for that
        // field, so the page can place it after moving the focus. Controls that are no edit yield
        // no field and get no caret.
        if (const auto field = form::FieldOf(state.focus)) {
            AppendCaret(focus.Member("caret"), state.field(*field).caret);
        }
    }
}

// The error box: its title and the text it shows, split around the (shortened) quoted field
// text, which the page isolates (form::ShownText puts the isolate marks there).
void AppendReport(std::string& out, const form::ErrorBoxContent& content)
{
    Object box(out);
    box.String("title", form::ApplicationTitle(kProgramName));
    // The text members are written whether or not there is a quote, so the script must go by
    // hasQuote and not by which members are present.
    box.Bool("hasQuote", content.shown.hasQuote);
    box.String("before", content.shown.before);
    box.String("quoted", content.shown.quoted);
    box.String("after", content.shown.after);
}

}  // namespace

// The object hands itself to the store as its window view and as its error reporter. Since store_
// is declared before step_, the string does not exist yet while the store is being constructed, so
// the store's constructor must not call back into the overrides.
PageForm::PageForm(char decimalSeparator) : store_(form::StartState(decimalSeparator), *this, *this) {}

// Built on the first call and kept for the rest of the program, so the pointer korvalin_layout
// hands out stays valid even when korvalin_start replaces the form.
const std::string& PageForm::Layout()
{
    static const std::string layout = BuildLayout();
    return layout;
}

// The store's callbacks write between the opening and closing text set here, so the order of
// effects is the order of the calls. A text that parses to no event skips both branches and
// returns {"effects":[]}.
const std::string& PageForm::Dispatch(std::string_view eventText)
{
    step_ = "{\"effects\":[";
    const auto event = form::ParseEvent(eventText);
    // Left empty for anything but a key press, so that the member is then omitted; for a key, both
    // true and false are written out.
    std::optional<bool> toolkitActs;
    if (const auto* key = event ? std::get_if<form::PressKey>(&*event) : nullptr) {
        // Decided before the dispatch, because the event may change the state the decision depends
        // on. A key can yield no event, and then the step has no effects but still tells the page
        // whether to let the browser act, as in {"effects":[],"toolkitActs":true}.
        const form::KeyDecision decision = form::DecideKey(store_.State(), key->key, key->modifiers);
        toolkitActs = decision.toolkitActs;
        if (decision.event) {
            store_.Dispatch(*decision.event);
        }
    } else if (event) {
        store_.Dispatch(*event);
    }
    step_ += ']';
    if (toolkitActs) {
        step_ += *toolkitActs ? ",\"toolkitActs\":true" : ",\"toolkitActs\":false";
    }
    step_ += '}';
    return step_;
}

// Uses the same buffer as Dispatch, so a call to either one overwrites the text the other
// returned.
const std::string& PageForm::DrawAll()
{
    step_ = "{\"effects\":[";
    store_.DrawAll();
    step_ += "]}";
    return step_;
}

// Builds the box's content anew from the stored message with ErrorBoxFor, the function Report uses
// too, so that the offsets are applied to the same kind of content as the page was given.
std::string PageForm::CopiedFromErrorBox(std::size_t start, std::size_t end) const
{
    const auto& message = store_.State().errorMessage;
    return message ? form::CopiedFromErrorBox(form::ErrorBoxFor(*message), start, end) : std::string();
}

// Must come first in every override, before its Object writes a brace. The buffer ends in "[" only
// when no effect has been written yet, since a finished effect ends in "}"; any other ending means
// a comma is due. It reads the last character, so the buffer must not be empty.
void PageForm::BeginEffect()
{
    if (step_.back() != '[') {
        step_ += ',';
    }
}

void PageForm::Draw(const form::WindowState& state, const form::DrawChanges& changes)
{
    BeginEffect();
    Object effect(step_);
    AppendDraw(effect.Member("draw"), state, changes);
}

void PageForm::Announce(const std::string& text)
{
    BeginEffect();
    Object effect(step_);
    effect.String("announce", text);
}

// Closes nothing itself: it records the request, and the script acts on it when it carries out the
// step. The member's presence is the signal, and its value is always true; ReopenWindow works the
// same way.
void PageForm::CloseWindow()
{
    BeginEffect();
    Object effect(step_);
    effect.Bool("close", true);
}

void PageForm::ReopenWindow()
{
    BeginEffect();
    Object effect(step_);
    effect.Bool("reopen", true);
}

// Called by the store as its error reporter during a step, so the report takes its place among the
// other effects. The box's content is derived here from the message, and the script receives it
// already split into its parts.
void PageForm::Report(const std::string& message)
{
    BeginEffect();
    Object effect(step_);
    AppendReport(effect.Member("report"), form::ErrorBoxFor(message));
}

}  // namespace korvalin::web
