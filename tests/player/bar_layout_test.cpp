// The transport bar's rows for a range of widths, as every shell lays out
// its bar: what goes on which row, and that nothing leaves the room.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "player/bar_layout.h"

namespace kullerfeld::player {
namespace {

// Sizes about as the desktops measure them at scale 1, for a bar `width` wide.
BarMeasures measures(int checkWidth, int width, double scale = 1) {
    const auto s = [scale](int w, int h) { return BarSize{static_cast<int>(w * scale), static_cast<int>(h * scale)}; };
    BarMeasures m;
    m.sizes = {s(28, 26), s(0, 20), s(126, 16), s(24, 16), s(checkWidth, 16), s(80, 24), s(60, 24)};
    m.scale = scale;
    // Wrapped, as many lines of 16 px as its one line needs of the room.
    const int room = barRoom(width, scale);
    const int lines = room > 0 ? (static_cast<int>(checkWidth * scale) + room - 1) / room : 1;
    m.checkWrapped = lines * static_cast<int>(16 * scale);
    return m;
}

struct RowsRow {
    const char* name;
    int width;
    int checkWidth;
    double scale;
    std::vector<int> rows;  // Play, Position, Time, Speed, Check, TakeOver, Export
};

class BarRows : public testing::TestWithParam<RowsRow> {};

TEST_P(BarRows, PutEachItemOnItsRowWithinTheRoom) {
    const RowsRow& row = GetParam();
    const BarLayout layout = layOutBar(measures(row.checkWidth, row.width, row.scale), row.width);
    std::vector<int> rows;
    for (const BarPlace& p : layout.places) rows.push_back(p.row);
    EXPECT_EQ(rows, row.rows);
    const int side = static_cast<int>(BarSideMargin * row.scale);
    for (const BarPlace& p : layout.places) {
        EXPECT_GE(p.x, side);
        EXPECT_LE(p.x + p.width, row.width - side);
        EXPECT_LE(p.y + p.height, layout.height);
    }
    // Items of one row side by side, in their order, apart.
    for (std::size_t i = 1; i < layout.places.size(); ++i) {
        const BarPlace &a = layout.places[i - 1], &b = layout.places[i];
        if (a.row == b.row) {
            EXPECT_GE(b.x, a.x + a.width + static_cast<int>(BarGap * row.scale)) << i;
        }
    }
    EXPECT_EQ(layout.rows, rows.back() + 1);
}

INSTANTIATE_TEST_SUITE_P(
    Table, BarRows,
    testing::Values(RowsRow{"WideOneRow", 800, 60, 1, {0, 0, 0, 0, 0, 0, 0}},
                    // "differs: ..." no longer fits beside the rest: it goes below, and
                    // the window need not grow for it.
                    RowsRow{"LongCheckBelow", 554, 300, 1, {0, 0, 0, 0, 1, 1, 1}},
                    RowsRow{"CheckBelow", 330, 60, 1, {0, 0, 0, 0, 1, 1, 1}},
                    RowsRow{"SpeedAndCheckBelow", 300, 60, 1, {0, 0, 0, 1, 1, 1, 1}},
                    RowsRow{"TimeSpeedAndCheckBelow", 250, 60, 1, {0, 0, 1, 1, 1, 2, 2}},
                    RowsRow{"LongCheckOnARowOfItsOwn", 300, 500, 1, {0, 0, 0, 1, 2, 3, 3}},
                    RowsRow{"AtScaleTwo", 700, 60, 2, {0, 0, 0, 0, 1, 1, 1}},
                    RowsRow{"AtScaleTwoWide", 1600, 60, 2, {0, 0, 0, 0, 0, 0, 0}}),
    [](const auto& row) { return std::string(row.param.name); });

TEST(BarLayout, ThePositionBarTakesWhatItsRowLeaves) {
    const BarLayout wide = layOutBar(measures(60, 800), 800);
    const BarPlace& position = wide[BarItem::Position];
    EXPECT_EQ(position.x, BarSideMargin + 28 + BarGap);
    EXPECT_EQ(position.width, 800 - 2 * BarSideMargin - 28 - 126 - 24 - 60 - 80 - 60 - 6 * BarGap);
    const BarLayout narrow = layOutBar(measures(60, 250), 250);
    EXPECT_EQ(narrow[BarItem::Position].width, 250 - 2 * BarSideMargin - 28 - BarGap);
    EXPECT_GE(narrow[BarItem::Position].width, PositionLeast);
}

TEST(BarLayout, AWrappedCheckIsAsTallAsItsLinesAndTheBarHoldsIt) {
    const BarLayout layout = layOutBar(measures(500, 300), 300);
    const BarPlace& check = layout[BarItem::Check];
    EXPECT_EQ(check.width, 300 - 2 * BarSideMargin);
    EXPECT_EQ(check.height, 32);
    // The take-over button's row follows it, and ends the bar.
    const BarPlace& takeOver = layout[BarItem::TakeOver];
    EXPECT_EQ(takeOver.y, check.y + check.height + BarGap);
    EXPECT_EQ(layout.height, takeOver.y + takeOver.height + BarEndMargin);
}

TEST(BarLayout, ItemsOfARowShareItsMiddle) {
    const BarLayout layout = layOutBar(measures(60, 800), 800);
    const auto middle = [&](BarItem item) { return 2 * layout[item].y + layout[item].height; };
    EXPECT_EQ(layout[BarItem::Play].y, BarEndMargin);
    EXPECT_NEAR(middle(BarItem::Time), middle(BarItem::Play), 1);
    EXPECT_EQ(layout.height, 26 + 2 * BarEndMargin);
}

// The least width of a player's window holds the first row with its least
// position bar and the time beside it.
TEST(BarLayout, TheLeastWindowKeepsTheTimeOnTheFirstRow) {
    const BarLayout layout = layOutBar(measures(60, PlayerLeastWidth), PlayerLeastWidth);
    EXPECT_EQ(layout[BarItem::Time].row, 0);
    EXPECT_GE(layout[BarItem::Position].width, PositionLeast);
}

// A shell that does not show an item measures it 0 wide: it has no row, and
// the others lie as they would without it.
TEST(BarLayout, AnItemMeasuredZeroWideIsNotShown) {
    BarMeasures without = measures(60, 330);
    without.sizes[static_cast<std::size_t>(BarItem::TakeOver)] = {};
    const BarLayout layout = layOutBar(without, 330);
    EXPECT_EQ(layout[BarItem::TakeOver].row, -1);
    EXPECT_EQ(layout[BarItem::TakeOver].width, 0);
    EXPECT_EQ(layout[BarItem::Check].row, 1);
    EXPECT_EQ(layout[BarItem::Check].x, BarSideMargin);
    EXPECT_EQ(layout[BarItem::Export].row, 1);
    EXPECT_EQ(layout[BarItem::Export].x, BarSideMargin + 60 + BarGap);
    EXPECT_EQ(layout.rows, 2);
}

}  // namespace
}  // namespace kullerfeld::player
