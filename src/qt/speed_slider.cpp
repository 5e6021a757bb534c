#include "speed_slider.h"

#include <QEvent>

#include "playfield/design.h"

namespace kullerfeld::qt {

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

bool SpeedSlider::event(QEvent* event) {
    const bool handled = QSlider::event(event);
    switch (event->type()) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseButtonDblClick:
        case QEvent::MouseMove:
            event->accept();
            return true;
        default:
            return handled;
    }
}

}  // namespace kullerfeld::qt
