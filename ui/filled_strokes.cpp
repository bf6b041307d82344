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

QPointF Unit(QPointF vector)
{
    return vector / std::sqrt(QPointF::dotProduct(vector, vector));
}

// Appends the arc of the circle about centre from the direction from to the direction to (unit
// vectors at most a right angle apart) as one cubic curve, found without trigonometry.
void AppendArc(QPainterPath& path, QPointF centre, qreal radius, QPointF from, QPointF to)
{
    const qreal cosine = QPointF::dotProduct(from, to);
    if (cosine > 1 - 1e-12) {
        path.lineTo(centre + to * radius);  // no arc: two edges in one straight line
        return;
    }
    // The control points lie on the tangents at 4/3 tan(angle / 4) of the radius; the tangent of
    // a quarter angle from the half angle's cosine and sine.
    const qreal halfCosine = std::sqrt((1 + cosine) / 2);
    const qreal halfSine = std::sqrt(std::max<qreal>(0, (1 - cosine) / 2));
    const qreal reach = 4.0 / 3.0 * halfSine / (1 + halfCosine) * radius;
    const QPointF start = centre + from * radius;
    const QPointF end = centre + to * radius;
    // Tangents turned towards the other end of the arc.
    const QPointF startTangent = Unit(to - from * cosine);
    const QPointF endTangent = Unit(from - to * cosine);
    path.cubicTo(start + startTangent * reach, end + endTangent * reach, end);
}

// The same for any arc shorter than a half turn, and for a half turn towards the side given.
void AppendWideArc(QPainterPath& path, QPointF centre, qreal radius, QPointF from, QPointF to, QPointF middle)
{
    AppendArc(path, centre, radius, from, middle);
    AppendArc(path, centre, radius, middle, to);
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
    // One outline without overlaps: where shapes overlap, a pixel on their edges would be
    // counted twice and come out darker than the stroke's.
    const qreal half = width / 2;
    const QPointF side = UnitNormal(from, to);
    const QPointF ahead = Unit(to - from);
    QPainterPath path;
    path.setFillRule(Qt::WindingFill);
    path.moveTo(from + side * half);
    path.lineTo(to + side * half);
    AppendWideArc(path, to, half, side, -side, ahead);
    path.lineTo(from - side * half);
    AppendWideArc(path, from, half, -side, side, -ahead);
    path.closeSubpath();
    return path;
}

QPainterPath RoundOutline(const QPolygonF& corners, qreal width)
{
    const QPolygonF polygon = AlongEllipses(corners);
    const qsizetype count = polygon.size();
    const auto outward = [&](qsizetype edge) {
        return -UnitNormal(polygon[edge % count], polygon[(edge + 1) % count]);
    };
    const qreal half = width / 2;
    QPainterPath path;
    path.setFillRule(Qt::OddEvenFill);
    QPolygonF inner;
    for (qsizetype corner = 0; corner < count; ++corner) {
        const QPointF before = outward(corner + count - 1);
        const QPointF after = outward(corner);
        const QPointF start = polygon[corner] + before * half;
        if (corner == 0) {
            path.moveTo(start);
        } else {
            path.lineTo(start);
        }
        AppendWideArc(path, polygon[corner], half, before, after, Unit(before + after));
        inner << polygon[corner] - (before + after) * (half / (1 + QPointF::dotProduct(before, after)));
    }
    path.closeSubpath();
    path.addPolygon(inner);
    path.closeSubpath();
    return path;
}

QPainterPath SquareOutline(const QRectF& rect, qreal width)
{
    const qreal half = width / 2;
    QPainterPath path;
    path.setFillRule(Qt::OddEvenFill);
    path.addRect(rect.adjusted(-half, -half, half, half));
    path.addRect(rect.adjusted(half, half, -half, -half));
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
