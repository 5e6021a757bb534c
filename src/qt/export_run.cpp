#include "export_run.h"

#include <QApplication>
#include <chrono>
#include <cmath>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <unistd.h>

#include "command_line/messages.h"
#include "encoding/video_writer.h"
#include "export_frames.h"
#include "script_file.h"
#include "toolkit.h"

namespace kullerfeld::qt {

namespace {

int say(const command_line::Said& said) {
    std::fputs(said.text.c_str(), said.onStandardOutput() ? stdout : stderr);
    return said.status;
}

volatile std::sig_atomic_t stopSignal = 0;

// The toolkit's own remarks about running with no display (no runtime
// folder, no fonts' settings) are nothing an export has to say; only what
// ends it is said.
void toolkitMessage(QtMsgType type, const QMessageLogContext&, const QString& text) {
    if (type == QtCriticalMsg || type == QtFatalMsg) std::fprintf(stderr, "kullerfeld: %s\n", qPrintable(text));
}

extern "C" void stopExport(int signal) { stopSignal = signal; }

std::uint64_t milliseconds(double seconds) { return std::uint64_t(std::llround(std::max(seconds, 0.0) * 1000)); }

// The progress line, redrawn in place on a terminal at most ten times a
// second; nothing where standard error is a file or a pipe.
class Progress {
public:
    explicit Progress(std::uint64_t total) : total_(total), shown_(isatty(STDERR_FILENO) == 1) {}

    void done(std::uint64_t frames) {
        if (!shown_) return;
        const auto now = Clock::now();
        if (drawn_ && now - last_ < std::chrono::milliseconds(100)) return;
        last_ = now;
        drawn_ = true;
        const double elapsed = std::chrono::duration<double>(now - start_).count();
        std::fprintf(stderr, "\r%s\x1b[K", player::progressLine(frames, total_, elapsed).c_str());
        std::fflush(stderr);
    }

    // The line taken away, leaving the terminal as it was.
    void clear() {
        if (!drawn_) return;
        std::fputs("\r\x1b[K", stderr);
        std::fflush(stderr);
        drawn_ = false;
    }

private:
    using Clock = std::chrono::steady_clock;
    std::uint64_t total_;
    bool shown_;
    bool drawn_ = false;
    Clock::time_point start_ = Clock::now();
    Clock::time_point last_;
};

}  // namespace

int runExport(int toolkitArgc, char** argv, const command_line::Options& options) {
    const std::string& path = options.playPaths.front();
    LoadedScript script = loadScriptFile(path);
    if (!script.player) return say(command_line::cannotPlay(path, script.error));
    player::Player& player = *script.player;

    std::optional<std::uint64_t> until;
    if (options.exportUntilSeconds) until = milliseconds(*options.exportUntilSeconds);
    const auto planned = player::planFrames(player.duration(), milliseconds(options.start.atSeconds), until,
                                            options.start.speed, options.exportRate);
    if (const auto* problem = std::get_if<std::string>(&planned)) return say(command_line::unreadable(*problem));
    const player::FramePlan plan = std::get<player::FramePlan>(planned);

    // No window is made: the frames are drawn offscreen, so that an export
    // runs where there is no display at all. Set for this process alone,
    // before the application object reads it.
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    // Larger than the recording's pixels, each frame is what the player
    // shows on a screen of that scale: the toolkit draws the slider and
    // every smoothed edge for the screen's scale, so the offscreen screen
    // gets the export's.
    if (options.exportScale > 1) {
        setenv("QT_SCALE_FACTOR", QByteArray::number(options.exportScale, 'g', 17).constData(), 1);
    } else {
        unsetenv("QT_SCALE_FACTOR");
    }
    qInstallMessageHandler(toolkitMessage);
    prepareToolkit();
    QApplication app(toolkitArgc, argv);

    ExportFrames frames(player, plan, options.exportScale);
    const QSize size = frames.size();
    auto opened = encoding::VideoWriter::open(
        options.exportPath, {options.exportFormat, size.width(), size.height(), plan.rate});
    if (const auto* failure = std::get_if<encoding::WriteFailure>(&opened)) {
        return say(failure->unwritable ? command_line::cannotCreate(options.exportPath, failure->why)
                                       : command_line::notWrittenWhole(options.exportPath, failure->why));
    }
    std::unique_ptr<encoding::VideoWriter> writer = std::move(std::get<0>(opened));

    // Ctrl+C and SIGTERM stop the export between two frames and leave no
    // file; the status is the shell's for a program ended by the signal:
    // 128 + its number, 130 for SIGINT, 143 for SIGTERM.
    std::signal(SIGINT, stopExport);
    std::signal(SIGTERM, stopExport);
    Progress progress(plan.count());
    const auto stopped = [&]() -> int {
        writer->cancel();
        progress.clear();
        return 128 + int(stopSignal);
    };
    for (std::uint64_t k = 0; k < plan.count(); ++k) {
        if (stopSignal != 0) return stopped();
        const QImage& image = frames.frame(k);
        const auto* pixels = reinterpret_cast<const std::uint32_t*>(image.constBits());
        if (auto failure = writer->write(pixels, image.bytesPerLine() / 4, k)) {
            progress.clear();
            return say(command_line::notWrittenWhole(options.exportPath, failure->why));
        }
        progress.done(k + 1);
    }
    if (stopSignal != 0) return stopped();
    if (auto failure = writer->finish()) {
        progress.clear();
        return say(command_line::notWrittenWhole(options.exportPath, failure->why));
    }
    progress.clear();
    return 0;
}

}  // namespace kullerfeld::qt
