// Drawing: the background, Hind1 to Hind5 in that order, the ball on top.
// Everything is drawn in twips through one mapping, with floating-point
// geometry, so that shapes are crisp and in place at any pixel ratio.

#include <QPaintEvent>
#include <QPainter>

#include "form1.h"
#include "units.h"

namespace kullerfeld::shell {

namespace {

QColor fromBgr(std::uint32_t bgr) {
    return QColor(static_cast<int>(bgr & 0xFF), static_cast<int>((bgr >> 8) & 0xFF),
                  static_cast<int>((bgr >> 16) & 0xFF));
}

}  // namespace

void Form1::paintEvent(QPaintEvent* event) {
    QPainter painter(this);
    painter.fillRect(event->rect(), fromBgr(design::BackColor));
    painter.scale(1.0 / TwipsPerPixel, 1.0 / TwipsPerPixel);

    // Each shape is its outline colour filled edge to edge, with its fill
    // colour one device pixel inside: a crisp outline one device pixel wide
    // just inside the edge, drawn with fills alone (no stroked paths).
    // Shapes clear of the part being repainted are not drawn at all.
    const double devicePixel = TwipsPerPixel / devicePixelRatioF();
    const QRectF area = QRectF(event->rect()).adjusted(-1, -1, 1, 1);
    const QRectF dirty(area.topLeft() * TwipsPerPixel, area.size() * TwipsPerPixel);
    const auto inner = [devicePixel](const QRectF& r) {
        return r.adjusted(devicePixel, devicePixel, -devicePixel, -devicePixel);
    };

    const QColor text = palette().color(QPalette::WindowText);
    for (std::size_t i = 0; i < pf_.Hind.size(); ++i) {
        const QRectF shape = toTwipsRect(pf_.Hind[i]);
        if (!shape.intersects(dirty)) continue;
        painter.fillRect(shape, text);
        painter.fillRect(inner(shape), fromBgr(design::HindFill[i]));
    }

    const QRectF ball = toTwipsRect(pf_.Ball);
    if (ball.intersects(dirty)) {
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(fromBgr(design::BallOutline));
        painter.drawEllipse(ball);
        painter.setBrush(fromBgr(design::BallFill));
        painter.drawEllipse(inner(ball));
    }
}

}  // namespace kullerfeld::shell
