#pragma once

// Where the centre block lies in a window's image, by its colour alone:
// the box of its exact fill colour, a point to press inside it, and the
// probe pixel that a drag STEP px to the right turns from background to
// the block's fill (STEP wider than any outline around it).

#include <algorithm>
#include <optional>

#include "drag_screen.h"

namespace drag {

struct Block {
    int left = 0, top = 0, right = 0, bottom = 0;  // root coordinates, inclusive
    Point press;
    Point probe;
};

// Fewer pixels of the colour than this are not the block yet (a window
// still being drawn, or something else that happens to be blue).
inline constexpr int LeastBlockPixels = 1000;

inline std::optional<Block> locateBlock(const Image& image, std::uint32_t fill, std::uint32_t background, int step) {
    const Area& a = image.area;
    int left = a.width, top = a.height, right = -1, bottom = -1, count = 0;
    for (int y = 0; y < a.height; ++y) {
        for (int x = 0; x < a.width; ++x) {
            if (image.at(x, y) != fill) continue;
            left = std::min(left, x), right = std::max(right, x);
            top = std::min(top, y), bottom = std::max(bottom, y);
            ++count;
        }
    }
    if (count < LeastBlockPixels || right + step >= a.width) return std::nullopt;

    // The arms overlap the block's edges, so not every row reaches its
    // right edge with background beyond: the probe row is the middle of
    // the longest run of rows that do, away from an arm's edge. Between
    // the fill's edge and the probe an outline may lie (the game draws
    // one), never the fill.
    auto clear = [&](int y) {
        if (image.at(right, y) != fill || image.at(right + step, y) != background) return false;
        for (int x = right + 1; x < right + step; ++x)
            if (image.at(x, y) == fill) return false;
        return true;
    };
    int bestStart = -1, bestLength = 0;
    for (int y = top; y <= bottom;) {
        if (!clear(y)) {
            ++y;
            continue;
        }
        int end = y;
        while (end <= bottom && clear(end)) ++end;
        if (end - y > bestLength) bestStart = y, bestLength = end - y;
        y = end;
    }
    // Fewer than three rows: a row at the edge of a run may be smoothed.
    if (bestLength < 3) return std::nullopt;

    const Point press{(left + right) / 2, (top + bottom) / 2};
    if (image.at(press.x, press.y) != fill) return std::nullopt;
    Block block;
    block.left = a.x + left, block.top = a.y + top, block.right = a.x + right, block.bottom = a.y + bottom;
    block.press = {a.x + press.x, a.y + press.y};
    // Just inside the edge where a drag of STEP px to the right puts it.
    block.probe = {a.x + right + step, a.y + bestStart + bestLength / 2};
    return block;
}

}  // namespace drag
