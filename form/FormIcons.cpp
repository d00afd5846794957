/*
 * Maps each form picture to an icon, some by a theme name together with a bundled SVG, others from
 * a bundled SVG alone. IconLabel builds its icon once and paints it itself.
 */
#include "FormIcons.h"

#include "ui/ThemedIcon.h"

#include <QPainter>

namespace FormIcons {

QIcon Icon(Picture picture) {
    switch (picture) {
    case Picture::HorizontalArrow:
        return ThemedIcon::Make("object-flip-horizontal", ":/quillmar/form/flip-horizontal.svg");
    case Picture::VerticalArrow:
        return ThemedIcon::Make("object-flip-vertical", ":/quillmar/form/flip-vertical.svg");
    case Picture::CircleX:
        return ThemedIcon::FromSvg(":/quillmar/form/switch.svg");
    case Picture::Clockwise:
        return ThemedIcon::Make("object-rotate-right", ":/quillmar/form/rotate-right.svg");
    case Picture::CounterClockwise:
        return ThemedIcon::Make("object-rotate-left", ":/quillmar/form/rotate-left.svg");
    case Picture::Chequerboard:
        return ThemedIcon::FromSvg(":/quillmar/form/by-pixel.svg");
    case Picture::Percent:
        return ThemedIcon::FromSvg(":/quillmar/form/by-percentage.svg");
    case Picture::Dimension:
        return ThemedIcon::FromSvg(":/quillmar/form/dimension.svg");
    case Picture::Angle:
        return ThemedIcon::FromSvg(":/quillmar/form/angle.svg");
    }
    // Reached only if no case matched; the result is an empty icon.
    return {};
}

// The ratio is the screen's pixel density, so at ratio 2 the 16 by 16 picture comes out as 32 by
// 32 device pixels.
QPixmap Draw(Picture picture, qreal ratio) {
    return Icon(picture).pixmap(QSize(16, 16), ratio);
}

IconLabel::IconLabel(Picture picture, QWidget* parent) : QLabel(parent), icon(Icon(picture)) {}

// Paints at 16 by 16 from the top-left corner, the size FormGroup fixes these labels to. A
// disabled label uses the icon's Disabled mode, so the picture follows its control's state.
void IconLabel::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    icon.paint(&painter, QRect(QPoint(0, 0), QSize(16, 16)), Qt::AlignLeft | Qt::AlignTop,
               isEnabled() ? QIcon::Normal : QIcon::Disabled);
}

} // namespace FormIcons
