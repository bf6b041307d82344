// The filled outlines against the strokes they stand in for: both painted black on white, the
// images must agree up to the rounding of antialiased edges.
#include <QPainter>
#include <QtTest>

#include <algorithm>
#include <cstdlib>
#include <functional>

#include "ui/filled_strokes.h"
#include "window_fixture.h"

using korvalin::ui::BevelledOutline;
using korvalin::ui::FlatLine;
using korvalin::ui::RoundLine;
using korvalin::ui::RoundOutline;
using korvalin::ui::SquareOutline;

namespace {

using Painting = std::function<void(QPainter&)>;

// Scaling by 1.5 leaves 48 / 1.5 = 32 units each way for the shapes. The widest, kDelta, reaches x
// = 29 plus half its 2.2 pen, 30.1, so nothing is clipped. A larger shape needs a larger image, or
// its missing part goes uncompared.
QImage Paint(const Painting& paint)
{
    QImage image(48, 48, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.scale(1.5, 1.5);  // off the pixel grid, so that every edge is antialiased
    paint(painter);
    return image;
}

// The pen and the drawing function are captured by value because the painting runs only later, in
// matches_the_stroke, when the row's temporaries are gone. Without a brush, drawRect and
// drawPolygon leave the interior white.
Painting Stroke(const QPen& pen, const std::function<void(QPainter&)>& draw)
{
    return [pen, draw](QPainter& painter) {
        painter.setPen(pen);
        painter.setBrush(Qt::NoBrush);
        draw(painter);
    };
}

// fillPath uses neither the painter's pen nor its brush, so the path alone must describe the whole
// line area, including the hole inside a closed outline.
Painting Fill(const QPainterPath& path)
{
    return [path](QPainter& painter) { painter.fillPath(path, Qt::black); };
}

const QPolygonF kDoor({{4.5, 1.5}, {19.5, 5.5}, {19.5, 29.5}, {4.5, 27.5}});
const QPolygonF kDelta({{16, 2}, {29, 26}, {3, 26}});

}  // namespace

// QTest keeps column values in a type-erased form, so addColumn and QFETCH need the type declared
// to Qt's meta-type system. The macro specialises a Qt template and therefore stands outside the
// unnamed namespace.
Q_DECLARE_METATYPE(Painting)

class FilledStrokesTest : public QObject {
    Q_OBJECT

private slots:
    // Each row states its coordinates and width twice, once per side; change both together.
    void matches_the_stroke_data()
    {
        QTest::addColumn<Painting>("stroke");
        QTest::addColumn<Painting>("fill");
        QTest::newRow("flat line, upright")
            << Stroke(QPen(Qt::black, 1.5, Qt::SolidLine, Qt::FlatCap),
                      [](QPainter& p) { p.drawLine(QPointF(10, 2), QPointF(10, 28)); })
            << Fill(FlatLine({10, 2}, {10, 28}, 1.5));
        QTest::newRow("flat line, slanting")
            << Stroke(QPen(Qt::black, 1.5, Qt::SolidLine, Qt::FlatCap),
                      [](QPainter& p) { p.drawLine(QPointF(3, 4), QPointF(25, 20)); })
            << Fill(FlatLine({3, 4}, {25, 20}, 1.5));
        QTest::newRow("round line") << Stroke(QPen(Qt::black, 2.6, Qt::SolidLine, Qt::RoundCap),
                                              [](QPainter& p) { p.drawLine(QPointF(4, 4), QPointF(26, 18)); })
                                    << Fill(RoundLine({4, 4}, {26, 18}, 2.6));
        // A QPen given only a colour and width joins with a bevel, which is the corner
        // BevelledOutline has to match. The rectangle at 6,6 sized 18 x 12 ends at 24,18.
        QTest::newRow("bevelled rectangle")
            << Stroke(QPen(Qt::black, 1.5), [](QPainter& p) { p.drawRect(QRectF(6, 6, 18, 12)); })
            << Fill(BevelledOutline({{6, 6}, {24, 6}, {24, 18}, {6, 18}}, 1.5));
        QTest::newRow("bevelled quadrilateral")
            << Stroke(QPen(Qt::black, 1.2), [](QPainter& p) { p.drawPolygon(kDoor); })
            << Fill(BevelledOutline(kDoor, 1.2));
        QTest::newRow("round triangle")
            << Stroke(QPen(Qt::black, 2.2, Qt::SolidLine, Qt::SquareCap, Qt::RoundJoin),
                      [](QPainter& p) { p.drawPolygon(kDelta); })
            << Fill(RoundOutline(kDelta, 2.2));
        // The mitred corners reach half the pen, 0.8, beyond the rectangle: from 4.2,7.2 to
        // 16.8,13.8.
        QTest::newRow("square rectangle")
            << Stroke(QPen(Qt::black, 1.6, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin),
                      [](QPainter& p) { p.drawRect(QRectF(5, 8, 11, 5)); })
            << Fill(SquareOutline(QRectF(5, 8, 11, 5), 1.6));
    }

    void matches_the_stroke()
    {
        QFETCH(Painting, stroke);
        QFETCH(Painting, fill);
        const QImage expected = Paint(stroke);
        const QImage drawn = Paint(fill);
        // Corners where the stroke's own pieces overlap come out a little darker than the
        // outline; anything out of place or missing is off by far more, over many pixels.
        int farOff = 0;
        int inked = 0;
        for (int y = 0; y < expected.height(); ++y) {
            for (int x = 0; x < expected.width(); ++x) {
                const int difference = std::abs(qGray(drawn.pixel(x, y)) - qGray(expected.pixel(x, y)));
                // A grey difference of 48 still passes; 49 counts as far off.
                farOff += difference > 48 ? 1 : 0;
                inked += qGray(expected.pixel(x, y)) < 128 ? 1 : 0;
            }
        }
        // Two blank images would agree perfectly, so the stroke must have left visible ink first.
        QVERIFY(inked > 20);
        QVERIFY2(farOff <= 3, qPrintable(QStringLiteral("%1 pixels far off").arg(farOff)));
    }
};

KORVALIN_QTEST_MAIN(FilledStrokesTest)
#include "filled_strokes_test.moc"
