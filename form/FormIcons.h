#pragma once

#include <QIcon>
#include <QLabel>
#include <QPixmap>

// The 16 x 16 pictures beside the form's controls: the desktop theme's icon where a
// freedesktop name fits, else the program's own SVG picture.
namespace FormIcons {

enum class Picture {
    HorizontalArrow,  // 315
    VerticalArrow,    // 316
    CircleX,          // 317
    Clockwise,        // 318
    CounterClockwise, // 319
    Chequerboard,     // 320
    Percent,          // 321
    Dimension,        // 322
    Angle,            // 323
};

QIcon Icon(Picture picture);

// The picture at 16 x 16 device-independent pixels for the given pixel ratio.
QPixmap Draw(Picture picture, qreal devicePixelRatio);

// An icon control: draws its picture whenever it is painted, so that it follows the
// palette (light or dark) and the pixel ratio of the screen it is on.
class IconLabel : public QLabel {
public:
    IconLabel(Picture picture, QWidget* parent);
    QSize sizeHint() const override { return QSize(16, 16); }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QIcon icon;
};

} // namespace FormIcons
