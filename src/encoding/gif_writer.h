#pragma once

// The GIF writer behind VideoWriter::open: each frame only the rectangle
// that changed since the one before, with an exact palette of its own.

#include <memory>
#include <string>

#include "video_writer.h"

namespace kullerfeld::encoding {

// A writer to `temporary`, made already beside `path`, which it renames to
// `path` when finished and removes otherwise; or why it could not start.
[[nodiscard]] std::variant<std::unique_ptr<VideoWriter>, WriteFailure> openGif(const std::string& path,
                                                                               const std::string& temporary,
                                                                               const VideoFormat& format);

}  // namespace kullerfeld::encoding
