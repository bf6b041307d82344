#include "ui/button_glyphs.h"

#include <QIconEngine>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <QSvgRenderer>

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

class SvgEngine final : public VectorIconEngine {
public:
    explicit SvgEngine(QString path) : path_(std::move(path)) {}

    void paint(QPainter* painter, const QRect& rect, QIcon::Mode /*mode*/, QIcon::State /*state*/) override
    {
        QSvgRenderer renderer(path_);
        renderer.render(painter, rect);
    }

    [[nodiscard]] QIconEngine* clone() const override { return new SvgEngine(path_); }

private:
    QString path_;
};

}  // namespace

QIcon ApplicationIcon()
{
    return QIcon(new SvgEngine(QStringLiteral(":/korvalin/korvalin.svg")));
}

QIcon GlyphIcon(ButtonGlyph glyph)
{
    return QIcon(new GlyphEngine(glyph));
}

}  // namespace korvalin::ui
