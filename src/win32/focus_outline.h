#pragma once

// The mark of the playfield's keyboard focus, laid on the painter's pixels:
// the bands drawing::focusOutline gives, black along the edge of the area
// above the slider and white inside it, as every shell draws them.

#include <windows.h>

#include <cstddef>
#include <cstdint>
#include <tuple>

#include "drawing/focus_outline.h"

namespace kullerfeld::win32 {

class FocusOutline {
public:
    // Around `area` (device pixels) at `devicePixelRatio` (1 at 96 DPI).
    FocusOutline(const RECT& area, double devicePixelRatio);

    // The device pixels it covers, band by band; empty ones among them.
    [[nodiscard]] RECT band(std::size_t i) const;
    [[nodiscard]] static constexpr std::size_t bands() { return std::tuple_size_v<drawing::FocusOutline>; }

    // Lays the part inside `painted` on `pixels` (rows of 0x00RRGGBB,
    // `stride` a row) that hold `painted`.
    void drawOn(std::uint32_t* pixels, int stride, const RECT& painted) const;

private:
    drawing::FocusOutline bands_;
};

}  // namespace kullerfeld::win32
