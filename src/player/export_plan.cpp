/*
 * Turns an export request into frame times and text. A path's ending picks the format, planFrames
 * checks the range and cuts it to the recording, and the FramePlan it returns then says which
 * millisecond each frame shows and when. count() settles its result by calling timeOf(), so the
 * two agree on the last frame. Problems come back as message text, not as exceptions. planFrames
 * passes speed and rate through unchecked and the frame arithmetic divides by them, so both must
 * be above zero.
 */
#include "player/export_plan.h"

#include <array>
#include <cmath>

namespace kullerfeld::player {

namespace {

struct Named {
    std::string_view extension;
    ExportFormat format;
};

// Both lookups read this one table, so a format without a row gets an empty extension and is
// recognised from no path.
constexpr std::array<Named, 5> Extensions{{
    {".gif", ExportFormat::Gif},
    {".mp4", ExportFormat::Mp4},
    {".webm", ExportFormat::Webm},
    {".webp", ExportFormat::Webp},
    {".png", ExportFormat::Apng},
}};

char lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

// `ending` must be in lower case, since just the path's side is folded: "a.GIF" matches ".gif".
bool endsWithInAnyCase(std::string_view path, std::string_view ending) {
    if (path.size() <= ending.size()) return false;  // a name that is only an extension is none
    const std::string_view tail = path.substr(path.size() - ending.size());
    for (std::size_t i = 0; i < tail.size(); ++i) {
        if (lower(tail[i]) != ending[i]) return false;
    }
    // ".gif" alone after a folder's separator names no file.
    const char before = path[path.size() - ending.size() - 1];
    return before != '/' && before != '\\';
}

std::string seconds(std::uint64_t ms) {
    std::string text = std::to_string(ms / 1000);
    if (ms % 1000) {
        // Adding 1000 keeps the leading zeros: 1050 ms leaves 50, then "1050", "050" and, trimmed,
        // "05", giving "1.05 s". The remainder is not zero here, so the trimming stops at a digit.
        std::string fraction = std::to_string(1000 + ms % 1000).substr(1);
        while (fraction.back() == '0') fraction.pop_back();
        text += "." + fraction;
    }
    return text + " s";
}

}  // namespace

std::optional<ExportFormat> exportFormatOf(std::string_view path) {
    for (const Named& named : Extensions) {
        if (endsWithInAnyCase(path, named.extension)) return named.format;
    }
    return std::nullopt;
}

std::string_view exportExtensions() { return ".gif, .mp4, .webm, .webp or .png"; }

std::string_view exportExtension(ExportFormat format) {
    for (const Named& named : Extensions) {
        if (named.format == format) return named.extension;
    }
    return {};
}

int defaultExportRate(ExportFormat format) { return format == ExportFormat::Gif ? 50 : 60; }

int mostExportRate(ExportFormat format) { return format == ExportFormat::Gif ? 50 : 240; }

// From 0 to 50 ms at speed 1 and 30 a second, k is 2 and the count 3, for the times 0, 33 and 50.
// Where `at` equals `until`, one frame remains.
std::uint64_t FramePlan::count() const {
    // The frames before `until`, then the one at it. k's time grows with k,
    // so the first k at or past `until` ends the count: the least k with
    // k * 1000 * speed / rate >= until - at.
    const double span = static_cast<double>(until - at);
    const double perFrame = 1000.0 * speed / rate;
    auto k = static_cast<std::uint64_t>(std::ceil(span / perFrame));
    // The product in binary may fall either side of a whole millisecond.
    while (k > 0 && timeOf(k - 1) >= until) --k;
    while (timeOf(k) < until) ++k;
    return k + 1;
}

std::uint64_t FramePlan::timeOf(std::uint64_t k) const {
    // The speeds are halves and doubles, exact in binary; the whole
    // milliseconds are those of the exact product.
    const double elapsed = std::floor(static_cast<double>(k) * 1000.0 * speed / rate);
    const std::uint64_t time = at + static_cast<std::uint64_t>(elapsed);
    // The last frame usually lands past the end and is held to it: 66 becomes 50 in a plan ending
    // at 50.
    return time < until ? time : until;
}

std::int64_t FramePlan::presentedAtNs(std::uint64_t k) const {
    // Multiplying before dividing keeps the truncation from adding up: at 60 a second frame 3 is
    // at 50000000, where three truncated steps of 16666666 would fall short.
    return static_cast<std::int64_t>(k) * 1'000'000'000 / rate;
}

std::variant<FramePlan, std::string> planFrames(std::uint64_t duration, std::uint64_t at,
                                               std::optional<std::uint64_t> until, double speed, int rate) {
    if (at > duration) return "--at " + seconds(at) + " is past the recording's end at " + seconds(duration);
    // With `at` within the duration and `until` not before it, `last` is never below `at`; the
    // unsigned subtraction in count() relies on that.
    const std::uint64_t last = until ? std::min(*until, duration) : duration;
    if (until && *until < at) return "--until " + seconds(*until) + " is before --at " + seconds(at);
    return FramePlan{at, last, speed, rate};
}

std::optional<std::string> rateProblem(ExportFormat format, int rate) {
    const int most = mostExportRate(format);
    if (rate >= LeastExportRate && rate <= most) return std::nullopt;
    if (format == ExportFormat::Gif && rate > most) {
        return "a GIF plays at most 50 frames a second (its delays are whole hundredths, and browsers slow "
               "anything under two down), not " +
               std::to_string(rate);
    }
    return "--fps takes whole frames a second from " + std::to_string(LeastExportRate) + " to " +
           std::to_string(most) + ", not " + std::to_string(rate);
}

std::optional<std::string> scaleProblem(double scale) {
    // Written as a test for being inside, so that NaN, which fails both comparisons, is refused.
    if (scale >= LeastExportScale && scale <= MostExportScale) return std::nullopt;
    return "--scale takes 0.25 to 8";
}

int gifDelay(std::uint64_t k, int rate) {
    // The hundredths up to each frame's end, in integers, less those up to
    // its start.
    const auto upTo = [rate](std::uint64_t frames) { return frames * 100 / static_cast<std::uint64_t>(rate); };
    // The differences cancel when summed, so the first n delays add up to upTo(n) and the error
    // stays under one hundredth.
    return static_cast<int>(upTo(k + 1) - upTo(k));
}

ExportTarget exportTargetOf(std::string_view typed, ExportFormat chosen) {
    // A known extension overrules the chosen format, an unknown one is kept as part of the name:
    // "clip.mov" with Gif chosen becomes "clip.mov.gif".
    if (const std::optional<ExportFormat> format = exportFormatOf(typed)) return {std::string(typed), *format};
    return {std::string(typed) + std::string(exportExtension(chosen)), chosen};
}

std::string proposedExportPath(std::string_view recordingPath, ExportFormat format) {
    const std::size_t slash = recordingPath.find_last_of("/\\");
    const std::size_t nameStart = slash == std::string_view::npos ? 0 : slash + 1;
    // This dot may belong to a folder, as in "runs.old/take"; comparing it with nameStart keeps
    // the folder's name whole.
    const std::size_t dot = recordingPath.rfind('.');
    // A name's leading dot starts no extension: ".replay" is all name.
    const bool hasExtension = dot != std::string_view::npos && dot > nameStart;
    return std::string(recordingPath.substr(0, hasExtension ? dot : recordingPath.size())) +
           std::string(exportExtension(format));
}

std::string progressLine(std::uint64_t done, std::uint64_t total, double elapsedSeconds) {
    // Rounds down, so 2999 of 3000 still reads 99 %. An empty total counts as finished.
    const std::uint64_t percent = total ? done * 100 / total : 100;
    std::string line = std::to_string(percent) + " %  " + std::to_string(done) + " of " + std::to_string(total) +
                       " frames";
    if (done > 0 && done < total && elapsedSeconds >= 0) {
        const double left = elapsedSeconds * static_cast<double>(total - done) / static_cast<double>(done);
        // Rounded up before minutes are split off, so 59.2 reads "1 min 0 s" and never "60 s".
        const auto whole = static_cast<std::uint64_t>(std::ceil(left));
        line += "  about " +
                (whole >= 60 ? std::to_string(whole / 60) + " min " + std::to_string(whole % 60) + " s"
                             : std::to_string(whole) + " s") +
                " left";
    }
    return line;
}

}  // namespace kullerfeld::player
