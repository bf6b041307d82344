#include "ui/button_glyphs.h"

#include <array>
#include <utility>

#include <QIconEngine>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <QTransform>

#include "form/glyphs.h"
#include "ui/filled_strokes.h"

namespace korvalin::ui {
namespace {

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

QColor ToQColor(form::Colour colour)
{
    return {colour.red, colour.green, colour.blue};
}

QPolygonF ToPolygon(const std::vector<form::PointF>& points)
{
    QPolygonF polygon;
    for (const form::PointF point : points) {
        polygon << QPointF(point.x, point.y);
    }
    return polygon;
}

// A button's glyph from the shapes the form gives, filled as outlines (filled_strokes.h).
class GlyphEngine final : public VectorIconEngine {
public:
    explicit GlyphEngine(form::Glyph glyph) : glyph_(glyph) {}

    void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State /*state*/) override
    {
        const form::GlyphShapes& shapes = form::ShapesOf(glyph_);
        const bool disabled = mode == QIcon::Disabled;
        const auto colour = [disabled](form::Colour wanted) { return disabled ? QColor(Qt::gray) : ToQColor(wanted); };
        painter->save();
        painter->setRenderHint(QPainter::Antialiasing);
        painter->translate(rect.topLeft());
        painter->scale(rect.width() / form::kGlyphGrid, rect.height() / form::kGlyphGrid);
        for (const form::GlyphStroke& stroke : shapes.strokes) {
            const QPolygonF line = ToPolygon(stroke.points);
            QPainterPath path = stroke.closed ? RoundOutline(line, stroke.width) : QPainterPath();
            for (qsizetype index = 1; !stroke.closed && index < line.size(); ++index) {
                path.addPath(RoundLine(line.at(index - 1), line.at(index), stroke.width));
            }
            painter->fillPath(path, colour(stroke.colour));
        }
        for (const form::GlyphPolygon& polygon : shapes.polygons) {
            const QPolygonF corners = ToPolygon(polygon.points);
            painter->setPen(Qt::NoPen);
            painter->setBrush(colour(polygon.fill));
            painter->drawPolygon(corners);
            painter->fillPath(RoundOutline(corners, polygon.outlineWidth), colour(polygon.outline));
        }
        for (const form::GlyphDisc& disc : shapes.discs) {
            painter->setPen(Qt::NoPen);
            painter->setBrush(colour(disc.colour));
            painter->drawEllipse(QPointF(disc.centre.x, disc.centre.y), disc.radius, disc.radius);
        }
        painter->restore();
    }

    [[nodiscard]] QIconEngine* clone() const override { return new GlyphEngine(glyph_); }

private:
    form::Glyph glyph_;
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

QIcon GlyphIcon(form::Glyph glyph)
{
    return QIcon(new GlyphEngine(glyph));
}

}  // namespace korvalin::ui
