#pragma once

// What the page's two modules hand across to the page's script: its time
// (performance.now(), in milliseconds) as a clock reading, and rectangles
// as four numbers in a row.

#include <chrono>
#include <cmath>

#include "playfield/rect.h"

namespace kullerfeld::web {

inline std::chrono::nanoseconds at(double milliseconds) {
    return std::chrono::nanoseconds(std::llround(milliseconds * 1e6));
}

template <class Number>
void put(Number* to, const Rect& r) {
    to[0] = static_cast<Number>(r.Left);
    to[1] = static_cast<Number>(r.Top);
    to[2] = static_cast<Number>(r.Width);
    to[3] = static_cast<Number>(r.Height);
}

}  // namespace kullerfeld::web
