#pragma once

// Paints a scene: the background, Hind1 to Hind5 in that order, each its
// outline colour edge to edge with its fill one device pixel inside, on the
// very device pixels the desktop window lights, then the ball on top,
// smoothed by GDI+. Paints go to an off-screen bitmap first and reach the
// window in one copy, so that no half-drawn frame ever shows.

#include <windows.h>

#include <cstdint>

#include "pacing/scene.h"

namespace kullerfeld::win32 {

class ScenePainter {
public:
    ScenePainter() = default;
    ~ScenePainter();
    ScenePainter(const ScenePainter&) = delete;
    ScenePainter& operator=(const ScenePainter&) = delete;

    // Paints `area` (device pixels of the window's client area) of the
    // scene at `devicePixelRatio` (1 at 96 pixels per inch) onto `dc`.
    void paint(HDC dc, const RECT& area, const pacing::Scene& scene, double devicePixelRatio);

    // The device pixels a paint of the shape may touch, its smoothed edge
    // included.
    [[nodiscard]] static RECT bounds(const Rect& shape, double devicePixelRatio);

private:
    void ensureBuffer(HDC dc, int width, int height);

    void paintBall(const RECT& area, const Rect& ball, double devicePixelRatio);

    HDC buffer_ = nullptr;
    std::uint32_t* pixels_ = nullptr;  // the buffer's memory: rows of 0x00RRGGBB, top down
    HBITMAP bitmap_ = nullptr;
    HGDIOBJ oldBitmap_ = nullptr;
    int width_ = 0;
    int height_ = 0;
};

}  // namespace kullerfeld::win32
