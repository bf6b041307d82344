#include "ui/network_picture.h"

#include <QPainter>

#include "form/network_drawing.h"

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

    for (const form::Wire& wire : drawing.wires) {
        painter.setPen(QPen(ToQColor(wire.colour), drawing.wireWidth, Qt::SolidLine, Qt::FlatCap));
        painter.drawLine(QPointF(wire.from.x, wire.from.y), QPointF(wire.to.x, wire.to.y));
    }
    painter.setBrush(Qt::white);
    for (const form::ResistorBox& box : drawing.boxes) {
        painter.setPen(QPen(ToQColor(box.colour), drawing.wireWidth));
        painter.drawRect(ToQRectF(box.bounds));
    }
    painter.setPen(Qt::NoPen);
    painter.setBrush(Qt::black);
    for (const form::Dot& dot : drawing.dots) {
        painter.drawEllipse(QPointF(dot.centre.x, dot.centre.y), dot.radius, dot.radius);
    }
    for (const form::Caption& caption : drawing.captions) {
        painter.setPen(ToQColor(caption.colour));
        painter.drawText(ToQRectF(caption.bounds), static_cast<int>(ToAlignment(caption.align) | Qt::AlignVCenter),
                         QString::fromUtf8(caption.text.data(), static_cast<qsizetype>(caption.text.size())));
    }
}

}  // namespace korvalin::ui
