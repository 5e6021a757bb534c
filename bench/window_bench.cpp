// The real Form1 on the display it finds, side by side with the floor: a
// bare QWidget woken by a 1 ms precise timer that draws nothing.
//
//   kullerfeld-window-bench [--rounds N] [--seconds S]
//       runs N rounds of four separate processes (bare, form1, drag,
//       minimised), each measured for S seconds, and prints medians, ratios
//       and a JSON line. Run it with a window manager, so that minimising
//       is real.
//   kullerfeld-window-bench --frame-sources [--rounds N] [--seconds S]
//       the two ways of waking once per display frame, with nothing to
//       paint: Form1's precise timer on the frame grid against Qt's update
//       requests (QWindow::requestUpdate); and the timer painting a small
//       square at once, the floor of a frame that shows anything.
//   kullerfeld-window-bench --player [--rounds N] [--seconds S]
//       the player playing a ten-minute recording at speeds 1 and 16,
//       beside Form1 animating.
//   kullerfeld-window-bench --keys [--rounds N]
//       1000 steps of the pointer at 30 a second over open ground, made by
//       arrow keys on the focused playfield (its pointer drawn) against as
//       many mouse moves, each beside Form1 animating.
//   kullerfeld-window-bench --mode bare|form1|drag|minimised|frames-timer|frames-update|frames-paint|play1|play16|
//                                  key-steps|mouse-steps
//                           --seconds S --t0 NS
//       one measured process; prints its figures as one JSON line.

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QScreen>
#include <QTimer>
#include <QWidget>
#include <QWindow>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <dirent.h>
#include <fstream>
#include <initializer_list>
#include <map>
#include <spawn.h>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

#include "command_line/recording.h"
#include "form1.h"
#include "paint_at_once.h"
#include "playfield_focus.h"
#include "frame_source.h"
#include "player_window.h"
#include "pacing/frame_clock.h"
#include "recordings.h"
#include "toolkit.h"

// Handed to posix_spawn, so each measured process inherits this one's environment, including
// whatever selects the display.
extern char** environ;

namespace {

using Clock = std::chrono::steady_clock;

// Steady time does not jump when the wall clock is set. Its count is also comparable between
// processes on Linux, which lets a child subtract the start time its parent took.
std::int64_t nowNs() {
    return std::chrono::duration_cast<std::chrono::nanoseconds>(Clock::now().time_since_epoch()).count();
}

// User plus kernel time of all the process's threads since it started. It only grows, so callers
// take it twice and subtract.
double cpuSeconds() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    const auto seconds = [](timeval t) { return double(t.tv_sec) + double(t.tv_usec) / 1e6; };
    return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

// A high-water mark since the process started, so it includes start-up and the settling second.
// Linux gives ru_maxrss in KiB, hence the division by 1024.
double peakRssMiB() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return double(usage.ru_maxrss) / 1024.0;
}

// Context switches of every thread of this process, voluntary and not:
// each is a wake-up of some thread.
long contextSwitches() {
    // Linux keeps one folder per live thread under /proc/self/task. The sum is cumulative, so
    // Probe reports the difference of two readings; without /proc the result is 0.
    long total = 0;
    DIR* tasks = opendir("/proc/self/task");
    if (!tasks) return 0;
    while (const dirent* task = readdir(tasks)) {
        if (task->d_name[0] == '.') continue;
        std::ifstream status(std::string("/proc/self/task/") + task->d_name + "/status");
        std::string key;
        long value = 0;
        // Reads the status file word by word. The keys are compared with their colon, and the
        // number follows as the next word; all other words are passed over.
        while (status >> key) {
            if (key == "voluntary_ctxt_switches:" || key == "nonvoluntary_ctxt_switches:") {
                status >> value;
                total += value;
            }
        }
    }
    closedir(tasks);
    return total;
}

