#include "pacing/input_paints.h"

namespace kullerfeld::pacing {

bool InputPaints::paintAt(script::Event::Kind kind, Nanoseconds now, Nanoseconds framePeriod) {
    if (kind != script::Event::Kind::Move) return true;
    // A clock that went back (a test's) is a new start rather than a gap of
    // years.
    if (painted_ && now >= last_ && now - last_ < framePeriod / PerFrame) return false;
    painted_ = true;
    last_ = now;
    return true;
}

bool InputPaints::frameMayWait(Nanoseconds now, Nanoseconds framePeriod) const {
    return painted_ && now >= last_ && now - last_ < framePeriod;
}

}  // namespace kullerfeld::pacing
