#pragma once

#include <array>
#include <cstddef>
#include <string>
#include <string_view>

#include "form/colours.h"
#include "form/main_form.h"

// Where every control of the window stands, what it says and how it looks when the window is first
// shown, in pixels at 96 dots per inch. Each view places its controls from this table and scales
// it by the screen's factor.
namespace korvalin::form {

struct Point {
    int x = 0;
    int y = 0;
    friend constexpr bool operator==(const Point&, const Point&) = default;
};

struct Size {
    int width = 0;
    int height = 0;
    friend constexpr bool operator==(const Size&, const Size&) = default;
};

struct Rect {
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;
    [[nodiscard]] constexpr int right() const { return left + width; }
    [[nodiscard]] constexpr int bottom() const { return top + height; }
    friend constexpr bool operator==(const Rect&, const Rect&) = default;
};

inline constexpr std::string_view kWindowCaption = "KorvalinUmwandlung";
// The window's outer edge as designed, frame and title bar included, and the part inside the
// frame that holds the controls.
inline constexpr Rect kWindowFrame{337, 117, 539, 622};
inline constexpr Size kClientSize{531, 595};

// The designed fonts: "small" 11 pixels (8 points), "large" 16 pixels (12 points), in "MS Sans
// Serif" or the closest sans font a system has.
enum class FontSize { Small, Large };
inline constexpr int kSmallFontPixels = 11;
inline constexpr int kLargeFontPixels = 16;
// The first a system has is taken. "Microsoft Sans Serif" is the scalable twin of the bitmap font
// "MS Sans Serif", which has only a few fixed sizes and looks coarse at any larger scale; Liberation
// Sans has the same widths as Arial, in which the layout is measured on Linux.
inline constexpr std::array<std::string_view, 4> kFontFamilies = {"Microsoft Sans Serif", "MS Sans Serif",
                                                                  "Liberation Sans", "Arial"};

enum class ControlKind { Picture, Label, RadioGroup, Edit, Button, GroupBox, CheckBox };

// No control of that name (the window itself, for a control's parent).
inline constexpr std::string_view kWindow = "";

struct ControlLayout {
    std::string_view name;
    ControlKind kind;
    std::string_view parent;  // kWindow, or the group box the control sits in
    Rect bounds;              // relative to the parent
    std::string_view text;    // caption, start text; "&" marks a button's accelerator
    FontSize font;
    bool bold;
    Colour textColour;
    Colour background;
    Control focusControl;  // Control::None for controls that never take the focus
    // The name a screen reader gives the control where its text does not say it.
    std::string_view accessibleName;
};

// Every control, in creation order, which is also the drawing order (later ones lie over earlier
// ones). The edit fields' texts, read-only flags and colours at start are StartState's.
extern const std::array<ControlLayout, 27> kControls;

// The control of that name; throws std::out_of_range for a name the window does not have.
const ControlLayout& ControlNamed(std::string_view name);

// The direction selector's two items, with the names a screen reader says (the arrows are only
// punctuation read aloud).
inline constexpr std::array<std::string_view, 2> kDirectionItems = {"Dreieck >>---->  Stern",
                                                                    "Stern     >>---->  Dreieck"};
inline constexpr std::array<std::string_view, 2> kDirectionItemNames = {"Dreieck nach Stern", "Stern nach Dreieck"};

// Where the direction items stand, relative to the radio group: stacked, each half of the space
// between thin margins above and below, reaching to the group's right edge: the item texts nearly
// fill the 145 pixels the group was designed with.
//   DirectionItemBounds(0) -> {2, 5, 143, 23}     DirectionItemBounds(1) -> {2, 28, 143, 23}
Rect DirectionItemBounds(std::size_t index);

// A group box's frame and caption: the frame's top line runs through the middle of the caption,
// which starts kGroupCaptionInset pixels from the left edge and is padded by kGroupCaptionPadding
// pixels on its right over the frame.
inline constexpr int kGroupCaptionInset = 8;
inline constexpr int kGroupCaptionPadding = 4;
// The frame is etched: a shadow line, and a highlight line one pixel right of and below it.
inline constexpr Colour kGroupFrameShadow = kGrey;
inline constexpr Colour kGroupFrameHighlight = kWhite;

// How far one line of a scroll bar (an arrow click, a notch of the wheel per line the desktop sets)
// moves the content of a window smaller than its content: a line of the large font.
inline constexpr int kScrollLinePixels = kLargeFontPixels;

// The glyph a control shows: the three buttons' by their kinds, none for the other controls.
enum class Glyph { None, Close, Ok, Cancel };
Glyph GlyphOf(Control control);

// The application's title, which the error box carries as its caption: the executable's file
// name without its directory, cut at its first ".", its first character as it is and the others
// in lower case (ASCII and Latin-1 letters; other characters stay as they are).
//   ApplicationTitle("/usr/bin/korvalin")        -> "korvalin"
//   ApplicationTitle("C:\\Tools\\Demo.Tool.exe") -> "Demo"
//   ApplicationTitle("MYCALC.exe")               -> "Mycalc"
std::string ApplicationTitle(std::string_view executablePath);

inline constexpr std::string_view kPictureName = "Schaltbild Dreieck und Stern";
inline constexpr std::string_view kPictureDescription =
    "Links das Dreieck aus Rd1, Rd2 und Rd3, mit R4 und R5 zur Brücke ergänzt; rechts der "
    "gleichwertige Stern aus Rs1, Rs2 und Rs3 mit denselben R4 und R5.";

// The focus order of Tab: the direction, the six conversion fields, the buttons, then the total
// group. Hidden fields are skipped by the views.
inline constexpr std::array<Control, 14> kTabOrder = {
    Control::RadioGroup1, Control::Edit1,   Control::Edit2,   Control::Edit3,          Control::Edit4,
    Control::Edit5,       Control::Edit6,   Control::BitBtn1, Control::BitBtn2,        Control::BitBtn3,
    Control::Rges_CheckBox1, Control::Edit7, Control::Edit8, Control::Edit9};

// Where the window goes on a screen whose usable area (without panels and docks) is `available`,
// for a window of outer size `frame` (title bar and border included), both in the same units
// (logical pixels of the screen's scale): at the designed place where the window fits, otherwise
// moved up and left just far enough to lie within the area, and to the area's top or left edge
// where it is larger than the area.
//   WindowPosition({539, 622}, {0, 0, 1920, 1080})  -> {337, 117}
//   WindowPosition({539, 622}, {0, 0, 1280, 720})   -> {337, 98}    (1920 x 1080 at scale 1.5)
//   WindowPosition({539, 622}, {0, 27, 800, 573})   -> {261, 27}    (taller than the area)
Point WindowPosition(Size frame, Rect available);

// Scrolling where the window is smaller than its content (a small screen at a large scale): the
// offset of the visible part, of length `viewport`, within content of length `content`, after the
// focus came to a control at [start, start + length). Unchanged while the control is fully
// visible; otherwise scrolled just far enough to show it whole, or its start where it is longer
// than the viewport. Always within 0 .. content - viewport. For either axis.
//   ScrollToShow(0, 300, 595, 560, 25)   -> 285   (a button below the visible part)
//   ScrollToShow(285, 300, 595, 360, 28) -> 285   (a field that is visible)
//   ScrollToShow(285, 300, 595, 0, 305)  -> 0     (the picture above it)
int ScrollToShow(int offset, int viewport, int content, int start, int length);

// The scroll bars a window of inner size `window` needs to show content of size `content`, where
// a bar is `barWidth` wide and takes that room from the other axis; and the part of the window
// left for the content.
//   ScrollBarsFor({531, 512}, {531, 595}, 15) -> vertical and horizontal, viewport {516, 497}
//   ScrollBarsFor({560, 512}, {531, 595}, 15) -> vertical only, viewport {545, 512}
struct ScrollBars {
    bool vertical = false;
    bool horizontal = false;
    Size viewport;
    friend constexpr bool operator==(const ScrollBars&, const ScrollBars&) = default;
};
ScrollBars ScrollBarsFor(Size window, Size content, int barWidth);

}  // namespace korvalin::form
