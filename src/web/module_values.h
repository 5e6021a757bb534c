#pragma once

// What the page's two modules hand across to the page's script: its time
// (performance.now(), in milliseconds) as a clock reading, rectangles as
// four numbers in a row, and a scene as a record of them (web/records.h).

#include <chrono>
#include <cmath>

#include "drawing/scene.h"
#include "playfield/rect.h"
#include "web/records.h"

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

template <class Number>
void put(Number* to, const drawing::Scene& scene) {
    put(to + SceneField::Ball, scene.Ball);
    constexpr std::size_t hinds[] = {SceneField::Hind1, SceneField::Hind2, SceneField::Hind3, SceneField::Hind4,
                                     SceneField::Hind5};
    for (std::size_t k = 0; k < scene.Hind.size(); ++k) put(to + hinds[k], scene.Hind[k]);
}

}  // namespace kullerfeld::web
