#include "ui/button_glyphs.h"

#include <array>
#include <utility>

#include <QIconEngine>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <QTransform>

#include "ui/filled_strokes.h"

namespace korvalin::ui {
namespace {

constexpr qreal kGlyphLineWidth = 2.6;

// An icon drawn on demand at the size and screen scale asked for; subclasses only paint.
class VectorIconEngine : public QIconEngine {
public:
    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override
    {
        QPixmap pixmap(size);
        pixmap.fill(Qt::transparent);
        QPainter painter(&pixmap);
        paint(&painter, QRect(QPoint(0, 0), size), mode, state);
        return pixmap;
    }

    QPixmap scaledPixmap(const QSize& size, QIcon::Mode mode, QIcon::State state, qreal scale) override
    {
        QPixmap pixmap = this->pixmap(size * scale, mode, state);
        pixmap.setDevicePixelRatio(scale);
        return pixmap;
    }
};

class GlyphEngine final : public VectorIconEngine {
public:
    explicit GlyphEngine(ButtonGlyph glyph) : glyph_(glyph) {}

    void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State /*state*/) override
    {
        painter->save();
        painter->setRenderHint(QPainter::Antialiasing);
        painter->translate(rect.topLeft());
        painter->scale(rect.width() / 16.0, rect.height() / 16.0);
        const bool disabled = mode == QIcon::Disabled;
        switch (glyph_) {
        case ButtonGlyph::Ok: {
            QPainterPath check = RoundLine({2.5, 8.5}, {6.5, 12.5}, kGlyphLineWidth);
            check.addPath(RoundLine({6.5, 12.5}, {13.5, 3.5}, kGlyphLineWidth));
            painter->fillPath(check, disabled ? Qt::gray : QColor(0, 128, 0));
            break;
        }
        case ButtonGlyph::Cancel: {
            const QColor red = disabled ? Qt::gray : QColor(200, 0, 0);
            painter->fillPath(RoundLine({3.5, 3.5}, {12.5, 12.5}, kGlyphLineWidth), red);
            painter->fillPath(RoundLine({12.5, 3.5}, {3.5, 12.5}, kGlyphLineWidth), red);
            break;
        }
        case ButtonGlyph::Close: {
            // A door frame with the door swung open towards the viewer.
            const QColor ink = disabled ? Qt::gray : Qt::black;
            painter->fillPath(BevelledOutline({{4.5, 1.5}, {13.5, 1.5}, {13.5, 14.5}, {4.5, 14.5}}, 1.2),
                              ink);
            const QPolygonF door({{4.5, 1.5}, {9.5, 3.5}, {9.5, 15.5}, {4.5, 14.5}});
            painter->setPen(Qt::NoPen);
            painter->setBrush(disabled ? Qt::gray : QColor(128, 64, 0));
            painter->drawPolygon(door);
            painter->fillPath(BevelledOutline(door, 1.2), ink);
            painter->setBrush(disabled ? Qt::lightGray : QColor(255, 220, 0));
            painter->drawEllipse(QPointF(8.2, 8.8), 0.9, 0.9);
            break;
        }
        }
        painter->restore();
    }

    [[nodiscard]] QIconEngine* clone() const override { return new GlyphEngine(glyph_); }

private:
    ButtonGlyph glyph_;
};

// The program's icon as data/korvalin.svg draws it on its 48 x 48 grid, shape by shape and in the
// same order, so that both look the same (window_layout_test compares them). Drawn here rather
// than by QtSvg: parsing and stroking the file for the four sizes the X11 window manager gets
// costs the start-up about 770 kB.
class ApplicationIconEngine final : public VectorIconEngine {
public:
    void paint(QPainter* painter, const QRect& rect, QIcon::Mode /*mode*/, QIcon::State /*state*/) override
    {
        const QColor blue(0x1f, 0x4e, 0x79);
        const QColor white(Qt::white);
        const QColor green(0x7f, 0xff, 0x00);
        painter->save();
        painter->setRenderHint(QPainter::Antialiasing);
        painter->translate(rect.topLeft());
        painter->scale(rect.width() / 48.0, rect.height() / 48.0);

        QPainterPath background;
        background.addRoundedRect(QRectF(1, 1, 46, 46), 8, 8);
        painter->fillPath(background, blue);

        // The delta, its corners rounded.
        const QPointF top(24, 6);
        const QPointF right(42, 38);
        const QPointF left(6, 38);
        painter->fillPath(RoundOutline({top, right, left}, 2.2), white);

        // Its three resistors: two turned by 30 degrees about their centres, one level.
        constexpr qreal kCos30 = 0.86602540378443865;
        constexpr qreal kSin30 = 0.5;
        const auto turned = [](qreal sine, QPointF centre) {
            const qreal cosine = kCos30;
            return QTransform(cosine, sine, -sine, cosine,
                              centre.x() - cosine * centre.x() + sine * centre.y(),
                              centre.y() - sine * centre.x() - cosine * centre.y());
        };
        const std::array<std::pair<QRectF, QTransform>, 3> resistors = {{
            {QRectF(10.5, 17, 5, 11), turned(kSin30, {13, 22.5})},
            {QRectF(32.5, 17, 5, 11), turned(-kSin30, {35, 22.5})},
            {QRectF(18.5, 35.5, 11, 5), QTransform()},
        }};
        for (const auto& [box, transform] : resistors) {
            QPainterPath body;
            body.addRect(box);
            painter->fillPath(transform.map(body), blue);
            painter->fillPath(transform.map(SquareOutline(box, 1.6)), white);
        }

        // The star, each arm on its own as the file paints them, and its centre.
        const QPointF centre(24, 27.5);
        for (const QPointF end : {QPointF(24, 13), QPointF(13.5, 34), QPointF(34.5, 34)}) {
            painter->fillPath(RoundLine(centre, end, 2.6), green);
        }
        QPainterPath dot;
        dot.addEllipse(centre, 2.8, 2.8);
        painter->fillPath(dot, green);
        painter->restore();
    }

    [[nodiscard]] QIconEngine* clone() const override { return new ApplicationIconEngine; }
};

}  // namespace

QIcon ApplicationIcon()
{
    return QIcon(new ApplicationIconEngine);
}

QIcon GlyphIcon(ButtonGlyph glyph)
{
    return QIcon(new GlyphEngine(glyph));
}

}  // namespace korvalin::ui
