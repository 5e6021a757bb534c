#pragma once

// How much of a device pixel the ball covers, for shells that smooth the
// ball's edge themselves. A pixel wholly inside the ellipse is covered
// exactly (255), one wholly outside not at all (0), as any smoothing
// painter has them; the share of a pixel the edge crosses is measured
// column by column, to within a small fraction of one step of 255.

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace kullerfeld::drawing {

struct Ellipse {
    double left, top, width, height;  // device pixels
};

[[nodiscard]] inline std::uint8_t coverage(const Ellipse& e, int x, int y) {
    if (e.width <= 0 || e.height <= 0) return 0;
    const double rx = e.width / 2, ry = e.height / 2;
    const double cx = e.left + rx, cy = e.top + ry;
    // The pixel in the ellipse's unit-circle coordinates.
    const double x0 = (x - cx) / rx, x1 = (x + 1 - cx) / rx;
    const double y0 = (y - cy) / ry, y1 = (y + 1 - cy) / ry;
    const auto inside = [](double u, double v) { return u * u + v * v <= 1; };
    if (inside(x0, y0) && inside(x1, y0) && inside(x0, y1) && inside(x1, y1)) return 255;  // convex: all of it
    const double nearX = std::clamp(0.0, x0, x1), nearY = std::clamp(0.0, y0, y1);
    if (!inside(nearX, nearY) || (nearX * nearX + nearY * nearY == 1)) return 0;  // none of it, or a touch
    // Crossed by the edge: the covered height of each of 32 columns, exact
    // for a column's middle, summed (a sliver short of a whole pixel still
    // rounds to the whole).
    constexpr int Columns = 32;
    double covered = 0;
    for (int i = 0; i < Columns; ++i) {
        const double u = (x + (i + 0.5) / Columns - cx) / rx;
        if (u * u >= 1) continue;
        const double half = ry * std::sqrt(1 - u * u);
        covered += std::clamp(std::min(y + 1.0, cy + half) - std::max(static_cast<double>(y), cy - half), 0.0, 1.0);
    }
    return static_cast<std::uint8_t>(std::lround(covered / Columns * 255));
}

}  // namespace kullerfeld::drawing
