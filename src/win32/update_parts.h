#pragma once

// A window's update region as the few places a paint paints one by one
// (see drawing/paint_parts.h): the ball, the pointer and the slider of a
// frame may be far apart, and their bounding box, which BeginPaint offers,
// would repaint all that lies between them.

#include <windows.h>

#include <array>
#include <cstddef>

namespace kullerfeld::win32 {

struct UpdateParts {
    std::array<RECT, 8> rects{};
    std::size_t count = 0;  // none: paint the bounding box
};

// Read before BeginPaint, which empties the region.
[[nodiscard]] UpdateParts updatePartsOf(HWND hwnd);

}  // namespace kullerfeld::win32
