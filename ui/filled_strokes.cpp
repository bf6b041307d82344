#include "ui/filled_strokes.h"

#include <algorithm>
#include <cmath>

namespace korvalin::ui {
namespace {

QPointF UnitNormal(QPointF from, QPointF to)
{
    const QPointF along = to - from;
    const qreal length = std::sqrt(QPointF::dotProduct(along, along));
    return {-along.y() / length, along.x() / length};
}

qreal SignedArea(const QPolygonF& polygon)
{
    qreal area = 0;
    for (qsizetype index = 0; index < polygon.size(); ++index) {
        const QPointF& a = polygon[index];
        const QPointF& b = polygon[(index + 1) % polygon.size()];
        area += a.x() * b.y() - b.x() * a.y();
    }
    return area;
}

// Every shape runs the way QPainterPath::addEllipse runs, so that overlapping shapes in one
// path add up under the winding rule instead of cancelling out.
QPolygonF AlongEllipses(QPolygonF polygon)
{
    if (SignedArea(polygon) < 0) {
        std::reverse(polygon.begin(), polygon.end());
    }
    return polygon;
}

}  // namespace

QPainterPath FlatLine(QPointF from, QPointF to, qreal width)
{
    const QPointF side = UnitNormal(from, to) * (width / 2);
    QPainterPath path;
    path.addPolygon(AlongEllipses(QPolygonF({from + side, to + side, to - side, from - side})));
    path.closeSubpath();
    return path;
}

QPainterPath RoundLine(QPointF from, QPointF to, qreal width)
{
    QPainterPath path = FlatLine(from, to, width);
    path.setFillRule(Qt::WindingFill);
    path.addEllipse(from, width / 2, width / 2);
    path.addEllipse(to, width / 2, width / 2);
    return path;
}

QPainterPath BevelledOutline(const QPolygonF& corners, qreal width)
{
    const QPolygonF polygon = AlongEllipses(corners);
    const qsizetype count = polygon.size();
    // With the corners in this order, the normal of each edge points out of the polygon.
    const auto outward = [&](qsizetype edge) {
        return -UnitNormal(polygon[edge % count], polygon[(edge + 1) % count]);
    };
    const qreal half = width / 2;
    QPolygonF outer;
    QPolygonF inner;
    for (qsizetype corner = 0; corner < count; ++corner) {
        const QPointF before = outward(corner + count - 1);
        const QPointF after = outward(corner);
        // The bevel joins the ends of the two edges' outer sides; inside, their sides meet.
        outer << polygon[corner] + before * half << polygon[corner] + after * half;
        inner << polygon[corner] - (before + after) * (half / (1 + QPointF::dotProduct(before, after)));
    }
    QPainterPath path;
    path.setFillRule(Qt::OddEvenFill);
    path.addPolygon(outer);
    path.closeSubpath();
    path.addPolygon(inner);
    path.closeSubpath();
    return path;
}

}  // namespace korvalin::ui
