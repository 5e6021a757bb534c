#pragma once

// An export's frames, drawn with no window by the player's own view: frame
// k of a plan is exactly what the player window's view shows at the
// millisecond the plan gives it, at the export's scale, as large as the
// recording's largest client area.

#include <QImage>
#include <cstdint>

#include "player/export_plan.h"
#include "player/player.h"
#include "player_view.h"

namespace kullerfeld::qt {

class ExportFrames {
public:
    // `player` must outlive the frames. `scale` is the export's: 1 draws
    // the recording's pixels, 2 each of them as 2 x 2, a half as the
    // player does a recording too large for the screen.
    ExportFrames(player::Player& player, const player::FramePlan& plan, double scale = 1);

    // Each frame's width and height in pixels.
    [[nodiscard]] QSize size() const { return image_.size(); }

    // Frame k (k < plan.count()), Format_RGB32, valid until the next call.
    // In order each frame paints only what changed since the one before;
    // any order gives the same pixels.
    [[nodiscard]] const QImage& frame(std::uint64_t k);

    [[nodiscard]] const player::FramePlan& plan() const { return plan_; }

private:
    player::Player& player_;
    player::FramePlan plan_;
    double ratio_;  // device pixels a view pixel
    PlayerView view_;
    QImage image_;
    bool painted_ = false;
};

}  // namespace kullerfeld::qt
