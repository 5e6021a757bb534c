// The places a repaint paints: near places joined, far ones kept apart.

#include "drawing/paint_parts.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <tuple>
#include <vector>

namespace kullerfeld::drawing {
namespace {

using Rects = std::vector<PixelRect>;

// One case: parts is the input and most the limit handed to joinParts, and joined is what must be
// left. The test sorts both sides before comparing, so the rows need not follow the order
// joinParts leaves.
struct JoinRow {
    std::string name;
    Rects parts;
    std::size_t most;
    Rects joined;  // in any order
};

void PrintTo(const JoinRow& row, std::ostream* os) { *os << row.name; }

// True only if outer alone holds inner whole; shared edges count as inside.
bool covers(const PixelRect& outer, const PixelRect& inner) {
    return outer.left <= inner.left && outer.top <= inner.top && outer.right >= inner.right &&
           outer.bottom >= inner.bottom;
}

// Takes its own copy, so the row stays as written. The key uses all four edges, so only identical
// rectangles tie and equal sets always compare equal.
Rects sorted(Rects r) {
    std::sort(r.begin(), r.end(), [](const PixelRect& a, const PixelRect& b) {
        return std::tie(a.top, a.left, a.bottom, a.right) < std::tie(b.top, b.left, b.bottom, b.right);
    });
    return r;
}

class JoinParts : public ::testing::TestWithParam<JoinRow> {};

TEST_P(JoinParts, CoverEveryPlaceWithoutPaintingFarBetween) {
    const JoinRow& row = GetParam();
    // joinParts works in place on this copy; row.parts must keep the original places for the loop
    // below.
    Rects parts = row.parts;
    const std::size_t kept = joinParts(parts.data(), parts.size(), row.most);
    parts.resize(kept);
    EXPECT_EQ(sorted(parts), sorted(row.joined));
    // A limit of 0 still allows one rectangle, as in the last row of the table.
    EXPECT_LE(kept, std::max<std::size_t>(row.most, 1));
    for (const PixelRect& place : row.parts) {
        // An empty place, even one with right below left such as {7, 7, 3, 9}, has no pixels to
        // cover.
        if (place.empty()) continue;
        EXPECT_TRUE(std::any_of(parts.begin(), parts.end(), [&](const PixelRect& p) { return covers(p, place); }))
            << "a place left out: " << place.left << "," << place.top;
    }
}

// The update region of a ball 21 pixels wide moved 2 right and 1 down, as
// the system bands it: the old place's top row, the rows both cover, the
// new place's bottom row.
const Rects BallMoved{{100, 50, 121, 51}, {100, 51, 123, 71}, {102, 71, 123, 72}};

// In the row limited to 2, joining two neighbours of the top row adds 310 x 10 - 200 = 2900
// unneeded pixels, while joining the first with the lower place adds 10 x 410 - 200 = 3900. So the
// three along the top become one and the lower stays alone.
INSTANTIATE_TEST_SUITE_P(
    Places, JoinParts,
    ::testing::Values(
        JoinRow{"one_place_as_it_is", {{5, 6, 30, 40}}, 8, {{5, 6, 30, 40}}},
        JoinRow{"a_ball_moved_a_little_is_one_paint", BallMoved, 8, {{100, 50, 123, 72}}},
        JoinRow{"the_ball_and_a_pointer_far_away_stay_apart",
                {{100, 50, 121, 51}, {100, 51, 123, 71}, {102, 71, 123, 72}, {400, 300, 450, 350}}, 8,
                {{100, 50, 123, 72}, {400, 300, 450, 350}}},
        JoinRow{"near_places_join_though_not_touching", {{0, 0, 20, 20}, {22, 0, 42, 20}}, 8, {{0, 0, 42, 20}}},
        JoinRow{"empty_places_paint_nothing", {{5, 5, 5, 9}, {7, 7, 3, 9}}, 8, {}},
        JoinRow{"too_many_far_places_join_where_least_is_wasted",
                {{0, 0, 10, 10}, {300, 0, 310, 10}, {600, 0, 610, 10}, {0, 400, 10, 410}}, 2,
                {{0, 0, 610, 10}, {0, 400, 10, 410}}},
        JoinRow{"no_more_than_one_if_asked_for_none", {{0, 0, 10, 10}, {300, 300, 310, 310}}, 0,
                {{0, 0, 310, 310}}}),
    [](const ::testing::TestParamInfo<JoinRow>& row) { return row.param.name; });

}  // namespace
}  // namespace kullerfeld::drawing
