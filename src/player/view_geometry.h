#pragma once

// Where a player's view draws what it shows, whichever shell draws it: the
// one mapping from the recording's twips to the view's pixels, what of the
// view two frames differ in, and how much smaller a recording is drawn
// that does not fit the screen. No toolkit.

#include <array>
#include <cstddef>
#include <functional>
#include <optional>

#include "drawing/pixel_grid.h"
#include "player/frame.h"

namespace kullerfeld::player {

struct ViewGeometry {
    // The view's pixels per twip: the device scale, divided by the shrink.
    double perTwip = drawing::deviceScale(1);
    // What the pointer's picture may cover around its hot spot (the hot
    // spot at 0, 0), in the view's pixels; with a mark (a button held, a
    // double-click's ring), `markedReach`.
    drawing::PixelRect pointerReach{-16, -16, 33, 33};
    drawing::PixelRect markedReach{-16, -16, 33, 33};
    // How far beyond its rectangle a shape's smoothed edge may touch.
    int shapeMargin = 2;

    // Without a `markedReach`, the marks reach no further than the picture.
    [[nodiscard]] static ViewGeometry of(double devicePixelRatio, double shrink, drawing::PixelRect pointerReach,
                                         int shapeMargin, std::optional<drawing::PixelRect> markedReach = {});

    // The pixels a fill of the rectangle covers.
    [[nodiscard]] drawing::PixelRect pixels(const Rect& twips) const;
    // The recorded client area, from the view's top-left corner.
    [[nodiscard]] drawing::PixelRect client(const Frame& f) const;
    [[nodiscard]] drawing::PixelRect slider(const Frame& f) const { return pixels(f.slider); }
    // A shape with its smoothed edge.
    [[nodiscard]] drawing::PixelRect around(const Rect& shape) const;
    // The pointer's hot spot, on a whole pixel.
    [[nodiscard]] int pointerX(const Frame& f) const;
    [[nodiscard]] int pointerY(const Frame& f) const;
    // The pointer with its marks; empty where no pointer line has run.
    [[nodiscard]] drawing::PixelRect pointer(const Frame& f) const;
};

// What of the view to paint again between two frames: the old and the new
// place of each thing that changed, joined where that paints little more,
// or the whole view where the client area changed size.
struct ViewParts {
    static constexpr std::size_t Most = 8;
    std::array<drawing::PixelRect, Most> parts{};
    std::size_t count = 0;
    bool whole = false;  // parts[0] is then the whole view

    [[nodiscard]] static ViewParts wholeOf(drawing::PixelRect view) { return {{view}, 1, true}; }
};

[[nodiscard]] ViewParts changedParts(const Frame& before, const Frame& now, const ViewGeometry& g,
                                     drawing::PixelRect view);

// How many times smaller a recording is drawn whose largest client area
// (`need`, the view's pixels at full size) does not fit the room the
// screen leaves for the view (its work area less the window's frame and
// the bar): one factor for both ways, and 1 where it fits.
[[nodiscard]] double shrinkFor(double needWidth, double needHeight, double roomWidth, double roomHeight);

// A player window's fit: the shrink, and the client width it opens at (as
// wide as the view, at least `leastWidth`). The bar's height follows that
// width, and a narrower view may put more of the bar on a row of its own,
// leaving the view less room: the two are settled together. `room` is the
// screen's work area less the window's frame; `barHeightFor` the bar's
// height at a width.
struct PlayerFit {
    double shrink = 1;
    int width = 0;
};

[[nodiscard]] PlayerFit fitPlayer(double needWidth, double needHeight, double roomWidth, double roomHeight,
                                  int leastWidth, const std::function<int(int width)>& barHeightFor);

}  // namespace kullerfeld::player
