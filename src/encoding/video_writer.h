#pragma once

// A picture file or video made from frames, through FFmpeg's libraries:
// GIF (an exact palette per frame, no dithering, each frame only the
// rectangle that changed, looping), MP4 (H.264, yuv420p), WebM (VP9),
// animated WebP and PNG (lossless). No toolkit: the frames come as 32-bit
// pixels from whichever painter drew them.
//
// Nothing is written under the file's own name until the whole of it is:
// the frames go to a temporary file beside it, which finish() renames into
// place; a failure, a cancel or the writer's end before finish() removes
// it. So an export that is interrupted, or that fills the disk, leaves no
// partial file, and a file that was there before stays until the new one
// replaces it whole.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <variant>

#include "player/export_plan.h"

namespace kullerfeld::encoding {

struct VideoFormat {
    player::ExportFormat format = player::ExportFormat::Gif;
    int width = 0;   // pixels, each frame's
    int height = 0;
    int rate = 50;   // frames a second
    // A GIF's frames each whole rather than the part that changed: only to
    // measure what the parts save.
    bool wholeFrames = false;
};

// Why a writer could not do what it was asked, as a message naming the
// file as it was given; `unwritable` where the file could not be made at
// all (a folder that is not there, one that cannot be written), as against
// one that failed on the way (a full disk).
struct WriteFailure {
    std::string message;
    bool unwritable = false;
    std::string why;  // the reason alone (the system's, or the library's), for a message of the caller's own
};

class VideoWriter {
public:
    // A writer of `format` to `path`, its temporary file made.
    [[nodiscard]] static std::variant<std::unique_ptr<VideoWriter>, WriteFailure> open(const std::string& path,
                                                                                       const VideoFormat& format);
    virtual ~VideoWriter() = default;
    VideoWriter(const VideoWriter&) = delete;
    VideoWriter& operator=(const VideoWriter&) = delete;

    // Frame k, shown from k / rate seconds for 1 / rate (a GIF's delay is
    // player::gifDelay(k, rate)): width x height pixels, each 0xffRRGGBB
    // as a 32-bit word (Qt's RGB32, a Windows DIB's), rows `stride` words
    // apart, top row first. Frames come in order, each once.
    [[nodiscard]] virtual std::optional<WriteFailure> write(const std::uint32_t* pixels, std::ptrdiff_t stride,
                                                            std::uint64_t k) = 0;
    // The rest written, the file closed and put in place.
    [[nodiscard]] virtual std::optional<WriteFailure> finish() = 0;
    // Stops, leaving no file; a later finish() does nothing.
    virtual void cancel() = 0;

protected:
    VideoWriter() = default;
};

}  // namespace kullerfeld::encoding