// Watches one process's window and timer: wake-ups of the timer, paints and
// their area, and the first paint.
class Probe : public QObject {
public:
    // Must be made before the window is shown, or the first paint goes unseen. The timer must not
    // be null, even in modes that never start it. Room for 65536 wake-ups is set aside here, so
    // that noting one allocates nothing while measuring.
    Probe(QWidget* window, QTimer* timer, std::int64_t t0) : window_(window), t0_(t0) {
        wakeUps_.reserve(1 << 16);
        window->installEventFilter(this);
        timer->installEventFilter(this);
    }

    // A window that tells of its paints itself, those Qt asks for and
    // those its frames make at once, is counted by what it tells.
    template <class Window>
    void countPaintsOf(Window* window) {
        toldPaints_ = true;
        QObject::connect(window, &Window::painted, this, [this](const QRegion& region) { painted(region); });
    }

    // Drops the settling second's counts but keeps firstPaintMs_, since the first paint normally
    // falls in that second. The context switches are read first because walking /proc costs time,
    // which then falls before the CPU and wall readings.
    void startMeasuring() {
        measuring_ = true;
        wakeUps_.clear();
        paints_ = 0;
        pixels_ = 0;
        switchesStart_ = contextSwitches();
        cpuStart_ = cpuSeconds();
        wallStart_ = nowNs();
    }

    struct Figures {
        double wall, cpu;
        std::vector<double> intervalsMs;
        int paints;
        double pixels, firstPaintMs;
        long switches;
        std::size_t timerWakeUps;  // of the frame timer, or the bare 1 ms one
    };

    Figures stop() {
        Figures f{double(nowNs() - wallStart_) / 1e9, cpuSeconds() - cpuStart_, {}, paints_, pixels_, firstPaintMs_,
                  contextSwitches() - switchesStart_, wakeUps_.size()};
        for (std::size_t i = 1; i < wakeUps_.size(); ++i) f.intervalsMs.push_back(double(wakeUps_[i] - wakeUps_[i - 1]) / 1e6);
        return f;
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Timer && watched != window_) {
            if (measuring_ && wakeUps_.size() < wakeUps_.capacity()) wakeUps_.push_back(nowNs());
        } else if (event->type() == QEvent::Paint && watched == window_ && !toldPaints_) {
            painted(static_cast<QPaintEvent*>(event)->region());
        }
        return false;
    }

    void painted(const QRegion& region) {
        if (firstPaintMs_ < 0) firstPaintMs_ = double(nowNs() - t0_) / 1e6;
        if (!measuring_) return;
        ++paints_;
        const double dpr = window_->devicePixelRatioF();
        for (const QRect& r : region) pixels_ += r.width() * r.height() * dpr * dpr;
    }

private:
    QWidget* window_;
    std::int64_t t0_;
    std::vector<std::int64_t> wakeUps_;
    bool toldPaints_ = false;
    bool measuring_ = false;
    int paints_ = 0;
    double pixels_ = 0;
    double firstPaintMs_ = -1;
    double cpuStart_ = 0;
    long switchesStart_ = 0;
    std::int64_t wallStart_ = 0;
};

// Nearest rank on a sorted copy; p runs from 0 to 1. For five values and p = 0.5 the index is
// int(0.5 * 4 + 0.5) = 2, the middle one. For four it is int(2.0) = 2, the upper of the two middle
// ones. An empty list gives 0.
double percentile(std::vector<double> v, double p) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    return v[std::min(v.size() - 1, std::size_t(p * double(v.size() - 1) + 0.5))];
}

