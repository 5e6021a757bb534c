#pragma once

// The mark of the playfield's keyboard focus: a dashed line around the
// area above the slider, black and white dashes by turns, so that it shows
// on the background and on every obstacle and on the ball alike. One
// logical pixel wide, one logical pixel inside the edge; its dashes three
// logical pixels long, counted from the area's corner, so that any part of
// it painted on its own matches the rest.

#include <windows.h>

#include <array>
#include <cstdint>

namespace kullerfeld::win32 {

class FocusOutline {
public:
    // Around `area` (device pixels) at `devicePixelRatio` (1 at 96 DPI).
    FocusOutline(const RECT& area, double devicePixelRatio);

    // Its four sides (top, bottom, left, right), empty where the area has
    // no room for them.
    [[nodiscard]] const std::array<RECT, 4>& sides() const { return sides_; }

    // Lays the part inside `painted` on `pixels` (rows of 0x00RRGGBB,
    // `stride` a row) that hold `painted`.
    void drawOn(std::uint32_t* pixels, int stride, const RECT& painted) const;

    static constexpr std::uint32_t Dark = 0x000000;
    static constexpr std::uint32_t Light = 0xFFFFFF;

private:
    std::array<RECT, 4> sides_{};
    POINT origin_{};
    int dash_ = 3;
};

}  // namespace kullerfeld::win32
