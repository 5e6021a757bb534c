/*
 * Maps a recording's twips to view pixels, finds what to repaint between two frames, and works out
 * how far a large recording is shrunk to fit the screen. ViewGeometry::of folds such a shrink into
 * perTwip, the one scale that shapes, client area and pointer share. changedParts uses that
 * geometry to turn differences between frames into pixel rectangles clipped to the view.
 */
#include "player/view_geometry.h"

#include <algorithm>
#include <cmath>

#include "drawing/paint_parts.h"

namespace kullerfeld::player {

using drawing::PixelRect;
using drawing::roundToGrid;

ViewGeometry ViewGeometry::of(double devicePixelRatio, double shrink, PixelRect pointerReach, int shapeMargin,
                              std::optional<PixelRect> markedReach) {
    // A shrink below 1 counts as 1, so a recording is never enlarged beyond the device scale.
    return {drawing::deviceScale(devicePixelRatio) / std::max(shrink, 1.0), pointerReach,
            markedReach.value_or(pointerReach), shapeMargin};
}

PixelRect ViewGeometry::pixels(const Rect& r) const {
    return drawing::fillPixels(static_cast<double>(r.Left), static_cast<double>(r.Top), static_cast<double>(r.Width),
                               static_cast<double>(r.Height), perTwip);
}

PixelRect ViewGeometry::client(const Frame& f) const {
    return {0, 0, roundToGrid(static_cast<double>(f.sizes.ClientWidth) * perTwip),
            roundToGrid(static_cast<double>(f.sizes.ClientHeight) * perTwip)};
}

PixelRect ViewGeometry::around(const Rect& shape) const {
    const PixelRect p = pixels(shape);
    return {p.left - shapeMargin, p.top - shapeMargin, p.right + shapeMargin, p.bottom + shapeMargin};
}

int ViewGeometry::pointerX(const Frame& f) const { return roundToGrid(static_cast<double>(f.pointer.x) * perTwip); }
int ViewGeometry::pointerY(const Frame& f) const { return roundToGrid(static_cast<double>(f.pointer.y) * perTwip); }

PixelRect ViewGeometry::pointer(const Frame& f) const {
    if (!f.pointer.known) return {};
    const int x = pointerX(f), y = pointerY(f);
    const PixelRect& r = f.pointer.buttons != 0 || f.doubleClick ? markedReach : pointerReach;
    return {x + r.left, y + r.top, x + r.right, y + r.bottom};
}

ViewParts changedParts(const Frame& before, const Frame& now, const ViewGeometry& g, PixelRect view) {
    ViewParts out;
    if (before == now) return out;
    if (!(before.sizes == now.sizes)) return ViewParts::wholeOf(view);
    // The old and the new place of each thing that changed: at most the
    // ball, five obstacles, the slider and the pointer, two places each.
    std::array<PixelRect, 16> places{};
    std::size_t count = 0;
    const auto add = [&](PixelRect r) {
        r = {std::max(r.left, view.left), std::max(r.top, view.top), std::min(r.right, view.right),
             std::min(r.bottom, view.bottom)};
        if (!r.empty()) places[count++] = r;
    };
    const auto moved = [&](const Rect& from, const Rect& to) {
        if (from == to) return;
        add(g.around(from));
        add(g.around(to));
    };
    moved(before.scene.Ball, now.scene.Ball);
    for (std::size_t i = 0; i < now.scene.Hind.size(); ++i) moved(before.scene.Hind[i], now.scene.Hind[i]);
    // The value counts too, since it can change while the slider's rectangle stays put.
    if (!(before.slider == now.slider) || before.value != now.value) {
        add(g.slider(before));
        add(g.slider(now));
    }
    if (!(before.pointer == now.pointer) || before.doubleClick != now.doubleClick) {
        // Each frame's own reach applies, so a mark that has just ended is still cleared from its
        // old place.
        add(g.pointer(before));
        add(g.pointer(now));
    }
    // Joining down to Most rectangles lets the copy fit out.parts, which holds 8 where places
    // holds 16.
    out.count = drawing::joinParts(places.data(), count, ViewParts::Most);
    std::copy_n(places.begin(), out.count, out.parts.begin());
    return out;
}

double shrinkFor(double needWidth, double needHeight, double roomWidth, double roomHeight) {
    // The tighter way decides: 1600 by 900 in a room of 800 by 600 gives 2 and 1.5, so 2. Room
    // below 1 counts as 1, which keeps the divisor positive.
    return std::max({1.0, needWidth / std::max(roomWidth, 1.0), needHeight / std::max(roomHeight, 1.0)});
}


PlayerFit fitPlayer(double needWidth, double needHeight, double roomWidth, double roomHeight, int leastWidth,
                    const std::function<int(int width)>& barHeightFor) {
    const auto widthAt = [&](double shrink) {
        return std::max(static_cast<int>(std::lround(needWidth / shrink)), leastWidth);
    };
    // A few rounds settle it: each can only shrink further, and a bar has
    // few rows to add.
    double shrink = 1;
    // Needing 1000 by 1000 in a room of 1000 by 800, a bar 50 high at width 1000 makes the shrink
    // 1000/750. If the bar is 100 high at width 750 and below, the shrink becomes 1000/700, and
    // the next round repeats that and stops.
    for (int round = 0; round < 4; ++round) {
        const int width = std::min(widthAt(shrink), std::max(static_cast<int>(roomWidth), leastWidth));
        const double next = shrinkFor(needWidth, needHeight, roomWidth, roomHeight - barHeightFor(width));
        if (next == shrink) break;
        shrink = next;
    }
    return {shrink, widthAt(shrink)};
}

}  // namespace kullerfeld::player
