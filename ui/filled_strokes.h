#pragma once

#include <QPainterPath>
#include <QPointF>
#include <QPolygonF>

namespace korvalin::ui {

// The areas that QPainter's wide pens cover, as paths to fill. Filled, they paint what the stroke
// paints up to the rounding of antialiased edges; only at inner corners, where the stroke's own
// pieces overlap and Qt counts a partly covered pixel twice, is the stroke's pixel darker (by up
// to a quarter). Qt's stroker measures every segment and join with atan2, hypot and sincos, and
// the first frame would page in about 370 kB of the maths library for the few lines the window
// draws; these outlines need no more than square roots.

// A straight line of the given width with flat ends (Qt::FlatCap).
//   FlatLine({10, 5}, {10, 20}, 1.5) -> the rectangle from (9.25, 5) to (10.75, 20)
QPainterPath FlatLine(QPointF from, QPointF to, qreal width);

// A straight line with round ends (Qt::RoundCap); lines with round ends added to one path and
// sharing end points make a polyline with round joins (Qt::RoundJoin).
//   RoundLine({0, 0}, {10, 0}, 2) -> the rectangle (0, -1, 10, 2) with half discs on both ends
QPainterPath RoundLine(QPointF from, QPointF to, qreal width);

// The outline of a convex polygon, closed, drawn with bevelled corners (Qt::BevelJoin, the
// default pen's join): the band of the given width centred on the edges.
QPainterPath BevelledOutline(const QPolygonF& corners, qreal width);

// The outline of a convex polygon, closed, drawn with round corners (Qt::RoundJoin).
QPainterPath RoundOutline(const QPolygonF& corners, qreal width);

// The outline of a rectangle with square corners (Qt::MiterJoin), centred on its edges.
//   SquareOutline({0, 0, 10, 4}, 2) -> the band between (-1, -1, 12, 6) and (1, 1, 8, 2)
QPainterPath SquareOutline(const QRectF& rect, qreal width);

}  // namespace korvalin::ui
