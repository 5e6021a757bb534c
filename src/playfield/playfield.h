#pragma once

// The whole state of the Kullerfeld window, as one copyable value. Every
// handler works on one Playfield and on nothing else.

#include <array>
#include <cstdint>

#include "playfield/design.h"
#include "playfield/pointer_shape.h"
#include "playfield/rect.h"

namespace kullerfeld {

struct Playfield {
    // Sizes of the window in twips. The window keeps them in step with the
    // real window before every handler that reads them.
    float ClientWidth = design::ClientWidth;
    float ClientHeight = design::ClientHeight;
    float OuterWidth = design::OuterWidth;
    float OuterHeight = design::OuterHeight;

    Rect Ball = design::Ball;
    std::array<Rect, 5> Hind = design::Hind;  // Hind1 .. Hind5
    Rect Slid = design::Slid;
    std::int32_t Value = design::SlidValue;  // the slider's value
    PointerShape Pointer = design::Pointer;

    // Form-level variables; all 0 until the load handler or a gesture sets them.
    std::int32_t SpeedX = 0;
    double SpeedY = 0;
    std::array<float, 5> DragX{};  // DragX(1..5)
    std::array<float, 5> DragY{};  // DragY(1..5)
    std::int16_t DragIndex = 0;
    float SizeX = 0;
    float SizeY = 0;
    std::int16_t SizeMode = 0;
    float PointerX = 0;
    float PointerY = 0;

    // Obstacles are numbered 1 to 5 wherever they are addressed.
    [[nodiscard]] Rect& hind(int k) { return Hind[static_cast<std::size_t>(k - 1)]; }
    [[nodiscard]] const Rect& hind(int k) const { return Hind[static_cast<std::size_t>(k - 1)]; }
    [[nodiscard]] float& dragX(int k) { return DragX[static_cast<std::size_t>(k - 1)]; }
    [[nodiscard]] float& dragY(int k) { return DragY[static_cast<std::size_t>(k - 1)]; }

    friend bool operator==(const Playfield&, const Playfield&) = default;
};

}  // namespace kullerfeld
