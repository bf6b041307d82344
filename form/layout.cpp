/*
 * Holds the table of the window's controls and the integer arithmetic around it: the direction
 * items, the scrolled part, the scroll bars and the window's place. Small helpers fill in what
 * similar controls share, and ControlNamed searches the finished table by name;
 * DirectionItemBounds goes through it and so follows the radio group's size. The functions keep no
 * state between calls, so each result depends on the arguments and the constant table alone.
 */
#include "form/layout.h"

#include <algorithm>
#include <stdexcept>
#include <string>

namespace korvalin::form {
namespace {

constexpr Colour kWindowText = System(SystemColour::WindowText);
constexpr Colour kWindowColour = System(SystemColour::Window);
constexpr Colour kButtonFace = System(SystemColour::ButtonFace);

// Covers the plain labels: not bold, in the window's text colour, without focus. The two red bold
// captions differ in this and are spelled out in the table.
constexpr ControlLayout Label(std::string_view name, std::string_view parent, Rect bounds, std::string_view text,
                              FontSize font, Colour background = kButtonFace)
{
    return {name, ControlKind::Label, parent, bounds, text, font, false, kWindowText, background, Control::None, {}};
}

// An edit field has no caption of its own, so the accessible name is what tells which value it
// holds, such as "Rd1" for Edit1.
constexpr ControlLayout Edit(std::string_view name, std::string_view parent, Rect bounds, Control control,
                             std::string_view accessibleName)
{
    return {name,           ControlKind::Edit, parent, bounds, {}, FontSize::Large, false, kWindowText,
            kWindowColour, control,           accessibleName};
}

// The parent is fixed, so bounds count from the window. The caption already says what the button
// does, and the accessible name stays empty.
constexpr ControlLayout Button(std::string_view name, Rect bounds, std::string_view text, Control control)
{
    return {name, ControlKind::Button, kWindow, bounds, text, FontSize::Small, false, kWindowText, kButtonFace,
            control, {}};
}

// Serves both as the group box's own name and as its children's parent, so the two cannot drift
// apart.
constexpr std::string_view kGroup = "Rges_GroupBox1";

}  // namespace

// The edit fields' own colours and texts at start are in StartState; the table gives the designed
// ones of the other controls.
const std::array<ControlLayout, 27> kControls = {{
    {"Image1", ControlKind::Picture, kWindow, {8, 0, 513, 305}, {}, FontSize::Small, false, kWindowText, kWhite,
     Control::None, kPictureName},
    {"Dreieck", ControlKind::Label, kWindow, {120, 88, 45, 13}, "Dreieck", FontSize::Small, true, kRed, kButtonFace,
     Control::None, {}},
    {"Label2", ControlKind::Label, kWindow, {376, 120, 31, 13}, "Stern", FontSize::Small, true, kRed, kButtonFace,
     Control::None, {}},
    Label("Label1", kWindow, {8, 372, 39, 20}, "Rd1=", FontSize::Large),
    Label("Label3", kWindow, {8, 398, 39, 20}, "Rd2=", FontSize::Large),
    Label("Label4", kWindow, {8, 424, 39, 20}, "Rd3=", FontSize::Large),
    Label("Label5", kWindow, {312, 376, 38, 20}, "Rs1=", FontSize::Large),
    Label("Label6", kWindow, {312, 408, 38, 20}, "Rs2=", FontSize::Large),
    Label("Label7", kWindow, {312, 432, 38, 20}, "Rs3=", FontSize::Large),
    {"RadioGroup1", ControlKind::RadioGroup, kWindow, {208, 304, 145, 57}, {}, FontSize::Small, false, kWindowText,
     kButtonFace, Control::RadioGroup1, "Richtung"},
    Edit("Edit1", kWindow, {56, 360, 145, 28}, Control::Edit1, "Rd1"),
    Edit("Edit2", kWindow, {56, 393, 145, 28}, Control::Edit2, "Rd2"),
    Edit("Edit3", kWindow, {56, 427, 145, 28}, Control::Edit3, "Rd3"),
    Edit("Edit4", kWindow, {360, 368, 137, 28}, Control::Edit4, "Rs1"),
    Edit("Edit5", kWindow, {360, 400, 137, 28}, Control::Edit5, "Rs2"),
    Edit("Edit6", kWindow, {360, 432, 137, 28}, Control::Edit6, "Rs3"),
    Button("BitBtn1", {416, 560, 97, 25}, "S&chließen", Control::BitBtn1),
    Button("BitBtn2", {216, 560, 97, 25}, "Berechnen", Control::BitBtn2),
    Button("BitBtn3", {24, 560, 97, 25}, "Löschen", Control::BitBtn3),
    {kGroup, ControlKind::GroupBox, kWindow, {0, 464, 505, 81}, "Rges=", FontSize::Small, false, kWindowText, kSilver,
     Control::None, {}},
    Label("Label8", kGroup, {120, 21, 30, 20}, "R4=", FontSize::Large, kSilver),
    Label("Label9", kGroup, {120, 53, 30, 20}, "R5=", FontSize::Large, kSilver),
    Label("Label10", kGroup, {296, 37, 47, 20}, "Rges=", FontSize::Large, kSilver),
    {"Rges_CheckBox1", ControlKind::CheckBox, kGroup, {8, 32, 105, 17}, "Rges berechnen", FontSize::Small, false,
     kWindowText, kSilver, Control::Rges_CheckBox1, {}},
    Edit("Edit7", kGroup, {160, 16, 121, 28}, Control::Edit7, "R4"),
    Edit("Edit8", kGroup, {160, 48, 121, 28}, Control::Edit8, "R5"),
    Edit("Edit9", kGroup, {352, 32, 145, 28}, Control::Edit9, "Rges"),
}};

const ControlLayout& ControlNamed(std::string_view name)
{
    const auto found = std::find_if(kControls.begin(), kControls.end(),
                                    [name](const ControlLayout& control) { return control.name == name; });
    if (found == kControls.end()) {
        throw std::out_of_range("no control named " + std::string(name));
    }
    return *found;
}

Rect DirectionItemBounds(std::size_t index)
{
    constexpr int kMargin = 5;
    constexpr int kLeft = 2;
    const Rect group = ControlNamed("RadioGroup1").bounds;
    // Integer division: (57 - 2 * 5) / 2 = 23, so the second item starts at 5 + 23 = 28 and the
    // odd pixel is left over at the bottom.
    const int height = (group.height - 2 * kMargin) / static_cast<int>(kDirectionItems.size());
    return {kLeft, kMargin + static_cast<int>(index) * height, group.width - kLeft, height};
}

Glyph GlyphOf(Control control)
{
    switch (control) {
    case Control::BitBtn1:
        return Glyph::Close;
    case Control::BitBtn2:
        return Glyph::Ok;
    case Control::BitBtn3:
        return Glyph::Cancel;
    default:
        return Glyph::None;
    }
}

std::string ApplicationTitle(std::string_view executablePath)
{
    const std::size_t slash = executablePath.find_last_of("\\/");
    std::string_view name = slash == std::string_view::npos ? executablePath : executablePath.substr(slash + 1);
    // The directory is already gone, so a dot in a folder name does not count. Without a dot, find
    // gives npos and substr keeps the whole name; a name that starts with a dot gives an empty
    // title.
    name = name.substr(0, name.find('.'));
    std::string title(name);
    bool first = true;
    for (std::size_t i = 0; i < title.size(); ++i) {
        const auto byte = static_cast<unsigned char>(title[i]);
        // UTF-8 continuation bytes have the form 10xxxxxx. Skipping them makes `first` cover a
        // whole character, and passes over a second byte already lowered below.
        if ((byte & 0xC0) == 0x80) {
            continue;  // inside a character
        }
        if (first) {
            first = false;
            continue;
        }
        if (byte >= 'A' && byte <= 'Z') {
            title[i] = static_cast<char>(byte - 'A' + 'a');
        } else if (byte == 0xC3 && i + 1 < title.size()) {
            // U+00C0..U+00DE are C3 80..C3 9E; their small letters lie 0x20 above, but for U+00D7 (×).
            const auto second = static_cast<unsigned char>(title[i + 1]);
            // For "Ä", C3 84, the second byte becomes A4, which makes "ä".
            if (second >= 0x80 && second <= 0x9E && second != 0x97) {
                title[i + 1] = static_cast<char>(second + 0x20);
            }
        }
    }
    return title;
}

int ScrollToShow(int offset, int viewport, int content, int start, int length)
{
    // Zero where the content fits, which also keeps clamp's upper bound from falling below its
    // lower one.
    const int largest = std::max(0, content - viewport);
    // A control longer than the viewport is caught here, before its end is looked at; the branch
    // below would align its end and push its start out of view.
    if (start < offset || length > viewport) {
        offset = start;
    } else if (start + length > offset + viewport) {
        offset = start + length - viewport;
    }
    return std::clamp(offset, 0, largest);
}

ScrollBars ScrollBarsFor(Size window, Size content, int barWidth)
{
    ScrollBars bars;
    // A bar on one axis can make the other one needed; twice settles it.
    for (int round = 0; round < 2; ++round) {
        // With a window of {520, 600}, content of {531, 595} and a bar of 15, the first round
        // finds the height enough and only the width too small; the second sees 600 - 15 = 585 <
        // 595 and adds the vertical bar.
        bars.vertical = window.height - (bars.horizontal ? barWidth : 0) < content.height;
        bars.horizontal = window.width - (bars.vertical ? barWidth : 0) < content.width;
    }
    bars.viewport = {window.width - (bars.vertical ? barWidth : 0), window.height - (bars.horizontal ? barWidth : 0)};
    return bars;
}

Point WindowPosition(Size frame, Rect available)
{
    // Within the area where it fits, else against the area's top or left edge.
    const auto place = [](int designed, int length, int areaStart, int areaLength) {
        // std::clamp is undefined when its upper bound lies below its lower one, which a length
        // greater than the area would cause; hence the early return.
        if (length >= areaLength) {
            return areaStart;
        }
        return std::clamp(designed, areaStart, areaStart + areaLength - length);
    };
    return {place(kWindowFrame.left, frame.width, available.left, available.width),
            place(kWindowFrame.top, frame.height, available.top, available.height)};
}

}  // namespace korvalin::form
