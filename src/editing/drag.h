#pragma once

#include "playfield/playfield.h"

namespace kullerfeld {

// The last step of a pointer move: the grabbed obstacle, if any, moves by the
// pointer's displacement since the previous step of its drag.
void dragStep(Playfield& pf, float X, float Y);

}  // namespace kullerfeld
