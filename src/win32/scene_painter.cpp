#include "scene_painter.h"

#include <algorithm>
#include <cmath>

#include "drawing/ball_coverage.h"
#include "drawing/pixel_grid.h"
#include "playfield/design.h"

namespace kullerfeld::win32 {

namespace {

// Design colours are 0x00BBGGRR, which is what GDI's COLORREF is.
COLORREF colour(std::uint32_t bgr) { return static_cast<COLORREF>(bgr); }

void fill(HDC dc, const drawing::PixelRect& r, HBRUSH brush) {
    if (r.empty()) return;
    const RECT rect{r.left, r.top, r.right, r.bottom};
    FillRect(dc, &rect, brush);
}

bool overlaps(const RECT& a, const RECT& b) {
    return a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
}

}  // namespace

RECT ScenePainter::bounds(const Rect& shape, double devicePixelRatio) {
    const double scale = drawing::deviceScale(devicePixelRatio);
    const double left = shape.Left, top = shape.Top, width = shape.Width, height = shape.Height;
    // One pixel around for the smoothed edge and rounding.
    return {static_cast<LONG>(std::floor(left * scale)) - 1, static_cast<LONG>(std::floor(top * scale)) - 1,
            static_cast<LONG>(std::ceil((left + width) * scale)) + 1,
            static_cast<LONG>(std::ceil((top + height) * scale)) + 1};
}

void ScenePainter::paint(HDC dc, const RECT& area, const drawing::Scene& scene, double devicePixelRatio) {
    paint(dc, area, scene, devicePixelRatio, {});
}

void ScenePainter::paint(HDC dc, const RECT& area, const drawing::Scene& scene, double devicePixelRatio,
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
        const drawing::OutlinedPixels pixels = drawing::outlinedPixels(scene.Hind[i], devicePixelRatio);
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

namespace {

// Where a side of the ball lies along one axis: its place within a pixel, in
// twips at 96 DPI times the ratio (exact wherever the ratio is a sum of few
// powers of two, as 1, 1.25, 1.5 and 2 are), and the whole pixels before it.
struct Place {
    double within;
    LONG pixels;
};

Place placeOf(float twips, double devicePixelRatio) {
    const double at = static_cast<double>(twips) * devicePixelRatio;
    const double pixel = design::TwipsPerPixel;
    const double within = std::fmod(at, pixel);  // exact
    return {within, static_cast<LONG>(std::lround((at - within) / pixel))};
}

// Pictures of the ball kept at most: one for each place within a pixel
// (30 by 30 of them at 96 DPI for places in half twips) and for a few
// sizes and ratios; past that (a ratio whose places are not exact, say)
// they are all let go of and made again as they come.
constexpr std::size_t MostBallPictures = 4096;

}  // namespace

ScenePainter::BallEllipses ScenePainter::ellipsesOf(const Rect& ball, double devicePixelRatio) {
    const double scale = drawing::deviceScale(devicePixelRatio);
    const double devicePixel = static_cast<double>(design::TwipsPerPixel) / devicePixelRatio;
    const double left = ball.Left, top = ball.Top, w = ball.Width, h = ball.Height;
    return {{left * scale, top * scale, w * scale, h * scale},
            {(left + devicePixel) * scale, (top + devicePixel) * scale, (w - 2 * devicePixel) * scale,
             (h - 2 * devicePixel) * scale}};
}

void ScenePainter::paintBall(const RECT& area, const Rect& ball, double devicePixelRatio) {
    const RECT all = bounds(ball, devicePixelRatio);
    RECT box;
    if (!IntersectRect(&box, &all, &area)) return;
    const Place x = placeOf(ball.Left, devicePixelRatio);
    const Place y = placeOf(ball.Top, devicePixelRatio);
    const BallKey key{x.within, y.within, ball.Width, ball.Height, devicePixelRatio};
    // A picture is made from the first ball at its place within a pixel and
    // serves every later one there, moved by whole pixels: their ellipses
    // differ from its, shifted, only in the last bits of a double, short of
    // what changes a pixel's coverage at the places the window's tests walk.
    auto found = balls_.find(key);
    if (found == balls_.end()) {
        if (balls_.size() >= MostBallPictures) balls_.clear();
        // Its outline colour edge to edge, its fill one device pixel
        // inside, each covering so much of each pixel of its box.
        const auto [outer, inner] = ellipsesOf(ball, devicePixelRatio);
        BallPicture picture;
        picture.left = all.left - x.pixels;
        picture.top = all.top - y.pixels;
        picture.width = all.right - all.left;
        picture.height = all.bottom - all.top;
        const auto size = static_cast<std::size_t>(picture.width) * static_cast<std::size_t>(picture.height);
        picture.outline.resize(size);
        picture.fill.resize(size);
        std::size_t i = 0;
        for (LONG py = all.top; py < all.bottom; ++py) {
            for (LONG px = all.left; px < all.right; ++px, ++i) {
                picture.outline[i] = drawing::coverage(outer, px, py);
                picture.fill[i] = drawing::coverage(inner, px, py);
            }
        }
        found = balls_.emplace(key, std::move(picture)).first;
    }
    // Laid on what lies below, where the paint's area and the picture meet:
    // the picture is nought beyond the ellipses, so its box and the ball's
    // bounds paint the same pixels.
    const BallPicture& picture = found->second;
    const LONG originX = x.pixels + picture.left, originY = y.pixels + picture.top;
    const RECT placed{originX, originY, originX + picture.width, originY + picture.height};
    if (!IntersectRect(&box, &placed, &area)) return;
    const std::uint32_t outlineColour = pixelOf(design::BallOutline);
    const std::uint32_t fillColour = pixelOf(design::BallFill);
    for (LONG py = box.top; py < box.bottom; ++py) {
        std::uint32_t* row = buffer_.pixels() + static_cast<std::ptrdiff_t>(py - area.top) * buffer_.width();
        const std::size_t from = static_cast<std::size_t>(py - originY) * static_cast<std::size_t>(picture.width);
        for (LONG px = box.left; px < box.right; ++px) {
            const std::size_t at = from + static_cast<std::size_t>(px - originX);
            const unsigned outline = picture.outline[at], fill = picture.fill[at];
            if (outline == 0 && fill == 0) continue;
            std::uint32_t& p = row[px - area.left];
            p = blend(blend(p, outlineColour, outline), fillColour, fill);
        }
    }
}

}  // namespace kullerfeld::win32
