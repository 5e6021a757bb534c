#include "player_view.h"

#include <QPainter>
#include <QPaintEvent>
#include <QRegion>
#include <cmath>

#include "paint_at_once.h"
#include "scene_painter.h"
#include "units.h"

namespace kullerfeld::qt {

namespace {

const QColor Outside(128, 128, 128);  // the view beyond the recorded client area

QRect rectOf(const drawing::PixelRect& r) { return {r.left, r.top, r.right - r.left, r.bottom - r.top}; }

// What any of the pointer's pictures may cover around its hot spot, with a
// mark or without, a pixel more each way: the picture is put on the device
// pixel nearest the hot spot, which the view's pixels place to within half
// a pixel.
drawing::PixelRect pointerReach(bool marked) {
    QRect all;
    for (const PointerShape shape : {PointerShape::Default, PointerShape::SizeNESW, PointerShape::SizeNS,
                                     PointerShape::SizeNWSE, PointerShape::SizeWE, PointerShape::SizeAll}) {
        for (const bool held : {false, marked}) {
            for (const bool doubleClick : {false, marked}) all |= PointerPictures::reach({shape, held, doubleClick});
        }
    }
    return {all.left() - 1, all.top() - 1, all.right() + 2, all.bottom() + 2};
}

constexpr int ShapeMargin = 2;  // how far a shape's smoothed edge and outline may reach beyond it

}  // namespace

PlayerView::PlayerView(const WindowSizes& largest, QWidget* parent)
    : QWidget(parent),
      largest_(largest),
      geometry_(player::ViewGeometry::of(1, 1, pointerReach(false), ShapeMargin, pointerReach(true))),
      sliderLook_(std::make_unique<QSlider>(Qt::Horizontal)) {
    setObjectName(QStringLiteral("PlayerView"));
    setAttribute(Qt::WA_OpaquePaintEvent);
    sliderLook_->setRange(design::SlidMin, design::SlidMax);
    sliderLook_->setTickPosition(QSlider::TicksBelow);
    sliderLook_->setTickInterval(design::SlidLargeChange);
    sliderLook_->setEnabled(false);  // drawn as a control that cannot be operated
}

PlayerView::~PlayerView() = default;

QSize PlayerView::sizeHint() const {
    player::Frame largest;
    largest.sizes = largest_;
    const drawing::PixelRect client = geometry_.client(largest);
    return {client.right, client.bottom};
}

void PlayerView::setShrink(double factor) {
    shrink_ = factor > 1 ? factor : 1;
    geometry_ = player::ViewGeometry::of(1, shrink_, geometry_.pointerReach, geometry_.shapeMargin,
                                         geometry_.markedReach);
    updateGeometry();
    update();
}

QRect PlayerView::sliderPlace() const { return rectOf(geometry_.slider(frame_)); }

QPointF PlayerView::pointerAt(const player::Pointer& p, double dpr) const {
    return PointerPictures::snapped({double(p.x) * geometry_.perTwip, double(p.y) * geometry_.perTwip}, dpr);
}

PointerLook PlayerView::look(const player::Frame& f) {
    return {f.pointer.shape, f.pointer.buttons != 0, f.doubleClick};
}

void PlayerView::show(const player::Frame& frame, PaintAtOnce& atOnce) {
    // Only what changed is painted again, the old and the new place of
    // each shape (one that moved far leaves the space between alone); a
    // new client size repaints everything.
    const player::ViewParts changed = player::changedParts(frame_, frame, geometry_, {0, 0, width(), height()});
    frame_ = frame;
    if (changed.count == 0) return;
    QRegion parts;
    for (std::size_t i = 0; i < changed.count; ++i) parts += rectOf(changed.parts[i]);
    atOnce.paint(*this, parts,
                 [this](QPainter& painter, const QRegion& area) { paintParts(painter, area, devicePixelRatioF()); });
}

void PlayerView::paintInto(QPainter& painter, const player::Frame& frame, double devicePixelRatio, bool whole) {
    const drawing::PixelRect view{0, 0, width(), height()};
    const player::ViewParts changed =
        whole ? player::ViewParts::wholeOf(view) : player::changedParts(frame_, frame, geometry_, view);
    frame_ = frame;
    QRegion parts;
    for (std::size_t i = 0; i < changed.count; ++i) parts += rectOf(changed.parts[i]);
    paintParts(painter, parts, devicePixelRatio);
}

void PlayerView::drawSliderPicture(double devicePixelRatio) {
    const QRect place = sliderPlace();
    sliderPictureOf_ = {place, frame_.value, devicePixelRatio};
    if (place.isEmpty()) {
        sliderPicture_ = {};
        return;
    }
    sliderLook_->setPalette(palette());
    sliderLook_->setFont(font());
    sliderLook_->resize(place.size());
    sliderLook_->setValue(frame_.value);
    // A slider never on a screen, drawn first after it is given a new
    // size, comes out with its ticks in the enabled colour; each drawing
    // after that has the disabled look. One drawing at each new size is
    // thrown away, so that every picture has the one look.
    if (sliderLook_->size() != sliderLookDrawnAt_) {
        QPixmap scratch(1, 1);
        sliderLook_->render(&scratch);
        sliderLookDrawnAt_ = sliderLook_->size();
    }
    sliderPicture_ = QPixmap(QSizeF(QSizeF(place.size()) * devicePixelRatio).toSize());
    sliderPicture_.setDevicePixelRatio(devicePixelRatio);
    sliderPicture_.fill(palette().color(QPalette::Window));  // as the game's slider fills its background
    sliderLook_->render(&sliderPicture_);
}

void PlayerView::paintEvent(QPaintEvent* event) {
    QPainter painter(this);
    paintParts(painter, event->region(), devicePixelRatioF());
}

void PlayerView::paintParts(QPainter& painter, const QRegion& parts, double dpr) {
    if (!(sliderPictureOf_ == SliderPictureOf{sliderPlace(), frame_.value, dpr})) drawSliderPicture(dpr);
    // Part by part: clipped to one rectangle at a time, everything is
    // filled straight; clipped to the whole region, every fill would be
    // cut along it.
    for (const QRect& part : parts) paintPart(painter, part, dpr);
}

void PlayerView::paintPart(QPainter& painter, const QRect& part, double dpr) {
    // The recorded client area at the time shown, as the game window paints
    // it; grey beyond.
    const QRect client = rectOf(geometry_.client(frame_));
    if (!client.contains(part)) {
        painter.setClipRect(part);
        painter.fillRect(part, Outside);
    }
    const QRect inside = part & client;
    if (!inside.isEmpty()) {
        painter.setClipRect(inside);
        const QColor outline = palette().color(QPalette::WindowText);
        if (shrink_ == 1) {
            paintScene(painter, frame_.scene, outline, dpr, inside, WithBall::No);
        } else {
            painter.save();
            painter.scale(1 / shrink_, 1 / shrink_);
            const QRect logical =
                QRectF(QRectF(inside).topLeft() * shrink_, QRectF(inside).size() * shrink_).toAlignedRect();
            paintScene(painter, frame_.scene, outline, dpr / shrink_, logical, WithBall::No);
            painter.restore();
        }
        ball_.draw(painter, frame_.scene.Ball, inside, dpr, shrink_);
    }
    // Over the scene, and beyond the client area too.
    const QRect slider = sliderPlace();
    const bool sliderHere = !sliderPicture_.isNull() && slider.intersects(part);
    const bool pointerHere = frame_.pointer.known && rectOf(geometry_.pointer(frame_)).intersects(part);
    if (sliderHere || pointerHere) painter.setClipRect(part);
    if (sliderHere) painter.drawPixmap(slider.topLeft(), sliderPicture_);
    if (pointerHere) pointers_.draw(painter, pointerAt(frame_.pointer, dpr), look(frame_), dpr);
}

}  // namespace kullerfeld::qt
