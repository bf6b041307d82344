#include "web/page_form.h"

#include <cstddef>
#include <array>
#include <cstdio>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "form/after_event.h"
#include "form/error_reporting.h"
#include "form/glyphs.h"
#include "form/layout.h"
#include "form/network_drawing.h"

namespace korvalin::web {
namespace {

using form::Colour;
using form::Control;
using form::SystemColour;

// --- JSON text ------------------------------------------------------------------------------------

void AppendString(std::string& out, std::string_view text)
{
    static constexpr std::string_view kHexDigits = "0123456789abcdef";
    out += '"';
    for (const char character : text) {
        const auto byte = static_cast<unsigned char>(character);
        switch (character) {
        case '"':
            out += "\\\"";
            break;
        case '\\':
            out += "\\\\";
            break;
        default:
            if (byte < 0x20 || byte == 0x7f) {
                out += "\\u00";
                out += kHexDigits[byte >> 4U];
                out += kHexDigits[byte & 0xfU];
            } else {
                out += character;
            }
        }
    }
    out += '"';
}

void AppendNumber(std::string& out, double value)
{
    // The layout and the drawing hold whole and half pixels only, which this writes exactly.
    const auto twice = static_cast<long long>(value * 2);
    out += std::to_string(twice / 2);
    if (twice % 2 != 0) {
        out += ".5";
    }
}

// A glyph's coordinates and widths are not bound to half pixels; six significant digits hold them.
void AppendDecimal(std::string& out, double value)
{
    std::array<char, 32> text{};
    const int length = std::snprintf(text.data(), text.size(), "%.6g", value);
    out.append(text.data(), static_cast<std::size_t>(length));
}

// A member "name": value, with the comma before every member but the first of its object.
class Object {
public:
    explicit Object(std::string& out) : out_(out) { out_ += '{'; }
    ~Object() { out_ += '}'; }
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    std::string& Member(std::string_view name)
    {
        if (!first_) {
            out_ += ',';
        }
        first_ = false;
        AppendString(out_, name);
        out_ += ':';
        return out_;
    }
    void String(std::string_view name, std::string_view value) { AppendString(Member(name), value); }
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

std::string_view ControlName(Control control)
{
    if (control == Control::None) {
        return "";
    }
    for (const form::ControlLayout& layout : form::kControls) {
        if (layout.focusControl == control) {
            return layout.name;
        }
    }
    return "";
}

Control ControlOfName(std::string_view name)
{
    for (const form::ControlLayout& layout : form::kControls) {
        if (layout.name == name) {
            return layout.focusControl;
        }
    }
    return Control::None;
}

void AppendRect(std::string& out, double left, double top, double width, double height)
{
    Object rect(out);
    rect.Number("left", left);
    rect.Number("top", top);
    rect.Number("width", width);
    rect.Number("height", height);
}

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

// A code table by name: {"Enter": 0, "Escape": 1}.
template <class Value, std::size_t Count>
void AppendCodes(std::string& out, const CodeTable<Value, Count>& table)
{
    Object codes(out);
    for (std::size_t i = 0; i < Count; ++i) {
        codes.Number(table[i].first, static_cast<double>(i));
    }
}

// A caption with "&" before its accelerator letter, split for the view: the text before, the
// underlined letter, the text after ("S&chließen" -> "S", "c", "hließen").
void AppendCaption(Object& object, std::string_view caption)
{
    const std::size_t mark = caption.find('&');
    if (mark == std::string_view::npos || mark + 1 >= caption.size()) {
        object.String("text", caption);
        return;
    }
    object.String("text", std::string(caption.substr(0, mark)) + std::string(caption.substr(mark + 1)));
    object.String("textBefore", caption.substr(0, mark));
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
    }
    boxes += ']';
    std::string& dots = object.Member("dots");
    dots += '[';
    for (std::size_t i = 0; i < drawing.dots.size(); ++i) {
        dots += i == 0 ? "" : ",";
        Object dot(dots);
        AppendPoint(dot.Member("centre"), drawing.dots[i].centre);
        dot.Number("radius", drawing.dots[i].radius);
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
        for (const std::string_view family : form::kFontFamilies) {
            fonts += "\"" + std::string(family) + "\", ";
        }
        layout.String("fontFamily", fonts + "sans-serif");
        layout.Number("groupCaptionInset", form::kGroupCaptionInset);
        layout.Number("groupCaptionPadding", form::kGroupCaptionPadding);
        layout.String("windowColour", CssColour(form::System(SystemColour::ButtonFace)));
        layout.String("textColour", CssColour(form::System(SystemColour::WindowText)));
        layout.String("pictureName", form::kPictureName);
        layout.String("pictureDescription", form::kPictureDescription);
        std::string& items = layout.Member("directionItems");
        items += '[';
        for (std::size_t i = 0; i < form::kDirectionItems.size(); ++i) {
            items += i == 0 ? "" : ",";
            Object item(items);
            item.String("text", form::kDirectionItems.at(i));
            item.String("name", form::kDirectionItemNames.at(i));
            item.String("direction", kDirectionCodes.at(i).first);
            const form::Rect bounds = form::DirectionItemBounds(i);
            AppendRect(item.Member("bounds"), bounds.left, bounds.top, bounds.width, bounds.height);
        }
        items += ']';
        std::string& order = layout.Member("tabOrder");
        order += '[';
        for (std::size_t i = 0; i < form::kTabOrder.size(); ++i) {
            order += i == 0 ? "" : ",";
            AppendString(order, ControlName(form::kTabOrder.at(i)));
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
            const std::optional<Field> field = form::FieldOf(control.focusControl);
            entry.Member("field") += field ? std::to_string(static_cast<int>(*field)) : "null";
            entry.String("glyph", GlyphName(form::GlyphOf(control.focusControl)));
        }
        controls += ']';
        AppendDrawing(layout.Member("drawing"));
        AppendGlyphs(layout.Member("glyphs"));
        Object codes(layout.Member("codes"));
        AppendCodes(codes.Member("keys"), kKeyCodes);
        AppendCodes(codes.Member("focusReasons"), kFocusReasonCodes);
        AppendCodes(codes.Member("directions"), kDirectionCodes);
    }
    return out;
}

// The error box: its title, the text it shows split around the (shortened) quoted field text,
// which the view isolates, and the whole text Ctrl+C copies.
void AppendError(std::string& out, const form::ErrorBoxContent& content)
{
    Object error(out);
    error.String("title", form::ApplicationTitle(kProgramName));
    error.String("message", content.message);
    Object shown(error.Member("shown"));
    shown.Bool("hasQuote", content.shown.hasQuote);
    shown.String("before", content.shown.before);
    shown.String("quoted", content.shown.quoted);
    shown.String("after", content.shown.after);
}

std::string BuildState(const form::WindowState& state, const PageForm::Effects& effects)
{
    std::string out;
    Object object(out);
    std::string& fields = object.Member("fields");
    fields += '[';
    for (std::size_t i = 0; i < kFieldCount; ++i) {
        const form::FieldState& field = state.fields.at(i);
        fields += i == 0 ? "" : ",";
        Object entry(fields);
        entry.String("text", field.text);
        entry.Bool("readOnly", field.readOnly);
        entry.Bool("visible", field.visible);
        entry.String("background", CssColour(field.background));
        entry.String("textColour", CssColour(field.textColour));
    }
    fields += ']';
    for (const auto& [name, direction] : kDirectionCodes) {
        if (direction == state.direction) {
            object.String("direction", name);
        }
    }
    object.Bool("withTotal", state.withTotal);
    object.String("focus", ControlName(state.focus));
    object.String("defaultButton", ControlName(form::DefaultButton(state)));
    Object step(object.Member("step"));
    step.Bool("draw", effects.draw);
    std::string& announcement = step.Member("announcement");
    if (effects.announcement) {
        AppendString(announcement, *effects.announcement);
    } else {
        announcement += "null";
    }
    std::string& error = step.Member("error");
    if (effects.error) {
        AppendError(error, *effects.error);
    } else {
        error += "null";
    }
    step.Bool("close", effects.close);
    return out;
}

}  // namespace

PageForm::PageForm(char decimalSeparator) : state_(form::StartState(decimalSeparator)) {}

char PageForm::SeparatorOf(std::string_view decimalText)
{
    if (decimalText.size() == 1 && form::IsUsableSeparator(decimalText.front())) {
        return decimalText.front();
    }
    return '.';
}

const std::string& PageForm::Layout()
{
    static const std::string layout = BuildLayout();
    return layout;
}

const std::string& PageForm::StateJson()
{
    stateJson_ = BuildState(state_, effects_);
    return stateJson_;
}

// The page as form::ShowEvent sees it: keeping is taking the state, drawing and closing are
// recorded for the script, which carries them out when it reads the state.
class PageForm::Step : public form::WindowView, public form::ErrorReporter {
public:
    Step(form::WindowState& state, Effects& effects) : state_(state), effects_(effects) {}

    void Keep(const form::WindowState& state) override { state_ = state; }
    void Draw() override { effects_.draw = true; }
    void CloseWindow() override { effects_.close = true; }
    void Announce(const std::string& text) override { effects_.announcement = text; }
    void Report(const std::string& message) override { effects_.error = form::ErrorBoxFor(message); }

private:
    form::WindowState& state_;
    Effects& effects_;
};

void PageForm::Handle(const std::function<form::WindowState(const form::WindowState&)>& event) noexcept
{
    effects_ = Effects();
    Step step(state_, effects_);
    form::RunGuarded(step, [&] {
        const form::WindowState before = state_;
        form::ShowEvent(before, event(before), step, step);
    });
}

Control PageForm::ControlNamed(std::string_view name)
{
    return ControlOfName(name);
}

}  // namespace korvalin::web
