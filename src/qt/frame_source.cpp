#include "frame_source.h"

namespace kullerfeld::qt {

TimerFrameSource::TimerFrameSource(const MonotonicClock& clock, QObject* parent)
    : QObject(parent), clock_(clock), timer_(this) {
    setObjectName(QStringLiteral("Frames"));
    timer_.setObjectName(QStringLiteral("FrameTimer"));
    timer_.setSingleShot(true);
    timer_.setTimerType(Qt::PreciseTimer);
    connect(&timer_, &QTimer::timeout, this, [this] { wake(); });
}

void TimerFrameSource::requestAt(Nanoseconds at) {
    // Qt's timers count whole milliseconds: rounded up, so that no frame
    // comes before its time and the frame grid decides the rate.
    const Nanoseconds wait = at - clock_.now();
    const auto ms = wait <= Nanoseconds::zero()
                        ? 0
                        : static_cast<int>((wait + std::chrono::milliseconds(1) - Nanoseconds(1)) /
                                           std::chrono::milliseconds(1));
    timer_.start(ms);
}

}  // namespace kullerfeld::qt
