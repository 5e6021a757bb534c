#pragma once

// Where the first-start hint's line lies in a window: over the bottom of
// the area above the speed slider, right-aligned, a small margin from the
// window's right edge and from the slider, clear of the focus outline
// along the playfield's edge. Every shell places it from this, in its own
// pixels (the margin given in the same pixels).

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>

#include "drawing/focus_outline.h"
#include "drawing/pixel_grid.h"

namespace kullerfeld::keyboard {

// The margin around the line, in logical pixels (the focus outline takes
// two along the edge).
inline constexpr int HintMargin = 6;

// Its text's colour (0x00BBGGRR, as design.h writes colours): a quiet
// grey that still reads on the playfield's background.
inline constexpr std::uint32_t HintColour = 0x00555555;

struct HintPlace {
    std::optional<std::size_t> text;  // which of hintTexts(host); none where none fits
    drawing::PixelRect box;           // the line's pixels; empty with no text
    friend bool operator==(const HintPlace&, const HintPlace&) = default;
};

// For the texts' measured `widths` (longest first) and their line's
// `textHeight`, in a client area of `clientWidth` by `clientHeight` whose
// slider starts at row `sliderTop`.
[[nodiscard]] HintPlace hintPlace(const std::array<int, 3>& widths, int textHeight, int clientWidth,
                                  int clientHeight, int sliderTop, int margin);

}  // namespace kullerfeld::keyboard
