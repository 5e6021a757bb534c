#pragma once

// Where a window that copies the ball onto whole device pixels may differ
// from the scene painter's fresh drawing of it: the band along the ball's
// smoothed edge and its outline's inner edge. Positions in
// device-independent pixels.

#include <QPointF>
#include <QRectF>
#include <algorithm>
#include <cmath>

namespace kullerfeld::testing {

inline bool onBallEdge(const QRectF& ball, QPointF p, double devicePixelRatio) {
    const double radius = std::min(ball.width(), ball.height()) / 2;
    const double r = std::hypot((p.x() - ball.center().x()) / (ball.width() / 2),
                                (p.y() - ball.center().y()) / (ball.height() / 2));
    return r >= 1 - 4 / (devicePixelRatio * radius) && r <= 1 + 2 / (devicePixelRatio * radius);
}

}  // namespace kullerfeld::testing
