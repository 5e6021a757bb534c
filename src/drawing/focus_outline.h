#pragma once

// The mark of the playfield's keyboard focus, as every shell draws it: a
// solid line along the edge of the area above the slider and a second one
// inside it, each one logical pixel wide in whole device pixels (at least
// one: a line of half pixels would be smeared into grey at the scale
// factors in between), the outer in design::FocusEdge, the inner in
// design::FocusInside.

#include <array>
#include <cstdint>

#include "drawing/pixel_grid.h"

namespace kullerfeld::drawing {

struct OutlineBand {
    PixelRect pixels;
    std::uint32_t colour = 0;  // 0x00BBGGRR, as design.h writes colours
};

// The outer line's top, bottom, left and right side, then the inner
// line's, none overlapping another; a side is empty where `area` has no
// room for it.
using FocusOutline = std::array<OutlineBand, 8>;

// Around `area` (device pixels) at `devicePixelRatio` (1 at 96 DPI).
[[nodiscard]] FocusOutline focusOutline(const PixelRect& area, double devicePixelRatio);

// The area above the slider in device pixels: the client area's
// `clientWidth` columns down to the slider's top row, `sliderTop`, which
// is left as it is where the slider lies below the client area.
[[nodiscard]] inline PixelRect playfieldArea(int clientWidth, int clientHeight, int sliderTop) {
    return {0, 0, clientWidth, sliderTop < 0 ? 0 : sliderTop < clientHeight ? sliderTop : clientHeight};
}

}  // namespace kullerfeld::drawing
