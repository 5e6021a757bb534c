#pragma once

// The transport bar's layout, whichever shell draws it: which of its items
// go on which row, and where. The play button and the position bar always
// share the first row; the time, the speed and the closing check follow
// them there while the position bar keeps its least width, and the rest go
// on below, in their order, as many to a row as fit. A closing check wider
// than the room wraps on a row of its own. The position bar takes what its
// row leaves. Shells measure their items (in their own pixels) and place
// them where this says; a bar never grows wider than the room it is given.
// An item measured 0 wide is not shown and takes no room. No toolkit.

#include <array>
#include <cstddef>
#include <string_view>

namespace kullerfeld::player {

enum class BarItem : std::size_t { Play, Position, Time, Speed, Check, TakeOver, Export, Count };

// In logical pixels (96 to the inch), scaled by the shell.
inline constexpr int BarGap = 8;          // between two items of a row, and between rows
inline constexpr int BarSideMargin = 8;   // from the window's left and right edge
inline constexpr int BarEndMargin = 4;    // above the first row and below the last
inline constexpr int PositionLeast = 100; // the position bar's least width
// The least client width of a player window: the bar's first row with its
// least position bar, and room beside it for the time.
inline constexpr int PlayerLeastWidth = 320;

// What the bar and each of its items are called for screen readers, in
// BarItem's order.
inline constexpr std::string_view BarName = "Player";
inline constexpr std::array<std::string_view, static_cast<std::size_t>(BarItem::Count)> BarItemNames{
    "Play or pause", "Position", "Time", "Speed", "Closing check", "Take over", "Export"};

// What a press of the play button does now, as its tooltip (or, where the
// button shows words, its label) says.
[[nodiscard]] constexpr std::string_view playAction(bool playing) { return playing ? "Pause" : "Play"; }

struct BarSize {
    int width = 0;
    int height = 0;
};

struct BarPlace {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
    int row = 0;
    friend bool operator==(const BarPlace&, const BarPlace&) = default;
};

struct BarLayout {
    std::array<BarPlace, static_cast<std::size_t>(BarItem::Count)> places{};
    int height = 0;  // the whole bar, margins included
    int rows = 0;

    [[nodiscard]] const BarPlace& operator[](BarItem item) const { return places[static_cast<std::size_t>(item)]; }
};

struct BarMeasures {
    // Each item's natural size on one line (the position bar's width is
    // ignored: it takes what its row leaves).
    std::array<BarSize, static_cast<std::size_t>(BarItem::Count)> sizes{};
    // The closing check's height when wrapped to barRoom(width, scale),
    // where its one line is wider than that.
    int checkWrapped = 0;
    double scale = 1;  // device pixels per logical pixel
};

// What a bar `width` pixels wide leaves its items: the width less the
// margins at its sides.
[[nodiscard]] int barRoom(int width, double scale);

// The layout in a bar `width` pixels wide, its top at 0.
[[nodiscard]] BarLayout layOutBar(const BarMeasures& measures, int width);

}  // namespace kullerfeld::player
