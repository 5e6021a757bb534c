#pragma once

// A picture file or video made from frames with the system's own
// encoders: GIF through the Windows Imaging Component, MP4 (H.264) through
// Media Foundation's sink writer where the system has an H.264 encoder.
// The writers keep to encoding::VideoWriter's terms: frames in order, each
// once, 32-bit pixels (a DIB's 0x00RRGGBB words do: the top byte is not
// read); nothing under the file's own name until finish() renames the
// temporary file beside it into place; a failure, a cancel or the writer's
// end before finish() removes that file.

#include <memory>
#include <string>
#include <variant>

#include "encoding/video_writer.h"
#include "player/export_plan.h"

namespace kullerfeld::win32 {

// A writer of `format` to `path` (the file's name as given, UTF-8, for
// messages too), its temporary file made; or why not, as the message the
// program says: an `unwritable` one (status 2) for a folder that is not
// there or cannot be written, a format this system cannot make, or no
// H.264 encoder.
[[nodiscard]] std::variant<std::unique_ptr<encoding::VideoWriter>, encoding::WriteFailure> openFrameWriter(
    const std::string& path, const encoding::VideoFormat& format);

// The temporary file beside `path` that a writer fills.
[[nodiscard]] std::wstring temporaryBeside(const std::wstring& path);

// Where a writer's failure is told: the one line of the program's message
// without its line end, from the system's reason `why`.
[[nodiscard]] encoding::WriteFailure cannotCreate(const std::string& path, const std::wstring& why);
[[nodiscard]] encoding::WriteFailure notWrittenWhole(const std::string& path, const std::wstring& why);

}  // namespace kullerfeld::win32
