#pragma once

#include <cstdint>

#include "playfield/playfield.h"

namespace kullerfeld {

// One tick of Timer1: the ball steps by its speed, turns at the window's
// edges, then meets Hind1 .. Hind5 and the slider, in that order.
void Timer1_Timer(Playfield& pf);

// `count` ticks of Timer1 in a row, with nothing else happening between
// them: the same as calling Timer1_Timer `count` times, to the bit and to
// the tick where a sum overflows.
void Timer1_Ticks(Playfield& pf, std::uint64_t count);

}  // namespace kullerfeld
