#include "export_frames.h"

#include <QPainter>
#include <cmath>

#include "player/frame.h"

namespace kullerfeld::qt {

ExportFrames::ExportFrames(player::Player& player, const player::FramePlan& plan, double scale)
    : player_(player), plan_(plan), ratio_(scale > 1 ? scale : 1), view_(player.largestClient()) {
    // Larger than the recording: more device pixels to each view pixel, as
    // on a screen of that scale. Smaller: the view shrinks itself, as it
    // does for a recording the screen has no room for.
    if (scale < 1) view_.setShrink(1 / scale);
    view_.ensurePolished();
    view_.resize(view_.sizeHint());
    const QSize pixels(int(std::lround(view_.width() * ratio_)), int(std::lround(view_.height() * ratio_)));
    image_ = QImage(pixels, QImage::Format_RGB32);
    image_.setDevicePixelRatio(ratio_);
}

const QImage& ExportFrames::frame(std::uint64_t k) {
    player::Frame shown = player::Frame::at(player_, player_.positionAt(plan_.timeOf(k)));
    QPainter painter(&image_);
    view_.paintInto(painter, shown, ratio_, !painted_);
    painted_ = true;
    return image_;
}

}  // namespace kullerfeld::qt
