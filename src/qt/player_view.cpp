#include "player_view.h"

#include <QPainter>
#include <QPaintEvent>
#include <QRegion>
#include <cmath>
#include <QVarLengthArray>

#include "paint_at_once.h"
#include "scene_painter.h"
#include "units.h"

namespace kullerfeld::qt {

namespace {

const QColor Outside(128, 128, 128);  // the view beyond the recorded client area

// The parts of a frame to paint again. Each part is a request of its own to
// the display, which costs about as much as sending a couple of thousand
// pixels more, so parts are joined wherever that is cheaper.
class Changes {
public:
    void add(const QRect& r) {
        if (r.isEmpty()) return;
        rects_.push_back(r);
        for (bool joined = true; joined && rects_.size() > 1;) {
            joined = false;
            for (qsizetype i = 0; i < rects_.size() && !joined; ++i) {
                for (qsizetype j = i + 1; j < rects_.size() && !joined; ++j) {
                    const QRect both = rects_[i] | rects_[j];
                    if (area(both) > area(rects_[i]) + area(rects_[j]) + JoinSlack) continue;
                    rects_[i] = both;
                    rects_.remove(j);
                    joined = true;
                }
            }
        }
    }

    [[nodiscard]] QRegion region() const {
        QRegion region;
        for (const QRect& r : rects_) region += r;
        return region;
    }

private:
    static constexpr qint64 JoinSlack = 2048;  // pixels
    static qint64 area(const QRect& r) { return qint64(r.width()) * r.height(); }
    QVarLengthArray<QRect, 16> rects_;
};

}  // namespace

PlayerView::PlayerView(const WindowSizes& largest, QWidget* parent)
    : QWidget(parent), largest_(largest), sliderLook_(std::make_unique<QSlider>(Qt::Horizontal)) {
    setObjectName(QStringLiteral("PlayerView"));
    setAttribute(Qt::WA_OpaquePaintEvent);
    sliderLook_->setRange(design::SlidMin, design::SlidMax);
    sliderLook_->setTickPosition(QSlider::TicksBelow);
    sliderLook_->setTickInterval(design::SlidLargeChange);
    sliderLook_->setEnabled(false);  // drawn as a control that cannot be operated
}

PlayerView::~PlayerView() = default;

QSize PlayerView::sizeHint() const {
    return {qRound(toPixels(largest_.ClientWidth) / shrink_), qRound(toPixels(largest_.ClientHeight) / shrink_)};
}

void PlayerView::setShrink(double factor) {
    shrink_ = factor > 1 ? factor : 1;
    updateGeometry();
    update();
}

QRect PlayerView::sliderPlace() const {
    const QRectF r = toPixels(frame_.slider);
    return QRectF(r.topLeft() / shrink_, r.size() / shrink_).toRect();
}

QPointF PlayerView::pointerAt(const player::Pointer& p) const {
    return PointerPictures::snapped({toPixels(p.x) / shrink_, toPixels(p.y) / shrink_}, devicePixelRatioF());
}

PointerLook PlayerView::look(const player::Frame& f) {
    return {f.pointer.shape, f.pointer.buttons != 0, f.doubleClick};
}

QRect PlayerView::pointerArea(const player::Frame& f) const {
    if (!f.pointer.known) return {};
    return PointerPictures::reach(look(f)).translated(pointerAt(f.pointer).toPoint()).adjusted(-1, -1, 1, 1);
}

void PlayerView::show(const player::Frame& frame, PaintAtOnce& atOnce) {
    if (frame == frame_) return;
    const player::Frame before = frame_;
    const QRect sliderBefore = sliderPlace();
    frame_ = frame;
    // Only what changed is painted again, the old and the new place of
    // each shape (one that moved far leaves the space between alone); a
    // new client size repaints everything.
    const auto paint = [this, &atOnce](const QRegion& changed) {
        atOnce.paint(*this, changed, [this](QPainter& painter, const QRegion& parts) { paintParts(painter, parts); });
    };
    if (!(frame.sizes == before.sizes)) {
        paint(rect());
        return;
    }
    const auto around = [this](const Rect& shape) {
        const QRectF r = toPixels(shape);
        return QRectF(r.topLeft() / shrink_, r.size() / shrink_).toAlignedRect().adjusted(-2, -2, 2, 2);
    };
    Changes changes;
    const auto moved = [&](const Rect& from, const Rect& to) {
        if (from == to) return;
        changes.add(around(from));
        changes.add(around(to));
    };
    moved(before.scene.Ball, frame.scene.Ball);
    for (std::size_t i = 0; i < frame.scene.Hind.size(); ++i) moved(before.scene.Hind[i], frame.scene.Hind[i]);
    if (!(frame.slider == before.slider) || frame.value != before.value) {
            changes.add(sliderBefore);
        changes.add(sliderPlace());
    }
    if (!(frame.pointer == before.pointer) || frame.doubleClick != before.doubleClick) {
        changes.add(pointerArea(before));
        changes.add(pointerArea(frame));
    }
    paint(changes.region());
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
    sliderPicture_ = QPixmap(QSizeF(QSizeF(place.size()) * devicePixelRatio).toSize());
    sliderPicture_.setDevicePixelRatio(devicePixelRatio);
    sliderPicture_.fill(palette().color(QPalette::Window));  // as the game's slider fills its background
    sliderLook_->render(&sliderPicture_);
}

void PlayerView::paintEvent(QPaintEvent* event) {
    QPainter painter(this);
    paintParts(painter, event->region());
}

void PlayerView::paintParts(QPainter& painter, const QRegion& parts) {
    const double dpr = devicePixelRatioF();
    if (!(sliderPictureOf_ == SliderPictureOf{sliderPlace(), frame_.value, dpr})) drawSliderPicture(dpr);
    // Part by part: clipped to one rectangle at a time, everything is
    // filled straight; clipped to the whole region, every fill would be
    // cut along it.
    for (const QRect& part : parts) paintPart(painter, part, dpr);
}

void PlayerView::paintPart(QPainter& painter, const QRect& part, double dpr) {
    // The recorded client area at the time shown, as the game window paints
    // it; grey beyond.
    const QRect client(0, 0, qRound(toPixels(frame_.sizes.ClientWidth) / shrink_),
                       qRound(toPixels(frame_.sizes.ClientHeight) / shrink_));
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
    const bool pointerHere = frame_.pointer.known && pointerArea(frame_).intersects(part);
    if (sliderHere || pointerHere) painter.setClipRect(part);
    if (sliderHere) painter.drawPixmap(slider.topLeft(), sliderPicture_);
    if (pointerHere) pointers_.draw(painter, pointerAt(frame_.pointer), look(frame_), dpr);
}

}  // namespace kullerfeld::qt
