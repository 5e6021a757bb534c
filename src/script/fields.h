#pragma once

// How a field of the state is read from the numbers of a script line: by
// `set`, and by `expect`, which reads every value as `set` reads it.

#include <cstddef>
#include <optional>
#include <string_view>

#include "playfield/playfield.h"
#include "script/dump.h"

namespace kullerfeld::replay {

// The field the dump names `name`.
[[nodiscard]] std::optional<script::DumpKey> fieldNamed(std::string_view name);

// How many numbers the field holds: 4 for a rectangle, 5 for DragX and
// DragY, otherwise 1.
[[nodiscard]] std::size_t valueCount(script::DumpKey key);

// Reads valueCount(key) numbers into the field: singles, doubles or whole
// numbers in the field's range, a pointer-shape code, sizes of 0 or more.
// Throws LineError, its message starting with `context`, for a number that
// the field does not take.
void readField(Playfield& pf, script::DumpKey key, const std::string_view* numbers, std::string_view context);

// A window size: a single, 0 or more.
[[nodiscard]] float readSize(std::string_view word, std::string_view context);

}  // namespace kullerfeld::replay
