#pragma once

#include <QPixmap>

// The 16 x 16 pictures beside the form's controls, drawn in code for any pixel ratio.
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

QPixmap Draw(Picture picture, qreal devicePixelRatio);

} // namespace FormIcons
