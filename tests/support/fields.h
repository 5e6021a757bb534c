#pragma once

// Small fixtures for the core's tests.

#include <ostream>
#include <string>

#include "playfield/layout.h"
#include "playfield/playfield.h"

namespace kullerfeld::testing {

// Far outside anything the ball reaches, and of no size.
inline constexpr Rect Parked{-1.0e7f, -1.0e7f, 0, 0};

// The started playfield with every obstacle and the slider parked, so that
// only the window's edges act on the ball.
inline Playfield openField() {
    Playfield pf = startedPlayfield();
    for (Rect& r : pf.Hind) r = Parked;
    pf.Slid = Parked;
    return pf;
}

}  // namespace kullerfeld::testing

namespace kullerfeld {
inline std::ostream& operator<<(std::ostream& os, const Rect& r) {
    return os << '[' << r.Left << ',' << r.Top << ',' << r.Width << ',' << r.Height << ']';
}
}  // namespace kullerfeld

namespace kullerfeld::testing {

// Names table rows after their `name` member in test output.
struct RowName {
    template <typename Info>
    std::string operator()(const Info& info) const {
        return info.param.name;
    }
};

}  // namespace kullerfeld::testing
