#pragma once

// What the page's two modules hand across to the page's script: its time
// (performance.now(), in milliseconds) as a clock reading, and rectangles
// as four floats in a row.

#include <chrono>
#include <cmath>

#include "playfield/rect.h"

namespace kullerfeld::web {

inline std::chrono::nanoseconds at(double milliseconds) {
    return std::chrono::nanoseconds(std::llround(milliseconds * 1e6));
}

inline void put(float* to, const Rect& r) {
    to[0] = r.Left;
    to[1] = r.Top;
    to[2] = r.Width;
    to[3] = r.Height;
}

}  // namespace kullerfeld::web
