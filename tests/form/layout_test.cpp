// The window's layout and picture as data: what a typo in the tables would break.
#include "form/layout.h"

#include "form/glyphs.h"
#include "form/network_drawing.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>
#include <stdexcept>
#include <string>

#include "case_name.h"

namespace korvalin::form {
namespace {

// A control's bounds count from its parent's top left corner, so each is checked against the
// parent's size: the client area for kWindow, else the named parent's. The far edge may be touched
// but not crossed.
TEST(LayoutTest, NamesAreUniqueAndChildrenLieInsideTheirParent)
{
    std::set<std::string_view> names;
    for (const ControlLayout& control : kControls) {
        // insert reports false for a name already in the set. ControlNamed finds controls by name,
        // so two of the same name would leave one out of reach.
        EXPECT_TRUE(names.insert(control.name).second) << control.name;
        const Rect bounds = control.bounds;
        const Size parent = control.parent == kWindow
                                ? kClientSize
                                : Size{ControlNamed(control.parent).bounds.width, ControlNamed(control.parent).bounds.height};
        EXPECT_GE(bounds.left, 0) << control.name;
        EXPECT_GE(bounds.top, 0) << control.name;
        EXPECT_LE(bounds.right(), parent.width) << control.name;
        EXPECT_LE(bounds.bottom(), parent.height) << control.name;
    }
    EXPECT_THROW(static_cast<void>(ControlNamed("Edit10")), std::out_of_range);
}

TEST(LayoutTest, EachFocusableControlOnceInTabOrderAndEditsNamedAfterTheirResistor)
{
    std::map<Control, std::string_view> focusable;
    for (const ControlLayout& control : kControls) {
        if (control.focusControl != Control::None) {
            // emplace reports false when a second control claims the same focusControl.
            EXPECT_TRUE(focusable.emplace(control.focusControl, control.name).second) << control.name;
        }
        if (control.kind == ControlKind::Edit) {
            const std::optional<Field> field = FieldOf(control.focusControl);
            // ASSERT rather than EXPECT, as the next line dereferences the field.
            ASSERT_TRUE(field.has_value()) << control.name;
            EXPECT_EQ(control.accessibleName, FieldName(*field)) << control.name;
            // Names count from 1 and Field from 0: Rd1 is 0 and belongs to Edit1, Rges is 8 and
            // belongs to Edit9.
            EXPECT_EQ(control.name, "Edit" + std::to_string(static_cast<int>(*field) + 1));
        }
    }
    // A focusable control added to the layout alone shows up in the size, an entry of kTabOrder
    // that no control has in the count below.
    EXPECT_EQ(focusable.size(), kTabOrder.size());
    for (const Control control : kTabOrder) {
        EXPECT_EQ(focusable.count(control), 1U);
    }
    // the labels beside the fields say the same names
    EXPECT_EQ(ControlNamed("Label1").text, "Rd1=");
    EXPECT_EQ(ControlNamed("Label7").text, "Rs3=");
    EXPECT_EQ(ControlNamed("Label10").text, "Rges=");
}

struct PositionRow {
    const char* name;
    Size frame;
    Rect available;
    Point expected;
};

class WindowPositionTest : public testing::TestWithParam<PositionRow> {};

// The rows put the designed place at 337, 117. A frame that would stick out to the right or below
// moves back: 720 - 622 gives a top of 98, 640 - 539 a left of 101. The area's own left and top
// win over both, so a frame too tall for 540 starts at 0, and an area that begins at 400 puts it
// there. In ExactFit 337 + 539 = 876 and 117 + 622 = 739 just fit.
TEST_P(WindowPositionTest, DesignedPlaceWhereItFitsElseWithinTheArea)
{
    const PositionRow& row = GetParam();
    const Point position = WindowPosition(row.frame, row.available);
    EXPECT_EQ(position, row.expected);
}

// Screens in logical pixels: 1920 x 1080 at scale 1, 1.25, 1.5 and 2 is 1920 x 1080, 1536 x 864,
// 1280 x 720 and 960 x 540; 1280 x 1024 likewise.
INSTANTIATE_TEST_SUITE_P(
    Rows, WindowPositionTest,
    testing::Values(PositionRow{"FullHdScale1", {539, 622}, {0, 0, 1920, 1040}, {337, 117}},
                    PositionRow{"FullHdScale125", {539, 622}, {0, 0, 1536, 832}, {337, 117}},
                    PositionRow{"FullHdScale15", {539, 622}, {0, 0, 1280, 720}, {337, 98}},
                    PositionRow{"FullHdScale2", {539, 622}, {0, 0, 960, 540}, {337, 0}},
                    PositionRow{"Sxga125", {539, 622}, {0, 0, 1024, 819}, {337, 117}},
                    PositionRow{"Sxga2", {539, 622}, {0, 0, 640, 512}, {101, 0}},
                    PositionRow{"PanelAtTheTop", {539, 622}, {0, 27, 1280, 693}, {337, 98}},
                    PositionRow{"DockAtTheLeft", {539, 622}, {400, 0, 1520, 1080}, {400, 117}},
                    PositionRow{"SecondScreenToTheRight", {539, 622}, {1920, 0, 1280, 1024}, {1920, 117}},
                    PositionRow{"ExactFit", {539, 622}, {0, 0, 876, 739}, {337, 117}}),
    CaseName());

TEST(NetworkDrawingTest, EveryShapeInsideTheDrawingAndEveryResistorNamed)
{
    const NetworkDrawing& drawing = TheNetworkDrawing();
    const auto inside = [&](double x, double y) { return x >= 0 && y >= 0 && x <= drawing.width && y <= drawing.height; };
    for (const Wire& wire : drawing.wires) {
        EXPECT_TRUE(inside(wire.from.x, wire.from.y) && inside(wire.to.x, wire.to.y));
    }
    for (const ResistorBox& box : drawing.boxes) {
        EXPECT_TRUE(inside(box.bounds.left, box.bounds.top) &&
                    inside(box.bounds.left + box.bounds.width, box.bounds.top + box.bounds.height));
    }
    // A multiset, because the number of times a name is drawn is checked: the six resistors of the
    // conversion once each, R4 and R5 twice.
    std::multiset<std::string_view> names;
    for (const Caption& caption : drawing.captions) {
        EXPECT_TRUE(inside(caption.bounds.left, caption.bounds.top)) << caption.text;
        names.insert(caption.text);
        // R4 and R5 belong to the optional total and are grey in both networks
        EXPECT_EQ(caption.colour, caption.text == "R4" || caption.text == "R5" ? kGrey : kBlack) << caption.text;
    }
    for (const char* name : {"Rd1", "Rd2", "Rd3", "Rs1", "Rs2", "Rs3"}) {
        EXPECT_EQ(names.count(name), 1U) << name;
    }
    EXPECT_EQ(names.count("R4"), 2U);
    EXPECT_EQ(names.count("R5"), 2U);
    // Holds boxes and captions to the same number, so a resistor added without its name is
    // noticed.
    EXPECT_EQ(drawing.boxes.size(), drawing.captions.size());
    // four terminals, four corners of the delta bridge, the star point
    EXPECT_EQ(drawing.dots.size(), 4U + 2U + 1U);
}

TEST(PresentationTest, ApplicationTitleFromTheExecutableName)
{
    struct Case {
        std::string path;
        std::string title;
    };
    // The part after the last slash or backslash is cut at its first dot, so Demo.Tool.exe gives
    // Demo and .hidden nothing. Its first character stays as it is and the others become small,
    // beyond ASCII too: MYCALC gives Mycalc, while korvalin gets no capital.
    const Case cases[] = {
        {"/usr/bin/korvalin", "korvalin"},
        {"C:\\Program Files\\Korvalin\\korvalin.exe", "korvalin"},
        {"C:\\Tools\\Demo.Tool.exe", "Demo"},
        {"D:/bin/MYCALC.exe", "Mycalc"},
        {"\\\\server\\share\\\u00c4RGER.EXE", "\u00c4rger"},
        {"/opt/\u00d6L\u00c4\u00d7X", "\u00d6l\u00e4\u00d7x"},  // × has no small letter
        {"C:\\x.exe", "x"},
        {".hidden", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        EXPECT_EQ(ApplicationTitle(c.path), c.title);
    }
}

TEST(PresentationTest, GlyphsOfTheButtonsOnlyAndInsideTheirGrid)
{
    EXPECT_EQ(GlyphOf(Control::BitBtn1), Glyph::Close);
    EXPECT_EQ(GlyphOf(Control::BitBtn2), Glyph::Ok);
    EXPECT_EQ(GlyphOf(Control::BitBtn3), Glyph::Cancel);
    for (const Control control : kTabOrder) {
        if (control != Control::BitBtn1 && control != Control::BitBtn2 && control != Control::BitBtn3) {
            EXPECT_EQ(GlyphOf(control), Glyph::None);
        }
    }
    // margin is how far the ink reaches around the point: half the width for a stroke, the radius
    // for a disc, 0 for a polygon's corner. A stroke 2 wide must stay 1 away from the grid's edge.
    const auto inside = [](PointF point, double margin) {
        return point.x - margin >= 0 && point.y - margin >= 0 && point.x + margin <= kGlyphGrid &&
               point.y + margin <= kGlyphGrid;
    };
    for (const Glyph glyph : {Glyph::Close, Glyph::Ok, Glyph::Cancel}) {
        const GlyphShapes& shapes = ShapesOf(glyph);
        // Without this an empty glyph would pass, since the loops below would have nothing to
        // check.
        EXPECT_FALSE(shapes.strokes.empty() && shapes.polygons.empty() && shapes.discs.empty());
        for (const GlyphStroke& stroke : shapes.strokes) {
            for (const PointF point : stroke.points) {
                EXPECT_TRUE(inside(point, stroke.width / 2)) << point.x << "," << point.y;
            }
        }
        for (const GlyphPolygon& polygon : shapes.polygons) {
            for (const PointF point : polygon.points) {
                EXPECT_TRUE(inside(point, 0)) << point.x << "," << point.y;
            }
        }
        for (const GlyphDisc& disc : shapes.discs) {
            EXPECT_TRUE(inside(disc.centre, disc.radius));
        }
    }
}

TEST(PresentationTest, DirectionItemsStackedInsideTheGroupWithoutOverlap)
{
    const Rect group = ControlNamed("RadioGroup1").bounds;
    Rect previous{};
    for (std::size_t index = 0; index < kDirectionItems.size(); ++index) {
        // Counted from the group's corner, not the window's, hence the comparison with the group's
        // width and height.
        const Rect item = DirectionItemBounds(index);
        EXPECT_GE(item.left, 0);
        EXPECT_GT(item.top, 0);
        EXPECT_LE(item.right(), group.width);
        EXPECT_LE(item.bottom(), group.height);
        EXPECT_GE(item.height, kSmallFontPixels + 2) << "an item's text needs its line";
        // Equal is allowed: items may touch but not overlap. The first has nothing above it.
        if (index > 0) {
            EXPECT_GE(item.top, previous.bottom());
        }
        previous = item;
    }
}

TEST(ScrollToShowTest, ScrollsJustFarEnoughToShowTheFocusedControl)
{
    struct Case {
        const char* name;
        int offset, viewport, content, start, length;
        int expected;
    };
    // A control at 560, 25 long, ends at 585, so a viewport of 300 scrolls to 285. One at 580, 40
    // long, would want 320 but stops at 595 - 300 = 295, the end of the content. One above the
    // view or longer than it is shown from its start, and content shorter than the viewport brings
    // the offset back to 0.
    const Case cases[] = {
        {"visible stays", 0, 300, 595, 360 - 300, 28, 0},
        {"below: its lower edge at the bottom", 0, 300, 595, 560, 25, 285},
        {"above: its top at the top", 285, 300, 595, 100, 28, 100},
        {"visible after scrolling stays", 285, 300, 595, 360, 28, 285},
        {"longer than the viewport: its start", 0, 300, 595, 0, 305, 0},
        {"longer than the viewport, further down", 0, 200, 595, 250, 305, 250},
        {"never past the end", 0, 300, 595, 580, 40, 295},
        {"content smaller than the viewport", 40, 700, 595, 560, 25, 0},
        {"exactly at the bottom edge", 0, 300, 595, 275, 25, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(ScrollToShow(c.offset, c.viewport, c.content, c.start, c.length), c.expected);
    }
}

TEST(ScrollBarsForTest, BarsOnlyWhereTheContentDoesNotFit)
{
    struct Case {
        const char* name;
        Size window;
        ScrollBars expected;
    };
    const Size content = kClientSize;  // 531 x 595
    // Each expected value is the vertical bar, the horizontal bar and the area left for the
    // content. With bars 15 wide, one can call for the other: at 540 x 512 the height is too small
    // for 595, the vertical bar leaves 525 of the 531 needed, and the horizontal bar then cuts the
    // height to 497. At 560 x 512 the 545 left are enough.
    const Case cases[] = {
        {"fits", {531, 595}, {false, false, {531, 595}}},
        {"larger", {800, 700}, {false, false, {800, 700}}},
        {"too low", {560, 512}, {true, false, {545, 512}}},
        {"too low, and the bar leaves too little width", {540, 512}, {true, true, {525, 497}}},
        {"too narrow", {500, 700}, {false, true, {500, 685}}},
        {"too narrow, and the bar leaves too little height", {500, 600}, {true, true, {485, 585}}},
        {"both", {400, 300}, {true, true, {385, 285}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(ScrollBarsFor(c.window, content, 15), c.expected);
    }
}

}  // namespace
}  // namespace korvalin::form
