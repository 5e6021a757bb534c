#pragma once

// Positions and sizes are single precision. Every sum or difference of them
// is formed exactly (or, for two singles, in double, which rounds to single
// as one correct rounding) and rounded once to single precision here.

#include <cmath>

namespace kullerfeld {

// Raised when a sum leaves the range of single precision. The program's own
// positions, sizes and speeds never come near it; only a hand-made state
// (a replay fixture) can get there, and then the run stops.
struct SingleOverflow {};

// Values from here on round to infinity: FLT_MAX plus half a unit in the last
// place (2^128 - 2^103), where round-to-nearest-even goes up.
inline constexpr double SingleOverflowEdge = 0x1.ffffffp127;

[[nodiscard]] inline float single(double exact) {
    if (!(std::fabs(exact) < SingleOverflowEdge)) throw SingleOverflow{};
    return static_cast<float>(exact);
}

// The sum or difference of two singles, rounded once to single precision:
// single arithmetic is that one correct rounding of the exact result, and it
// can only overflow to infinity.
[[nodiscard]] inline float sumSingle(float a, float b) {
    const float sum = a + b;
    if (std::isinf(sum)) throw SingleOverflow{};
    return sum;
}
[[nodiscard]] inline float diffSingle(float a, float b) { return sumSingle(a, -b); }

// A position moved by a speed. For the program's speeds (whole numbers and
// halves) the sum in double is exact, so this is its one rounding.
[[nodiscard]] inline float stepSingle(float position, double speed) { return single(static_cast<double>(position) + speed); }

// A bound of a band or margin, formed in double and checked like any sum.
[[nodiscard]] inline double checkedDouble(double value) {
    if (!std::isfinite(value)) throw SingleOverflow{};
    return value;
}

}  // namespace kullerfeld
