#include "ui/network_picture.h"

#include <QPainter>
#include <QPainterPath>

#include "ui/filled_strokes.h"

namespace korvalin::ui {
namespace {

const QColor kInk(0, 0, 0);
const QColor kOptional(128, 128, 128);
constexpr int kBoxWidth = 16;
constexpr int kBoxLength = 44;
constexpr qreal kDotRadius = 3.5;
constexpr qreal kLineWidth = 1.5;

enum class LabelSide { Left, Right, Above };

class Drawing {
public:
    explicit Drawing(QPainter& painter) : painter_(painter) {}

    void Wire(QPointF from, QPointF to, const QColor& color = kInk)
    {
        painter_.fillPath(FlatLine(from, to, kLineWidth), color);
    }

    void Dot(QPointF centre)
    {
        painter_.setPen(Qt::NoPen);
        painter_.setBrush(kInk);
        painter_.drawEllipse(centre, kDotRadius, kDotRadius);
    }

    // An upright resistor centred on x between top and bottom, wired to both ends.
    void UprightResistor(qreal x, qreal top, qreal bottom, const QString& name, LabelSide side,
                         const QColor& color = kInk)
    {
        const qreal middle = (top + bottom) / 2;
        const QRectF box(x - kBoxWidth / 2.0, middle - kBoxLength / 2.0, kBoxWidth, kBoxLength);
        Wire({x, top}, {x, box.top()}, color);
        Wire({x, box.bottom()}, {x, bottom}, color);
        Box(box, color);
        const QRectF label = side == LabelSide::Left ? QRectF(box.left() - 44, middle - 9, 40, 18)
                                                     : QRectF(box.right() + 4, middle - 9, 40, 18);
        Text(label, name, side == LabelSide::Left ? Qt::AlignRight : Qt::AlignLeft, color);
    }

    // A horizontal resistor centred on y between left and right, labelled above.
    void HorizontalResistor(qreal y, qreal left, qreal right, const QString& name)
    {
        const qreal middle = (left + right) / 2;
        const QRectF box(middle - kBoxLength / 2.0, y - kBoxWidth / 2.0, kBoxLength, kBoxWidth);
        Wire({left, y}, {box.left(), y});
        Wire({box.right(), y}, {right, y});
        Box(box, kInk);
        Text(QRectF(middle - 30, box.top() - 20, 60, 18), name, Qt::AlignHCenter, kInk);
    }

    // A terminal: a short lead from the network to a filled dot.
    void Terminal(QPointF network, QPointF end)
    {
        Wire(network, end);
        Dot(end);
    }

    // The part both diagrams share: R4 and R5 down from the corners B and C (at height from), the
    // line joining them at the bottom, and terminal D below its centre.
    void BridgeCompletion(qreal left, qreal right, qreal from, qreal bottom)
    {
        UprightResistor(left, from, bottom, QStringLiteral("R4"), LabelSide::Left, kOptional);
        UprightResistor(right, from, bottom, QStringLiteral("R5"), LabelSide::Right, kOptional);
        Wire({left, bottom}, {right, bottom});
        Terminal({(left + right) / 2, bottom}, {(left + right) / 2, 290});
    }

private:
    void Box(const QRectF& box, const QColor& color)
    {
        painter_.fillRect(box, Qt::white);
        painter_.fillPath(
            BevelledOutline({box.topLeft(), box.topRight(), box.bottomRight(), box.bottomLeft()}, kLineWidth),
            color);
    }

    void Text(const QRectF& rect, const QString& text, Qt::Alignment horizontal, const QColor& color)
    {
        painter_.setPen(color);
        painter_.drawText(rect, static_cast<int>(horizontal | Qt::AlignVCenter), text);
    }

    QPainter& painter_;
};

}  // namespace

NetworkPicture::NetworkPicture(QWidget* parent) : QWidget(parent) {}

void NetworkPicture::paintEvent(QPaintEvent* /*event*/)
{
    QPainter painter(this);
    // The drawing is two pixels shorter than the control; the strip below shows the window, which
    // paints it. At a fractional screen scale (1.5) the drawing's lower edge falls inside a device
    // pixel: filled without antialiasing, that pixel is either white or the window's colour, never
    // a blend that reads as a grey line.
    painter.fillRect(QRect(QPoint(0, 0), kDrawingSize), Qt::white);
    painter.setRenderHint(QPainter::Antialiasing);
    QFont font = painter.font();
    font.setPixelSize(13);
    painter.setFont(font);
    Drawing drawing(painter);

    // Delta in a bridge: A at the top, B left, C right, D at the bottom.
    {
        constexpr qreal centre = 126;
        constexpr qreal left = 56;
        constexpr qreal right = 196;
        constexpr qreal top = 36;
        constexpr qreal middle = 150;
        constexpr qreal bottom = 266;
        drawing.Terminal({centre, top}, {centre, 12});
        drawing.Wire({left, top}, {right, top});
        drawing.UprightResistor(left, top, middle, QStringLiteral("Rd1"), LabelSide::Left);
        drawing.UprightResistor(right, top, middle, QStringLiteral("Rd2"), LabelSide::Right);
        drawing.HorizontalResistor(middle, left, right, QStringLiteral("Rd3"));
        drawing.BridgeCompletion(left, right, middle, bottom);
        drawing.Dot({left, middle});
        drawing.Dot({right, middle});
    }

    // The equivalent star: Rs1 from A to the star point, Rs3 towards B, Rs2 towards C.
    {
        constexpr qreal centre = 384;
        constexpr qreal left = 314;
        constexpr qreal right = 454;
        constexpr qreal top = 36;
        constexpr qreal star = 110;
        constexpr qreal corner = 188;
        constexpr qreal bottom = 266;
        drawing.Terminal({centre, top}, {centre, 12});
        drawing.UprightResistor(centre, top, star, QStringLiteral("Rs1"), LabelSide::Right);
        drawing.Wire({left, star}, {right, star});
        drawing.UprightResistor(left, star, corner, QStringLiteral("Rs3"), LabelSide::Left);
        drawing.UprightResistor(right, star, corner, QStringLiteral("Rs2"), LabelSide::Right);
        drawing.BridgeCompletion(left, right, corner, bottom);
        drawing.Dot({centre, star});
    }
}

}  // namespace korvalin::ui
