// Recordings dropped on the game window, as both desktop shells take them:
// which open, what one message says of the rest, and where the players go.

#include "player/dropped_recordings.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

namespace kullerfeld::player {
namespace {

// One drop and its outcome. A file with no entry in refused plays, so the map lists only the
// failures.
struct DropRow {
    std::string name;
    std::vector<std::string> files;
    std::map<std::string, std::string> refused;  // a file that does not play, and the replay tool's message
    std::vector<std::string> opened;
    std::string told;  // after every player opened, once; empty for nothing
};

// GoogleTest finds this by argument-dependent lookup and prints the row's name in a failure
// instead of its raw bytes.
void PrintTo(const DropRow& row, std::ostream* os) { *os << row.name; }

class Drops : public ::testing::TestWithParam<DropRow> {};

TEST_P(Drops, OpenEachThatPlaysAndNameTheRestInOneMessage) {
    const DropRow& row = GetParam();
    std::vector<std::string> opened;
    // The callback stands for opening a player: it gets an index into files and answers with the
    // refusal's message, or with an empty string once the file has opened.
    const std::string told = openDropped(row.files, [&](std::size_t i) -> std::string {
        if (const auto it = row.refused.find(row.files[i]); it != row.refused.end()) return it->second;
        opened.push_back(row.files[i]);
        return {};
    });
    EXPECT_EQ(opened, row.opened);
    EXPECT_EQ(told, row.told);
}

// The told texts fix how a refusal is worded: the tool's "kullerfeld-replay: " and the line ending
// go, and a message that starts at a line number gets "cannot play" and the file's name in front.
// One that already says which file cannot be opened or read stays as it is. A blank line parts two
// refusals.
INSTANTIATE_TEST_SUITE_P(
    Files, Drops,
    ::testing::Values(
        DropRow{"AllPlay", {"a.replay", "b.replay"}, {}, {"a.replay", "b.replay"}, ""},
        DropRow{"OneRefusedAmongOthersIsNamed",
                {"a.replay", "x.replay", "b.replay"},
                {{"x.replay", "kullerfeld-replay: line 2: unknown command \"mvoe\"\n"}},
                {"a.replay", "b.replay"},
                "cannot play \"x.replay\": line 2: unknown command \"mvoe\""},
        DropRow{"EveryRefusalInOneMessageInTheOrderDropped",
                {"fehlt.replay", "ok.replay", "Ordner", "kaputt \xc3\xbc.replay"},
                {{"fehlt.replay", "kullerfeld-replay: cannot open \"C:\\fehlt.replay\"\n"},
                 {"Ordner", "kullerfeld-replay: cannot read \"C:\\Ordner\": it is a directory"},
                 {"kaputt \xc3\xbc.replay", "kullerfeld-replay: line 2: move: missing value\n"}},
                {"ok.replay"},
                "cannot open \"C:\\fehlt.replay\"\n\n"
                "cannot read \"C:\\Ordner\": it is a directory\n\n"
                "cannot play \"kaputt \xc3\xbc.replay\": line 2: move: missing value"},
        DropRow{"NonePlays",
                {"x.replay"},
                {{"x.replay", "kullerfeld-replay: line 1: bad\r\n"}},
                {},
                "cannot play \"x.replay\": line 1: bad"},
        DropRow{"NothingDropped", {}, {}, {}, ""}),
    [](const ::testing::TestParamInfo<DropRow>& row) { return row.param.name; });

// game holds the left, top, right and bottom edges, width and height are the size of the player to
// place, and at is its expected top left corner.
struct BesideRow {
    std::string name;
    ScreenRect game;
    int width, height;
    int index;
    double ratio;
    ScreenPoint at;
};

void PrintTo(const BesideRow& row, std::ostream* os) { *os << row.name; }

class BesideTheGame : public ::testing::TestWithParam<BesideRow> {};

TEST_P(BesideTheGame, OnTheWorkAreaAndNotOverAnotherPlayer) {
    const BesideRow& row = GetParam();
    const ScreenRect work{0, 0, 1920, 1040};
    EXPECT_EQ(besideGame(row.game, row.width, row.height, work, row.index, row.ratio), row.at);
}

// A step of index is 30 logical pixels right and down, times ratio: index 2 gives 670 + 60 = 730,
// or 790 at ratio 2, and index 8 is back at no step. With the game from 500 to 1500, the right
// side would end at 2100 and the left begin at -100, so the player takes 1920 - 600 = 1320. At
// 2000 wide that would be -80, and the left edge wins with 0.
INSTANTIATE_TEST_SUITE_P(
    Places, BesideTheGame,
    ::testing::Values(
        BesideRow{"RightOfTheGame", {100, 50, 670, 575}, 600, 640, 0, 1.0, {670, 50}},
        BesideRow{"TheThirdTwoStepsFurther", {100, 50, 670, 575}, 600, 640, 2, 1.0, {730, 110}},
        BesideRow{"StepsInLogicalPixels", {100, 50, 670, 575}, 600, 640, 2, 2.0, {790, 170}},
        BesideRow{"TheNinthBeginsAgain", {100, 50, 670, 575}, 600, 640, 8, 1.0, {670, 50}},
        BesideRow{"RightWhereItJustFits", {100, 50, 1320, 575}, 600, 640, 0, 1.0, {1320, 50}},
        BesideRow{"LeftWhereTheRightHasNoRoom", {1300, 50, 1870, 575}, 600, 640, 0, 1.0, {700, 50}},
        BesideRow{"AtTheRightEdgeWhereNeitherSideHasRoom", {500, 50, 1500, 575}, 600, 640, 0, 1.0, {1320, 50}},
        BesideRow{"RaisedToKeepItsBottomOnTheWorkArea", {100, 700, 670, 1225}, 600, 640, 0, 1.0, {670, 400}},
        BesideRow{"WiderThanTheWorkAreaAtItsLeft", {100, 50, 670, 575}, 2000, 640, 0, 1.0, {0, 50}}),
    [](const ::testing::TestParamInfo<BesideRow>& row) { return row.param.name; });

}  // namespace
}  // namespace kullerfeld::player
