// Paints at a pointer event: at once, but a move never closer to the last
// than a quarter frame, whatever rate the mouse sends at.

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
        // 1000 events a second: every fifth paints, under four a frame.
        Row{"FastMouseAtMostFourAFrame",
            At60,
            {0, 1000, 2000, 3000, 4000, 5000, 6000, 7000, 8000, 9000, 10'000},
            {true, false, false, false, false, true, false, false, false, false, true}},
        // The gap is measured from the last paint, not from the last event:
        // a steady stream is not starved.
        Row{"GapFromLastPaintNotLastEvent", At60, {0, 4000, 4200, 8000, 8400},
            {true, false, true, false, true}},
        Row{"AQuarterFrameApartPaints", At60, {0, 4166, 4167, 8334}, {true, false, true, true}},
        Row{"FasterDisplayShorterGap", At144, {0, 1000, 1800, 2000}, {true, false, true, false}},
        Row{"ClockGoingBackStartsAnew", At60, {10'000, 9'000, 9'500}, {true, true, false}},
        // A double-click's press, release and ball at one moment: each paints,
        // and a move just after them waits its gap from the last move's.
        Row{"ButtonsPaintInsideTheGap",
            At60,
            {0, 0, 100, 200, 300, 4500},
            {true, true, true, true, false, true},
            {Kind::Move, Kind::Down, Kind::Up, Kind::DblClick, Kind::Move, Kind::Move}},
        // A press does not hold back the drag's first move.
        Row{"AMoveRightAfterAPressPaints", At60, {0, 100, 200}, {true, true, false}, {Kind::Down, Kind::Move, Kind::Move}}),
    [](const testing::TestParamInfo<Row>& row) { return row.param.name; });

}  // namespace
}  // namespace kullerfeld::pacing
