// Where every player's view draws a frame, what of it two frames differ in,
// and how much smaller a recording that does not fit the screen is drawn.

#include <gtest/gtest.h>

#include <string>

#include "player/view_geometry.h"

namespace kullerfeld::player {
namespace {

using drawing::PixelRect;

// One single part must hold all of `r`, shared edges included. A rectangle covered only by two
// parts together counts as not covered, so a true result never depends on how neighbouring parts
// meet.
bool covers(const ViewParts& parts, const PixelRect& r) {
    for (std::size_t i = 0; i < parts.count; ++i) {
        const PixelRect& p = parts.parts[i];
        if (p.left <= r.left && p.top <= r.top && p.right >= r.right && p.bottom >= r.bottom) return true;
    }
    return false;
}

// The frame the tests start from, in twips, 15 to a pixel at scale 1. Tests copy it and change
// single fields, so the pixel numbers they expect follow from the values here.
Frame aFrame() {
    Frame f;
    f.sizes.ClientWidth = 8310;
    f.sizes.ClientHeight = 7290;
    // Left, top, width and height, unlike PixelRect, which holds left, top, right and bottom. At
    // scale 1 the ball spans pixels 100 to 120 both ways.
    f.scene.Ball = {1500, 1500, 300, 300};
    for (std::size_t i = 0; i < f.scene.Hind.size(); ++i) {
        // Each obstacle is 40 pixels wide with 40 pixels to the next, so a margin of 2 pixels does
        // not make neighbours touch.
        f.scene.Hind[i] = {600.0f + 1200.0f * static_cast<float>(i), 4500, 600, 600};
    }
    // Ends at 6800 + 490 = 7290, the bottom of the client area.
    f.slider = {0, 6800, 8310, 490};
    f.value = 10;
    // Known, x, y, buttons held, shape: the pointer stands at pixel 200, 200 with no button down.
    f.pointer = {true, 3000, 3000, 0, PointerShape::Default};
    return f;
}

// The client area of aFrame() at scale 1: 8310 / 15 by 7290 / 15.
const PixelRect View{0, 0, 554, 486};

TEST(ViewGeometry, MapsTwipsToThePixelsOfTheScaleAndShrink) {
    const Frame f = aFrame();
    EXPECT_EQ(ViewGeometry::of(1, 1, {}, 0).client(f), (PixelRect{0, 0, 554, 486}));
    EXPECT_EQ(ViewGeometry::of(2, 1, {}, 0).client(f), (PixelRect{0, 0, 1108, 972}));
    // The shrink divides what the scale multiplies, so 2 and 2 cancel out.
    EXPECT_EQ(ViewGeometry::of(2, 2, {}, 0).client(f), (PixelRect{0, 0, 554, 486}));
    EXPECT_EQ(ViewGeometry::of(1.5, 1, {}, 0).pixels(f.scene.Ball), (PixelRect{150, 150, 180, 180}));
    // The rectangle is the pointer picture's reach from its position, and the 2 is the margin
    // around() adds. The pointer at 200, 200 thus takes 195 to 220 across and 194 to 230 down, and
    // the ball's 100 to 120 grows to 98 to 122.
    const ViewGeometry g = ViewGeometry::of(1, 1, {-5, -6, 20, 30}, 2);
    EXPECT_EQ(g.pointer(f), (PixelRect{195, 194, 220, 230}));
    EXPECT_EQ(g.around(f.scene.Ball), (PixelRect{98, 98, 122, 122}));
    Frame unknown = f;
    unknown.pointer.known = false;
    EXPECT_TRUE(g.pointer(unknown).empty());
    // A held button or a double-click's ring reaches further than the picture.
    const ViewGeometry marked = ViewGeometry::of(1, 1, {-5, -6, 20, 30}, 2, PixelRect{-17, -17, 18, 30});
    // With no button held and no double-click, the wider reach has no effect.
    EXPECT_EQ(marked.pointer(f), (PixelRect{195, 194, 220, 230}));
    Frame held = f;
    held.pointer.buttons = 1;
    // The marked reach takes the place of the picture's: the right edge is 200 + 18 = 218, less
    // than the picture's 220.
    EXPECT_EQ(marked.pointer(held), (PixelRect{183, 183, 218, 230}));
    Frame ring = f;
    ring.doubleClick = true;
    EXPECT_EQ(marked.pointer(ring), marked.pointer(held));
}

struct PartsRow {
    const char* name;
    // A plain function pointer, so the lambdas in the table can capture nothing.
    void (*change)(Frame&);
    // The whole view is to be painted: one part, equal to View.
    bool whole;
    std::size_t count;  // parts kept after joining
    bool atMost = false;  // `count` the most there may be
};

class ChangedParts : public testing::TestWithParam<PartsRow> {};

// Painting only the parts must leave no trace of the old picture, so both the old and the new
// place of a moved thing have to be covered, not just the new one.
TEST_P(ChangedParts, CoverTheOldAndNewPlaceOfWhatChanged) {
    const ViewGeometry g = ViewGeometry::of(1, 1, {-16, -16, 33, 33}, 2);
    const Frame before = aFrame();
    Frame now = before;
    GetParam().change(now);
    const ViewParts parts = changedParts(before, now, g, View);
    EXPECT_EQ(parts.whole, GetParam().whole);
    // How many parts remain depends on which were joined, so only the limit is checked, and that
    // something is painted at all.
    if (GetParam().atMost) {
        EXPECT_LE(parts.count, GetParam().count);
        EXPECT_GT(parts.count, 0u);
    } else {
        EXPECT_EQ(parts.count, GetParam().count);
    }
    if (parts.whole) {
        EXPECT_EQ(parts.parts[0], View);
        return;
    }
    // The parts stay inside the view, so what they must cover is cut to it first. The pointer at
    // the corner reaches from -16 to 33, of which 0 to 33 remains.
    const auto clipped = [](PixelRect r) {
        return PixelRect{std::max(r.left, View.left), std::max(r.top, View.top), std::min(r.right, View.right),
                         std::min(r.bottom, View.bottom)};
    };
    if (!(before.scene.Ball == now.scene.Ball)) {
        EXPECT_TRUE(covers(parts, clipped(g.around(before.scene.Ball))));
        EXPECT_TRUE(covers(parts, clipped(g.around(now.scene.Ball))));
    }
    for (std::size_t i = 0; i < now.scene.Hind.size(); ++i) {
        if (before.scene.Hind[i] == now.scene.Hind[i]) continue;
        EXPECT_TRUE(covers(parts, clipped(g.around(before.scene.Hind[i])))) << i;
        EXPECT_TRUE(covers(parts, clipped(g.around(now.scene.Hind[i])))) << i;
    }
    if (!(before.pointer == now.pointer)) {
        EXPECT_TRUE(covers(parts, clipped(g.pointer(before))));
        EXPECT_TRUE(covers(parts, clipped(g.pointer(now))));
    }
    if (before.value != now.value) {
        EXPECT_TRUE(covers(parts, g.slider(now)));
    }
    for (std::size_t i = 0; i < parts.count; ++i) {
        EXPECT_GE(parts.parts[i].left, View.left);
        EXPECT_LE(parts.parts[i].bottom, View.bottom);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Table, ChangedParts,
    testing::Values(
        PartsRow{"Nothing", [](Frame&) {}, false, 0},
        // A step of the ball: its old and new place overlap, and are painted as one.
        PartsRow{"BallStep", [](Frame& f) { f.scene.Ball.Left += 15; }, false, 1},
        // Far apart, the ball's two places and the pointer's two are kept apart.
        PartsRow{"BallJumpAndPointerMove",
                 [](Frame& f) {
                     // The ball goes from pixel 100 to 400 across and the pointer from 200, 200 to
                     // about 466, 60, so none of the four places touch.
                     f.scene.Ball.Left = 6000;
                     f.pointer.x = 7000;
                     f.pointer.y = 900;
                 },
                 false, 4},
        PartsRow{"SliderValue", [](Frame& f) { f.value = 50; }, false, 1},
        PartsRow{"PointerShape", [](Frame& f) { f.pointer.shape = PointerShape::SizeAll; }, false, 1},
        PartsRow{"DoubleClickMark", [](Frame& f) { f.doubleClick = true; }, false, 1},
        // At the view's edge, the part stays inside the view.
        PartsRow{"PointerAtTheCorner",
                 [](Frame& f) {
                     f.pointer.x = 0;
                     f.pointer.y = 0;
                 },
                 false, 2},
        PartsRow{"ClientResized", [](Frame& f) { f.sizes.ClientWidth -= 150; }, true, 1},
        // Every obstacle dragged and the ball moved too: joined to at most Most parts.
        PartsRow{"EverythingMoved",
                 [](Frame& f) {
                     // From pixel 300 up to 100, the height at which the ball lay before.
                     for (auto& h : f.scene.Hind) h.Top -= 3000;
                     f.scene.Ball.Left = 7000;
                     f.value = 90;
                     f.pointer.y = 6000;
                 },
                 false, ViewParts::Most, true}),
    [](const auto& row) { return std::string(row.param.name); });

// The factor is the larger of need over room in the two directions, and never below 1: a picture
// with room to spare is not enlarged. For 3072 by 1400 in 1024 by 700 the ratios are 3 and 2, so 3
// wins. With no room, the expected 554 is what a room of one pixel each way would give.
struct ShrinkRow {
    const char* name;
    double needWidth, needHeight, roomWidth, roomHeight;
    double factor;
};

class Shrink : public testing::TestWithParam<ShrinkRow> {};

TEST_P(Shrink, FitsTheRoomByOneFactor) {
    const ShrinkRow& row = GetParam();
    EXPECT_DOUBLE_EQ(shrinkFor(row.needWidth, row.needHeight, row.roomWidth, row.roomHeight), row.factor);
}

INSTANTIATE_TEST_SUITE_P(Table, Shrink,
                         testing::Values(ShrinkRow{"Fits", 554, 486, 1024, 700, 1},
                                         ShrinkRow{"ExactlyFits", 1024, 700, 1024, 700, 1},
                                         ShrinkRow{"TooWide", 2048, 486, 1024, 700, 2},
                                         ShrinkRow{"TooTall", 554, 1400, 1024, 700, 2},
                                         ShrinkRow{"BothTheWorseWins", 3072, 1400, 1024, 700, 3},
                                         ShrinkRow{"NoRoomAtAll", 554, 486, 0, -5, 554}),
                         [](const auto& row) { return std::string(row.param.name); });

// The bar: one row of 40 pixels from 600 pixels wide, two below.
int barHeight(int width) { return width >= 600 ? 40 : 80; }

struct FitRow {
    const char* name;
    double needWidth, needHeight, roomWidth, roomHeight;
    double shrink;
    int width;
};

class Fit : public testing::TestWithParam<FitRow> {};

// The bar's height depends on the width, the width on the shrink, and the shrink on the height the
// bar leaves. For 620 by 690 in 1000 by 700, a bar of 40 leaves 660 and gives a width of about
// 593. That is below 600, so the bar becomes 80, leaves 620, and the shrink becomes 690 / 620, the
// width 557.
TEST_P(Fit, SettlesTheShrinkWithTheBarAtTheWidthItGives) {
    const FitRow& row = GetParam();
    // 320 is the least width: a view 200 wide still gets 320, unshrunk.
    const PlayerFit fit = fitPlayer(row.needWidth, row.needHeight, row.roomWidth, row.roomHeight, 320, barHeight);
    EXPECT_DOUBLE_EQ(fit.shrink, row.shrink);
    EXPECT_EQ(fit.width, row.width);
    // View and bar together must fit the height. The small allowance is for rounding where they
    // fill it exactly, as 620 + 80 = 700 does.
    EXPECT_LE(row.needHeight / fit.shrink + barHeight(fit.width), row.roomHeight + 1e-9);
}

INSTANTIATE_TEST_SUITE_P(
    Table, Fit,
    testing::Values(FitRow{"Fits", 554, 486, 1000, 700, 1, 554},
                    FitRow{"NarrowViewOpensAtTheLeastWidth", 200, 150, 1000, 700, 1, 320},
                    FitRow{"WideBarFitsOneRow", 800, 660, 1000, 700, 1, 800},
                    // Too tall by a little: shrunk, the view is narrower than 600 pixels
                    // and its bar takes two rows, which shrinks it again.
                    FitRow{"ShrinkingAddsABarRow", 620, 690, 1000, 700, 690.0 / 620, 557},
                    FitRow{"TooWide", 2000, 486, 1000, 700, 2, 1000}),
    [](const auto& row) { return std::string(row.param.name); });

}  // namespace
}  // namespace kullerfeld::player
