#include "player/bar_layout.h"

#include <algorithm>
#include <cmath>

namespace kullerfeld::player {

namespace {

int scaled(int logical, double scale) { return static_cast<int>(std::lround(logical * scale)); }

constexpr std::size_t index(BarItem item) { return static_cast<std::size_t>(item); }

}  // namespace

int barRoom(int width, double scale) { return std::max(width - 2 * scaled(BarSideMargin, scale), 0); }

BarLayout layOutBar(const BarMeasures& m, int width) {
    const int gap = scaled(BarGap, m.scale), side = scaled(BarSideMargin, m.scale), end = scaled(BarEndMargin, m.scale);
    const int least = scaled(PositionLeast, m.scale);
    const int room = barRoom(width, m.scale);
    constexpr std::size_t Count = index(BarItem::Count);

    // Which row each item goes on: the first two on the first, the rest in
    // their order as long as they fit beside what their row holds; the
    // first of a row goes on it whatever its width.
    BarLayout out;
    int row = 0;
    int used = m.sizes[index(BarItem::Play)].width + gap + least;  // on the row so far
    for (std::size_t item = index(BarItem::Time); item < Count; ++item) {
        const int w = m.sizes[item].width;
        if (w == 0) {
            out.places[item].row = -1;  // not shown
            continue;
        }
        if (used + gap + w > room && used > 0) {
            ++row;
            used = -gap;
        }
        used += gap + w;
        out.places[item].row = row;
    }
    out.rows = row + 1;

    // Each row: widths first (the position takes what the first row leaves,
    // a check wider than the room wraps to it), then places, each item in
    // the middle of its row's height.
    int y = end;
    for (int r = 0; r < out.rows; ++r) {
        int others = 0, height = 0;
        for (std::size_t item = 0; item < Count; ++item) {
            BarPlace& p = out.places[item];
            if (p.row != r || item == index(BarItem::Position)) continue;
            const BarSize natural = m.sizes[item];
            p.width = std::min(natural.width, room);
            p.height = item == index(BarItem::Check) && natural.width > room ? std::max(m.checkWrapped, natural.height)
                                                                             : natural.height;
            others += p.width + gap;
        }
        if (r == 0) {
            BarPlace& p = out.places[index(BarItem::Position)];
            p.width = std::max(room - others, 0);
            p.height = m.sizes[index(BarItem::Position)].height;
        }
        for (const BarPlace& p : out.places) {
            if (p.row == r) height = std::max(height, p.height);
        }
        int x = side;
        for (BarPlace& p : out.places) {
            if (p.row != r) continue;
            p.x = x;
            p.y = y + (height - p.height) / 2;
            x += p.width + gap;
        }
        y += height + (r + 1 < out.rows ? gap : 0);
    }
    out.height = y + end;
    return out;
}

}  // namespace kullerfeld::player
