#pragma once

// Where a shape's edges fall on the device pixel grid. Every shell that
// draws rectangles itself rounds them as Qt's painter does, so that the
// desktop window, the page and the Windows program light the very same
// device pixels for the same scene.

#include <cmath>

#include "playfield/design.h"
#include "playfield/rect.h"

namespace kullerfeld::drawing {

// Qt's rounding of a coordinate to the grid: halves away from zero.
[[nodiscard]] inline int roundToGrid(double d) {
    return static_cast<int>(d >= 0 ? std::trunc(d + 0.5) : std::trunc(d - 0.5));
}

struct PixelRect {
    int left = 0;
    int top = 0;
    int right = 0;   // one past the last column
    int bottom = 0;  // one past the last row

    [[nodiscard]] bool empty() const { return right <= left || bottom <= top; }
    friend bool operator==(const PixelRect&, const PixelRect&) = default;
};

// Device pixels per twip at a device pixel ratio (1 at 96 pixels per inch).
[[nodiscard]] inline double deviceScale(double devicePixelRatio) {
    return (1.0 / static_cast<double>(design::TwipsPerPixel)) * devicePixelRatio;
}

// The pixels a fill of the rectangle (twips) covers; the far edges are
// formed in double precision before scaling, as the painter forms them.
[[nodiscard]] inline PixelRect fillPixels(double left, double top, double width, double height, double scale) {
    return {roundToGrid(left * scale), roundToGrid(top * scale), roundToGrid((left + width) * scale),
            roundToGrid((top + height) * scale)};
}

// A shape drawn as its outline colour edge to edge with its fill one device
// pixel inside: the outer and the inner fill.
struct OutlinedPixels {
    PixelRect outer;
    PixelRect inner;
};

[[nodiscard]] inline OutlinedPixels outlinedPixels(const Rect& r, double devicePixelRatio) {
    const double scale = deviceScale(devicePixelRatio);
    const double devicePixel = static_cast<double>(design::TwipsPerPixel) / devicePixelRatio;
    const auto left = static_cast<double>(r.Left), top = static_cast<double>(r.Top);
    const auto width = static_cast<double>(r.Width), height = static_cast<double>(r.Height);
    return {fillPixels(left, top, width, height, scale),
            fillPixels(left + devicePixel, top + devicePixel, width - 2 * devicePixel, height - 2 * devicePixel,
                       scale)};
}

}  // namespace kullerfeld::drawing
