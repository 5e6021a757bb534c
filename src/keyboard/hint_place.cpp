#include "keyboard/hint_place.h"

#include "keyboard/window_keys.h"

namespace kullerfeld::keyboard {

HintPlace hintPlace(const std::array<int, 3>& widths, int textHeight, int clientWidth, int clientHeight,
                    int sliderTop, int margin) {
    const drawing::PixelRect field = drawing::playfieldArea(clientWidth, clientHeight, sliderTop);
    // A margin on either side: a text that would touch the left edge does
    // not fit, nor one with no margin's room above it.
    const int bottom = field.bottom - margin;
    const int top = bottom - textHeight;
    if (top < field.top + margin) return {};
    const std::optional<std::size_t> text = hintChoice(widths, field.right - field.left - 2 * margin);
    if (!text) return {};
    const int right = field.right - margin;
    return {text, {right - widths[*text], top, right, bottom}};
}

}  // namespace kullerfeld::keyboard
