// The pointer and the window's sizes at a time of a script.

#include <gtest/gtest.h>

#include <string>

#include "player/player.h"
#include "support/fields.h"

namespace kullerfeld {
namespace {

using player::Player;

// Takes only scripts that load: a failed EXPECT does not leave the function, and the player is
// taken out right after it. The fatal ASSERT forms cannot stand here, as they need a function that
// returns void.
Player loaded(const std::string& script) {
    auto loaded = Player::load(script);
    EXPECT_EQ(loaded.error, "");
    return std::move(*loaded.player);
}

struct PointerCase {
    const char* name;
    const char* script;
    std::uint64_t time;
    // False until a pointer line has run; the position and buttons are then expected to be 0, but
    // a shape is still given.
    bool known;
    float x, y;
    // A set of bits: down with 2 and then with 1 gives 3, and an up clears them all, whichever
    // button it names.
    std::int16_t buttons;
    PointerShape shape;
};

// Hind1 is [4800, 3600, 2295, 255]: its top edge shows the vertical arrow.
const PointerCase PointerCases[] = {
    {"NoPointerLineYet", "tick 5\nmove 10 20 0 0\n", 5 - 1, false, 0, 0, 0, PointerShape::SizeNWSE},
    {"MoveTakesItsButtonField", "move 10 20 4 0\n", 0, true, 10, 20, 4, PointerShape::Default},
    {"MoveWithoutButtonIsTheLeft", "move 10 20\n", 0, true, 10, 20, 1, PointerShape::Default},
    {"DownAddsItsButton", "move 10 20 0 0\ndown 30 40 2 0\ndown 50 60 1 0\n", 0, true, 50, 60, 3,
     PointerShape::Default},
    {"UpClearsEveryButton", "down 10 20 2 0\ndown 10 20 1 0\nup 70 80 1 0\n", 0, true, 70, 80, 0,
     PointerShape::Default},
    {"TheLastPointerLineBeforeTheTime", "move 5000 3600 0 0\ntick 10\nmove 10 20 0 0\n", 9, true, 5000, 3600, 0,
     PointerShape::SizeNS},
    {"OtherEventsKeepThePointer", "move 5000 3600 0 0\ndblclick\nslider 50\ntick 3\n", 3, true, 5000, 3600, 0,
     PointerShape::SizeNS},
};

class PointerAt : public ::testing::TestWithParam<PointerCase> {};

TEST_P(PointerAt, PositionButtonsAndShape) {
    const PointerCase& c = GetParam();
    Player p = loaded(c.script);
    // The point at a time includes the events at that time, so rows at time 0 have run their whole
    // script when no tick comes before its lines.
    const player::Pointer got = p.pointer(p.positionAt(c.time));
    EXPECT_EQ(got.known, c.known);
    EXPECT_EQ(got.x, c.x);
    EXPECT_EQ(got.y, c.y);
    EXPECT_EQ(got.buttons, c.buttons);
    EXPECT_EQ(got.shape, c.shape);
}

INSTANTIATE_TEST_SUITE_P(Cases, PointerAt, ::testing::ValuesIn(PointerCases), testing::RowName{});

struct MarkCase {
    const char* name;
    // A mark covers its click's time and ends just before DoubleClickMarkMs later. The rows need
    // that length to stay below 900, or the time 100 + DoubleClickMarkMs would reach the clicks at
    // 1000 and be marked again.
    std::uint64_t time;
    bool marked;
};

// Double-clicks at 100 and 1000 (a second right after the first at 1000).
const MarkCase MarkCases[] = {
    {"BeforeAny", 99, false},
    {"AtItsTime", 100, true},
    {"JustInside", 100 + player::DoubleClickMarkMs - 1, true},
    {"OverAfterTheMarksTime", 100 + player::DoubleClickMarkMs, false},
    {"TheLaterOfTwoCounts", 1000 + player::DoubleClickMarkMs - 1, true},
    {"PastTheEndIsTheEnd", 5000, false},
};

class DoubleClickMark : public ::testing::TestWithParam<MarkCase> {};

TEST_P(DoubleClickMark, ShowsForItsTimeAfterEach) {
    const MarkCase& c = GetParam();
    // The ticks add up to a duration of 3000, so a time of 5000 is answered as 3000, when the last
    // mark is over.
    Player p = loaded("tick 100\ndblclick\ntick 800\nmove 10 20 0 0\ntick 100\ndblclick\ndblclick\ntick 2000\n");
    EXPECT_EQ(p.doubleClickMarked(p.positionAt(c.time)), c.marked);
}

INSTANTIATE_TEST_SUITE_P(Cases, DoubleClickMark, ::testing::ValuesIn(MarkCases), testing::RowName{});

struct SizesCase {
    const char* name;
    const char* script;
    std::uint64_t time;
    WindowSizes at;       // the state's sizes at the time
    // Each of the four sizes has its own maximum, which may come from different lines: 9000 wide
    // from one window and 8000 high from another give 9000 by 8000.
    WindowSizes largest;  // over the whole script
};

// A window line with two numbers keeps the design size's frame, 8430 - 8310 = 120 and 7800 - 7290
// = 510, so 9000 by 3000 becomes 9120 by 3510 outside.
const SizesCase SizesCases[] = {
    {"NoWindowLinesPlaysAtTheDesignSize", "tick 3\nmove 1 2\n", 3, {8310, 7290, 8430, 7800}, {8310, 7290, 8430, 7800}},
    {"TheWindowLineBeforeTheTime", "window 9000 3000\ntick 10\nwindow 6000 8000 6100 8500\ntick 1\n", 9,
     {9000, 3000, 9120, 3510}, {9000, 8000, 9120, 8500}},
    {"AfterTheLaterWindowLine", "window 9000 3000\ntick 10\nwindow 6000 8000 6100 8500\ntick 1\n", 11,
     {6000, 8000, 6100, 8500}, {9000, 8000, 9120, 8500}},
    {"SmallerWindowsKeepTheStartAsLargest", "window 100 200\n", 0, {100, 200, 220, 710}, {8310, 7290, 8430, 7800}},
    {"SetWindowCounts", "tick 1\nset Window 20000 10 20000 10\ntick 1\nwindow 50 50\n", 1, {20000, 10, 20000, 10},
     {20000, 7290, 20000, 7800}},
};

class SizesAt : public ::testing::TestWithParam<SizesCase> {};

TEST_P(SizesAt, StateAndLargestClient) {
    const SizesCase& c = GetParam();
    Player p = loaded(c.script);
    EXPECT_EQ(WindowSizes::of(p.stateAt(c.time)), c.at);
    // Does not depend on the time asked for: at 9 it already counts the window line at 10.
    EXPECT_EQ(p.largestClient(), c.largest);
}

INSTANTIATE_TEST_SUITE_P(Cases, SizesAt, ::testing::ValuesIn(SizesCases), testing::RowName{});

}  // namespace
}  // namespace kullerfeld
