#pragma once

#include <string_view>
#include <vector>

#include "playfield/playfield.h"
#include "script/dump.h"

namespace kullerfeld::replay {

// `expect JSON`: reads the object (keys of the dump, each at most once, each
// value read as `set` reads that field) and compares it with the state.
// Throws LineError when the object cannot be read, ExpectationFailed naming
// the first differing key in dump order and both values.
void expect(const Playfield& pf, std::string_view json);

// The same object read the same way, but every key whose value differs from
// the state's, in dump order (none when it holds). Throws LineError only.
[[nodiscard]] std::vector<script::DumpKey> differingKeys(const Playfield& pf, std::string_view json);

}  // namespace kullerfeld::replay
