/*
 * Keeps one rendered picture of the ball and copies it to wherever the ball is. Drawing and the
 * repaint area share the same snapped corner and the same device size, so the area covers what the
 * copy touches; change them together.
 */
#include "ball_picture.h"

#include <QPainter>
#include <cmath>

#include "pointer_pictures.h"
#include "scene_painter.h"
#include "units.h"

namespace kullerfeld::qt {

namespace {

// The ball's top-left corner on the device pixel nearest to it.
QPointF corner(const Rect& ball, double devicePixelRatio, double shrink) {
    return PointerPictures::snapped({toPixels(ball.Left) / shrink, toPixels(ball.Top) / shrink}, devicePixelRatio);
}

}  // namespace

QSize BallPicture::deviceSize(QSizeF twips, double devicePixelRatio, double shrink) {
    // A device pixel more than the ball spans: its smoothed edge reaches
    // into the one beyond.
    const QSizeF device = twips / TwipsPerPixel / shrink * devicePixelRatio;
    // A span of 32.4 device pixels gives 33 + 1 = 34.
    return {int(std::ceil(device.width())) + 1, int(std::ceil(device.height())) + 1};
}

QRect BallPicture::area(const Rect& ball, double devicePixelRatio, double shrink) {
    // Divided by the ratio because the result is in device-independent pixels; toAlignedRect then
    // rounds outwards.
    const QSizeF size = QSizeF(deviceSize({ball.Width, ball.Height}, devicePixelRatio, shrink)) / devicePixelRatio;
    return QRectF(corner(ball, devicePixelRatio, shrink), size).toAlignedRect().adjusted(-1, -1, 1, 1);
}

void BallPicture::draw(QPainter& painter, const Rect& ball, const QRect& part, double devicePixelRatio, double shrink) {
    const QSizeF twips(ball.Width, ball.Height);
    if (picture_.isNull() || twips != twips_ || devicePixelRatio != ratio_ || shrink != shrink_) {
        twips_ = twips;
        ratio_ = devicePixelRatio;
        shrink_ = shrink;
        picture_ = QPixmap(deviceSize(twips, devicePixelRatio, shrink));
        // Set before the painter opens, so that it works in device-independent pixels.
        picture_.setDevicePixelRatio(devicePixelRatio);
        // A new pixmap's content is undefined, and what surrounds the ball must stay see-through.
        picture_.fill(Qt::transparent);
        QPainter p(&picture_);
        p.scale(1 / shrink, 1 / shrink);
        paintBall(p, twips, devicePixelRatio / shrink);
    }
    const QPointF at = corner(ball, devicePixelRatio, shrink);
    if (QRectF(at, picture_.deviceIndependentSize()).intersects(part)) painter.drawPixmap(at, picture_);
}

}  // namespace kullerfeld::qt
