#include "speed_slider.h"

#include <QMouseEvent>

#include "playfield/design.h"

namespace kullerfeld::shell {

SpeedSlider::SpeedSlider(QWidget* parent) : QSlider(Qt::Horizontal, parent) {
    setObjectName(QStringLiteral("Slid"));
    setAccessibleName(QStringLiteral("Speed"));
    setRange(design::SlidMin, design::SlidMax);
    setSingleStep(design::SlidSmallChange);
    setPageStep(design::SlidLargeChange);
    setTickPosition(QSlider::TicksBelow);
    setTickInterval(design::SlidLargeChange);
    setFocusPolicy(Qt::StrongFocus);
    // The window's pointer shape covers the playfield; over the slider the
    // normal arrow shows. Tracking keeps moves without a button here too.
    setCursor(Qt::ArrowCursor);
    setMouseTracking(true);
    // A control of its own, drawn above the shapes: an obstacle dragged
    // under it stays hidden behind it.
    setAutoFillBackground(true);
}

void SpeedSlider::mousePressEvent(QMouseEvent* event) {
    QSlider::mousePressEvent(event);
    event->accept();
}

void SpeedSlider::mouseMoveEvent(QMouseEvent* event) {
    QSlider::mouseMoveEvent(event);
    event->accept();
}

void SpeedSlider::mouseReleaseEvent(QMouseEvent* event) {
    QSlider::mouseReleaseEvent(event);
    event->accept();
}

void SpeedSlider::mouseDoubleClickEvent(QMouseEvent* event) {
    QSlider::mouseDoubleClickEvent(event);
    event->accept();
}

}  // namespace kullerfeld::shell
