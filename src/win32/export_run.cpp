#include "export_run.h"

#include <windows.h>

#include <atomic>
#include <chrono>
#include <cmath>
#include <optional>
#include <variant>

#include "command_line/messages.h"
#include "console.h"
#include "export_frames.h"
#include "frame_writer.h"
#include "player/export_plan.h"
#include "recording_file.h"

namespace kullerfeld::win32 {

namespace {

std::atomic<bool> stopAsked{false};
HANDLE stopped = nullptr;  // set once the temporary file is gone

// On the console's own thread: the export stops between two frames. When
// the console itself goes away the process ends as soon as this returns,
// so it waits for the temporary file to be removed.
BOOL WINAPI onConsoleEvent(DWORD event) {
    stopAsked = true;
    if (event == CTRL_CLOSE_EVENT || event == CTRL_LOGOFF_EVENT || event == CTRL_SHUTDOWN_EVENT) {
        WaitForSingleObject(stopped, 4000);
    }
    return TRUE;
}

int say(const command_line::Said& said) {
    tell(said.onStandardOutput() ? Stream::Output : Stream::Error, fromUtf8(said.text));
    return said.status;
}

int say(const encoding::WriteFailure& failure) {
    return say(command_line::Said{failure.unwritable ? 2 : 1, failure.message + "\n"});
}

// The progress line, on a console only: redrawn in place at most ten
// times a second, and wiped at the end.
class Progress {
public:
    Progress() {
        HANDLE given = GetStdHandle(STD_ERROR_HANDLE);
        const bool usable = given && given != INVALID_HANDLE_VALUE && GetFileType(given) != FILE_TYPE_UNKNOWN;
        if (!usable && joinParentConsole()) {
            given = CreateFileW(L"CONOUT$", GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING,
                                0, nullptr);
            opened_ = given != INVALID_HANDLE_VALUE ? given : nullptr;
        }
        DWORD mode = 0;
        if (given && given != INVALID_HANDLE_VALUE && GetConsoleMode(given, &mode)) console_ = given;
    }
    ~Progress() {
        if (opened_) CloseHandle(opened_);
    }
    Progress(const Progress&) = delete;
    Progress& operator=(const Progress&) = delete;

    void show(std::uint64_t done, std::uint64_t total) {
        if (!console_) return;
        const auto now = std::chrono::steady_clock::now();
        if (done != 0 && done != total && now - shown_ < std::chrono::milliseconds(100)) return;
        shown_ = now;
        const double elapsed = std::chrono::duration<double>(now - start_).count();
        put(fromUtf8(player::progressLine(done, total, elapsed)));
    }
    void wipe() {
        if (console_ && width_ > 0) put(L"");
    }

private:
    // Over the line before: as many spaces as it was longer, then back.
    void put(const std::wstring& line) {
        std::wstring text = L"\r" + line;
        if (width_ > line.size()) text += std::wstring(width_ - line.size(), L' ') + L"\r" + line;
        width_ = line.size();
        DWORD written = 0;
        WriteConsoleW(console_, text.data(), static_cast<DWORD>(text.size()), &written, nullptr);
    }

    HANDLE console_ = nullptr;
    HANDLE opened_ = nullptr;
    std::size_t width_ = 0;
    std::chrono::steady_clock::time_point start_ = std::chrono::steady_clock::now();
    std::chrono::steady_clock::time_point shown_{};
};

// Seconds as a millisecond written in decimal: the nearest one.
std::uint64_t millisecondOf(double seconds) { return static_cast<std::uint64_t>(std::llround(seconds * 1000)); }

}  // namespace

int runExport(const command_line::Options& options) {
    const std::string& name = options.playPaths.front();
    LoadedRecording loaded = loadRecording(fromUtf8(name));
    if (!loaded.player) return say(command_line::cannotPlay(name, toUtf8(loaded.error)));
    player::Player& recording = *loaded.player;

    std::optional<std::uint64_t> until;
    if (options.exportUntilSeconds) until = millisecondOf(*options.exportUntilSeconds);
    const auto planned = player::planFrames(recording.duration(), millisecondOf(options.start.atSeconds), until,
                                            options.start.speed, options.exportRate);
    if (const auto* wrong = std::get_if<std::string>(&planned)) return say(command_line::unreadable(*wrong));
    const player::FramePlan& plan = std::get<player::FramePlan>(planned);

    ExportFrames frames(recording, options.exportScale);
    const SIZE size = frames.size();
    auto opened = openFrameWriter(options.exportPath, {options.exportFormat, size.cx, size.cy, plan.rate});
    if (const auto* failed = std::get_if<encoding::WriteFailure>(&opened)) return say(*failed);
    encoding::VideoWriter& writer = *std::get<std::unique_ptr<encoding::VideoWriter>>(opened);

    stopped = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    joinParentConsole();
    SetConsoleCtrlHandler(onConsoleEvent, TRUE);
    Progress progress;
    const std::uint64_t count = plan.count();
    std::optional<encoding::WriteFailure> failed;
    for (std::uint64_t k = 0; k < count && !failed && !stopAsked; ++k) {
        progress.show(k, count);
        failed = writer.write(frames.draw(recording, plan.timeOf(k)), frames.stride(), k);
    }
    // Asked to stop before the last frame: no file; a Ctrl+C after it
    // finds the file whole already.
    const bool interrupted = stopAsked;
    if (!failed && !interrupted) failed = writer.finish();
    progress.wipe();
    if (interrupted) writer.cancel();
    SetEvent(stopped);
    if (failed) return say(*failed);
    return interrupted ? InterruptedStatus : 0;
}

}  // namespace kullerfeld::win32