int measureOne(int argc, char** argv, const std::string& mode, double seconds, std::int64_t t0) {
    // Form1 starts as the program does; the floor keeps the toolkit's defaults.
    if (mode != "bare") kullerfeld::qt::prepareToolkit();
    QApplication app(argc, argv);
    kullerfeld::command_line::Recording recording;  // outlives the window it records
    std::unique_ptr<QWidget> window;
    QTimer* timer = nullptr;
    std::uint64_t bareWakeUps = 0;
    kullerfeld::qt::Form1* form1 = nullptr;
    if (mode == "bare") {
        window = std::make_unique<QWidget>();
        window->resize(554, 486);
        timer = new QTimer(window.get());
        timer->setTimerType(Qt::PreciseTimer);
        timer->setInterval(1);
        QObject::connect(timer, &QTimer::timeout, [&] { ++bareWakeUps; });
        timer->start();
    } else if (mode == "frames-timer" || mode == "frames-update" || mode == "frames-paint") {
        window = std::make_unique<QWidget>();
        window->resize(554, 486);
        timer = new QTimer(window.get());  // never started: these modes have no 1 ms timer
    } else if (mode == "play1" || mode == "play16") {
        kullerfeld::player::Player::Loaded loaded = kullerfeld::player::Player::load(kullerfeld::bench::tenMinuteRecording());
        if (!loaded.player) {
            std::fprintf(stderr, "the generated recording does not load: %s\n", loaded.error.c_str());
            return 1;
        }
        auto p = std::make_unique<kullerfeld::qt::PlayerWindow>(
            std::move(*loaded.player), QStringLiteral("bench.replay"),
            kullerfeld::player::PlayerStart{0, mode == "play1" ? 1.0 : 16.0, false});
        timer = p->findChild<QTimer*>(QStringLiteral("FrameTimer"));
        window = std::move(p);
    } else {
        // Its session recorded in memory, as the program's always is; the
        // first-start hint shows only for the first seconds, and a round
        // measures the hours after.
        auto f = std::make_unique<kullerfeld::qt::Form1>(nullptr, nullptr, nullptr, kullerfeld::qt::Form1::Hint::None);
        f->setRecording(&recording);
        form1 = f.get();
        timer = form1->findChild<QTimer*>(QStringLiteral("FrameTimer"));
        window = std::move(f);
    }
    Probe probe(window.get(), timer, t0);
    if (form1) probe.countPaintsOf(form1);
    window->show();
    if (mode == "minimised") window->showMinimized();

    // Waking once per display frame and painting nothing: Form1's frame
    // source on the grid of the refresh period, or Qt's update requests.
    kullerfeld::qt::SteadyClock steady;
    kullerfeld::qt::TimerFrameSource frameTimer(steady, nullptr);
    kullerfeld::pacing::FrameClock frameGrid(window->screen() ? window->screen()->refreshRate() : 60.0);
    struct UpdateLoop : QObject {
        QWindow* window = nullptr;
        std::uint64_t* count = nullptr;
        bool eventFilter(QObject*, QEvent* event) override {
            if (event->type() == QEvent::UpdateRequest) {
                ++*count;
                window->requestUpdate();
            }
            return false;
        }
    } updateLoop;
    // The floor of a frame that shows something: a square of the ball's
    // size moving 2 px a frame, its old and new places painted at once and
    // put on the screen, and nothing else.
    int squareAt = 0;
    if (mode == "frames-timer" || mode == "frames-paint") {
        const bool paints = mode == "frames-paint";
        frameTimer.setReceiver([&, paints] {
            ++bareWakeUps;
            if (paints) {
                const QRect from(20 + squareAt % 400, 100, 23, 23);
                squareAt += 2;
                const QRect to(20 + squareAt % 400, 100, 23, 23);
                kullerfeld::qt::PaintAtOnce(*window).paint(*window, QRegion(from | to),
                                                              [&](QPainter& painter, const QRegion&) {
                                                                  painter.fillRect(from | to, Qt::white);
                                                                  painter.fillRect(to, Qt::red);
                                                              });
            }
            frameTimer.requestAt(frameGrid.nextFrame(steady.now()));
        });
        frameTimer.requestAt(steady.now());
    } else if (mode == "frames-update") {
        updateLoop.window = window->windowHandle();
        updateLoop.count = &bareWakeUps;
        updateLoop.window->installEventFilter(&updateLoop);
        updateLoop.window->requestUpdate();
    }

    // A hand dragging Hind3 round a circle, about 120 moves a second.
    QTimer hand;
    int handStep = 0;
    if (mode == "drag") {
        QObject::connect(&hand, &QTimer::timeout, [&] {
            const double angle = handStep++ * 0.05;
            const QPointF at(240 + 60 * std::cos(angle), 220 + 60 * std::sin(angle));
            if (handStep == 1) {
                // A platform moves the pointer before it presses there.
                QMouseEvent hover(QEvent::MouseMove, QPointF(240, 220), window->mapToGlobal(QPointF(240, 220)),
                                  Qt::NoButton, Qt::NoButton, Qt::NoModifier);
                QCoreApplication::sendEvent(window.get(), &hover);
                QMouseEvent press(QEvent::MouseButtonPress, QPointF(240, 220), window->mapToGlobal(QPointF(240, 220)),
                                  Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
                QCoreApplication::sendEvent(window.get(), &press);
            }
            QMouseEvent move(QEvent::MouseMove, at, window->mapToGlobal(at), Qt::NoButton, Qt::LeftButton,
                             Qt::NoModifier);
            QCoreApplication::sendEvent(window.get(), &move);
        });
        hand.start(8);
    }

    // The pointer stepped 10 px at a time along a row of open ground above
    // the obstacles, 20 steps one way and 20 back, 30 steps a second: by
    // the arrow keys on the focused playfield, or by the mouse.
    QTimer stepper;
    stepper.setTimerType(Qt::PreciseTimer);
    int pointerSteps = 0;
    const bool byKeys = mode == "key-steps";
    if (byKeys || mode == "mouse-steps") {
        const QPointF start(100, 40);
        QMouseEvent hover(QEvent::MouseMove, start, window->mapToGlobal(start), Qt::NoButton, Qt::NoButton,
                          Qt::NoModifier);
        QCoreApplication::sendEvent(window.get(), &hover);
        if (byKeys) form1->playfieldFocus()->setFocus(Qt::TabFocusReason);
        QObject::connect(&stepper, &QTimer::timeout, [&] {
            const int phase = pointerSteps++ % 40;
            const bool right = phase < 20;
            if (byKeys) {
                QKeyEvent key(QEvent::KeyPress, right ? Qt::Key_Right : Qt::Key_Left, Qt::NoModifier);
                QCoreApplication::sendEvent(form1->playfieldFocus(), &key);
            } else {
                const QPointF at(100 + 10 * (right ? phase + 1 : 39 - phase), 40);
                QMouseEvent move(QEvent::MouseMove, at, window->mapToGlobal(at), Qt::NoButton, Qt::NoButton,
                                 Qt::NoModifier);
                QCoreApplication::sendEvent(window.get(), &move);
            }
        });
    }

    std::uint64_t stepsAtStart = 0;
    QTimer::singleShot(1000, [&] {  // one second to settle
        if (byKeys || mode == "mouse-steps") stepper.start(1000 / 30);
        stepsAtStart = form1 ? form1->ticksRun() : bareWakeUps;
        probe.startMeasuring();
        QTimer::singleShot(int(seconds * 1000), [&] { QCoreApplication::quit(); });
    });
    QApplication::exec();
    const auto f = probe.stop();
    const double steps = double((form1 ? form1->ticksRun() : bareWakeUps) - stepsAtStart);
    std::printf(
        "{\"mode\":\"%s\",\"steps_per_s\":%.2f,\"interval_p50_ms\":%.3f,\"interval_p99_ms\":%.3f,"
        "\"interval_max_ms\":%.3f,\"paints_per_s\":%.2f,\"pixels_per_s\":%.0f,\"cpu_per_wall\":%.4f,"
        "\"peak_rss_mib\":%.2f,\"first_paint_ms\":%.2f,\"refresh_hz\":%.2f,\"wakeups_per_s\":%.2f,"
        "\"minimised\":%d,\"pointer_steps\":%d,\"cpu_per_wakeup_us\":%.3f}\n",
        mode.c_str(), steps / f.wall, percentile(f.intervalsMs, 0.5), percentile(f.intervalsMs, 0.99),
        percentile(f.intervalsMs, 1.0), f.paints / f.wall, f.pixels / f.wall, f.cpu / f.wall, peakRssMiB(),
        f.firstPaintMs, window->screen() ? window->screen()->refreshRate() : 0.0, double(f.switches) / f.wall,
        window->isMinimized() ? 1 : 0, pointerSteps,
        // The frame-source modes have no timer to watch: their wake-ups are their steps.
        f.timerWakeUps ? f.cpu / double(f.timerWakeUps) * 1e6 : steps > 0 ? f.cpu / steps * 1e6 : 0.0);
    return 0;
}

// Runs one measured process and reads its JSON line back.
std::map<std::string, double> spawnOne(const char* self, const std::string& mode, double seconds) {
    // A failed pipe or spawn, or a child that prints nothing, yields an empty map: that round then
    // adds no value to the medians.
    int pipeFds[2];
    if (pipe(pipeFds) != 0) return {};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // The child's standard output becomes the pipe's write end. Its standard error is left alone,
    // so messages still reach the terminal.
    posix_spawn_file_actions_adddup2(&actions, pipeFds[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, pipeFds[0]);
    const std::string secondsText = std::to_string(seconds);
    // Taken just before the spawn, so that first_paint_ms covers loading the program and starting
    // the toolkit as well as the paint.
    const std::string t0 = std::to_string(nowNs());
    const char* args[] = {self, "--mode", mode.c_str(), "--seconds", secondsText.c_str(), "--t0", t0.c_str(), nullptr};
    pid_t pid = 0;
    const int spawned = posix_spawn(&pid, self, &actions, nullptr, const_cast<char**>(args), environ);
    posix_spawn_file_actions_destroy(&actions);
    // The parent's copy of the write end has to go before the reading starts: while it is open,
    // read() would not report the end of the output and the loop would hang.
    close(pipeFds[1]);
    std::string out;
    char buffer[4096];
    // Reads until the child has closed its end, and only then waits for it. Waiting first could
    // block both, with the child stuck on a full pipe.
    for (ssize_t n; (n = read(pipeFds[0], buffer, sizeof buffer)) > 0;) out.append(buffer, std::size_t(n));
    close(pipeFds[0]);
    if (spawned == 0) waitpid(pid, nullptr, 0);

    std::map<std::string, double> figures;
    // A small reader for the flat JSON that measureOne() prints, without spaces or nesting. Each
    // `":` ends a key, which begins after the quote before it. In
    // {"mode":"form1","steps_per_s":999.80} the first value starts with a quote and is skipped;
    // the second is stored as 999.8, strtod stopping at the first character that is no number.
    for (std::size_t at = out.find("\":"); at != std::string::npos; at = out.find("\":", at + 2)) {
        const std::size_t keyStart = out.rfind('"', at - 1) + 1;
        const std::string key = out.substr(keyStart, at - keyStart);
        if (out[at + 2] != '"') figures[key] = std::strtod(out.c_str() + at + 2, nullptr);
    }
    return figures;
}

// With an even number of rounds this is the upper of the two middle values, not their mean.
double median(std::vector<double> v) { return percentile(std::move(v), 0.5); }

// Rounds of one measured process per mode, in turn, so that a slow spell
// of the machine falls on every mode alike: mode -> key -> a value a round.
template <std::size_t N>
std::map<std::string, std::map<std::string, std::vector<double>>> runRounds(const char* self,
                                                                            const char* const (&modes)[N],
                                                                            int rounds, double seconds) {
    std::map<std::string, std::map<std::string, std::vector<double>>> runs;
    for (int round = 1; round <= rounds; ++round) {
        for (const char* mode : modes) {
            // Progress goes to standard error, which keeps standard output to the tables and the
            // JSON line.
            std::fprintf(stderr, "round %d/%d: %s\n", round, rounds, mode);
            // Each key collects its own list, so a median is taken over the rounds that delivered
            // that figure.
            for (const auto& [key, value] : spawnOne(self, mode, seconds)) runs[mode][key].push_back(value);
        }
    }
    return runs;
}

// A table of the medians of `keys` for each mode, printed, and its figures
// added to `json` as "PREFIX.MODE.KEY".
template <std::size_t N>
void printMedians(std::map<std::string, std::map<std::string, std::vector<double>>>& runs,
                  const char* const (&modes)[N], std::initializer_list<const char*> keys, const char* prefix,
                  std::string& json) {
    for (const char* key : keys) {
        std::printf("%-18s", key);
        for (const char* mode : modes) {
            // Indexing creates an empty list for a missing mode or key, whose median is 0; that is
            // why `runs` is not const here.
            const double value = median(runs[mode][key]);
            std::printf(" %14.4f", value);
            // The caller passes `json` holding just "{", so a length over 1 means a figure is
            // already there and a comma is due. An entry looks like
            // "player.play1.cpu_per_wall":0.012300, and the caller adds the closing brace.
            json += (json.size() > 1 ? "," : "") + std::string("\"") + prefix + "." + mode + "." + key + "\":" +
                    std::to_string(value);
        }
        std::printf("\n");
    }
}

// The player at speeds 1 and 16 beside the game window animating.
int drivePlayer(const char* self, int rounds, double seconds) {
    const char* modes[] = {"bare", "form1", "play1", "play16"};
    auto runs = runRounds(self, modes, rounds, seconds);
    std::printf("\nThe player playing a ten-minute recording: medians of %d rounds of %.0f s each\n\n", rounds, seconds);
    std::printf("%-18s %14s %14s %14s %14s\n", "figure", "bare 1 ms", "Form1", "player 1x", "player 16x");
    std::string json = "{";
    printMedians(runs, modes, {"cpu_per_wall", "cpu_per_wakeup_us", "wakeups_per_s", "peak_rss_mib"}, "player", json);
    const double game = median(runs["form1"]["cpu_per_wall"]);
    const double wakeUp = median(runs["bare"]["cpu_per_wakeup_us"]);
    std::printf("\nTargets\n");
    const double perFrame = wakeUp > 0 ? median(runs["play1"]["cpu_per_wakeup_us"]) / wakeUp : 0;
    std::printf("  CPU per frame, play1  (x a bare wake-up)        %8.3f  (<= 3.000) %s\n", perFrame,
                perFrame <= 3 ? "met" : "MISSED");
    json += ",\"player.ratio.cpu_per_frame_play1\":" + std::to_string(perFrame);
    for (const char* mode : {"play1", "play16"}) {
        const double ratio = game > 0 ? median(runs[mode]["cpu_per_wall"]) / game : 0;
        std::printf("  CPU per wall second, %-6s (x Form1 animating) %8.3f  (<= 1.200) %s\n", mode, ratio,
                    ratio <= 1.2 ? "met" : "MISSED");
        json += ",\"player.ratio.cpu_" + std::string(mode) + "\":" + std::to_string(ratio);
    }
    std::printf("\n%s}\n", json.c_str());
    return 0;
}

// The pointer stepped by keys against the same steps by the mouse: a key
// step draws the keys' pointer again, a mouse move draws nothing.
int driveKeys(const char* self, int rounds) {
    const char* modes[] = {"mouse-steps", "key-steps"};
    // Fixes the length by the number of steps, about 33.3 seconds, which is why this comparison
    // takes no `seconds` from the command line.
    const double seconds = 1000.0 / 30;  // 1000 steps at 30 a second
    auto runs = runRounds(self, modes, rounds, seconds);
    std::printf("\n1000 pointer steps at 30 a second beside the game animating: medians of %d rounds\n\n", rounds);
    std::printf("%-18s %14s %14s\n", "figure", "mouse moves", "arrow keys");
    std::string json = "{";
    // The table includes pointer_steps so that the reader can see both modes made about as many
    // steps before comparing their CPU time.
    printMedians(runs, modes, {"cpu_per_wall", "wakeups_per_s", "paints_per_s", "pointer_steps"}, "keys", json);
    const double mouse = median(runs["mouse-steps"]["cpu_per_wall"]);
    const double ratio = mouse > 0 ? median(runs["key-steps"]["cpu_per_wall"]) / mouse : 0;
    std::printf("\nTarget\n  CPU of the key steps (x the mouse moves) %8.3f  (<= 1.200) %s\n", ratio,
                ratio <= 1.2 ? "met" : "MISSED");
    json += ",\"keys.ratio.cpu\":" + std::to_string(ratio);
    std::printf("\n%s}\n", json.c_str());
    return 0;
}

// Form1's frame timer against Qt's update requests, each waking once per
// frame with nothing to paint.
int driveFrameSources(const char* self, int rounds, double seconds) {
    const char* modes[] = {"frames-timer", "frames-update", "frames-paint"};
    auto runs = runRounds(self, modes, rounds, seconds);
    std::printf("\nFrame sources, painting nothing, and the frame timer painting a square at once: medians of %d rounds "
                "of %.0f s each\n\n",
                rounds, seconds);
    std::printf("%-18s %14s %14s %14s\n", "figure", "frame timer", "requestUpdate", "timer + square");
    const char* keys[] = {"steps_per_s", "wakeups_per_s", "cpu_per_wall", "cpu_per_wakeup_us", "refresh_hz"};
    const char* names[] = {"frames_per_s", "wakeups_per_s", "cpu_per_wall", "cpu_per_frame_us", "refresh_hz"};
    std::string json = "{";
    for (std::size_t k = 0; k < std::size(keys); ++k) {
        std::printf("%-18s", names[k]);
        for (const char* mode : modes) {
            const double value = median(runs[mode][keys[k]]);
            std::printf(" %14.4f", value);
            json += (json.size() > 1 ? "," : "") + std::string("\"") + mode + "." + names[k] + "\":" + std::to_string(value);
        }
        std::printf("\n");
    }
    std::printf("\n%s}\n", json.c_str());
    return 0;
}

int drive(const char* self, int rounds, double seconds) {
    // The floor of a frame is measured in the same rounds: a frame timer
    // painting a small square at once, and nothing else.
    const char* modes[] = {"bare", "form1", "drag", "minimised", "frames-paint"};
    auto runs = runRounds(self, modes, rounds, seconds);  // mode -> key -> values
    const char* keys[] = {"steps_per_s", "interval_p50_ms", "interval_p99_ms", "interval_max_ms", "paints_per_s",
                          "pixels_per_s", "cpu_per_wall", "cpu_per_wakeup_us", "peak_rss_mib", "first_paint_ms",
                          "refresh_hz", "wakeups_per_s", "minimised"};
    std::printf("\nWindow benchmark: medians of %d rounds of %.0f s each\n\n", rounds, seconds);
    std::printf("%-18s %14s %14s %14s %14s %14s\n", "figure", "bare 1 ms", "Form1", "Form1 + drag", "Form1 minimised",
                "floor frame");
    std::map<std::string, std::map<std::string, double>> med;
    for (const char* key : keys) {
        std::printf("%-18s", key);
        for (const char* mode : modes) {
            med[mode][key] = median(runs[mode][key]);
            std::printf(" %14.3f", med[mode][key]);
        }
        std::printf("\n");
    }
    const auto ratio = [&](const char* mode, const char* key) { return med[mode][key] / med["bare"][key]; };
    const double hz = med["form1"]["refresh_hz"];
    std::printf("\nTargets\n");
    const auto target = [](const char* what, double value, double limit, bool atMost) {
        const bool ok = atMost ? value <= limit : value >= limit;
        std::printf("  %-46s %10.3f  (%s %.3f) %s\n", what, value, atMost ? "<=" : ">=", limit, ok ? "met" : "MISSED");
    };
    target("ball steps/s, animating (1000 - 0.5 %)", med["form1"]["steps_per_s"], 995, false);
    target("ball steps/s, animating (1000 + 0.5 %)", med["form1"]["steps_per_s"], 1005, true);
    target("ball steps/s, dragging (1000 - 0.5 %)", med["drag"]["steps_per_s"], 995, false);
    target("ball steps/s, dragging (1000 + 0.5 %)", med["drag"]["steps_per_s"], 1005, true);
    target("paints/s, animating (refresh rate - 5 %)", med["form1"]["paints_per_s"], hz * 0.95, false);
    target("paints/s, animating (refresh rate + 5 %)", med["form1"]["paints_per_s"], hz * 1.05, true);
    target("paints/s, minimised", med["minimised"]["paints_per_s"], 0, true);
    target("wake-ups/s, animating (refresh rate + 15)", med["form1"]["wakeups_per_s"], hz + 15, true);
    target("wake-ups/s, minimised", med["minimised"]["wakeups_per_s"], 3, true);
    // A frame against a wake-up: the bare timer wakes 16 times as often as
    // the window, so CPU per second would compare unlike things.
    target("CPU per frame, animating (x a bare wake-up)", ratio("form1", "cpu_per_wakeup_us"), 2.5, true);
    std::printf("  %-46s %10.3f  (the floor frame: a timer painting a square at once)\n",
                "  the floor frame's CPU (x a bare wake-up)", ratio("frames-paint", "cpu_per_wakeup_us"));
    std::printf("  %-46s %10.3f\n", "  Form1's frame (x the floor frame)",
                med["form1"]["cpu_per_wakeup_us"] / med["frames-paint"]["cpu_per_wakeup_us"]);
    target("CPU per wall second, dragging (x bare)", ratio("drag", "cpu_per_wall"), 1.25, true);
    target("exec to first paint (x bare)", ratio("form1", "first_paint_ms"), 1.15, true);
    target("peak RSS over bare (MiB)", med["form1"]["peak_rss_mib"] - med["bare"]["peak_rss_mib"], 2.0, true);
    if (med["minimised"]["minimised"] < 1) std::printf("  (the minimised window was not minimised: no window manager?)\n");

    std::printf("\n{\"window.rounds\":%d,\"window.seconds\":%.0f", rounds, seconds);
    for (const char* mode : modes) {
        for (const char* key : keys) std::printf(",\"%s.%s\":%.4f", mode, key, med[mode][key]);
    }
    std::printf(",\"ratio.cpu_animating\":%.4f,\"ratio.cpu_dragging\":%.4f,\"ratio.cpu_minimised\":%.4f,"
                "\"ratio.first_paint\":%.4f,\"ratio.cpu_per_frame\":%.4f,\"ratio.floor_cpu_per_frame\":%.4f}\n",
                ratio("form1", "cpu_per_wall"), ratio("drag", "cpu_per_wall"), ratio("minimised", "cpu_per_wall"),
                ratio("form1", "first_paint_ms"), ratio("form1", "cpu_per_wakeup_us"),
                ratio("frames-paint", "cpu_per_wakeup_us"));
    return 0;
}

}  // namespace

// Serves as both parent and child: without --mode it drives the rounds, and each process it spawns
// comes back here with --mode and measures.
int main(int argc, char** argv) {
    std::string mode;
    double seconds = 10;
    int rounds = 5;
    // Used when --mode is run by hand without --t0: the first paint is then counted from here, not
    // from before the process was started.
    std::int64_t t0 = nowNs();
    bool frameSources = false;
    bool player = false;
    bool keys = false;
    for (int i = 1; i < argc; ++i) {
        if (std::string(argv[i]) == "--frame-sources") frameSources = true;
        if (std::string(argv[i]) == "--player") player = true;
        if (std::string(argv[i]) == "--keys") keys = true;
    }
    // Flags and values are read in pairs, starting one place later after a switch such as
    // --player, so the switch has to come first. With "--player --rounds 3" the pairs start at
    // --rounds. A last flag without a value is ignored.
    for (int i = 1 + (frameSources || player || keys ? 1 : 0); i + 1 < argc; i += 2) {
        const std::string flag = argv[i];
        if (flag == "--mode") mode = argv[i + 1];
        else if (flag == "--seconds") seconds = std::atof(argv[i + 1]);
        else if (flag == "--rounds") rounds = std::atoi(argv[i + 1]);
        else if (flag == "--t0") t0 = std::atoll(argv[i + 1]);
    }
    // Comes before the drivers, so a spawned child measures and does not spawn further rounds.
    if (!mode.empty()) return measureOne(argc, argv, mode, seconds, t0);
    // On Linux this path names the running program, so the children are the same binary whatever
    // the working directory or the name it was started by.
    if (frameSources) return driveFrameSources("/proc/self/exe", rounds, seconds);
    if (player) return drivePlayer("/proc/self/exe", rounds, seconds);
    if (keys) return driveKeys("/proc/self/exe", rounds);
    return drive("/proc/self/exe", rounds, seconds);
}
