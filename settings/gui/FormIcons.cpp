/*
 * Paints the form's small pictures with QPainter onto a transparent pixmap of 16 x 16 logical
 * pixels, scaled by the device pixel ratio so they stay sharp. Two fixed colours and a
 * round-capped pen serve every picture. ArrowHead adds a filled triangle in the pen's current
 * colour at a point, facing a given direction. Arc draws the two rotation pictures, which differ
 * only in where that head sits.
 */
#include "FormIcons.h"

#include <QPainter>
#include <QPainterPath>
#include <cmath>

namespace FormIcons {

namespace {

// Dark ink for outlines and the centre dot; the accent colour for arrows and arcs.
const QColor kInk(40, 55, 80);
const QColor kAccent(36, 120, 200);

// Round caps and joins; the width is 1.6 logical pixels unless given.
QPen Pen(const QColor& colour, double width = 1.6) {
    return QPen(colour, width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
}

// The back corners sit 4 units behind the tip, 0.5 rad either side of the direction. Example: tip
// (15, 8) at 0 degrees gives corners near (11.49, 9.92) and (11.49, 6.08). The fill takes the
// pen's colour, so callers set the pen first.
void ArrowHead(QPainter& p, QPointF tip, double angleDegrees) {
    const double a = angleDegrees * M_PI / 180;
    const QPointF left(tip.x() - 4 * std::cos(a - 0.5), tip.y() - 4 * std::sin(a - 0.5));
    const QPointF right(tip.x() - 4 * std::cos(a + 0.5), tip.y() - 4 * std::sin(a + 0.5));
    QPainterPath head;
    head.moveTo(tip);
    head.lineTo(left);
    head.lineTo(right);
    head.closeSubpath();
    p.fillPath(head, p.pen().color());
}

// The circle has centre (8, 8) and radius 5.5. Qt arc angles are in sixteenths of a degree,
// measured counter-clockwise from three o'clock.
void Arc(QPainter& p, bool clockwise) {
    p.setPen(Pen(kAccent));
    p.drawArc(QRectF(2.5, 2.5, 11, 11), 30 * 16, 270 * 16);
    p.setBrush(kInk);
    p.setPen(Qt::NoPen);
    p.drawEllipse(QPointF(8, 8), 1.5, 1.5);
    p.setPen(Pen(kAccent));
    // The arc runs from 30 to 300 degrees (counter-clockwise in screen terms); its head
    // sits at the end the turn goes towards.
    if (clockwise) {
        // The arc's end at 30 degrees, about (12.76, 5.25); y is subtracted because screen y grows
        // downwards.
        ArrowHead(p, QPointF(8 + 5.5 * std::cos(M_PI / 6), 8 - 5.5 * std::sin(M_PI / 6)), -60);
    } else {
        // The arc's end at 300 degrees (-60), about (10.75, 12.76).
        ArrowHead(p, QPointF(8 + 5.5 * std::cos(-M_PI / 3), 8 - 5.5 * std::sin(-M_PI / 3)), 210);
    }
}

} // namespace

// Because the device pixel ratio is set, all coordinates below are in the 16 x 16 logical grid; at
// a ratio of 2 the pixmap holds 32 x 32 real pixels.
QPixmap Draw(Picture picture, qreal ratio) {
    QPixmap pixmap(QSize(16, 16) * ratio);
    pixmap.setDevicePixelRatio(ratio);
    // A new pixmap's contents are undefined, so it is cleared to transparent before drawing.
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    switch (picture) {
    case Picture::HorizontalArrow:
        p.setPen(Pen(kAccent));
        // The shaft stops 1.5 short of each tip so that the heads cover its ends.
        p.drawLine(QPointF(2.5, 8), QPointF(13.5, 8));
        ArrowHead(p, QPointF(1, 8), 180);
        ArrowHead(p, QPointF(15, 8), 0);
        break;
    case Picture::VerticalArrow:
        p.setPen(Pen(kAccent));
        p.drawLine(QPointF(8, 2.5), QPointF(8, 13.5));
        ArrowHead(p, QPointF(8, 1), -90);
        ArrowHead(p, QPointF(8, 15), 90);
        break;
    case Picture::CircleX:
        p.setPen(Pen(kInk, 1.3));
        p.drawEllipse(QRectF(1.5, 1.5, 13, 13));
        p.setPen(Pen(QColor(200, 60, 50), 1.6));
        p.drawLine(QPointF(5, 5), QPointF(11, 11));
        p.drawLine(QPointF(11, 5), QPointF(5, 11));
        break;
    case Picture::Clockwise:
        Arc(p, true);
        break;
    case Picture::CounterClockwise:
        Arc(p, false);
        break;
    case Picture::Chequerboard:
        p.setPen(Qt::NoPen);
        // There are 4 x 4 cells of 3.5 starting at 1, covering 1 to 15. Cells where row plus
        // column is odd are white; the others are ink.
        for (int row = 0; row < 4; ++row) {
            for (int col = 0; col < 4; ++col) {
                p.setBrush((row + col) % 2 ? QColor(255, 255, 255) : kInk);
                p.drawRect(QRectF(1 + col * 3.5, 1 + row * 3.5, 3.5, 3.5));
            }
        }
        p.setPen(Pen(kInk, 1));
        p.setBrush(Qt::NoBrush);
        p.drawRect(QRectF(1, 1, 14, 14));
        break;
    case Picture::Percent:
        p.setPen(Pen(kAccent, 1.5));
        p.drawLine(QPointF(12.5, 2.5), QPointF(3.5, 13.5));
        p.drawEllipse(QPointF(4.5, 4.5), 2.2, 2.2);
        p.drawEllipse(QPointF(11.5, 11.5), 2.2, 2.2);
        break;
    case Picture::Dimension:
        p.setPen(Pen(kInk, 1.4));
        p.drawLine(QPointF(1.5, 3), QPointF(1.5, 13));
        p.drawLine(QPointF(14.5, 3), QPointF(14.5, 13));
        p.setPen(Pen(kAccent, 1.4));
        p.drawLine(QPointF(4, 8), QPointF(12, 8));
        ArrowHead(p, QPointF(3, 8), 180);
        ArrowHead(p, QPointF(13, 8), 0);
        break;
    case Picture::Angle:
        p.setPen(Pen(kInk, 1.6));
        p.drawLine(QPointF(2, 14), QPointF(14, 14));
        p.drawLine(QPointF(2, 14), QPointF(12, 3));
        p.setPen(Pen(kAccent, 1.3));
        // The arc is centred on the corner (2, 14) with radius 6 and spans 0 to 48 degrees. This
        // is about the angle of the slanted line to (12, 3), atan(11/10) ≈ 47.7 degrees.
        p.drawArc(QRectF(-4, 8, 12, 12), 0, 48 * 16);
        break;
    }
    return pixmap;
}

} // namespace FormIcons
