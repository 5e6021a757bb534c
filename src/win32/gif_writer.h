#pragma once

// GIF through the Windows Imaging Component: each frame with a palette of
// its own (its very colours where it has 256 or fewer; else its 128 most
// common and 128 of WIC's choosing, each other pixel the nearest of them),
// no dithering, its delay from player::gifDelay, and the whole looping for
// ever. Where the system's encoder takes no
// metadata (Wine's), the delays and the loop are put into the finished
// file's blocks before it is put in place.

#include <memory>
#include <string>
#include <variant>

#include "encoding/video_writer.h"

namespace kullerfeld::win32 {

[[nodiscard]] std::variant<std::unique_ptr<encoding::VideoWriter>, encoding::WriteFailure> openGifWriter(
    const std::string& path, const encoding::VideoFormat& format);

}  // namespace kullerfeld::win32
