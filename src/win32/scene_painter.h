#pragma once

// Paints a scene: the background, Hind1 to Hind5 in that order, each its
// outline colour edge to edge with its fill one device pixel inside, on the
// very device pixels the desktop window lights, then the ball on top,
// smoothed by how much of each pixel it covers. Paints go to an off-screen
// bitmap first and reach the window in one copy, so that no half-drawn
// frame ever shows.
//
// The ball's coverage is worked out once for each place it can have within
// a pixel (its place in twips modulo a pixel, at the paint's DPI) and kept
// as a picture; a paint lays that picture on the pixels, moved by the
// ball's whole pixels.

#include <windows.h>

#include <cstdint>
#include <functional>
#include <map>
#include <tuple>
#include <vector>

#include "dib_buffer.h"
#include "drawing/ball_coverage.h"
#include "drawing/scene.h"

namespace kullerfeld::win32 {

class ScenePainter {
public:
    // Paints `area` (device pixels of the window's client area) of the
    // scene at `devicePixelRatio` (1 at 96 pixels per inch) onto `dc`.
    void paint(HDC dc, const RECT& area, const drawing::Scene& scene, double devicePixelRatio);

    // What a window lays over the scene before it reaches the screen:
    // called with the pixels (rows of 0x00RRGGBB, `stride` a row) that hold
    // `area`.
    using Overlay = std::function<void(std::uint32_t* pixels, int stride, const RECT& area)>;
    void paint(HDC dc, const RECT& area, const drawing::Scene& scene, double devicePixelRatio, const Overlay& over);

    // The device pixels a paint of the shape may touch, its smoothed edge
    // included.
    [[nodiscard]] static RECT bounds(const Rect& shape, double devicePixelRatio);

    // The ball's outline ellipse, edge to edge, and its fill's, one device
    // pixel inside, in device pixels.
    struct BallEllipses {
        drawing::Ellipse outline, fill;
    };
    [[nodiscard]] static BallEllipses ellipsesOf(const Rect& ball, double devicePixelRatio);

    // How many pictures of the ball are kept (for tests).
    [[nodiscard]] std::size_t ballPictures() const { return balls_.size(); }

private:
    // The coverage of the ball's outline ellipse and of its fill's (one
    // device pixel inside) for each pixel of its box, row by row, and where
    // the box starts from the ball's whole pixels.
    struct BallPicture {
        LONG left = 0, top = 0;
        int width = 0, height = 0;
        std::vector<std::uint8_t> outline, fill;
    };
    // A picture's key: the ball's place within a pixel (twips at 96 DPI
    // times the ratio, modulo a pixel's twips), its size and the ratio.
    using BallKey = std::tuple<double, double, double, double, double>;

    void paintBall(const RECT& area, const Rect& ball, double devicePixelRatio);

    DibBuffer buffer_;  // the ball is smoothed in its memory directly
    std::map<BallKey, BallPicture> balls_;
};

}  // namespace kullerfeld::win32
