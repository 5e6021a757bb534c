#pragma once

#include <string>

#include "playfield/playfield.h"

namespace kullerfeld::replay {

// The whole state as one JSON object on one line, keys in a fixed order,
// every number written so that it reads back to the very value stored.
std::string dumpJson(const Playfield& pf);

}  // namespace kullerfeld::replay
