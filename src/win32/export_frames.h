#pragma once

// An export's frames, drawn by the player's own view into an off-screen
// 32-bit bitmap: the view lives in a window that is never shown, at the
// export's scale, as large as the recording's largest client area. Each
// frame is exactly what a player's view at that scale shows at its time.

#include <windows.h>

#include <cstdint>
#include <memory>

#include "dib_buffer.h"
#include "player/player.h"
#include "player_view.h"

namespace kullerfeld::win32 {

// The view's DPI and shrink for a scale (pixels per recorded pixel): the
// DPI the least whole one at or above 96 * scale (96 at the least), shrunk
// by what is left over, so that the recording is drawn at the scale
// exactly and the pointer's marks are as large as at that DPI.
struct ViewScale {
    UINT dpi = USER_DEFAULT_SCREEN_DPI;
    double shrink = 1;
};
[[nodiscard]] ViewScale viewScaleOf(double scale);

class ExportFrames {
public:
    ExportFrames(const player::Player& player, double scale);
    ~ExportFrames();
    ExportFrames(const ExportFrames&) = delete;
    ExportFrames& operator=(const ExportFrames&) = delete;

    [[nodiscard]] SIZE size() const { return size_; }
    // The view at `ms` of `player`'s recording: rows of 0x00RRGGBB,
    // stride() words apart, top row first, valid until the next draw.
    [[nodiscard]] const std::uint32_t* draw(player::Player& player, std::uint64_t ms);
    [[nodiscard]] int stride() const { return buffer_.width(); }

private:
    HWND parent_ = nullptr;
    std::unique_ptr<PlayerView> view_;
    DibBuffer buffer_;
    SIZE size_{};
};

}  // namespace kullerfeld::win32
