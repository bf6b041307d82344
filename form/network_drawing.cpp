#include "form/network_drawing.h"

namespace korvalin::form {
namespace {

constexpr Colour kInk = kBlack;
constexpr Colour kOptional = kGrey;
constexpr double kBoxWidth = 16;
constexpr double kBoxLength = 44;
constexpr double kDotRadius = 3.5;
// Where the terminals' dots sit, above and below both networks.
constexpr double kTopTerminal = 12;
constexpr double kBottomTerminal = 290;

enum class LabelSide { Left, Right };

class Builder {
public:
    explicit Builder(NetworkDrawing& drawing) : drawing_(drawing) {}

    void WireFrom(PointF from, PointF to, Colour colour = kInk) { drawing_.wires.push_back({from, to, colour}); }

    void DotAt(PointF centre) { drawing_.dots.push_back({centre, kDotRadius, kInk}); }

    // An upright resistor centred on x between top and bottom, wired to both ends.
    void UprightResistor(double x, double top, double bottom, std::string_view name, LabelSide side,
                         Colour colour = kInk)
    {
        const double middle = (top + bottom) / 2;
        const RectF box{x - kBoxWidth / 2, middle - kBoxLength / 2, kBoxWidth, kBoxLength};
        WireFrom({x, top}, {x, box.top}, colour);
        WireFrom({x, box.top + box.height}, {x, bottom}, colour);
        drawing_.boxes.push_back({box, colour, kWhite});
        if (side == LabelSide::Left) {
            drawing_.captions.push_back({{box.left - 44, middle - 9, 40, 18}, name, TextAlign::Right, colour});
        } else {
            drawing_.captions.push_back({{box.left + box.width + 4, middle - 9, 40, 18}, name, TextAlign::Left, colour});
        }
    }

    // A horizontal resistor centred on y between left and right, labelled above.
    void HorizontalResistor(double y, double left, double right, std::string_view name)
    {
        const double middle = (left + right) / 2;
        const RectF box{middle - kBoxLength / 2, y - kBoxWidth / 2, kBoxLength, kBoxWidth};
        WireFrom({left, y}, {box.left, y});
        WireFrom({box.left + box.width, y}, {right, y});
        drawing_.boxes.push_back({box, kInk, kWhite});
        drawing_.captions.push_back({{middle - 30, box.top - 20, 60, 18}, name, TextAlign::Centre, kInk});
    }

    // A terminal: a short lead from the network to a filled dot.
    void Terminal(PointF network, PointF end)
    {
        WireFrom(network, end);
        DotAt(end);
    }

    // The part both diagrams share: R4 and R5 down from the corners B and C (at height from), the
    // line joining them at the bottom, and terminal D below its centre.
    void BridgeCompletion(double left, double right, double from, double bottom)
    {
        UprightResistor(left, from, bottom, "R4", LabelSide::Left, kOptional);
        UprightResistor(right, from, bottom, "R5", LabelSide::Right, kOptional);
        WireFrom({left, bottom}, {right, bottom});
        Terminal({(left + right) / 2, bottom}, {(left + right) / 2, kBottomTerminal});
    }

private:
    NetworkDrawing& drawing_;
};

NetworkDrawing Build()
{
    NetworkDrawing drawing;
    drawing.width = 514;
    drawing.height = 303;
    drawing.background = kWhite;
    drawing.wireWidth = 1.5;
    drawing.captionPixels = 13;
    Builder builder(drawing);

    // Delta in a bridge: A at the top, B left, C right, D at the bottom.
    {
        constexpr double centre = 126;
        constexpr double left = 56;
        constexpr double right = 196;
        constexpr double top = 36;
        constexpr double middle = 150;
        constexpr double bottom = 266;
        builder.Terminal({centre, top}, {centre, kTopTerminal});
        builder.WireFrom({left, top}, {right, top});
        builder.UprightResistor(left, top, middle, "Rd1", LabelSide::Left);
        builder.UprightResistor(right, top, middle, "Rd2", LabelSide::Right);
        builder.HorizontalResistor(middle, left, right, "Rd3");
        builder.BridgeCompletion(left, right, middle, bottom);
        builder.DotAt({left, middle});
        builder.DotAt({right, middle});
    }

    // The equivalent star: Rs1 from A to the star point, Rs3 towards B, Rs2 towards C.
    {
        constexpr double centre = 384;
        constexpr double left = 314;
        constexpr double right = 454;
        constexpr double top = 36;
        constexpr double star = 110;
        constexpr double corner = 188;
        constexpr double bottom = 266;
        builder.Terminal({centre, top}, {centre, kTopTerminal});
        builder.UprightResistor(centre, top, star, "Rs1", LabelSide::Right);
        builder.WireFrom({left, star}, {right, star});
        builder.UprightResistor(left, star, corner, "Rs3", LabelSide::Left);
        builder.UprightResistor(right, star, corner, "Rs2", LabelSide::Right);
        builder.BridgeCompletion(left, right, corner, bottom);
        builder.DotAt({centre, star});
    }
    return drawing;
}

}  // namespace

const NetworkDrawing& TheNetworkDrawing()
{
    static const NetworkDrawing drawing = Build();
    return drawing;
}

}  // namespace korvalin::form
