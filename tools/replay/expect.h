#pragma once

#include <string_view>

#include "playfield/playfield.h"

namespace kullerfeld::replay {

// `expect JSON`: reads the object (keys of the dump, each at most once, each
// value read as `set` reads that field) and compares it with the state.
// Throws LineError when the object cannot be read, ExpectationFailed naming
// the first differing key in dump order and both values.
void expect(const Playfield& pf, std::string_view json);

}  // namespace kullerfeld::replay
