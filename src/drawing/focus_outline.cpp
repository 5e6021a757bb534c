/*
 * Builds a double frame by laying out the same four sides twice, the second time one line width
 * further in. Each side is cut to its own frame, so an area too small for a side yields an empty
 * band instead of one reaching outside.
 */
#include "drawing/focus_outline.h"

#include <algorithm>

#include "playfield/design.h"

namespace kullerfeld::drawing {

namespace {

// `r` cut to `within`; an empty rectangle where they do not meet.
PixelRect cut(const PixelRect& r, const PixelRect& within) {
    const PixelRect c{std::max(r.left, within.left), std::max(r.top, within.top), std::min(r.right, within.right),
                      std::min(r.bottom, within.bottom)};
    return c.empty() ? PixelRect{} : c;
}

}  // namespace

FocusOutline focusOutline(const PixelRect& area, double devicePixelRatio) {
    // Rounded to whole pixels and never below 1: a ratio of 1.25 gives 1, 1.5 gives 2.
    const int unit = std::max(1, roundToGrid(devicePixelRatio));
    FocusOutline out{};
    for (int line = 0; line < 2; ++line) {
        // At a ratio of 2, an area from column 0 to 100 has its inner frame from 2 to 98.
        const int in = line * unit;
        const PixelRect r{area.left + in, area.top + in, area.right - in, area.bottom - in};
        const std::uint32_t colour = line == 0 ? design::FocusEdge : design::FocusInside;
        // The top and bottom run the whole width, the sides between them.
        const std::array<PixelRect, 4> sides{{
            {r.left, r.top, r.right, r.top + unit},
            {r.left, std::max(r.bottom - unit, r.top + unit), r.right, r.bottom},
            {r.left, r.top + unit, r.left + unit, r.bottom - unit},
            {std::max(r.right - unit, r.left + unit), r.top + unit, r.right, r.bottom - unit},
        }};
        for (std::size_t i = 0; i < sides.size(); ++i) {
            out[static_cast<std::size_t>(line) * 4 + i] = {r.empty() ? PixelRect{} : cut(sides[i], r), colour};
        }
    }
    return out;
}

}  // namespace kullerfeld::drawing
