// The real window under stress on a real X server with a window manager
// (Xvfb and openbox): a storm of window resizes from 1 x 1 to 4000 x 4000
// pixels while the timer runs, presses inside with releases far outside,
// releases without presses, and minimise and restore. Every event the
// window gets is followed by a check of the playfield's invariants.
//
//   kullerfeld-x11-stress-test    (DISPLAY set, screen 4096 x 4096)

#include <QApplication>
#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QWindow>
#include <QWindowStateChangeEvent>
#include <QProcess>
#include <QThread>
#include <QtCore/qtestsupport_core.h>
#include <atomic>
#include <cstdio>
#include <random>
#include <thread>

#include "first_paint.h"
#include "form1.h"
#include "support/invariants.h"

using namespace kullerfeld;
using qt::PatienceMs;

namespace {

// Checks the window's playfield after every event delivered anywhere.
class CheckingApplication final : public QApplication {
public:
    using QApplication::QApplication;
    qt::Form1* form = nullptr;
    long checks = 0;
    long broken = 0;
    std::string firstBroken;

    bool notify(QObject* receiver, QEvent* event) override {
        const bool result = QApplication::notify(receiver, event);
        if (form) {
            ++checks;
            const std::string why = testing::brokenInvariant(form->playfield());
            if (!why.empty() && broken++ == 0) firstBroken = why;
        }
        return result;
    }
};

int run(const QStringList& args) {
    QProcess p;
    p.start(QStringLiteral("xdotool"), args);
    p.waitForFinished(60000);
    return p.exitCode();
}

QString output(const QString& program, const QStringList& args) {
    QProcess p;
    p.start(program, args);
    p.waitForFinished(PatienceMs);
    return QString::fromUtf8(p.readAllStandardOutput());
}

// The last step of openbox's start, once it manages the windows there are:
// the keyboard focus on its own window, the one it names on the root
// window. A window shown before then may never be mapped.
bool windowManagerRuns() {
    const QString own = output(QStringLiteral("xprop"), {"-root", "_NET_SUPPORTING_WM_CHECK"}).section("# ", 1).trimmed();
    bool ok = false;
    const qulonglong id = own.toULongLong(&ok, 16);
    return ok && id != 0 && output(QStringLiteral("xdotool"), {"getwindowfocus"}).trimmed().toULongLong() == id;
}

}  // namespace

