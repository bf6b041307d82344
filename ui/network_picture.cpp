#include "ui/network_picture.h"

#include <QPainter>

#include "form/network_drawing.h"
#include "ui/filled_strokes.h"

namespace korvalin::ui {
namespace {

QColor ToQColor(form::Colour colour)
{
    return {colour.red, colour.green, colour.blue};
}

QRectF ToQRectF(const form::RectF& rect)
{
    return {rect.left, rect.top, rect.width, rect.height};
}

Qt::Alignment ToAlignment(form::TextAlign align)
{
    switch (align) {
    case form::TextAlign::Left:
        return Qt::AlignLeft;
    case form::TextAlign::Centre:
        return Qt::AlignHCenter;
    case form::TextAlign::Right:
        return Qt::AlignRight;
    }
    return Qt::AlignLeft;
}

}  // namespace

NetworkPicture::NetworkPicture(QWidget* parent) : QWidget(parent) {}

void NetworkPicture::paintEvent(QPaintEvent* /*event*/)
{
    const form::NetworkDrawing& drawing = form::TheNetworkDrawing();
    QPainter painter(this);
    // The drawing is two pixels shorter than the control; the strip below shows the window, which
    // paints it. At a fractional screen scale (1.5) the drawing's lower edge falls inside a device
    // pixel: filled without antialiasing, that pixel is either white or the window's colour, never
    // a blend that reads as a grey line.
    painter.fillRect(QRectF(0, 0, drawing.width, drawing.height), ToQColor(drawing.background));
    painter.setRenderHint(QPainter::Antialiasing);
    QFont font = painter.font();
    font.setPixelSize(static_cast<int>(drawing.captionPixels));
    painter.setFont(font);

    // Lines are filled outlines rather than strokes of a wide pen: Qt's stroker would page in a
    // good part of the maths library for the first frame.
    for (const form::Wire& wire : drawing.wires) {
        painter.fillPath(FlatLine(QPointF(wire.from.x, wire.from.y), QPointF(wire.to.x, wire.to.y), drawing.wireWidth),
                         ToQColor(wire.colour));
    }
    for (const form::ResistorBox& box : drawing.boxes) {
        const QRectF bounds = ToQRectF(box.bounds);
        painter.fillRect(bounds, ToQColor(box.fill));
        painter.fillPath(BevelledOutline({bounds.topLeft(), bounds.topRight(), bounds.bottomRight(), bounds.bottomLeft()},
                                         drawing.wireWidth),
                         ToQColor(box.colour));
    }
    painter.setPen(Qt::NoPen);
    for (const form::Dot& dot : drawing.dots) {
        painter.setBrush(ToQColor(dot.colour));
        painter.drawEllipse(QPointF(dot.centre.x, dot.centre.y), dot.radius, dot.radius);
    }
    for (const form::Caption& caption : drawing.captions) {
        painter.setPen(ToQColor(caption.colour));
        painter.drawText(ToQRectF(caption.bounds), static_cast<int>(ToAlignment(caption.align) | Qt::AlignVCenter),
                         QString::fromUtf8(caption.text.data(), static_cast<qsizetype>(caption.text.size())));
    }
}

}  // namespace korvalin::ui
