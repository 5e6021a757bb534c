#pragma once

#include "playfield/playfield.h"

namespace kullerfeld {

// One step of a resize of Hind1 (runs only while SizeMode is 1): the held
// edge or corner follows the pointer's displacement since the previous step.
// Returns whether a zone was found, in which case the move event ends here.
bool resizeStep(Playfield& pf, float X, float Y);

}  // namespace kullerfeld
