/*
 * Paints one recorded moment in three layers: the view draws the scene, a disabled slider child
 * lies above it, and a transparent overlay draws the pointer last. A new moment enters through
 * show(), which stores it in frame_ and schedules repaints; both paint handlers later read frame_,
 * so nothing is drawn from the call itself. Recorded coordinates go through toPixels() and are
 * then divided by shrink_. Any new drawing has to apply the same two steps to line up with the
 * rest.
 */
#include "player_view.h"

#include <QPainter>
#include <QPainterPath>
#include <QPaintEvent>
#include <cmath>

#include "scene_painter.h"
#include "units.h"

namespace kullerfeld::shell {

namespace {

const QColor Outside(128, 128, 128);  // the view beyond the recorded client area
// Has to exceed everything the overlay draws, or moving the pointer leaves remnants behind. The
// ring reaches 15.5 (radius 14 plus half a pen of 3), the arrow's lowest corner 18 down.
constexpr int MarkReach = 24;          // pixels from the pointer's hot spot that its marks may cover

// A double-headed arrow along the x axis, its heads `length` apart, drawn
// at the origin; the caller turns it.
QPainterPath doubleArrow(double length) {
    // For length 20 the tips lie at -10 and 10, the heads end at -6 and 6, and the shaft between
    // them is 3 thick.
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
    QTransform turn;
    switch (shape) {
        case PointerShape::SizeWE: return doubleArrow(20);
        // With y pointing down, a positive angle turns clockwise, so 45 gives the NW-SE arrow and
        // -45 the NE-SW one.
        case PointerShape::SizeNS: return turn.rotate(90).map(doubleArrow(20));
        case PointerShape::SizeNWSE: return turn.rotate(45).map(doubleArrow(22));
        case PointerShape::SizeNESW: return turn.rotate(-45).map(doubleArrow(22));
        // Uniting the two arrows leaves a single outline, so the pen draws no edges across the
        // crossing.
        case PointerShape::SizeAll: return doubleArrow(22).united(turn.rotate(90).map(doubleArrow(22)));
        case PointerShape::Default: break;
    }
    return arrow();
}

}  // namespace

// Drawn above the slider too: a child of its own on top of everything,
// taking no input.
class PlayerView::Overlay final : public QWidget {
public:
    explicit Overlay(PlayerView* view) : QWidget(view), view_(view) {
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setAttribute(Qt::WA_NoSystemBackground);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        const PlayerFrame& f = view_->frame_;
        if (!f.pointer.known) return;
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        // Only the position shrinks; the marks keep their size at any factor, which is why
        // MarkReach is not scaled either.
        const QPointF at(toPixels(f.pointer.x) / view_->shrink_, toPixels(f.pointer.y) / view_->shrink_);
        painter.translate(at);
        if (f.doubleClick) {
            // The wide white ring goes first, so the thin black one keeps a light rim on both
            // sides and shows on any colour.
            painter.setPen(QPen(QColor(255, 255, 255), 3));
            painter.drawEllipse(QPointF(0, 0), 14, 14);
            painter.setPen(QPen(QColor(0, 0, 0), 1.5));
            painter.drawEllipse(QPointF(0, 0), 14, 14);
        }
        if (f.pointer.buttons != 0) {
            painter.setPen(Qt::NoPen);
            painter.setBrush(QColor(220, 0, 0, 160));
            painter.drawEllipse(QPointF(0, 0), 8, 8);
        }
        painter.setPen(QPen(Qt::white, 1.2));
        painter.setBrush(Qt::black);
        painter.drawPath(glyph(f.pointer.shape));
    }

private:
    PlayerView* view_;
};

PlayerView::PlayerView(const WindowSizes& largest, QWidget* parent) : QWidget(parent), largest_(largest) {
    setObjectName(QStringLiteral("PlayerView"));
    // Qt no longer clears the background, so paintEvent() must cover every pixel of the area it is
    // given.
    setAttribute(Qt::WA_OpaquePaintEvent);
    slider_ = new QSlider(Qt::Horizontal, this);
    slider_->setObjectName(QStringLiteral("RecordedSlider"));
    slider_->setRange(design::SlidMin, design::SlidMax);
    slider_->setTickPosition(QSlider::TicksBelow);
    slider_->setTickInterval(design::SlidLargeChange);
    slider_->setEnabled(false);  // a picture of the slider, not a control
    slider_->setAccessibleName(tr("Recorded speed"));
    slider_->setFocusPolicy(Qt::NoFocus);
    slider_->setAutoFillBackground(true);
    overlay_ = new Overlay(this);
    overlay_->raise();
}

QSize PlayerView::sizeHint() const {
    return {qRound(toPixels(largest_.ClientWidth) / shrink_), qRound(toPixels(largest_.ClientHeight) / shrink_)};
}

void PlayerView::setShrink(double factor) {
    // Never enlarges: a factor of 1 or less, zero and NaN included, becomes 1, which keeps the
    // divisions by shrink_ valid.
    shrink_ = factor > 1 ? factor : 1;
    placeSlider();
    updateGeometry();
    update();
}

void PlayerView::show(const PlayerFrame& frame) {
    if (frame == frame_) return;
    const PlayerFrame before = frame_;
    // Replaced before placeSlider() runs, since that reads frame_; the copy in `before` still
    // knows which places to clear.
    frame_ = frame;
    if (!(frame.slider == before.slider) || frame.value != before.value) placeSlider();
    // Only what changed is painted again: a shape's old and new places, the
    // pointer's old and new marks; a new client size repaints everything.
    if (!(frame.sizes == before.sizes)) {
        update();
    } else {
        // Rounds outward, then adds 2 pixels for smoothed edges. At shrink 2, a shape from x 33 to
        // 134 becomes 16.5 to 67, aligned 16 to 67, padded 14 to 69.
        const auto around = [this](const Rect& shape) {
            const QRectF r = toPixels(shape);
            return QRectF(r.topLeft() / shrink_, r.size() / shrink_).toAlignedRect().adjusted(-2, -2, 2, 2);
        };
        if (!(frame.scene.Ball == before.scene.Ball)) update(around(before.scene.Ball).united(around(frame.scene.Ball)));
        for (std::size_t i = 0; i < frame.scene.Hind.size(); ++i) {
            if (!(frame.scene.Hind[i] == before.scene.Hind[i])) {
                update(around(before.scene.Hind[i]).united(around(frame.scene.Hind[i])));
            }
        }
    }
    if (!(frame.pointer == before.pointer) || frame.doubleClick != before.doubleClick) {
        const auto mark = [this](const player::Pointer& p) {
            const QPoint at(qRound(toPixels(p.x) / shrink_), qRound(toPixels(p.y) / shrink_));
            return QRect(at - QPoint(MarkReach, MarkReach), QSize(2 * MarkReach, 2 * MarkReach));
        };
        overlay_->update(mark(before.pointer).united(mark(frame.pointer)));
    }
}

void PlayerView::placeSlider() {
    const QRectF r = toPixels(frame_.slider);
    slider_->setGeometry(QRectF(r.topLeft() / shrink_, r.size() / shrink_).toRect());
    slider_->setValue(frame_.value);
}

void PlayerView::resizeEvent(QResizeEvent*) {
    // No layout manages the overlay, so it must follow the view's size here or the pointer would
    // be cut off.
    overlay_->setGeometry(rect());
}

void PlayerView::paintEvent(QPaintEvent* event) {
    QPainter painter(this);
    const QRect area = event->rect();
    painter.fillRect(area, Outside);
    // The recorded client area at the time shown, as the game window paints it.
    const QRectF client(0, 0, toPixels(frame_.sizes.ClientWidth) / shrink_,
                        toPixels(frame_.sizes.ClientHeight) / shrink_);
    // Set before scaling, because `client` is already in shrunken pixels; outside it the grey
    // stays.
    painter.setClipRect(client);
    painter.scale(1 / shrink_, 1 / shrink_);
    // The painter now works in unshrunk pixels, so the dirty area is scaled back up: at shrink 2,
    // a 50 pixel wide area at x 10 becomes 100 wide at 20.
    const QRect logical = QRectF(QRectF(area).topLeft() * shrink_, QRectF(area).size() * shrink_).toAlignedRect();
    paintScene(painter, frame_.scene, palette().color(QPalette::WindowText), devicePixelRatioF() / shrink_,
               logical.intersected(QRectF(0, 0, toPixels(frame_.sizes.ClientWidth),
                                          toPixels(frame_.sizes.ClientHeight)).toAlignedRect()));
}

}  // namespace kullerfeld::shell
