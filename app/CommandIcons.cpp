#include "CommandIcons.h"

#include "CommandIds.h"

#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <functional>

namespace {

const QColor kInk(40, 55, 80);
const QColor kAccent(36, 120, 200);
const QColor kGood(40, 150, 80);
const QColor kBad(200, 60, 50);
const QColor kPaper(250, 250, 245);
const QColor kSky(150, 200, 240);
const QColor kHill(90, 160, 90);

using Drawing = std::function<void(QPainter&)>;

// Renders a drawing made on a 32 x 32 canvas at several sizes and pixel ratios.
QIcon Render(const Drawing& draw, std::initializer_list<int> sizes = {16, 24, 32, 48, 64}) {
    QIcon icon;
    for (const int size : sizes) {
        QPixmap pixmap(size, size);
        pixmap.fill(Qt::transparent);
        QPainter painter(&pixmap);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.scale(size / 32.0, size / 32.0);
        draw(painter);
        painter.end();
        icon.addPixmap(pixmap);
    }
    return icon;
}

QPen Pen(const QColor& colour, double width) {
    return QPen(colour, width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
}

// A small landscape photograph: the subject of most commands.
void Photo(QPainter& p, const QRectF& r) {
    p.setPen(Pen(kInk, 1.5));
    p.setBrush(kSky);
    p.drawRoundedRect(r, 2, 2);
    QPainterPath hill;
    hill.moveTo(r.left() + 1, r.bottom() - 1);
    hill.lineTo(r.left() + r.width() * 0.4, r.top() + r.height() * 0.45);
    hill.lineTo(r.left() + r.width() * 0.65, r.top() + r.height() * 0.7);
    hill.lineTo(r.left() + r.width() * 0.8, r.top() + r.height() * 0.55);
    hill.lineTo(r.right() - 1, r.bottom() - 1);
    hill.closeSubpath();
    p.setPen(Qt::NoPen);
    p.setBrush(kHill);
    p.drawPath(hill);
    p.setBrush(QColor(250, 210, 60));
    p.drawEllipse(QPointF(r.right() - r.width() * 0.25, r.top() + r.height() * 0.3),
                  r.width() * 0.09, r.width() * 0.09);
}

void Magnifier(QPainter& p, const Drawing& sign) {
    p.setPen(Pen(kInk, 2.5));
    p.setBrush(kPaper);
    p.drawEllipse(QPointF(13, 13), 9, 9);
    p.setPen(Pen(kInk, 4));
    p.drawLine(QPointF(20, 20), QPointF(28, 28));
    sign(p);
}

void Plus(QPainter& p, const QPointF& c, double half, const QColor& colour) {
    p.setPen(Pen(colour, 3));
    p.drawLine(QPointF(c.x() - half, c.y()), QPointF(c.x() + half, c.y()));
    p.drawLine(QPointF(c.x(), c.y() - half), QPointF(c.x(), c.y() + half));
}

QIcon DrawCommand(int id) {
    switch (id) {
    case CommandIds::kAddFiles:
        return Render([](QPainter& p) {
            Photo(p, QRectF(3, 6, 22, 18));
            p.setPen(Qt::NoPen);
            p.setBrush(kGood);
            p.drawEllipse(QPointF(24, 23), 7, 7);
            Plus(p, QPointF(24, 23), 3.5, Qt::white);
        });
    case CommandIds::kDelete:
        return Render([](QPainter& p) {
            Photo(p, QRectF(3, 6, 22, 18));
            p.setPen(Qt::NoPen);
            p.setBrush(kBad);
            p.drawEllipse(QPointF(24, 23), 7, 7);
            p.setPen(Pen(Qt::white, 3));
            p.drawLine(QPointF(21, 20), QPointF(27, 26));
            p.drawLine(QPointF(27, 20), QPointF(21, 26));
        });
    case CommandIds::kResize:
        return Render([](QPainter& p) {
            // A stack of photographs and a "go" arrow: process them all.
            Photo(p, QRectF(9, 3, 18, 14));
            Photo(p, QRectF(5, 8, 18, 14));
            Photo(p, QRectF(1, 13, 18, 14));
            p.setPen(Qt::NoPen);
            p.setBrush(kAccent);
            QPainterPath arrow;
            arrow.moveTo(20, 18);
            arrow.lineTo(31, 24.5);
            arrow.lineTo(20, 31);
            arrow.closeSubpath();
            p.drawPath(arrow);
        });
    case CommandIds::kZoomIn:
        return Render([](QPainter& p) {
            Magnifier(p, [](QPainter& q) { Plus(q, {13, 13}, 4.5, kAccent); });
        });
    case CommandIds::kZoomOut:
        return Render([](QPainter& p) {
            Magnifier(p, [](QPainter& q) {
                q.setPen(Pen(kAccent, 3));
                q.drawLine(QPointF(8.5, 13), QPointF(17.5, 13));
            });
        });
    case CommandIds::kActualSize:
        return Render([](QPainter& p) {
            p.setPen(Pen(kInk, 1.5));
            p.setBrush(kPaper);
            p.drawRoundedRect(QRectF(2, 5, 28, 22), 3, 3);
            QFont font("Sans");
            font.setPixelSize(14);
            font.setBold(true);
            p.setFont(font);
            p.setPen(kAccent);
            p.drawText(QRectF(2, 5, 28, 22), Qt::AlignCenter, "1:1");
        });
    case CommandIds::kFitView:
        return Render([](QPainter& p) {
            Photo(p, QRectF(9, 10, 14, 12));
            p.setPen(Pen(kAccent, 2.5));
            // Four corner brackets: the picture fills the window.
            for (const auto& [x, y, dx, dy] :
                 {std::tuple{3, 3, 1, 1}, {29, 3, -1, 1}, {3, 29, 1, -1}, {29, 29, -1, -1}}) {
                p.drawLine(QPointF(x, y), QPointF(x + 6 * dx, y));
                p.drawLine(QPointF(x, y), QPointF(x, y + 6 * dy));
            }
        });
    case CommandIds::kViewOriginal:
        return Render([](QPainter& p) { Photo(p, QRectF(3, 5, 26, 22)); });
    case CommandIds::kPreviewProcessed:
        return Render([](QPainter& p) {
            p.save();
            p.translate(16, 16);
            p.rotate(-12);
            Photo(p, QRectF(-12, -10, 24, 20));
            p.restore();
            // A sparkle: the processed look.
            p.setPen(Qt::NoPen);
            p.setBrush(kAccent);
            QPainterPath star;
            star.moveTo(26, 17);
            star.lineTo(28, 23);
            star.lineTo(31, 25);
            star.lineTo(28, 27);
            star.lineTo(26, 32);
            star.lineTo(24, 27);
            star.lineTo(21, 25);
            star.lineTo(24, 23);
            star.closeSubpath();
            p.drawPath(star);
        });
    case CommandIds::kAbout:
        return Render([](QPainter& p) {
            p.setPen(Qt::NoPen);
            p.setBrush(kAccent);
            p.drawEllipse(QPointF(16, 16), 13, 13);
            p.setBrush(Qt::white);
            p.drawEllipse(QPointF(16, 9.5), 2.2, 2.2);
            p.drawRoundedRect(QRectF(14, 13.5, 4, 11), 1.5, 1.5);
        });
    case CommandIds::kExit:
        return Render([](QPainter& p) {
            // A door with an arrow leaving it.
            p.setPen(Pen(kInk, 2));
            p.setBrush(kPaper);
            p.drawRect(QRectF(4, 3, 15, 26));
            p.setPen(Pen(kBad, 3));
            p.drawLine(QPointF(12, 16), QPointF(28, 16));
            p.drawLine(QPointF(23, 11), QPointF(28, 16));
            p.drawLine(QPointF(23, 21), QPointF(28, 16));
        });
    default:
        return {};
    }
}

} // namespace

namespace CommandIcons {

QIcon ForCommand(int id) {
    return DrawCommand(id);
}

QIcon Application() {
    return Render(
        [](QPainter& p) {
            // A fan of three photographs: many pictures prepared at once.
            for (const double angle : {-14.0, 0.0, 14.0}) {
                p.save();
                p.translate(16, 18);
                p.rotate(angle);
                Photo(p, QRectF(-11, -9, 22, 18));
                p.restore();
            }
        },
        {16, 32, 48, 64, 128});
}

} // namespace CommandIcons
