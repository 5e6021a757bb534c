// The resize zones of Hind1 and the hover step's pointer shape.

#include <gtest/gtest.h>

#include <cmath>

#include "editing/pointer.h"
#include "editing/resize_zones.h"
#include "support/fields.h"

namespace kullerfeld {
namespace {

using Shape = PointerShape;

struct HoverCase {
    const char* name;
    Rect hind1;
    float x, y;
    Shape shape;
};

class Hover : public ::testing::TestWithParam<HoverCase> {};

TEST_P(Hover, ShowsTheShapeOfTheLastZoneThatHolds) {
    const HoverCase& c = GetParam();
    Playfield pf = startedPlayfield();
    pf.hind(1) = c.hind1;
    pf.Pointer = Shape::SizeAll;  // whatever was shown before does not matter
    Form_MouseMove(pf, 0, 0, c.x, c.y);
    EXPECT_EQ(pf.Pointer, c.shape);
    EXPECT_EQ(pf.hind(1), c.hind1);
    const Zone* zone = zoneAt(c.hind1, c.x, c.y);
    EXPECT_EQ(zone ? zoneShape(*zone) : Shape::Default, c.shape) << "the zone found is the one whose shape shows";
}

// The design rectangle: L 4800, T 3600, W 2295, H 255 (right 7095, bottom 3855).
constexpr Rect D{4800, 3600, 2295, 255};

INSTANTIATE_TEST_SUITE_P(
    Zones, Hover,
    ::testing::Values(
        HoverCase{"TopEdge", D, 5000, 3600, Shape::SizeNS},
        HoverCase{"TopEdgeBandEnd", D, 5000, 3610, Shape::SizeNS},
        HoverCase{"PastTopEdgeBand", D, 5000, 3611, Shape::Default},
        HoverCase{"TopLeftCornerPoint", D, 4800, 3600, Shape::SizeNWSE},
        HoverCase{"LeftOfTopLeftCorner", D, 4779, 3600, Shape::Default},
        HoverCase{"PastLeftEdgeBand", D, 4789, 3700, Shape::Default},
        HoverCase{"LeftEdgeBandEnd", D, 4790, 3700, Shape::SizeWE},
        HoverCase{"TopRightCornerEnd", D, 7095, 3620, Shape::SizeNESW},
        HoverCase{"RightEdgeTopEnd", D, 7095, 3621, Shape::SizeWE},
        HoverCase{"RightEdgeBottomEnd", D, 7095, 3834, Shape::SizeWE},
        HoverCase{"BottomRightCornerEnd", D, 7095, 3835, Shape::SizeNWSE},
        HoverCase{"PastRightEdgeBand", D, 7116, 3700, Shape::Default},
        HoverCase{"BottomLeftCornerBeatsBottomEdge", D, 4820, 3855, Shape::SizeNESW},
        HoverCase{"BottomEdgeAlone", D, 4821, 3855, Shape::SizeNS},
        HoverCase{"PastBottomEdgeBand", D, 5000, 3876, Shape::Default},
        HoverCase{"InsideAwayFromEdges", D, 5000, 3700, Shape::Default},
        HoverCase{"LeftEdgeOverHind3", D, 4805, 3700, Shape::SizeWE},
        // RightEdge leaves out both ends of its y range: 40 high, it is empty
        // and the two corners share the right edge, SizeNESW winning.
        HoverCase{"FortyHighRightEdgeEmpty", Rect{4800, 3600, 2295, 40}, 7095, 3620, Shape::SizeNESW},
        HoverCase{"FortyHighLowerCorner", Rect{4800, 3600, 2295, 40}, 7095, 3621, Shape::SizeNWSE},
        HoverCase{"FortyOneHighRightEdgeSliver", Rect{4800, 3600, 2295, 41}, 7095, 3620.5f, Shape::SizeWE},
        // BottomEdge stops 20 short of each end: at 40 wide only its middle
        // remains, under the corners; below 40 it is empty.
        HoverCase{"FortyWideBottomMiddle", Rect{4800, 3600, 40, 255}, 4820, 3855, Shape::SizeNESW},
        HoverCase{"ThirtyWideBottomEdgeEmpty", Rect{4800, 3600, 30, 255}, 4815, 3875, Shape::SizeNESW},
        // Bounds are rounded once to single before the comparison: above 2^25
        // singles are 4 apart, and L + 10 = 2^25 + 14 is a tie that rounds up
        // to 2^25 + 16, taking in a point that lies beyond the exact bound.
        HoverCase{"BoundRoundedToSingle", Rect{33554436, 3600, 2295, 255}, 33554448, 3700, Shape::SizeWE}),
    testing::RowName{});

TEST(Hover, DoesNotRunDuringAResize) {
    Playfield pf = startedPlayfield();
    pf.SizeMode = 1;
    pf.Pointer = Shape::SizeWE;
    hoverStep(pf, 5000, 3700);
    EXPECT_EQ(pf.Pointer, Shape::SizeWE);
}

TEST(Zones, EveryZoneHoldsItsOwnCornerOrEdgePointAndNotAFarPoint) {
    const Zone all[] = {Zone::TopEdge,       Zone::BottomEdge,        Zone::LeftEdge,         Zone::RightEdge,
                        Zone::TopLeftCorner, Zone::BottomRightCorner, Zone::BottomLeftCorner, Zone::TopRightCorner};
    const struct {
        float x, y;
    } points[] = {{5000, 3600}, {5000, 3855}, {4800, 3700}, {7095, 3700},
                  {4800, 3600}, {7095, 3855}, {4800, 3855}, {7095, 3600}};
    for (std::size_t i = 0; i < std::size(all); ++i) {
        SCOPED_TRACE(i);
        EXPECT_TRUE(inZone(all[i], D, points[i].x, points[i].y));
        EXPECT_FALSE(inZone(all[i], D, 0, 0));
    }
}

}  // namespace
}  // namespace kullerfeld
