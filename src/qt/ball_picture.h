#pragma once

// The ball as the scene painter draws it, put on whole device pixels: drawn
// once per size, pixel ratio and shrink into a picture, and from then on
// only copied. Two smoothed ellipses cost more than all else a frame paints;
// the copy differs from a fresh drawing only along the ball's edge.

#include <QPixmap>
#include <QRect>
#include <QSizeF>

#include "playfield/rect.h"

class QPainter;

namespace kullerfeld::qt {

class BallPicture {
public:
    // Draws `ball` (twips) where it meets `part` (device-independent
    // pixels), everything drawn `shrink` times smaller.
    void draw(QPainter& painter, const Rect& ball, const QRect& part, double devicePixelRatio, double shrink = 1);

    // The pixels the copy of `ball` may cover, and one around them.
    [[nodiscard]] static QRect area(const Rect& ball, double devicePixelRatio, double shrink = 1);

private:
    [[nodiscard]] static QSize deviceSize(QSizeF twips, double devicePixelRatio, double shrink);

    QPixmap picture_;
    QSizeF twips_;
    double ratio_ = 0;
    double shrink_ = 0;
};

}  // namespace kullerfeld::qt
