#pragma once

#include "playfield/playfield.h"

namespace kullerfeld {

// The slider's value changed: both speeds take their size from it and keep
// their signs. A speed of 0 stays 0.
void Slid_Change(Playfield& pf);

}  // namespace kullerfeld
