#pragma once

// What wakes the window: one wake-up per request, at the time asked for or
// as soon after as the platform manages. The window asks for the next one at
// every wake-up, so between two of them it sleeps. Tests hand in a source
// they fire by hand.

#include <QTimer>
#include <functional>

#include "clock.h"

namespace kullerfeld::qt {

class FrameSource {
public:
    virtual ~FrameSource() = default;

    void setReceiver(std::function<void()> wake) { wake_ = std::move(wake); }

    // A later request replaces one not yet served.
    virtual void requestAt(Nanoseconds at) = 0;

protected:
    void wake() const {
        if (wake_) wake_();
    }

private:
    std::function<void()> wake_;
};

// A precise single-shot timer. On X11 Qt's own update requests are a short
// timer too, not the display's vertical blank, so a timer at the frame
// period is as close to the display as Qt gets there, and cheaper.
class TimerFrameSource final : public QObject, public FrameSource {
    Q_OBJECT
public:
    TimerFrameSource(const MonotonicClock& clock, QObject* parent);
    void requestAt(Nanoseconds at) override;

private:
    const MonotonicClock& clock_;
    QTimer timer_;  // a child, so that it can be found and watched
};

}  // namespace kullerfeld::qt
