// Paints at a pointer event: at once, but a move never closer to the last
// than half a frame, whatever rate the mouse sends at.

#include "pacing/input_paints.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace kullerfeld::pacing {
namespace {

Nanoseconds us(std::int64_t v) { return std::chrono::microseconds(v); }

using Kind = script::Event::Kind;

struct Row {
    std::string name;
    Nanoseconds period;
    std::vector<std::int64_t> eventsUs;  // the events' times
    std::vector<bool> painted;           // whether each paints at once
    std::vector<Kind> kinds = {};        // each a move where not given
};

class InputPaintsTable : public testing::TestWithParam<Row> {};

TEST_P(InputPaintsTable, PaintsAtOnceOutsideTheGap) {
    const Row& row = GetParam();
    InputPaints paints;
    ASSERT_EQ(row.eventsUs.size(), row.painted.size());
    for (std::size_t i = 0; i < row.eventsUs.size(); ++i) {
        const Kind kind = i < row.kinds.size() ? row.kinds[i] : Kind::Move;
        EXPECT_EQ(paints.paintAt(kind, us(row.eventsUs[i]), row.period), row.painted[i]) << "event " << i;
    }
}

const Nanoseconds At60 = us(16667), At144 = us(6944);

INSTANTIATE_TEST_SUITE_P(
    Events, InputPaintsTable,
    testing::Values(
        Row{"FirstEventPaints", At60, {5'000'000}, {true}},
        Row{"EventsFramesApartEachPaint", At60, {0, 30'000, 61'000, 100'000}, {true, true, true, true}},
        // 1000 events a second: every ninth paints, under two a frame.
        Row{"FastMouseAtMostTwiceAFrame",
            At60,
            {0, 1000, 2000, 7000, 8000, 9000, 10'000, 17'000, 18'000},
            {true, false, false, false, false, true, false, false, true}},
        // The gap is measured from the last paint, not from the last event:
        // a steady stream is not starved.
        Row{"GapFromLastPaintNotLastEvent", At60, {0, 8000, 8400, 16'000, 16'800},
            {true, false, true, false, true}},
        Row{"HalfAFrameApartPaints", At60, {0, 8333, 8334, 16'668}, {true, false, true, true}},
        Row{"FasterDisplayShorterGap", At144, {0, 1000, 3500, 4000}, {true, false, true, false}},
        Row{"ClockGoingBackStartsAnew", At60, {10'000, 9'000, 9'500}, {true, true, false}},
        // A double-click's press, release and ball at one moment: each paints,
        // and a move just after them waits its gap from the last move's.
        Row{"ButtonsPaintInsideTheGap",
            At60,
            {0, 0, 100, 200, 300, 8500},
            {true, true, true, true, false, true},
            {Kind::Move, Kind::Down, Kind::Up, Kind::DblClick, Kind::Move, Kind::Move}},
        // A press does not hold back the drag's first move.
        Row{"AMoveRightAfterAPressPaints", At60, {0, 100, 200}, {true, true, false}, {Kind::Down, Kind::Move, Kind::Move}}),
    [](const testing::TestParamInfo<Row>& row) { return row.param.name; });

TEST(InputPaints, AFrameSoonAfterAMovesPaintLeavesItsPictureToTheNext) {
    InputPaints paints;
    EXPECT_FALSE(paints.frameMayWait(us(1000), At60)) << "nothing painted yet";
    ASSERT_TRUE(paints.paintAt(Kind::Move, us(10'000), At60));
    EXPECT_TRUE(paints.frameMayWait(us(10'000), At60));
    EXPECT_TRUE(paints.frameMayWait(us(26'000), At60));
    EXPECT_FALSE(paints.frameMayWait(us(26'667), At60)) << "a frame on";
    // A press's paint is no move's: the frames go on painting.
    InputPaints pressed;
    ASSERT_TRUE(pressed.paintAt(Kind::Down, us(10'000), At60));
    EXPECT_FALSE(pressed.frameMayWait(us(10'001), At60));
}

}  // namespace
}  // namespace kullerfeld::pacing
