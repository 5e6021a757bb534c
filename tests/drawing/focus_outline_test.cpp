// The focus outline's device pixels, as every shell lights them: a logical
// pixel of black along the edge of the area above the slider and one of
// white inside it, in whole device pixels, solid, at any scale factor.

#include "drawing/focus_outline.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "playfield/design.h"

namespace kullerfeld::drawing {
namespace {

struct OutlineRow {
    std::string name;
    PixelRect area;
    double ratio;
    int unit;  // device pixels a line
};

void PrintTo(const OutlineRow& row, std::ostream* os) { *os << row.name; }

class Outline : public ::testing::TestWithParam<OutlineRow> {};

constexpr std::uint32_t Untouched = 0x01020304;

// Each pixel of the area laid once by the bands, none outside it: black
// within a line's width of the edge, white within two, the rest untouched.
TEST_P(Outline, LightsEachPixelOnceBlackAlongTheEdgeWhiteInside) {
    const OutlineRow& row = GetParam();
    const PixelRect& a = row.area;
    const int margin = 3;
    const int width = a.right + margin, height = a.bottom + margin;
    std::vector<std::uint32_t> pixels(static_cast<std::size_t>(width * height), Untouched);
    std::vector<int> times(pixels.size(), 0);
    for (const OutlineBand& band : focusOutline(a, row.ratio)) {
        const PixelRect& p = band.pixels;
        if (p.empty()) continue;
        ASSERT_GE(p.left, 0);
        ASSERT_GE(p.top, 0);
        for (int y = p.top; y < p.bottom; ++y) {
            for (int x = p.left; x < p.right; ++x) {
                ASSERT_LT(x, width);
                ASSERT_LT(y, height);
                const auto i = static_cast<std::size_t>(y * width + x);
                pixels[i] = band.colour;
                ++times[i];
            }
        }
    }
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const auto i = static_cast<std::size_t>(y * width + x);
            const bool inside = x >= a.left && x < a.right && y >= a.top && y < a.bottom;
            const int fromEdge = std::min({x - a.left, a.right - 1 - x, y - a.top, a.bottom - 1 - y});
            const std::uint32_t expected = !inside                  ? Untouched
                                           : fromEdge < row.unit     ? design::FocusEdge
                                           : fromEdge < 2 * row.unit ? design::FocusInside
                                                                     : Untouched;
            ASSERT_EQ(pixels[i], expected) << x << "," << y;
            ASSERT_LE(times[i], 1) << "laid twice at " << x << "," << y;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(
    SizesAndScales, Outline,
    ::testing::Values(OutlineRow{"At96Dpi", {0, 0, 40, 25}, 1.0, 1},
                      OutlineRow{"At120DpiStillOnePixel", {0, 0, 40, 25}, 1.25, 1},
                      OutlineRow{"At144DpiTwoWholePixels", {0, 0, 41, 26}, 1.5, 2},
                      OutlineRow{"At192Dpi", {0, 0, 40, 25}, 2.0, 2},
                      OutlineRow{"At240DpiHalfRoundsUp", {0, 0, 40, 30}, 2.5, 3},
                      OutlineRow{"OffTheCorner", {5, 7, 30, 20}, 1.0, 1},
                      // A window shrunk until the slider covers nearly all of it.
                      OutlineRow{"RoomForTheBlackOnly", {0, 0, 30, 2}, 1.0, 1},
                      OutlineRow{"ThinnerThanOneLine", {0, 0, 30, 3}, 2.0, 2},
                      OutlineRow{"OnePixel", {0, 0, 1, 1}, 1.0, 1},
                      OutlineRow{"NoRoomAtAll", {0, 0, 30, 0}, 1.0, 1}),
    [](const ::testing::TestParamInfo<OutlineRow>& row) { return row.param.name; });

struct AreaRow {
    std::string name;
    int width, height, sliderTop;
    PixelRect area;
};

void PrintTo(const AreaRow& row, std::ostream* os) { *os << row.name; }

class PlayfieldArea : public ::testing::TestWithParam<AreaRow> {};

TEST_P(PlayfieldArea, EndsAtTheSlidersTopInsideTheClientArea) {
    const AreaRow& row = GetParam();
    EXPECT_EQ(playfieldArea(row.width, row.height, row.sliderTop), row.area);
}

INSTANTIATE_TEST_SUITE_P(
    Sliders, PlayfieldArea,
    ::testing::Values(AreaRow{"AboveTheSlider", 554, 486, 461, {0, 0, 554, 461}},
                      AreaRow{"SliderAboveTheClientArea", 554, 10, -15, {0, 0, 554, 0}},
                      AreaRow{"SliderBelowTheClientArea", 554, 300, 320, {0, 0, 554, 300}}),
    [](const ::testing::TestParamInfo<AreaRow>& row) { return row.param.name; });

}  // namespace
}  // namespace kullerfeld::drawing
