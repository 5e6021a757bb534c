#pragma once

#include <cstdint>

namespace kullerfeld {

// The pointer shapes the window shows over its client area. The codes carry
// meaning: a press decides between grabbing and resizing by them, and a
// resize step tells by them which edge or corner of Hind1 is held.
enum class PointerShape : std::int16_t {
    Default = 0,
    SizeNESW = 6,
    SizeNS = 7,
    SizeNWSE = 8,
    SizeWE = 9,
    SizeAll = 15,
};

constexpr bool isPointerShapeCode(long long code) {
    return code == 0 || code == 6 || code == 7 || code == 8 || code == 9 || code == 15;
}

// The four shapes under which a press starts a resize of Hind1.
constexpr bool isResizeShape(PointerShape shape) {
    return shape == PointerShape::SizeNESW || shape == PointerShape::SizeNS ||
           shape == PointerShape::SizeNWSE || shape == PointerShape::SizeWE;
}

}  // namespace kullerfeld
