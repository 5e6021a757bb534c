// The device pixels a shell lights for an obstacle, as the shared rounding
// names them, are the very pixels Qt's painter fills for the desktop window:
// the Windows program and the page draw with that rounding, so a fault here
// would show as a one-pixel seam between the shells. Rows sit on the halves
// where rounding can go either way.

#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QImage>
#include <QPainter>

#include "drawing/pixel_grid.h"
#include "scene_painter.h"
#include "support/fields.h"

namespace kullerfeld {
namespace {

struct GridCase {
    const char* name;
    double ratio;
    Rect hind;
};

class PixelGrid : public ::testing::TestWithParam<GridCase> {};

// The smallest rectangle holding every pixel of `colour`.
drawing::PixelRect boundsOf(const QImage& image, QRgb colour) {
    drawing::PixelRect r{image.width(), image.height(), 0, 0};
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            if (image.pixel(x, y) != colour) continue;
            r.left = std::min(r.left, x);
            r.top = std::min(r.top, y);
            r.right = std::max(r.right, x + 1);
            r.bottom = std::max(r.bottom, y + 1);
        }
    }
    return r;
}

TEST_P(PixelGrid, OutlineAndFillAreQtsPixels) {
    const GridCase& c = GetParam();
    // Hind1 alone, the others and the ball far off.
    drawing::Scene scene{{-1e6f, -1e6f, 10, 10}, {}};
    scene.Hind.fill(Rect{-1e6f, -1e6f, 10, 10});
    scene.Hind[0] = c.hind;
    const int size = 400;  // every row's shape lies wholly inside
    QImage image(qRound(size * c.ratio), qRound(size * c.ratio), QImage::Format_RGB32);
    image.setDevicePixelRatio(c.ratio);
    QPainter painter(&image);
    qt::paintScene(painter, scene, Qt::black, c.ratio, QRect(0, 0, size, size));
    painter.end();

    const drawing::OutlinedPixels expected = drawing::outlinedPixels(c.hind, c.ratio);
    const drawing::PixelRect outer = boundsOf(image, qRgb(0, 0, 0));
    const drawing::PixelRect inner = boundsOf(image, qRgb(255, 255, 0));
    EXPECT_EQ(outer.left, expected.outer.left);
    EXPECT_EQ(outer.top, expected.outer.top);
    EXPECT_EQ(outer.right, expected.outer.right);
    EXPECT_EQ(outer.bottom, expected.outer.bottom);
    EXPECT_EQ(inner.left, expected.inner.left);
    EXPECT_EQ(inner.top, expected.inner.top);
    EXPECT_EQ(inner.right, expected.inner.right);
    EXPECT_EQ(inner.bottom, expected.inner.bottom);
}

INSTANTIATE_TEST_SUITE_P(
    Rounding, PixelGrid,
    ::testing::Values(GridCase{"WholePixelsAt1", 1, {150, 300, 600, 450}},
                      GridCase{"HalfPixelEdgesAt1", 1, {157.5f, 307.5f, 600, 457.5f}},
                      GridCase{"JustUnderHalfAt1", 1, {157.4f, 307.4f, 600.2f, 450}},
                      GridCase{"HalvesAt1_5", 1.5, {5, 15, 255, 255}},
                      GridCase{"DraggedAt1_5", 1.5, {1005, 2015, 2295, 1215}},
                      GridCase{"QuartersAt1_25", 1.25, {6, 18, 2055, 255}},
                      GridCase{"HalvesAt2", 2, {3.75f, 11.25f, 255, 1455}},
                      GridCase{"ThinAt2", 2, {150, 150, 22.5f, 37.5f}}),
    testing::RowName{});

}  // namespace
}  // namespace kullerfeld

int main(int argc, char** argv) {
    QGuiApplication app(argc, argv);  // Qt's painter wants its application
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
