#pragma once

// Paints a scene: the background, Hind1 to Hind5 in that order, each its
// outline colour edge to edge with its fill one device pixel inside, on the
// very device pixels the desktop window lights, then the ball on top,
// smoothed by GDI+. Paints go to an off-screen bitmap first and reach the
// window in one copy, so that no half-drawn frame ever shows.

#include <windows.h>

#include <cstdint>
#include <functional>

#include "dib_buffer.h"
#include "pacing/scene.h"

namespace kullerfeld::win32 {

class ScenePainter {
public:
    // Paints `area` (device pixels of the window's client area) of the
    // scene at `devicePixelRatio` (1 at 96 pixels per inch) onto `dc`.
    void paint(HDC dc, const RECT& area, const pacing::Scene& scene, double devicePixelRatio);

    // What a window lays over the scene before it reaches the screen:
    // called with the pixels (rows of 0x00RRGGBB, `stride` a row) that hold
    // `area`.
    using Overlay = std::function<void(std::uint32_t* pixels, int stride, const RECT& area)>;
    void paint(HDC dc, const RECT& area, const pacing::Scene& scene, double devicePixelRatio, const Overlay& over);

    // The device pixels a paint of the shape may touch, its smoothed edge
    // included.
    [[nodiscard]] static RECT bounds(const Rect& shape, double devicePixelRatio);

private:
    void paintBall(const RECT& area, const Rect& ball, double devicePixelRatio);

    DibBuffer buffer_;  // the ball is smoothed in its memory directly
};

}  // namespace kullerfeld::win32
