// On a real X server (Xvfb): the window is resized 40 times while the ball
// moves fast, then the clock stops, and the pixels the server holds above
// the slider must be a whole paint of the scene the window last showed:
// nothing left behind from an earlier frame.
//
//   kullerfeld-x11-resize-paint-test    (DISPLAY set)

#include <QApplication>
#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QPainter>
#include <QProcess>
#include <QResizeEvent>
#include <QScreen>
#include <QThread>
#include <QTimer>
#include <atomic>
#include <cstdio>
#include <thread>

#include "ball_edge.h"

#include "first_paint.h"
#include "form1.h"
#include "scene_painter.h"
#include "speed_slider.h"
#include "units.h"

using namespace kullerfeld;
using qt::PatienceMs;

namespace {

// Real time until the test stops it; then time stands still, no tick comes
// due, and the frames that follow have nothing new to show.
class StoppableClock final : public qt::MonotonicClock {
public:
    StoppableClock() { elapsed_.start(); }
    [[nodiscard]] qt::Nanoseconds now() const override {
        return start_ + qt::Nanoseconds(stopped_ ? stoppedAt_ : elapsed_.nsecsElapsed());
    }
    void stop() {
        stoppedAt_ = elapsed_.nsecsElapsed();
        stopped_ = true;
    }

private:
    qt::Nanoseconds start_{std::chrono::seconds(1)};
    QElapsedTimer elapsed_;
    qint64 stoppedAt_ = 0;
    bool stopped_ = false;
};

int passed = 0;
int failed = 0;

void check(bool ok, const QString& what) {
    std::printf("%s: %s\n", ok ? "ok" : "FAILED", qPrintable(what));
    ++(ok ? passed : failed);
}

// How many of the server's pixels above the slider differ from a whole
// paint of the scene the window last showed, and the first of them.
int differingPixels(const qt::Form1& form, const QImage& server, QString& first) {
    QImage whole(server.size(), QImage::Format_RGB32);
    {
        QPainter painter(&whole);
        qt::paintScene(painter, form.shownScene(), form.palette().color(QPalette::WindowText), 1.0, form.rect());
    }
    const int rows = std::min(server.height(), form.slider()->geometry().top());
    int differing = 0;
    for (int y = 0; y < rows; ++y) {
        for (int x = 0; x < server.width(); ++x) {
            if (server.pixel(x, y) == whole.pixel(x, y)) continue;
            // The ball is copied onto whole pixels: its edge may differ.
            if (kullerfeld::testing::onBallEdge(qt::toPixels(form.shownScene().Ball), QPointF(x + 0.5, y + 0.5), 1.0)) {
                continue;
            }
            if (differing++ == 0) {
                first = QStringLiteral(" (first at %1, %2: %3 on the server, %4 in the scene)")
                            .arg(x).arg(y).arg(server.pixelColor(x, y).name(), whole.pixelColor(x, y).name());
            }
        }
    }
    return differing;
}

}  // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    StoppableClock clock;
    qt::Form1 form(&clock);
    form.show();
    form.slider()->setValue(100);  // fast: many bounces at edges and obstacles
    const QString id = QString::number(form.winId());

    constexpr int Resizes = 40;
    std::atomic<int> resizeEvents{0};
    std::atomic<int> width{0}, height{0};  // as the last resize event said
    struct Counter : QObject {
        std::atomic<int>* count;
        std::atomic<int>* width;
        std::atomic<int>* height;
        bool eventFilter(QObject*, QEvent* e) override {
            if (e->type() == QEvent::Resize) {
                const QSize size = static_cast<QResizeEvent*>(e)->size();
                *width = size.width();
                *height = size.height();
                ++*count;
            }
            return false;
        }
    } counter;
    counter.count = &resizeEvents;
    counter.width = &width;
    counter.height = &height;
    form.installEventFilter(&counter);

    // The window's wake-ups, counted: the first after the clock stops runs
    // every tick still due.
    const auto* frameTimer = form.findChild<QTimer*>(QStringLiteral("FrameTimer"));
    if (!frameTimer) {
        std::printf("FAILED: the window has no frame timer to watch\n");
        return 1;
    }
    int wakeUps = 0;
    QObject::connect(frameTimer, &QTimer::timeout, [&] { ++wakeUps; });

    // The resizes start once the window has painted: on the screen.
    qt::FirstPaint firstPaint(form);
    std::atomic<bool> done{false};
    std::thread resizer([&] {
        firstPaint.waitFor();
        const int sizes[][2] = {{700, 600}, {554, 486}, {640, 520}, {600, 560}};
        for (int n = 0; n < Resizes; ++n) {
            const int w = sizes[n % 4][0];
            const int h = sizes[n % 4][1];
            QProcess xdotool;
            xdotool.start(QStringLiteral("xdotool"),
                          {"windowsize", id, QString::number(w), QString::number(h)});
            xdotool.waitForFinished(PatienceMs);
            // Each size reaches the window before the next is asked for,
            // and the ball flies a quarter of a second at it.
            const QDeadlineTimer patience(PatienceMs);
            while ((width != w || height != h) && !patience.hasExpired()) QThread::msleep(5);
            if (width != w || height != h) {
                std::printf("gave up after %d ms waiting for the resize to %d x %d\n", PatienceMs, w, h);
                break;
            }
            QThread::msleep(250);
        }
        done = true;
    });

    QImage server;
    QElapsedTimer sinceStopped;
    int wakeUpsBeforeStop = 0;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&] {
        if (!done) return;
        if (!sinceStopped.isValid()) {
            clock.stop();
            sinceStopped.start();
            wakeUpsBeforeStop = wakeUps;
        }
        // The server's pixels, read back while the window is still up, once
        // a frame after the stop has shown the last state and its paint has
        // reached the server (or they have had their time).
        server = form.screen()->grabWindow(form.winId()).toImage().convertToFormat(QImage::Format_RGB32);
        QString first;
        const bool shown = wakeUps > wakeUpsBeforeStop && form.shownScene() == drawing::Scene::of(form.playfield()) &&
                           server.size() == form.size() && differingPixels(form, server, first) == 0;
        if (!shown && sinceStopped.elapsed() < PatienceMs) return;
        poll.stop();
        QApplication::quit();
    });
    poll.start(20);
    QApplication::exec();
    resizer.join();

    check(resizeEvents >= Resizes / 2, QStringLiteral("%1 resizes asked for, %2 reached the window")
                                           .arg(Resizes).arg(resizeEvents.load()));
    check(form.ticksRun() > 5000, QStringLiteral("the ball moved all along (%1 ticks)").arg(form.ticksRun()));
    check(form.shownScene() == drawing::Scene::of(form.playfield()), "the last frame shows the last state");

    QString first;
    const int differing = differingPixels(form, server, first);
    check(server.size() == form.size(), QStringLiteral("the server holds the window at %1 x %2")
                                            .arg(server.width()).arg(server.height()));
    check(differing == 0, QStringLiteral("the server's pixels above the slider are the shown scene: %1 differ%2")
                              .arg(differing).arg(first));
    std::printf("%d passed, %d failed\n", passed, failed);
    return failed == 0 ? 0 : 1;
}
