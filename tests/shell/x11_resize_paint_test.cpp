// On a real X server (Xvfb): the window is resized 40 times while the ball
// moves fast, then the clock stops, and the pixels the server holds above
// the slider must be a whole paint of the scene the window last showed:
// nothing left behind from an earlier frame.
//
//   kullerfeld-x11-resize-paint-test    (DISPLAY set)

#include <QApplication>
#include <QElapsedTimer>
#include <QPainter>
#include <QProcess>
#include <QScreen>
#include <QThread>
#include <QTimer>
#include <atomic>
#include <cstdio>
#include <thread>

#include "ball_edge.h"

#include "form1.h"
#include "scene_painter.h"
#include "speed_slider.h"
#include "units.h"

using namespace kullerfeld;

namespace {

// Real time until the test stops it; then time stands still, no tick comes
// due, and the frames that follow have nothing new to show.
class StoppableClock final : public shell::MonotonicClock {
public:
    StoppableClock() { elapsed_.start(); }
    [[nodiscard]] shell::Nanoseconds now() const override {
        return start_ + shell::Nanoseconds(stopped_ ? stoppedAt_ : elapsed_.nsecsElapsed());
    }
    void stop() {
        stoppedAt_ = elapsed_.nsecsElapsed();
        stopped_ = true;
    }

private:
    shell::Nanoseconds start_{std::chrono::seconds(1)};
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

}  // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    StoppableClock clock;
    shell::Form1 form(&clock);
    form.show();
    form.slider()->setValue(100);  // fast: many bounces at edges and obstacles
    const QString id = QString::number(form.winId());

    constexpr int Resizes = 40;
    std::atomic<bool> done{false};
    std::thread resizer([&] {
        QThread::msleep(300);
        const char* sizes[][2] = {{"700", "600"}, {"554", "486"}, {"640", "520"}, {"600", "560"}};
        QStringList args;
        for (int n = 0; n < Resizes; ++n) {
            args << "windowsize" << id << sizes[n % 4][0] << sizes[n % 4][1] << "sleep" << "0.25";
        }
        QProcess xdotool;
        xdotool.start(QStringLiteral("xdotool"), args);
        xdotool.waitForFinished(60000);
        done = true;
    });

    int resizeEvents = 0;
    struct Counter : QObject {
        int* count;
        bool eventFilter(QObject*, QEvent* e) override {
            if (e->type() == QEvent::Resize) ++*count;
            return false;
        }
    } counter;
    counter.count = &resizeEvents;
    form.installEventFilter(&counter);

    QImage server;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&] {
        if (!done) return;
        poll.stop();
        clock.stop();
        // A few frames for the last paint to reach the server, then its
        // pixels, read back while the window is still up.
        QTimer::singleShot(400, &app, [&] {
            server = form.screen()->grabWindow(form.winId()).toImage().convertToFormat(QImage::Format_RGB32);
            QApplication::quit();
        });
    });
    poll.start(20);
    QApplication::exec();
    resizer.join();

    check(resizeEvents >= Resizes / 2, QStringLiteral("%1 resizes asked for, %2 reached the window")
                                           .arg(Resizes).arg(resizeEvents));
    check(form.ticksRun() > 5000, QStringLiteral("the ball moved all along (%1 ticks)").arg(form.ticksRun()));
    check(form.shownScene() == pacing::Scene::of(form.playfield()), "the last frame shows the last state");

    QImage whole(server.size(), QImage::Format_RGB32);
    {
        QPainter painter(&whole);
        shell::paintScene(painter, form.shownScene(), form.palette().color(QPalette::WindowText), 1.0, form.rect());
    }
    const int rows = std::min(server.height(), form.slider()->geometry().top());
    int differing = 0;
    QString first;
    for (int y = 0; y < rows; ++y) {
        for (int x = 0; x < server.width(); ++x) {
            if (server.pixel(x, y) == whole.pixel(x, y)) continue;
            // The ball is copied onto whole pixels: its edge may differ.
            if (kullerfeld::testing::onBallEdge(shell::toPixels(form.shownScene().Ball), QPointF(x + 0.5, y + 0.5), 1.0)) {
                continue;
            }
            if (differing++ == 0) {
                first = QStringLiteral(" (first at %1, %2: %3 on the server, %4 in the scene)")
                            .arg(x).arg(y).arg(server.pixelColor(x, y).name(), whole.pixelColor(x, y).name());
            }
        }
    }
    check(server.size() == form.size(), QStringLiteral("the server holds the window at %1 x %2")
                                            .arg(server.width()).arg(server.height()));
    check(differing == 0, QStringLiteral("the server's pixels above the slider are the shown scene: %1 differ%2")
                              .arg(differing).arg(first));
    std::printf("%d passed, %d failed\n", passed, failed);
    return failed == 0 ? 0 : 1;
}
