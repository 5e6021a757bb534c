#include "player/bar_layout.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace kullerfeld::player {

namespace {

int scaled(int logical, double scale) { return static_cast<int>(std::lround(logical * scale)); }

constexpr std::size_t index(BarItem item) { return static_cast<std::size_t>(item); }

}  // namespace

BarLayout layOutBar(const BarMeasures& m, int width) {
    const int gap = scaled(BarGap, m.scale), side = scaled(BarSideMargin, m.scale), end = scaled(BarEndMargin, m.scale);
    const int least = scaled(PositionLeast, m.scale);
    const int room = std::max(width - 2 * side, 0);
    const auto size = [&](BarItem item) { return m.sizes[index(item)]; };

    // Which row each item goes on, and its width there.
    BarLayout out;
    std::vector<std::vector<BarItem>> rows{{BarItem::Play, BarItem::Position}};
    int used = size(BarItem::Play).width + gap + least;
    constexpr std::array<BarItem, 3> rest{BarItem::Time, BarItem::Speed, BarItem::Check};
    std::size_t next = 0;
    for (; next < rest.size() && used + gap + size(rest[next]).width <= room; ++next) {
        used += gap + size(rest[next]).width;
        rows[0].push_back(rest[next]);
    }
    for (int inRow = -1; next < rest.size(); ++next) {
        const int w = size(rest[next]).width;
        if (inRow < 0 || inRow + gap + w > room) {
            rows.emplace_back();
            inRow = -gap;
        }
        rows.back().push_back(rest[next]);
        inRow += gap + w;
    }

    int y = end;
    for (std::size_t r = 0; r < rows.size(); ++r) {
        // The widths first: the position bar takes what the first row leaves,
        // a closing check wider than the room wraps to it.
        int others = 0;
        for (const BarItem item : rows[r]) {
            if (item == BarItem::Position) continue;
            BarPlace& p = out.places[index(item)];
            p.width = std::min(size(item).width, room);
            p.height = size(item).height;
            if (item == BarItem::Check && size(item).width > room && m.checkHeightFor) p.height = m.checkHeightFor(room);
            others += p.width + gap;
        }
        if (r == 0) {
            BarPlace& p = out.places[index(BarItem::Position)];
            p.width = std::max(room - others, 0);
            p.height = size(BarItem::Position).height;
        }
        int height = 0;
        for (const BarItem item : rows[r]) height = std::max(height, out.places[index(item)].height);
        int x = side;
        for (const BarItem item : rows[r]) {
            BarPlace& p = out.places[index(item)];
            p.x = x;
            p.y = y + (height - p.height) / 2;  // each item in the middle of its row
            p.row = static_cast<int>(r);
            x += p.width + gap;
        }
        y += height + (r + 1 < rows.size() ? gap : 0);
    }
    out.rows = static_cast<int>(rows.size());
    out.height = y + end;
    return out;
}

}  // namespace kullerfeld::player
