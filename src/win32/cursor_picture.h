#pragma once

// A system cursor's picture as pixels, to lay on the player's view where
// the recorded pointer was. Drawing the cursor itself each frame made the
// system build its bitmaps and device contexts anew every time; its
// picture is taken once, drawn over black and over white, which gives each
// pixel's colour and how much it covers.

#include <windows.h>

#include <array>
#include <cstdint>
#include <optional>
#include <vector>

#include "playfield/pointer_shape.h"

namespace kullerfeld::win32 {

class CursorPicture {
public:
    CursorPicture() = default;
    explicit CursorPicture(HCURSOR cursor);

    [[nodiscard]] bool empty() const { return pixels_.empty(); }
    [[nodiscard]] POINT hotSpot() const { return hot_; }
    [[nodiscard]] SIZE size() const { return size_; }

    // Lays the picture with its hot spot at `at` on `pixels` (rows of
    // 0x00RRGGBB, `stride` a row) that hold the view's area `area`.
    void drawOn(std::uint32_t* pixels, int stride, const RECT& area, POINT at) const;

private:
    POINT hot_{};
    SIZE size_{};
    std::vector<std::uint32_t> pixels_;  // colour as laid over black, and coverage in the top byte
};

// The pictures of the system's cursors of the pointer shapes, each taken
// the first time it is drawn: a shared system cursor is the same each time.
class CursorPictures {
public:
    [[nodiscard]] const CursorPicture& of(PointerShape shape) const;
    // The system's cursors may be drawn at another size now (a new DPI).
    void forget() { pictures_ = {}; }

private:
    mutable std::array<std::optional<CursorPicture>, 6> pictures_{};
};

}  // namespace kullerfeld::win32
