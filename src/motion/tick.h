#pragma once

#include "playfield/playfield.h"

namespace kullerfeld {

// One tick of Timer1: the ball steps by its speed, turns at the window's
// edges, then meets Hind1 .. Hind5 and the slider, in that order.
void Timer1_Timer(Playfield& pf);

}  // namespace kullerfeld
