#pragma once

// MP4 (H.264) through Media Foundation's sink writer, where the system has
// an H.264 encoder; where it has none, opening says so. Each frame's time
// is player::FramePlan::presentedAtNs: k / rate seconds. H.264 takes even
// sizes only: a frame of odd width or height gets its last column or row
// once more.

#include <memory>
#include <string>
#include <variant>

#include "encoding/video_writer.h"

namespace kullerfeld::win32 {

[[nodiscard]] std::variant<std::unique_ptr<encoding::VideoWriter>, encoding::WriteFailure> openMp4Writer(
    const std::string& path, const encoding::VideoFormat& format);

// What opening says where the system has no H.264 encoder.
inline constexpr wchar_t NoH264Encoder[] = L"this system has no H.264 encoder; export to .gif instead";

}  // namespace kullerfeld::win32