int main(int argc, char** argv) {
    CheckingApplication app(argc, argv);
    QProcess openbox;
    openbox.start(QStringLiteral("openbox"), {});
    if (!openbox.waitForStarted(5000)) {
        std::printf("FAILED: openbox does not start\n");
        return 1;
    }
    if (!QTest::qWaitFor(windowManagerRuns, PatienceMs)) {
        std::printf("FAILED: openbox does not take over the screen within %d ms\n", PatienceMs);
        return 1;
    }

    qt::Form1 form;
    app.form = &form;
    form.show();
    const QString id = QString::number(form.winId());
    std::atomic<long> resizeEvents{0}, minimised{0}, restored{0};
    // Minimises and restores as the window saw them: changes of its own
    // minimised state from one state change to the next, whatever old
    // state an event names. Every change is kept for a failure's message.
    struct Counter : QObject {
        std::atomic<long>* resizes;
        std::atomic<long>* minimised;
        std::atomic<long>* restored;
        bool wasMinimised = false;
        std::string changes;  // every state change, for a failure's message
        bool eventFilter(QObject* watched, QEvent* e) override {
            if (e->type() == QEvent::Resize) ++*resizes;
            if (e->type() == QEvent::WindowStateChange) {
                const auto* change = static_cast<QWindowStateChangeEvent*>(e);
                const bool isMinimised = static_cast<QWidget*>(watched)->isMinimized();
                changes += " " + std::to_string(int(change->oldState())) + ">" +
                           std::to_string(int(static_cast<QWidget*>(watched)->windowState()));
                if (isMinimised && !wasMinimised) ++*minimised;
                if (!isMinimised && wasMinimised) ++*restored;
                wasMinimised = isMinimised;
            }
            return false;
        }
    } counter;
    counter.resizes = &resizeEvents;
    counter.minimised = &minimised;
    counter.restored = &restored;
    form.installEventFilter(&counter);

    constexpr int Resizes = 1200;
    // The storm starts once the window has painted: on the screen.
    qt::FirstPaint firstPaint(form);
    std::atomic<bool> done{false};
    std::thread storm([&] {
        firstPaint.waitFor();
        std::mt19937 rng(20261213);
        std::uniform_int_distribution<int> size(1, 4000);
        for (int batch = 0; batch < Resizes / 100; ++batch) {
            QStringList args;
            for (int n = 0; n < 100; ++n) {
                const bool extreme = n % 10 == 0;
                const int w = extreme ? (n % 20 == 0 ? 1 : 4000) : size(rng);
                const int h = extreme ? (n % 20 == 0 ? 1 : 4000) : size(rng);
                args << "windowsize" << id << QString::number(w) << QString::number(h) << "sleep" << "0.002";
            }
            run(args);
            // Press inside, release far outside; then a release with no press.
            run({"windowsize", id, "600", "500", "sleep", "0.05", "mousemove", "--window", id, "100", "100",
                 "mousedown", "1", "mousemove", "4090", "4090", "mouseup", "1", "mouseup", "3"});
            if (batch % 3 == 0) {
                // Minimise, and restore once the window has seen it; a busy
                // machine may need the request again.
                const auto until = [&](std::atomic<long>& count, long before, const QStringList& request) {
                    for (int attempt = 0; attempt < 3 && count == before; ++attempt) {
                        run(request);
                        const QDeadlineTimer patience(PatienceMs / 3);
                        while (count == before && !patience.hasExpired()) QThread::msleep(20);
                    }
                };
                until(minimised, minimised, {"windowminimize", "--sync", id});
                until(restored, restored, {"windowactivate", "--sync", id});
            }
        }
        // A busy machine may deliver the last restore late: wait for it
        // before looking.
        const QDeadlineTimer patience(PatienceMs);
        while (restored < minimised && !patience.hasExpired()) QThread::msleep(20);
        run({"windowsize", id, "554", "486"});
        done = true;
    });

    const std::uint64_t ticksBefore = form.ticksRun();
    bool backOnScreen = false;
    QElapsedTimer sinceDone;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&] {
        if (!done) return;
        if (!sinceDone.isValid()) sinceDone.start();
        // Looked at before quitting, which closes the window: once it is
        // back on the screen at the last size asked for, or has had its time.
        backOnScreen = form.isVisible() && form.windowHandle()->isExposed() && !form.isMinimized();
        if ((!backOnScreen || form.size() != QSize(554, 486)) && sinceDone.elapsed() < PatienceMs) return;
        QApplication::quit();
    });
    poll.start(50);
    QApplication::exec();
    storm.join();
    const std::uint64_t ticks = form.ticksRun() - ticksBefore;

    int failures = 0;
    const auto check = [&](bool ok, const std::string& what) {
        std::printf("%s: %s\n", ok ? "ok" : "FAILED", what.c_str());
        failures += !ok;
    };
    check(backOnScreen, "the window is back on the screen after the last restore");
    check(ticks > 1000, "the timer kept running (" + std::to_string(ticks) + " ticks)");
    check(app.broken == 0, "no invariant broken in " + std::to_string(app.checks) + " checks after events" +
                               (app.firstBroken.empty() ? "" : " (first: " + app.firstBroken + ")"));
    // The server and the toolkit fold a burst of size changes into the
    // latest one, so fewer resize events arrive than were asked for.
    check(resizeEvents >= 50, std::to_string(Resizes) + " resizes asked for, " + std::to_string(resizeEvents.load()) +
                                  " resize events reached the window");
    check(minimised >= 4 && restored >= 4, std::to_string(minimised.load()) + " times minimised and " +
                                                std::to_string(restored.load()) +
                                                " times restored (4 of each asked for); state changes (old>new):" +
                                                counter.changes);
    const Playfield& pf = form.playfield();
    check(pf.Slid.Width == pf.ClientWidth && pf.ClientWidth == float(form.width() * 15),
          "the slider spans the final client width");
    app.form = nullptr;  // no more checks while the window is torn down
    openbox.terminate();
    openbox.waitForFinished(3000);
    std::printf("%d passed, %d failed\n", 6 - failures, failures);
    return failures == 0 ? 0 : 1;
}
