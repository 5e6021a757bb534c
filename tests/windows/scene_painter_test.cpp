// The game window's painter keeps the ball's picture for each place it can
// have within a pixel and lays it on the pixels where the ball is: what it
// paints is the ball worked out pixel by pixel where it lies, wherever it
// has painted the ball before.

#include <gtest/gtest.h>
#include <windows.h>

#include <sstream>
#include <string>
#include <vector>

#include "dib_buffer.h"
#include "drawing/ball_coverage.h"
#include "drawing/pixel_grid.h"
#include "drawing/scene.h"
#include "player_window_support.h"
#include "playfield/design.h"
#include "scene_painter.h"

namespace kullerfeld::win32 {
namespace {

// The area around the ball, as `painter` paints it over grey.
std::vector<std::uint32_t> paintAround(ScenePainter& painter, const drawing::Scene& scene, double ratio,
                                       const RECT& area) {
    return pixelsDrawnOverGrey({area.right, area.bottom},
                               [&](HDC memory, const RECT&) { painter.paint(memory, area, scene, ratio); });
}

// The ball laid on `pixels` (those of `area`, over a scene without it)
// pixel by pixel, each of its box's pixels worked out on its own: its
// outline colour edge to edge, its fill one device pixel inside, each by
// how much of the pixel it covers.
void layBall(std::vector<std::uint32_t>& pixels, int stride, const RECT& area, const Rect& ball, double ratio) {
    RECT box = ScenePainter::bounds(ball, ratio);
    if (!IntersectRect(&box, &box, &area)) return;
    const auto [outer, inner] = ScenePainter::ellipsesOf(ball, ratio);
    const auto rgb = [](std::uint32_t bgr) { return ((bgr & 0xFF) << 16) | (bgr & 0xFF00) | ((bgr >> 16) & 0xFF); };
    for (LONG y = box.top; y < box.bottom; ++y) {
        for (LONG x = box.left; x < box.right; ++x) {
            std::uint32_t& p = pixels[static_cast<std::size_t>(y * stride + x)];
            p = blend(blend(p, rgb(design::BallOutline), drawing::coverage(outer, x, y)), rgb(design::BallFill),
                      drawing::coverage(inner, x, y));
        }
    }
}

struct Walk {
    const char* name;
    double ratio;
    Rect ball;  // where the walks start
};

void PrintTo(const Walk& row, std::ostream* os) { *os << row.name; }

class BallPictures : public ::testing::TestWithParam<Walk> {};

// The ball walks half a twip at a time across and down every place within
// a pixel, now and then over an obstacle; walks the same way again shifted
// by whole pixels, which makes no picture of its own; and then meets the
// places across with other places down. Every paint is the ball worked
// out pixel by pixel over the scene without it.
TEST_P(BallPictures, AreTheBallWorkedOutPixelByPixel) {
    const Walk& walk = GetParam();
    const double pixel = static_cast<double>(design::TwipsPerPixel) / walk.ratio;  // a device pixel in twips
    const int places = static_cast<int>(pixel * 2 + 0.5);                        // half twips in a pixel
    struct Leg {
        int shift;     // whole pixels
        int down, by;  // the place down at a step: (step * down + by) % places
    };
    const Leg legs[] = {{0, 7, 0}, {7, 7, 0}, {23, 7, 0}, {3, 11, 5}};
    drawing::Scene scene{walk.ball, design::Hind};
    ScenePainter kept;
    std::size_t picturesAfterFirst = 0;
    for (const Leg& leg : legs) {
        for (int step = 0; step < places + 3; ++step) {
            const auto whole = static_cast<float>(leg.shift * pixel);
            scene.Ball.Left = walk.ball.Left + whole + 0.5f * static_cast<float>(step);
            scene.Ball.Top = walk.ball.Top + whole + 0.5f * static_cast<float>((step * leg.down + leg.by) % places);
            RECT area = ScenePainter::bounds(scene.Ball, walk.ratio);
            InflateRect(&area, 2, 2);
            // Now and then only part of the ball is painted, as when a
            // paint's area cuts through it.
            if (step % 5 == 4) area.right = (area.left + area.right) / 2;
            const RECT bitmap{0, 0, area.right, area.bottom};
            IntersectRect(&area, &area, &bitmap);
            drawing::Scene without = scene;
            without.Ball = Rect{};
            ScenePainter fresh;
            auto want = paintAround(fresh, without, walk.ratio, area);
            layBall(want, area.right, area, scene.Ball, walk.ratio);
            const auto got = paintAround(kept, scene, walk.ratio, area);
            int differing = 0;
            std::ostringstream first;
            for (std::size_t i = 0; i < want.size(); ++i) {
                if (got[i] == want[i]) continue;
                if (++differing == 1) {
                    first << " (first at " << static_cast<int>(i) % area.right << "," << static_cast<int>(i) / area.right
                          << ": " << std::hex << got[i] << " instead of " << want[i] << ")";
                }
            }
            ASSERT_EQ(differing, 0) << "ball at " << scene.Ball.Left << "," << scene.Ball.Top << first.str();
        }
        if (leg.shift == 0) picturesAfterFirst = kept.ballPictures();
        if (leg.by == 0) {
            EXPECT_EQ(kept.ballPictures(), picturesAfterFirst) << "shifted by " << leg.shift << " pixels";
        }
    }
    EXPECT_GE(picturesAfterFirst, static_cast<std::size_t>(places));
}

INSTANTIATE_TEST_SUITE_P(
    Ratios, BallPictures,
    ::testing::Values(Walk{"at_96_dpi", 1.0, design::Ball}, Walk{"at_120_dpi", 1.25, design::Ball},
                      Walk{"at_144_dpi", 1.5, Rect{3300, 3000, 255, 255}}, Walk{"at_192_dpi", 2.0, design::Ball},
                      Walk{"at_the_corner", 1.0, Rect{0, 0, 255, 255}}, Walk{"larger", 1.5, Rect{900, 700, 600, 420}}),
    [](const auto& row) { return std::string(row.param.name); });

}  // namespace
}  // namespace kullerfeld::win32
