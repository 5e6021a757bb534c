/*
 * Turns the outline's bands, computed once at construction, into solid fills clipped to whichever
 * part of the window is being painted.
 */
#include "focus_outline.h"

#include <algorithm>

#include "dib_buffer.h"

namespace kullerfeld::win32 {

FocusOutline::FocusOutline(const RECT& area, double devicePixelRatio)
    : bands_(drawing::focusOutline({area.left, area.top, area.right, area.bottom}, devicePixelRatio)) {}

RECT FocusOutline::band(std::size_t i) const {
    const drawing::PixelRect& p = bands_[i].pixels;
    return {p.left, p.top, p.right, p.bottom};
}

void FocusOutline::drawOn(std::uint32_t* pixels, int stride, const RECT& painted) const {
    if (!pixels) return;
    for (std::size_t i = 0; i < bands_.size(); ++i) {
        const RECT side = band(i);
        RECT part;
        // Empty bands and those outside `painted` drop out here, so no write leaves the buffer.
        if (!IntersectRect(&part, &side, &painted)) continue;
        const std::uint32_t colour = pixelOf(bands_[i].colour);
        for (LONG y = part.top; y < part.bottom; ++y) {
            // Shifted so client x indexes it directly: with painted.left 100, x 103 is the row's
            // fourth pixel.
            std::uint32_t* row = pixels + static_cast<std::ptrdiff_t>(y - painted.top) * stride - painted.left;
            std::fill(row + part.left, row + part.right, colour);
        }
    }
}

}  // namespace kullerfeld::win32
