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

    // The outline is one device pixel wide and lies just inside each shape's
    // edge: half a device pixel in from it, in twips.
    const double devicePixel = TwipsPerPixel / devicePixelRatioF();
    const double inset = devicePixel / 2;
    QPen outline(palette().color(QPalette::WindowText));
    outline.setWidthF(devicePixel);
    outline.setJoinStyle(Qt::MiterJoin);

    painter.setPen(outline);
    for (std::size_t i = 0; i < pf_.Hind.size(); ++i) {
        painter.setBrush(fromBgr(design::HindFill[i]));
        painter.drawRect(toTwipsRect(pf_.Hind[i]).adjusted(inset, inset, -inset, -inset));
    }

    painter.setRenderHint(QPainter::Antialiasing);
    outline.setColor(fromBgr(design::BallOutline));
    painter.setPen(outline);
    painter.setBrush(fromBgr(design::BallFill));
    painter.drawEllipse(toTwipsRect(pf_.Ball).adjusted(inset, inset, -inset, -inset));
}

}  // namespace kullerfeld::shell
