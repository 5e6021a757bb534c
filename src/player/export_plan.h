#pragma once

// A recording shown as a picture file or a video: which format a name asks
// for, the frame rates and scales each takes, which millisecond of the
// script each frame shows, a GIF frame's delay, and the progress line. No
// toolkit: every shell's export (the command line, the players' Ctrl+E,
// the page) asks these the same questions.
//
// Frame k shows the whole millisecond A + floor(k * 1000 * X / N), A the
// first millisecond, X the speed and N the frame rate, for as long as that
// is before the last millisecond U; the last frame shows U itself. A
// frame's time is exact in integers: no rounding of a product in binary
// can make two exports of one recording differ.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

namespace kullerfeld::player {

enum class ExportFormat { Gif, Mp4, Webm, Webp, Apng };

// The format a file's name asks for, by its extension in any case:
// .gif, .mp4, .webm, .webp, .png (an animated PNG); none for any other.
[[nodiscard]] std::optional<ExportFormat> exportFormatOf(std::string_view path);
// The extensions, for a message naming them: ".gif, .mp4, .webm, .webp or .png".
[[nodiscard]] std::string_view exportExtensions();
// The extension a name of that format gets, with its dot.
[[nodiscard]] std::string_view exportExtension(ExportFormat format);

// The rate a format takes unasked: GIF's delays are whole hundredths and
// browsers slow anything under two down, so 50 there; videos 60.
[[nodiscard]] int defaultExportRate(ExportFormat format);
// The fastest rate each takes.
[[nodiscard]] int mostExportRate(ExportFormat format);
inline constexpr int LeastExportRate = 1;
// The scales a frame may be drawn at: a quarter to eight times the
// recording's pixels.
inline constexpr double LeastExportScale = 0.25;
inline constexpr double MostExportScale = 8;

// The frames of an export: from `at` to `until` (milliseconds of the
// script), at `speed` times the recording's pace, `rate` frames a second.
struct FramePlan {
    std::uint64_t at = 0;
    std::uint64_t until = 0;
    double speed = 1;
    int rate = 60;

    [[nodiscard]] std::uint64_t count() const;
    // The millisecond frame k shows (k < count()).
    [[nodiscard]] std::uint64_t timeOf(std::uint64_t k) const;
    // Frame k's time on the screen in nanoseconds from the first frame's
    // start: k / rate seconds, the video's own clock.
    [[nodiscard]] std::int64_t presentedAtNs(std::uint64_t k) const;
};

// The plan for a recording of `duration` ms, or what is wrong with the
// request, as a message: an `until` before `at`, an `at` past the end.
// With no `until` the plan runs to the end; an `until` past it stops there.
[[nodiscard]] std::variant<FramePlan, std::string> planFrames(std::uint64_t duration, std::uint64_t at,
                                                              std::optional<std::uint64_t> until, double speed,
                                                              int rate);

// What is wrong with a rate or a scale for a format; none where it is fine.
[[nodiscard]] std::optional<std::string> rateProblem(ExportFormat format, int rate);
[[nodiscard]] std::optional<std::string> scaleProblem(double scale);

// GIF frame k's delay in hundredths of a second at `rate`: whole
// hundredths whose sum keeps to the frames' own times (30 a second: 3, 3,
// 4, 3, 3, 4, ...).
[[nodiscard]] int gifDelay(std::uint64_t k, int rate);

// What a name given in a save dialog becomes, with the format chosen in
// its list of types: a name of one of the formats' extensions keeps it and
// says the format; any other gets the chosen format's extension added.
struct ExportTarget {
    std::string path;
    ExportFormat format = ExportFormat::Gif;
    friend bool operator==(const ExportTarget&, const ExportTarget&) = default;
};
[[nodiscard]] ExportTarget exportTargetOf(std::string_view typed, ExportFormat chosen);

// The name an export of the recording at `recordingPath` is offered under:
// beside it, its own name with the format's extension for its last one.
[[nodiscard]] std::string proposedExportPath(std::string_view recordingPath, ExportFormat format);

// The export's progress for a terminal, redrawn in place: "42 %  1260 of
// 3000 frames  about 12 s left". The time left is estimated from the rate
// so far, and left out until a frame is done.
[[nodiscard]] std::string progressLine(std::uint64_t done, std::uint64_t total, double elapsedSeconds);

}  // namespace kullerfeld::player
