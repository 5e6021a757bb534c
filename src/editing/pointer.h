#pragma once

// The window's pointer handlers. Button and Shift are passed as the window
// gets them and read by none: every button acts alike, with or without
// modifier keys. X and Y are twips in client coordinates.

#include <cstdint>

#include "playfield/playfield.h"

namespace kullerfeld {

// A press starts a resize of Hind1 under a resize shape, and otherwise grabs
// the lowest-numbered obstacle under the pointer, if any.
void Form_MouseDown(Playfield& pf, std::int16_t Button, std::int16_t Shift, float X, float Y);

// Records the position, then runs the resize step (while SizeMode is 1) or
// the hover step, and last the drag step unless the resize step acted.
void Form_MouseMove(Playfield& pf, std::int16_t Button, std::int16_t Shift, float X, float Y);

// Ends any gesture and pulls all five obstacles back above the slider.
void Form_MouseUp(Playfield& pf, std::int16_t Button, std::int16_t Shift, float X, float Y);

// The obstacle a press at (X, Y) grabs, unless it starts a resize: the
// lowest-numbered one under the point, 1 to 5, or 0 where there is none.
[[nodiscard]] int obstacleUnder(const Playfield& pf, float X, float Y);

// Puts the ball at the position of the last move.
void Form_DblClick(Playfield& pf);

}  // namespace kullerfeld
