#include "scene_painter.h"

#include <algorithm>
#include <cmath>

#include "pacing/ball_coverage.h"
#include "pacing/pixel_grid.h"
#include "playfield/design.h"

namespace kullerfeld::win32 {

namespace {

// Design colours are 0x00BBGGRR, which is what GDI's COLORREF is.
COLORREF colour(std::uint32_t bgr) { return static_cast<COLORREF>(bgr); }

// A colour as the buffer's memory holds it: 0x00RRGGBB.
std::uint32_t pixelOf(std::uint32_t bgr) {
    return ((bgr & 0xFF) << 16) | (bgr & 0xFF00) | ((bgr >> 16) & 0xFF);
}

void fill(HDC dc, const pacing::PixelRect& r, HBRUSH brush) {
    if (r.empty()) return;
    const RECT rect{r.left, r.top, r.right, r.bottom};
    FillRect(dc, &rect, brush);
}

bool overlaps(const RECT& a, const RECT& b) {
    return a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
}

}  // namespace

RECT ScenePainter::bounds(const Rect& shape, double devicePixelRatio) {
    const double scale = pacing::deviceScale(devicePixelRatio);
    const double left = shape.Left, top = shape.Top, width = shape.Width, height = shape.Height;
    // One pixel around for the smoothed edge and rounding.
    return {static_cast<LONG>(std::floor(left * scale)) - 1, static_cast<LONG>(std::floor(top * scale)) - 1,
            static_cast<LONG>(std::ceil((left + width) * scale)) + 1,
            static_cast<LONG>(std::ceil((top + height) * scale)) + 1};
}

void ScenePainter::paint(HDC dc, const RECT& area, const pacing::Scene& scene, double devicePixelRatio) {
    paint(dc, area, scene, devicePixelRatio, {});
}

void ScenePainter::paint(HDC dc, const RECT& area, const pacing::Scene& scene, double devicePixelRatio,
                         const Overlay& over) {
    const int width = area.right - area.left;
    const int height = area.bottom - area.top;
    if (width <= 0 || height <= 0) return;
    buffer_.ensure(dc, width, height);
    if (!buffer_.pixels()) return;
    // The buffer holds `area` at its top-left corner: the scene is drawn in
    // window coordinates moved by the area's corner.
    HDC buffer = buffer_.dc();
    SetViewportOrgEx(buffer, -area.left, -area.top, nullptr);

    HBRUSH background = CreateSolidBrush(colour(design::BackColor));
    FillRect(buffer, &area, background);
    DeleteObject(background);

    HBRUSH outline = GetSysColorBrush(COLOR_WINDOWTEXT);
    for (std::size_t i = 0; i < scene.Hind.size(); ++i) {
        const pacing::OutlinedPixels pixels = pacing::outlinedPixels(scene.Hind[i], devicePixelRatio);
        const RECT outer{pixels.outer.left, pixels.outer.top, pixels.outer.right, pixels.outer.bottom};
        if (!overlaps(outer, area)) continue;
        fill(buffer, pixels.outer, outline);
        HBRUSH inside = CreateSolidBrush(colour(design::HindFill[i]));
        fill(buffer, pixels.inner, inside);
        DeleteObject(inside);
    }
    SetViewportOrgEx(buffer, 0, 0, nullptr);
    GdiFlush();  // the fills are in the memory before the ball is laid on it

    paintBall(area, scene.Ball, devicePixelRatio);
    if (over) over(buffer_.pixels(), buffer_.width(), area);
    BitBlt(dc, area.left, area.top, width, height, buffer, 0, 0, SRCCOPY);
}

void ScenePainter::paintBall(const RECT& area, const Rect& ball, double devicePixelRatio) {
    RECT box = bounds(ball, devicePixelRatio);
    if (!IntersectRect(&box, &box, &area)) return;
    // Its outline colour edge to edge, its fill one device pixel inside,
    // each laid on what lies below by how much of the pixel it covers.
    const double scale = pacing::deviceScale(devicePixelRatio);
    const double devicePixel = static_cast<double>(design::TwipsPerPixel) / devicePixelRatio;
    const double left = ball.Left, top = ball.Top, w = ball.Width, h = ball.Height;
    const pacing::Ellipse outer{left * scale, top * scale, w * scale, h * scale};
    const pacing::Ellipse inner{(left + devicePixel) * scale, (top + devicePixel) * scale,
                                (w - 2 * devicePixel) * scale, (h - 2 * devicePixel) * scale};
    const std::uint32_t outlineColour = pixelOf(design::BallOutline);
    const std::uint32_t fillColour = pixelOf(design::BallFill);
    for (LONG y = box.top; y < box.bottom; ++y) {
        std::uint32_t* row = buffer_.pixels() + static_cast<std::ptrdiff_t>(y - area.top) * buffer_.width();
        for (LONG x = box.left; x < box.right; ++x) {
            std::uint32_t& p = row[x - area.left];
            p = blend(blend(p, outlineColour, pacing::coverage(outer, x, y)), fillColour,
                      pacing::coverage(inner, x, y));
        }
    }
}

}  // namespace kullerfeld::win32
