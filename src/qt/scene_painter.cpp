// Everything is drawn in twips through one mapping, with floating-point
// geometry, so that shapes are crisp and in place at any pixel ratio.

#include "scene_painter.h"

#include "units.h"

namespace kullerfeld::qt {

QColor fromBgr(std::uint32_t bgr) {
    return QColor(static_cast<int>(bgr & 0xFF), static_cast<int>((bgr >> 8) & 0xFF),
                  static_cast<int>((bgr >> 16) & 0xFF));
}

namespace {

// The ball in `ball` (twips), on a painter already mapping twips.
void drawBall(QPainter& painter, const QRectF& ball, double devicePixel) {
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(fromBgr(design::BallOutline));
    painter.drawEllipse(ball);
    painter.setBrush(fromBgr(design::BallFill));
    painter.drawEllipse(ball.adjusted(devicePixel, devicePixel, -devicePixel, -devicePixel));
}

}  // namespace

void paintScene(QPainter& painter, const drawing::Scene& scene, const QColor& outline, double devicePixelRatio,
                const QRect& area, WithBall withBall) {
    painter.save();
    painter.fillRect(area, fromBgr(design::BackColor));
    painter.scale(1.0 / TwipsPerPixel, 1.0 / TwipsPerPixel);

    // Each shape is its outline colour filled edge to edge, with its fill
    // colour one device pixel inside: a crisp outline one device pixel wide
    // just inside the edge, drawn with fills alone (no stroked paths).
    // Shapes clear of the part being painted are not drawn at all.
    const double devicePixel = TwipsPerPixel / devicePixelRatio;
    const QRectF near = QRectF(area).adjusted(-1, -1, 1, 1);
    const QRectF dirty(near.topLeft() * TwipsPerPixel, near.size() * TwipsPerPixel);
    const auto inner = [devicePixel](const QRectF& r) {
        return r.adjusted(devicePixel, devicePixel, -devicePixel, -devicePixel);
    };

    for (std::size_t i = 0; i < scene.Hind.size(); ++i) {
        const QRectF shape = toTwipsRect(scene.Hind[i]);
        if (!shape.intersects(dirty)) continue;
        painter.fillRect(shape, outline);
        painter.fillRect(inner(shape), fromBgr(design::HindFill[i]));
    }

    const QRectF ball = toTwipsRect(scene.Ball);
    if (withBall == WithBall::Yes && ball.intersects(dirty)) drawBall(painter, ball, devicePixel);
    painter.restore();
}

void paintBall(QPainter& painter, QSizeF size, double devicePixelRatio) {
    painter.save();
    painter.scale(1.0 / TwipsPerPixel, 1.0 / TwipsPerPixel);
    drawBall(painter, QRectF(QPointF(0, 0), size), TwipsPerPixel / devicePixelRatio);
    painter.restore();
}

}  // namespace kullerfeld::qt
