#pragma once

// What a repaint covers. A frame changes a few small places (the ball's old
// and new place, the pointer's, the slider) that may lie far apart; their
// bounding box can be most of the window. Painting each place on its own
// costs a fixed amount per place, so places are joined where the box of two
// adds no more than they cover themselves (or a small fixed amount), and
// kept apart where it would paint much that did not change.

#include <cstddef>

#include "drawing/pixel_grid.h"

namespace kullerfeld::drawing {

// Joins the first `count` places in `parts` in place, at most `most` kept
// (joined further, least waste first, until they fit), and returns how
// many are kept. Empty places are dropped.
std::size_t joinParts(PixelRect* parts, std::size_t count, std::size_t most);

}  // namespace kullerfeld::drawing
