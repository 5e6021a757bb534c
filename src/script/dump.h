#pragma once

// The whole state as text, as the replay tool prints it and a recording's
// closing check states it.

#include <array>
#include <cstdint>
#include <string>

#include "playfield/playfield.h"

namespace kullerfeld::script {

// The dump's keys, in its order.
enum class DumpKey : std::uint8_t {
    ClientWidth, ClientHeight, OuterWidth, OuterHeight, Ball, Hind1, Hind2, Hind3, Hind4, Hind5, Slid, Value,
    Pointer, SpeedX, SpeedY, DragIndex, SizeMode, SizeX, SizeY, DragX, DragY, PointerX, PointerY,
};
inline constexpr std::array<const char*, 23> DumpKeys{
    "ClientWidth", "ClientHeight", "OuterWidth", "OuterHeight", "Ball", "Hind1", "Hind2", "Hind3",
    "Hind4", "Hind5", "Slid", "Value", "Pointer", "SpeedX", "SpeedY", "DragIndex",
    "SizeMode", "SizeX", "SizeY", "DragX", "DragY", "PointerX", "PointerY",
};

// The shortest text that reads back to the very value, of the value's own
// type: a single as a single, a double as a double.
void appendNumber(std::string& out, float value);
// Whether a single prints as the integer it holds: whole and at most ten
// million in size, -0 excepted, which keeps its sign. A mouse gives whole
// pixels, so a pointer line's x and y are most often whole twips, and an
// integer prints in a fraction of the time.
[[nodiscard]] bool printsAsInteger(float value);
void appendNumber(std::string& out, double value);
void appendNumber(std::string& out, std::int64_t value);

// One field's value as the dump writes it: a number, or an array of four
// (rectangles) or five (DragX, DragY).
void appendValue(std::string& out, const Playfield& pf, DumpKey key);

// Whether a field holds the same numbers in both (a -0 equals 0).
[[nodiscard]] bool sameValue(const Playfield& a, const Playfield& b, DumpKey key);

// The whole state as one JSON object on one line, keys in a fixed order,
// every number written so that it reads back to the very value stored.
std::string dumpJson(const Playfield& pf);

}  // namespace kullerfeld::script
