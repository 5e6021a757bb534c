#include "scene_painter.h"

// GDI+'s headers want min and max as functions of their own.
#include <algorithm>
namespace Gdiplus {
using std::max;
using std::min;
}  // namespace Gdiplus
#include <gdiplus.h>

#include <cmath>

#include "pacing/pixel_grid.h"
#include "playfield/design.h"

namespace kullerfeld::win32 {

namespace {

// Design colours are 0x00BBGGRR, which is what GDI's COLORREF is.
COLORREF colour(std::uint32_t bgr) { return static_cast<COLORREF>(bgr); }

Gdiplus::Color gdiplusColour(std::uint32_t bgr) {
    return Gdiplus::Color(255, static_cast<BYTE>(bgr & 0xFF), static_cast<BYTE>((bgr >> 8) & 0xFF),
                          static_cast<BYTE>((bgr >> 16) & 0xFF));
}

void fill(HDC dc, const pacing::PixelRect& r, HBRUSH brush) {
    if (r.empty()) return;
    const RECT rect{r.left, r.top, r.right, r.bottom};
    FillRect(dc, &rect, brush);
}

bool overlaps(const pacing::PixelRect& r, const RECT& area) {
    return r.left < area.right && area.left < r.right && r.top < area.bottom && area.top < r.bottom;
}

}  // namespace

ScenePainter::ScenePainter() {
    Gdiplus::GdiplusStartupInput input;
    Gdiplus::GdiplusStartup(&gdiplus_, &input, nullptr);
}

ScenePainter::~ScenePainter() {
    if (buffer_) {
        SelectObject(buffer_, oldBitmap_);
        DeleteObject(bitmap_);
        DeleteDC(buffer_);
    }
    if (gdiplus_) Gdiplus::GdiplusShutdown(gdiplus_);
}

void ScenePainter::ensureBuffer(HDC dc, int width, int height) {
    if (buffer_ && width <= width_ && height <= height_) return;
    width_ = std::max(width, width_);
    height_ = std::max(height, height_);
    if (buffer_) {
        SelectObject(buffer_, oldBitmap_);
        DeleteObject(bitmap_);
        DeleteDC(buffer_);
    }
    buffer_ = CreateCompatibleDC(dc);
    bitmap_ = CreateCompatibleBitmap(dc, width_, height_);
    oldBitmap_ = SelectObject(buffer_, bitmap_);
}

RECT ScenePainter::bounds(const Rect& shape, double devicePixelRatio) {
    const double scale = pacing::deviceScale(devicePixelRatio);
    const double left = shape.Left, top = shape.Top, width = shape.Width, height = shape.Height;
    // One pixel around for the smoothed edge and rounding.
    return {static_cast<LONG>(std::floor(left * scale)) - 1, static_cast<LONG>(std::floor(top * scale)) - 1,
            static_cast<LONG>(std::ceil((left + width) * scale)) + 1,
            static_cast<LONG>(std::ceil((top + height) * scale)) + 1};
}

void ScenePainter::paint(HDC dc, const RECT& area, const pacing::Scene& scene, double devicePixelRatio) {
    const int width = area.right - area.left;
    const int height = area.bottom - area.top;
    if (width <= 0 || height <= 0) return;
    ensureBuffer(dc, width, height);
    // The buffer holds `area` at its top-left corner: the scene is drawn in
    // window coordinates moved by the area's corner.
    SetViewportOrgEx(buffer_, -area.left, -area.top, nullptr);

    HBRUSH background = CreateSolidBrush(colour(design::BackColor));
    FillRect(buffer_, &area, background);
    DeleteObject(background);

    HBRUSH outline = GetSysColorBrush(COLOR_WINDOWTEXT);
    for (std::size_t i = 0; i < scene.Hind.size(); ++i) {
        const pacing::OutlinedPixels pixels = pacing::outlinedPixels(scene.Hind[i], devicePixelRatio);
        if (!overlaps(pixels.outer, area)) continue;
        fill(buffer_, pixels.outer, outline);
        HBRUSH inside = CreateSolidBrush(colour(design::HindFill[i]));
        fill(buffer_, pixels.inner, inside);
        DeleteObject(inside);
    }

    SetViewportOrgEx(buffer_, 0, 0, nullptr);
    const RECT ball = bounds(scene.Ball, devicePixelRatio);
    if (ball.left < area.right && area.left < ball.right && ball.top < area.bottom && area.top < ball.bottom) {
        Gdiplus::Graphics graphics(buffer_);
        graphics.TranslateTransform(static_cast<Gdiplus::REAL>(-area.left), static_cast<Gdiplus::REAL>(-area.top));
        graphics.SetSmoothingMode(Gdiplus::SmoothingModeAntiAlias);
        // Pixel centres at half coordinates, as the other shells draw.
        graphics.SetPixelOffsetMode(Gdiplus::PixelOffsetModeHalf);
        const double scale = pacing::deviceScale(devicePixelRatio);
        const double devicePixel = static_cast<double>(design::TwipsPerPixel) / devicePixelRatio;
        const auto ellipse = [&](double left, double top, double w, double h, std::uint32_t bgr) {
            if (w <= 0 || h <= 0) return;
            Gdiplus::SolidBrush brush(gdiplusColour(bgr));
            graphics.FillEllipse(&brush, static_cast<Gdiplus::REAL>(left * scale),
                                 static_cast<Gdiplus::REAL>(top * scale), static_cast<Gdiplus::REAL>(w * scale),
                                 static_cast<Gdiplus::REAL>(h * scale));
        };
        const double left = scene.Ball.Left, top = scene.Ball.Top, w = scene.Ball.Width, h = scene.Ball.Height;
        ellipse(left, top, w, h, design::BallOutline);
        ellipse(left + devicePixel, top + devicePixel, w - 2 * devicePixel, h - 2 * devicePixel, design::BallFill);
    }

    BitBlt(dc, area.left, area.top, width, height, buffer_, 0, 0, SRCCOPY);
}

}  // namespace kullerfeld::win32
