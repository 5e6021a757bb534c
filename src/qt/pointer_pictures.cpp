/*
 * Draws the recorded mouse pointer from pictures painted once and kept. A look (shape, held
 * button, double-click) becomes an index, under which both its measured rectangle and its pixmap
 * are stored. Drawing takes the rectangle, paints the pixmap if that slot is still empty, and
 * places it with the hot spot on the given point. Pixmaps belong to one device pixel ratio, while
 * the rectangles are in logical pixels and serve them all.
 */
#include "pointer_pictures.h"

#include <QPainter>
#include <QPainterPath>
#include <cmath>

namespace kullerfeld::qt {

namespace {

constexpr double RingRadius = 14;  // the double-click's ring
constexpr double HeldRadius = 8;   // the mark of a held button

// A double-headed arrow along the x axis, its heads `length` apart, drawn
// at the origin; the caller turns it.
QPainterPath doubleArrow(double length) {
    // With length 20 the tips lie at x = -10 and 10 and the heads end at -6 and 6. The path is
    // symmetric about the origin, so turning it keeps its middle on the hot spot.
    const double h = length / 2, head = 4, wing = 4;
    QPainterPath path;
    path.moveTo(-h, 0);
    path.lineTo(-h + head, -wing);
    path.lineTo(-h + head, -1.5);
    path.lineTo(h - head, -1.5);
    path.lineTo(h - head, -wing);
    path.lineTo(h, 0);
    path.lineTo(h - head, wing);
    path.lineTo(h - head, 1.5);
    path.lineTo(-h + head, 1.5);
    path.lineTo(-h + head, wing);
    path.closeSubpath();
    return path;
}

QPainterPath arrow() {
    QPainterPath path;
    const QPointF points[] = {{0, 0}, {0, 16}, {4, 12}, {7, 18}, {9.5, 17}, {6.5, 11}, {12, 11}};
    path.moveTo(points[0]);
    for (const QPointF& p : points) path.lineTo(p);
    path.closeSubpath();
    return path;
}

// The recorded pointer shape, its hot spot at the origin, in pixels.
QPainterPath glyph(PointerShape shape) {
    // The y axis points down, so a positive angle turns clockwise on the screen: 45 takes the
    // arrow from top left to bottom right.
    QTransform turn;
    switch (shape) {
        case PointerShape::SizeWE: return doubleArrow(20);
        case PointerShape::SizeNS: return turn.rotate(90).map(doubleArrow(20));
        case PointerShape::SizeNWSE: return turn.rotate(45).map(doubleArrow(22));
        case PointerShape::SizeNESW: return turn.rotate(-45).map(doubleArrow(22));
        // United into one path, so that no outline is stroked across the middle where the arrows
        // cross.
        case PointerShape::SizeAll: return doubleArrow(22).united(turn.rotate(90).map(doubleArrow(22)));
        case PointerShape::Default: break;
    }
    return arrow();
}

std::size_t shapeIndex(PointerShape shape) {
    switch (shape) {
        case PointerShape::Default: return 0;
        case PointerShape::SizeNESW: return 1;
        case PointerShape::SizeNS: return 2;
        case PointerShape::SizeNWSE: return 3;
        case PointerShape::SizeWE: return 4;
        case PointerShape::SizeAll: return 5;
    }
    return 0;
}

void paint(QPainter& painter, const PointerLook& look) {
    painter.setRenderHint(QPainter::Antialiasing);
    // Later parts cover earlier ones: ring, held mark, then the shape. The ring sets no brush and
    // relies on a fresh painter to stay hollow; its wider white stroke leaves 0.75 px showing on
    // either side of the black.
    if (look.doubleClick) {
        painter.setPen(QPen(QColor(255, 255, 255), 3));
        painter.drawEllipse(QPointF(0, 0), RingRadius, RingRadius);
        painter.setPen(QPen(QColor(0, 0, 0), 1.5));
        painter.drawEllipse(QPointF(0, 0), RingRadius, RingRadius);
    }
    if (look.held) {
        painter.setPen(Qt::NoPen);
        painter.setBrush(QColor(220, 0, 0, 160));
        painter.drawEllipse(QPointF(0, 0), HeldRadius, HeldRadius);
    }
    painter.setPen(QPen(Qt::white, 1.2));
    painter.setBrush(Qt::black);
    painter.drawPath(glyph(look.shape));
}

std::size_t lookIndex(const PointerLook& look) {
    // SizeWE, held and double-clicked gives 4 * 4 + 2 + 1 = 19; the highest index is 23, so the
    // arrays need 24 places.
    return shapeIndex(look.shape) * 4 + (look.held ? 2 : 0) + (look.doubleClick ? 1 : 0);
}

QRect measureReach(const PointerLook& look) {
    // The outline's pen reaches 0.6 px beyond the path, the ring's 1.5 px
    // beyond its radius; a pixel more for the smoothing at the edge.
    QRectF r = glyph(look.shape).boundingRect().adjusted(-1.6, -1.6, 1.6, 1.6);
    if (look.doubleClick) {
        const double ring = RingRadius + 2.5;
        r = r.united(QRectF(-ring, -ring, 2 * ring, 2 * ring));
    }
    if (look.held) {
        const double mark = HeldRadius + 1;
        r = r.united(QRectF(-mark, -mark, 2 * mark, 2 * mark));
    }
    // Rounded outwards to whole pixels: the default arrow with a ring spans -16.5 to 16.5 by -16.5
    // to 19.6, which becomes 34 by 37 from (-17, -17).
    return r.toAlignedRect();
}

}  // namespace

QRect PointerPictures::reach(const PointerLook& look) {
    // Asked twice a frame while playing: measured once.
    static const auto reaches = [] {
        std::array<QRect, Looks> all;
        for (const PointerShape shape : {PointerShape::Default, PointerShape::SizeNESW, PointerShape::SizeNS,
                                         PointerShape::SizeNWSE, PointerShape::SizeWE, PointerShape::SizeAll}) {
            for (const bool held : {false, true}) {
                for (const bool doubleClick : {false, true}) {
                    const PointerLook each{shape, held, doubleClick};
                    all[lookIndex(each)] = measureReach(each);
                }
            }
        }
        return all;
    }();
    return reaches[lookIndex(look)];
}

QPointF PointerPictures::snapped(QPointF at, double devicePixelRatio) {
    // At ratio 2, 10.3 becomes 20.6, rounds to 21 and returns as 10.5, a whole device pixel. The
    // ratio must not be zero.
    return {std::round(at.x() * devicePixelRatio) / devicePixelRatio,
            std::round(at.y() * devicePixelRatio) / devicePixelRatio};
}

void PointerPictures::draw(QPainter& painter, QPointF at, const PointerLook& look, double devicePixelRatio) {
    if (devicePixelRatio != devicePixelRatio_) {
        pictures_ = {};
        devicePixelRatio_ = devicePixelRatio;
    }
    const QRect r = reach(look);
    QPixmap& picture = pictures_[lookIndex(look)];
    if (picture.isNull()) {
        picture = QPixmap(QSizeF(QSizeF(r.size()) * devicePixelRatio).toSize());
        picture.setDevicePixelRatio(devicePixelRatio);
        // A new pixmap's contents are undefined until filled.
        picture.fill(Qt::transparent);
        QPainter p(&picture);
        // Moves the hot spot inside the picture; drawPixmap below adds the same corner back.
        p.translate(-QPointF(r.topLeft()));
        paint(p, look);
    }
    painter.drawPixmap(snapped(at, devicePixelRatio) + QPointF(r.topLeft()), picture);
}

}  // namespace kullerfeld::qt
