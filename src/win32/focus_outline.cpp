#include "focus_outline.h"

#include <algorithm>

#include "pacing/pixel_grid.h"

namespace kullerfeld::win32 {

FocusOutline::FocusOutline(const RECT& area, double devicePixelRatio) : origin_{area.left, area.top} {
    // Whole device pixels, at least one: a line of half pixels would be
    // smeared into grey at the scale factors in between.
    const int unit = std::max(1, pacing::roundToGrid(devicePixelRatio));
    dash_ = 3 * unit;
    const RECT line{area.left + unit, area.top + unit, area.right - unit, area.bottom - unit};
    if (line.right - line.left < 2 * unit || line.bottom - line.top < 2 * unit) return;
    sides_ = {RECT{line.left, line.top, line.right, line.top + unit},
              RECT{line.left, line.bottom - unit, line.right, line.bottom},
              RECT{line.left, line.top + unit, line.left + unit, line.bottom - unit},
              RECT{line.right - unit, line.top + unit, line.right, line.bottom - unit}};
}

void FocusOutline::drawOn(std::uint32_t* pixels, int stride, const RECT& painted) const {
    if (!pixels) return;
    for (std::size_t i = 0; i < sides_.size(); ++i) {
        RECT part;
        if (!IntersectRect(&part, &sides_[i], &painted)) continue;
        const bool across = i < 2;  // the top and the bottom dash along x, the sides along y
        for (LONG y = part.top; y < part.bottom; ++y) {
            std::uint32_t* row = pixels + static_cast<std::ptrdiff_t>(y - painted.top) * stride - painted.left;
            for (LONG x = part.left; x < part.right; ++x) {
                const LONG along = across ? x - origin_.x : y - origin_.y;
                row[x] = (along / dash_) % 2 == 0 ? Dark : Light;
            }
        }
    }
}

}  // namespace kullerfeld::win32
