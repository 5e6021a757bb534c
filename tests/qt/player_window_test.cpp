// The player window on Qt's offscreen platform, at scale factors 1 and 2:
// what it shows at a time is the game window's painting of the state there,
// each key moves the time or the speed as a media player's would, and the
// transport bar says the time and the closing check.

#include <QtTest>

#include <QAccessible>
#include <QLabel>
#include <QLayout>
#include <QSlider>
#include <QStyle>
#include <QToolButton>
#include <cmath>
#include <map>
#include <optional>

#include "ball_edge.h"
#include "manual_time.h"
#include "help_checks.h"
#include "player_view.h"
#include "time_display.h"
#include "player_window.h"
#include "transport_layout.h"
#include "player/bar_layout.h"
#include "player/key_sequence_table.h"
#include "window_icon.h"
#include "scene_painter.h"
#include "script_file.h"
#include "support/recorded_session.h"
#include "units.h"
#include "playfield/design.h"

using namespace kullerfeld;
using namespace kullerfeld::qt;
using testing::ManualClock;
using testing::ManualFrames;
using testing::recordedSession;
using namespace std::chrono_literals;

namespace {

player::Player load(const std::string& text) {
    player::Player::Loaded loaded = player::Player::load(text);
    if (!loaded.player) qFatal("the test's script does not load: %s", loaded.error.c_str());
    return std::move(*loaded.player);
}

}  // namespace

class PlayerWindowTest : public QObject {
    Q_OBJECT

private:
    ManualClock clock_;
    ManualFrames frames_;

    std::unique_ptr<PlayerWindow> open(const player::PlayerStart& start, const std::string& text = recordedSession()) {
        auto w = std::make_unique<PlayerWindow>(load(text), QStringLiteral("session.replay"), start, &clock_,
                                                &frames_);
        w->show();
        if (!QTest::qWaitForWindowExposed(w.get())) qFatal("the player did not show");
        return w;
    }

private slots:
    void captionNamesTheFileAndTheIconIsTheRecordings() {
        const auto w = open({0, 1, true});
        QCOMPARE(w->windowTitle(), QStringLiteral("Kullerfeld \u2013 session.replay"));
        QCOMPARE(w->windowIcon().availableSizes().value(0), QSize(32, 32));
        const QImage shown = w->windowIcon().pixmap(QSize(32, 32), 1.0).toImage().convertToFormat(QImage::Format_ARGB32);
        QCOMPARE(shown, recordingIconImage().convertToFormat(QImage::Format_ARGB32));
        QVERIFY(shown != windowIconImage().convertToFormat(QImage::Format_ARGB32));
    }

    // The view at a time equals a whole paint of the state there, away from
    // the pointer drawn over it; beyond the recorded client area it is grey.
    void viewIsTheGamesPaintingOfTheStateAtTheTime_data() {
        QTest::addColumn<double>("seconds");
        QTest::newRow("start") << 0.0;
        QTest::newRow("during the drag") << 1.15;
        QTest::newRow("after the window shrank") << 3.5;
        QTest::newRow("after the double-click") << 4.2;
    }
    // Where `shown` (the view's pixels) differs from a whole paint of the
    // state at the player's position, away from the pointer and the
    // slider drawn over it: empty when nowhere.
    static QString differsFromTheState(PlayerWindow& w, const QImage& shown) {
        const player::Position at = w.position();
        const Playfield& pf = w.player().state(at);
        const double dpr = w.view()->devicePixelRatioF();
        QImage whole(shown.size(), QImage::Format_RGB32);
        whole.setDevicePixelRatio(dpr);
        whole.fill(QColor(128, 128, 128));
        {
            QPainter painter(&whole);
            const QRect client(0, 0, qRound(toPixels(pf.ClientWidth)), qRound(toPixels(pf.ClientHeight)));
            painter.setClipRect(client);
            paintScene(painter, drawing::Scene::of(pf), w.palette().color(QPalette::WindowText), dpr, client);
        }
        const player::Pointer pointer = w.player().pointer(at);
        const QRectF pointerBox = QRectF(toPixels(pointer.x) - 24, toPixels(pointer.y) - 24, 48, 48);
        const QRectF slider = toPixels(pf.Slid).adjusted(-1, -1, 1, 1);
        // The ball is copied to whole device pixels; where the game's lies
        // between them its smoothed edge and its outline's inner edge differ.
        const QRectF ball = toPixels(pf.Ball);
        int compared = 0;
        for (int y = 0; y < shown.height(); ++y) {
            for (int x = 0; x < shown.width(); ++x) {
                const QPointF p(x / dpr, y / dpr);
                if ((pointer.known && pointerBox.contains(p)) || slider.contains(p)) continue;
                if (testing::onBallEdge(ball, QPointF(x + 0.5, y + 0.5) / dpr, dpr)) continue;
                ++compared;
                if (shown.pixel(x, y) != whole.pixel(x, y)) {
                    return QStringLiteral("at %1 ms device pixel (%2, %3) shows %4, the state has %5")
                        .arg(at.ticks).arg(x).arg(y).arg(shown.pixelColor(x, y).name(), whole.pixelColor(x, y).name());
                }
            }
        }
        return compared > shown.width() * shown.height() / 2 ? QString() : QStringLiteral("too little compared");
    }

    void viewIsTheGamesPaintingOfTheStateAtTheTime() {
        QFETCH(double, seconds);
        const auto w = open({seconds, 1, true});
        // 1:1 even where the test's small offscreen screen made the player
        // draw everything smaller.
        w->view()->setShrink(1);
        const QString differs =
            differsFromTheState(*w, w->view()->grab().toImage().convertToFormat(QImage::Format_RGB32));
        QVERIFY2(differs.isEmpty(), qPrintable(differs));
    }

    // Playing repaints only what changed, frame by frame: what the screen
    // holds is still the whole state at the time shown, as soon as the
    // frame is done (it paints at once, with no paint of Qt's to wait for).
    void theScreenHoldsTheStateWhilePlaying() {
        const auto w = open({0.7, 16, false});
        if (w->view()->shrink() != 1) QSKIP("the offscreen screen is too small to hold the view at 1:1");
        for (int frame = 0; frame < 40; ++frame) {
            QCoreApplication::processEvents();
            clock_.advance(5ms);
            frames_.fireWhenDue(clock_);
            const QRect view(w->view()->mapTo(w.get(), QPoint(0, 0)), w->view()->size());
            const double dpr = w->devicePixelRatioF();
            const QImage screen = w->screen()->grabWindow(w->winId()).toImage().copy(
                QRectF(QPointF(view.topLeft()) * dpr, QSizeF(view.size()) * dpr).toRect()).convertToFormat(QImage::Format_RGB32);
            QImage shown = screen;
            shown.setDevicePixelRatio(dpr);
            const QString differs = differsFromTheState(*w, shown);
            QVERIFY2(differs.isEmpty(), qPrintable(differs));
        }
    }

    // A seek or a step is on the screen when its key returns, before any
    // frame: the player paints its outcome at once.
    void aKeysOutcomeIsOnTheScreenAtOnce_data() {
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("modifiers");
        QTest::newRow("Right a second on") << int(Qt::Key_Right) << 0;
        QTest::newRow("Shift+Right a tick on") << int(Qt::Key_Right) << int(Qt::ShiftModifier);
        QTest::newRow(". to the next event") << int(Qt::Key_Period) << 0;
        QTest::newRow("End to the end") << int(Qt::Key_End) << 0;
    }
    void aKeysOutcomeIsOnTheScreenAtOnce() {
        QFETCH(int, key);
        QFETCH(int, modifiers);
        const auto w = open({0.7, 1, true});
        if (w->view()->shrink() != 1) QSKIP("the offscreen screen is too small to hold the view at 1:1");
        QCoreApplication::processEvents();
        const auto before = w->position().ticks;
        const int requests = frames_.requests();
        QTest::keyClick(w.get(), Qt::Key(key), Qt::KeyboardModifiers(modifiers));
        QVERIFY(w->position().ticks != before);
        const QRect view(w->view()->mapTo(w.get(), QPoint(0, 0)), w->view()->size());
        const double dpr = w->devicePixelRatioF();
        QImage shown = w->screen()->grabWindow(w->winId()).toImage().copy(
            QRectF(QPointF(view.topLeft()) * dpr, QSizeF(view.size()) * dpr).toRect()).convertToFormat(QImage::Format_RGB32);
        shown.setDevicePixelRatio(dpr);
        const QString differs = differsFromTheState(*w, shown);
        QVERIFY2(differs.isEmpty(), qPrintable(differs));
        // Asked for at most one wake-up, and none has been served.
        QVERIFY(frames_.requests() <= requests + 1);
    }

    // The recorded pointer at its recorded place, over everything, and the
    // recorded slider as a disabled slider of its recorded place and value.
    void pointerAndSliderAsRecorded_data() {
        QTest::addColumn<double>("seconds");
        QTest::newRow("before the first move") << 0.5;
        QTest::newRow("a button held during the drag") << 1.15;
        QTest::newRow("after the slider changed") << 2.5;
        QTest::newRow("just after the double-click") << 3.6;
    }
    void pointerAndSliderAsRecorded() {
        QFETCH(double, seconds);
        const auto w = open({seconds, 1, true});
        w->view()->setShrink(1);
        w->view()->resize(w->view()->sizeHint());  // the offscreen screen may be too small for 1:1
        const QImage shown = w->view()->grab().toImage().convertToFormat(QImage::Format_RGB32);
        const double dpr = w->view()->devicePixelRatioF();
        const Playfield& pf = w->player().state(w->position());

        QSlider recorded(Qt::Horizontal);
        recorded.setRange(design::SlidMin, design::SlidMax);
        recorded.setTickPosition(QSlider::TicksBelow);
        recorded.setTickInterval(design::SlidLargeChange);
        recorded.setEnabled(false);
        recorded.resize(toPixels(pf.Slid).toRect().size());
        recorded.setValue(pf.Value);
        const QImage slider = recorded.grab().toImage().convertToFormat(QImage::Format_RGB32);
        const QPoint at = (toPixels(pf.Slid).toRect().topLeft() * dpr);
        const player::Pointer pointer = w->player().pointer(w->position());
        const QRectF pointerBox(toPixels(pointer.x) - 24, toPixels(pointer.y) - 24, 48, 48);
        for (int y = 0; y < slider.height(); ++y) {
            for (int x = 0; x < slider.width(); ++x) {
                if (pointer.known && pointerBox.contains(QPointF(at.x() + x, at.y() + y) / dpr)) continue;
                QCOMPARE(shown.pixelColor(at.x() + x, at.y() + y).name(), slider.pixelColor(x, y).name());
            }
        }
        // Inside the arrow's body, below and right of its tip.
        if (pointer.known) {
            const QPoint body = (QPointF(toPixels(pointer.x) + 2, toPixels(pointer.y) + 9) * dpr).toPoint();
            QCOMPARE(shown.pixelColor(body), QColor(Qt::black));
        }
    }

    // The time repainted character by character while playing shows on the
    // screen just what a fresh paint of the same text shows, as soon as the
    // frame is done.
    void timeOnTheScreenIsTheWholeText() {
        const auto w = open({0.2, 1, false});
        auto* time = w->findChild<TimeDisplay*>(QStringLiteral("Time"));
        for (int frame = 0; frame < 30; ++frame) {
            QCoreApplication::processEvents();
            clock_.advance(37ms);  // every digit changes now and then
            frames_.fireWhenDue(clock_);
        }
        QCOMPARE(time->text(), QStringLiteral("0:01.310 / 0:05.000"));
        const double dpr = w->devicePixelRatioF();
        const QImage whole = w->screen()->grabWindow(w->winId()).toImage();
        if (whole.size() != (QSizeF(w->size()) * dpr).toSize()) QSKIP("this screen grab has no device pixels");
        const QRect place(time->mapTo(w.get(), QPoint(0, 0)), time->size());
        const QImage screen = whole.copy(
            QRectF(QPointF(place.topLeft()) * dpr, QSizeF(place.size()) * dpr).toRect()).convertToFormat(QImage::Format_RGB32);
        TimeDisplay fresh(QStringLiteral("0:00.000 / 0:00.000"));
        fresh.resize(time->size());
        fresh.setText(time->text());
        QCOMPARE(screen, fresh.grab().toImage().convertToFormat(QImage::Format_RGB32));
    }

    // Playing, it wakes once per display frame; paused, once a second.
    void wakesPerFrameOnlyWhilePlaying() {
        const auto w = open({1, 1, false});
        frames_.fireWhenDue(clock_);
        QVERIFY(frames_.requested());
        QVERIFY(*frames_.requested() - clock_.now() <= 17ms);
        QTest::keyClick(w.get(), Qt::Key_Space);
        frames_.fireWhenDue(clock_);
        QCOMPARE(*frames_.requested() - clock_.now(), qt::Nanoseconds(1s));
    }

    void keys_data() {
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("modifiers");
        QTest::addColumn<double>("startSeconds");
        QTest::addColumn<qulonglong>("time");
        QTest::addColumn<bool>("playing");
        QTest::addColumn<double>("speed");
        QTest::newRow("Space plays") << int(Qt::Key_Space) << 0 << 2.0 << 2000ull << true << 1.0;
        QTest::newRow("K plays") << int(Qt::Key_K) << 0 << 2.0 << 2000ull << true << 1.0;
        QTest::newRow("Left a second back") << int(Qt::Key_Left) << 0 << 2.0 << 1000ull << false << 1.0;
        QTest::newRow("Right a second on") << int(Qt::Key_Right) << 0 << 2.0 << 3000ull << false << 1.0;
        QTest::newRow("Shift+Left a tick back") << int(Qt::Key_Left) << int(Qt::ShiftModifier) << 2.0 << 1999ull << false << 1.0;
        QTest::newRow("Shift+Right a tick on") << int(Qt::Key_Right) << int(Qt::ShiftModifier) << 2.0 << 2001ull << false << 1.0;
        QTest::newRow("J ten seconds back, not before 0") << int(Qt::Key_J) << 0 << 2.0 << 0ull << false << 1.0;
        QTest::newRow("L ten seconds on, not past the end") << int(Qt::Key_L) << 0 << 2.0 << 5000ull << false << 1.0;
        QTest::newRow("[ slower") << int(Qt::Key_BracketLeft) << 0 << 2.0 << 2000ull << false << 0.5;
        QTest::newRow("] faster") << int(Qt::Key_BracketRight) << 0 << 2.0 << 2000ull << false << 2.0;
        QTest::newRow("Home to the start") << int(Qt::Key_Home) << 0 << 2.0 << 0ull << false << 1.0;
        QTest::newRow("End to the end") << int(Qt::Key_End) << 0 << 2.0 << 5000ull << false << 1.0;
        QTest::newRow("7 to 70 %") << int(Qt::Key_7) << 0 << 2.0 << 3500ull << false << 1.0;
        QTest::newRow("0 to 0 %") << int(Qt::Key_0) << 0 << 2.0 << 0ull << false << 1.0;
        QTest::newRow(". to the next event") << int(Qt::Key_Period) << 0 << 2.0 << 3000ull << false << 1.0;
        QTest::newRow(", to the previous event") << int(Qt::Key_Comma) << 0 << 2.0 << 1200ull << false << 1.0;
    }
    void keys() {
        QFETCH(int, key);
        QFETCH(int, modifiers);
        QFETCH(double, startSeconds);
        QFETCH(qulonglong, time);
        QFETCH(bool, playing);
        QFETCH(double, speed);
        const auto w = open({startSeconds, 1, true});
        QTest::keyClick(w.get(), Qt::Key(key), Qt::KeyboardModifiers(modifiers));
        QCOMPARE(qulonglong(w->position().ticks), time);
        QCOMPARE(w->playback().playing(), playing);
        QCOMPARE(w->playback().speed(), speed);
    }

    // Stepping by events from the start visits every line but the ticks,
    // in order, and back again.
    void commaAndPeriodVisitEveryEvent() {
        const auto w = open({0, 1, true});
        const std::size_t events = w->player().events().size();
        QCOMPARE(w->position().events, std::size_t{1});  // the first window line runs at 0
        for (std::size_t k = 1; k < events; ++k) {
            QTest::keyClick(w.get(), Qt::Key_Period);
            QCOMPARE(w->position().events, k + 1);
            QCOMPARE(w->position().ticks, w->player().events()[k].time);
        }
        for (std::size_t k = events; k-- > 1;) {
            QTest::keyClick(w.get(), Qt::Key_Comma);
            QCOMPARE(w->position().events, k);
        }
    }

    // Playing follows the clock at the speed chosen, frame by frame, and
    // stops at the end.
    void playingFollowsTheClockAtItsSpeed() {
        const auto w = open({1, 4, false});
        frames_.fireWhenDue(clock_);
        clock_.advance(250ms);
        frames_.fireWhenDue(clock_);
        QCOMPARE(qulonglong(w->position().ticks), 2000ull);  // 250 ms at 4x from 1 s
        clock_.advance(10s);
        frames_.fireWhenDue(clock_);
        QCOMPARE(qulonglong(w->position().ticks), 5000ull);
        QVERIFY(!w->playback().playing());
    }

    // How it starts: where --at puts it, playing unless --paused; at or past
    // the end it shows the end and stands there, however many frames come.
    void startsWhereAndHowTheCommandLineSays_data() {
        QTest::addColumn<double>("atSeconds");
        QTest::addColumn<bool>("paused");
        QTest::addColumn<bool>("playing");
        QTest::addColumn<qulonglong>("time");  // after a second of frames
        QTest::newRow("from the start") << 0.0 << false << true << 1000ull;
        QTest::newRow("from inside") << 2.5 << false << true << 3500ull;
        QTest::newRow("paused inside") << 2.5 << true << false << 2500ull;
        QTest::newRow("at exactly the end") << 5.0 << false << false << 5000ull;
        QTest::newRow("past the end") << 30.0 << false << false << 5000ull;
        QTest::newRow("far past the end") << 99999.0 << false << false << 5000ull;
        QTest::newRow("paused past the end") << 99999.0 << true << false << 5000ull;
    }
    void startsWhereAndHowTheCommandLineSays() {
        QFETCH(double, atSeconds);
        QFETCH(bool, paused);
        QFETCH(bool, playing);
        QFETCH(qulonglong, time);
        const auto w = open({atSeconds, 1, paused});
        QCOMPARE(w->playback().playing(), playing);
        const qt::Nanoseconds end = clock_.now() + 1s;
        while (frames_.requested() && *frames_.requested() < end) frames_.fireWhenDue(clock_);
        clock_.advance(end - clock_.now());
        frames_.fire();
        QCOMPARE(qulonglong(w->position().ticks), time);
        QCOMPARE(w->playback().playing(), playing);
        QCOMPARE(w->findChild<QToolButton*>(QStringLiteral("PlayPause"))->toolTip(),
                 playing ? QStringLiteral("Pause (Space, K)") : QStringLiteral("Play (Space, K)"));
        // What shows is that time: the view and the bar's time and handle.
        QCOMPARE(w->view()->shown(), player::Frame::at(w->player(), w->position()));
        QCOMPARE(w->findChild<TimeDisplay*>(QStringLiteral("Time"))->text(),
                 QString::fromStdString(player::formatTime(time)) + QStringLiteral(" / 0:05.000"));
        const auto* handle = w->findChild<QSlider*>(QStringLiteral("Position"));
        QCOMPARE(handle->value(), int(double(time) / 5000 * handle->maximum()));
    }

    void escapeCloses() {
        const auto w = open({0, 1, true});
        QTest::keyClick(w.get(), Qt::Key_Escape);
        QVERIFY(!w->isVisible());
    }

    // F1 in a player, from any of its controls, shows the same help as the
    // game's; the player goes on meanwhile.
    void f1ShowsTheHelp() {
        const auto w = open({0, 1, true});
        QTest::keyClick(w->findChild<QSlider*>(QStringLiteral("Position")), Qt::Key_F1);
        QWidget* help = qt::helpOnceOpen();
        qt::checkHelp(help);
        if (QTest::currentTestFailed()) return;
        QVERIFY(w->isVisible());
        qt::keyClosesHelp(help, Qt::Key_Escape);
        QVERIFY(w->isVisible());
    }

    // Ctrl+W closes the window it is pressed in, from any of its controls;
    // Ctrl+Q every window. A player takes neither as one of its own keys.
    void ctrlWClosesItsWindowAndCtrlQEveryWindow() {
        const auto first = open({0, 1, true});
        const auto second = open({0, 1, true});
        const auto third = open({0, 1, true});
        const std::uint64_t before = second->position().ticks;
        QTest::keyClick(first.get(), Qt::Key_W, Qt::ControlModifier);
        QTRY_VERIFY_WITH_TIMEOUT(!first->isVisible(), 20000);
        QVERIFY(second->isVisible() && third->isVisible());
        QTest::keyClick(second->findChild<QSlider*>(QStringLiteral("Position")), Qt::Key_Q, Qt::ControlModifier);
        QTRY_VERIFY_WITH_TIMEOUT(!second->isVisible() && !third->isVisible(), 20000);
        QCOMPARE(second->position().ticks, before);
    }

    // A recording made elsewhere (the page's browser test hands one in by
    // KULLERFELD_PLAY_FILE) plays to its end and its closing check holds.
    void aRecordingFromOutsidePlaysToItsCheck() {
        const QByteArray path = qgetenv("KULLERFELD_PLAY_FILE");
        if (path.isEmpty()) QSKIP("no recording handed in");
        LoadedScript script = loadScriptFile(path.toStdString());
        QVERIFY2(script.player.has_value(), script.error.c_str());
        PlayerWindow w(std::move(*script.player), QStringLiteral("outside.replay"), {1e9, 1, true}, &clock_, &frames_);
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        QCOMPARE(w.position().ticks, w.playback().duration());
        QCOMPARE(w.findChild<QLabel*>(QStringLiteral("Verdict"))->text(), QStringLiteral("matches the recorded end"));
    }

    // The check in words, and the differing fields by the dump's names in
    // its tooltip.
    void transportBarSaysTheTimeAndTheCheck_data() {
        QTest::addColumn<QString>("closing");
        QTest::addColumn<QString>("verdict");
        QTest::addColumn<QString>("tip");
        QTest::newRow("matches") << QString() << QStringLiteral("matches the recorded end") << QStringLiteral("matches");
        QTest::newRow("differs") << QStringLiteral("expect {\"SpeedX\": 3, \"Value\": 40}\n")
                                 << QStringLiteral("differs from the recorded end in the speed")
                                 << QStringLiteral("differs: SpeedX");
        QTest::newRow("differs in things of several fields")
            << QStringLiteral("expect {\"SpeedY\": 12345, \"Hind1\": [0, 0, 1, 1], \"SpeedX\": 3, "
                              "\"Ball\": [0, 0, 1, 1], \"OuterWidth\": 1, \"ClientHeight\": 1}\n")
            << QStringLiteral("differs from the recorded end in the window's size, the ball, the yellow obstacle, "
                              "the speed")
            << QStringLiteral("differs: ClientHeight, OuterWidth, Ball, Hind1, SpeedX, SpeedY");
        QTest::newRow("absent") << QStringLiteral("# no check\n") << QStringLiteral("no closing check")
                                << QStringLiteral("no closing check");
    }
    void transportBarSaysTheTimeAndTheCheck() {
        QFETCH(QString, closing);
        QFETCH(QString, verdict);
        QFETCH(QString, tip);
        const std::string text = closing.isNull() ? recordedSession() : recordedSession(closing.toUtf8().constData());
        const auto w = open({1.5, 1, true}, text);
        QCOMPARE(w->findChild<TimeDisplay*>(QStringLiteral("Time"))->text(), QStringLiteral("0:01.500 / 0:05.000"));
        auto* check = w->findChild<QLabel*>(QStringLiteral("Verdict"));
        QCOMPARE(check->text(), verdict);
        QCOMPARE(check->toolTip(), tip);
        QCOMPARE(w->findChild<QLabel*>(QStringLiteral("Speed"))->text(), QStringLiteral("1\u00d7"));
        // What screen readers read of it: the words, and what it is.
        QAccessibleInterface* readable = QAccessible::queryAccessibleInterface(check);
        QVERIFY(readable);
        QCOMPARE(readable->text(QAccessible::Name), verdict);
        QCOMPARE(readable->text(QAccessible::Description), QStringLiteral("Closing check"));
    }

    // Each control of the bar names its keys, to the eye in its tooltip and
    // to screen readers in its name (for a label, whose name is its text,
    // in its description); the play button's tooltip says what a press
    // does now.
    void transportBarNamesEachControlsKeys() {
        const auto w = open({1.5, 1, true});
        struct Expected {
            const char* object;
            QAccessible::Text said;
            QString accessible;
            QString tip;
        };
        const Expected expected[] = {
            {"PlayPause", QAccessible::Name, QStringLiteral("Play or pause (Space, K)"), QStringLiteral("Play (Space, K)")},
            {"Position", QAccessible::Name, QStringLiteral("Position (Left, Right, J, L, Home, End)"),
             QStringLiteral("Position (Left, Right, J, L, Home, End)")},
            {"Time", QAccessible::Description, QStringLiteral("Time (Comma, Full stop)"),
             QStringLiteral("Time (Comma, Full stop)")},
            {"Speed", QAccessible::Description, QStringLiteral("Speed ([, ])"), QStringLiteral("Speed ([, ])")},
            {"TakeOver", QAccessible::Name, QStringLiteral("Take over (T)"), QStringLiteral("Take over (T)")},
        };
        for (const Expected& e : expected) {
            auto* control = w->findChild<QWidget*>(QLatin1String(e.object));
            QVERIFY2(control, e.object);
            QCOMPARE(control->toolTip(), e.tip);
            QAccessibleInterface* readable = QAccessible::queryAccessibleInterface(control);
            QVERIFY2(readable, e.object);
            QCOMPARE(readable->text(e.said), e.accessible);
        }
        // Playing, the play button pauses; its name stays.
        auto* play = w->findChild<QToolButton*>(QStringLiteral("PlayPause"));
        QTest::keyClick(w.get(), Qt::Key_K);
        QTRY_COMPARE_WITH_TIMEOUT(play->toolTip(), QStringLiteral("Pause (Space, K)"), 20000);
        QCOMPARE(QAccessible::queryAccessibleInterface(play)->text(QAccessible::Name),
                 QStringLiteral("Play or pause (Space, K)"));
        play->click();
        QTRY_COMPARE_WITH_TIMEOUT(play->toolTip(), QStringLiteral("Play (Space, K)"), 20000);
    }

    // Where room is short the bar takes a second row and the closing check
    // wraps: every part shows whole, apart from the others, inside the
    // bar's margins at either side and below.
    void transportBarShowsWholeWhereRoomIsShort_data() {
        QTest::addColumn<QString>("closing");
        QTest::addColumn<int>("width");
        const QString many = QStringLiteral(
            "expect {\"ClientWidth\": 1, \"ClientHeight\": 1, \"OuterWidth\": 1, \"OuterHeight\": 1, \"Pointer\": 9, "
            "\"SpeedX\": 3, \"SpeedY\": 3, \"DragIndex\": 7, \"Value\": 41}\n");
        for (const int width : {320, 390, 554}) {
            QTest::addRow("matches, %d px", width) << QString() << width;
            QTest::addRow("differs in many fields, %d px", width) << many << width;
        }
    }
    void transportBarShowsWholeWhereRoomIsShort() {
        QFETCH(QString, closing);
        QFETCH(int, width);
        const std::string text = closing.isNull() ? recordedSession() : recordedSession(closing.toUtf8().constData());
        const auto w = open({1.5, 1, true}, text);
        QVERIFY2(w->minimumSize().width() <= width, qPrintable(QString::number(w->minimumSize().width())));
        w->resize(width, std::max(300, w->minimumSize().height()));
        QTRY_COMPARE(w->width(), width);
        QCoreApplication::processEvents();

        const auto* verdict = w->findChild<QLabel*>(QStringLiteral("Verdict"));
        QCOMPARE(verdict->text(), closing.isNull() ? QStringLiteral("matches the recorded end")
                                                   : QStringLiteral("differs from the recorded end in the window's "
                                                                    "size, the speed slider, the pointer, the speed, "
                                                                    "the drag"));
        const int left = player::BarSideMargin, right = player::BarSideMargin, bottom = player::BarEndMargin;

        QList<QWidget*> parts;
        for (const char* name : {"PlayPause", "Position", "Time", "Speed", "Verdict", "TakeOver"}) {
            auto* part = w->findChild<QWidget*>(QLatin1String(name));
            QVERIFY2(part && part->isVisible(), name);
            parts.append(part);
        }
        const QRect room = w->rect().adjusted(left, 0, -right, -bottom);
        int leftmost = width, rightmost = 0;
        for (QWidget* part : parts) {
            const QRect r(part->mapTo(w.get(), QPoint(0, 0)), part->size());
            const QByteArray what = part->objectName().toLatin1() + ' ' +
                                    QByteArray::number(r.x()) + ',' + QByteArray::number(r.y()) + ' ' +
                                    QByteArray::number(r.width()) + 'x' + QByteArray::number(r.height());
            QVERIFY2(room.contains(r), what.constData());
            QVERIFY2(r.top() >= w->view()->mapTo(w.get(), QPoint(0, 0)).y() + w->view()->height(), what.constData());
            for (QWidget* other : parts) {
                if (other == part) continue;
                const QRect o(other->mapTo(w.get(), QPoint(0, 0)), other->size());
                QVERIFY2(!r.intersects(o), (what + " meets " + other->objectName().toLatin1()).constData());
            }
            leftmost = std::min(leftmost, r.left());
            rightmost = std::max(rightmost, r.right() + 1);
            // What each needs to show whole: its hint, and for the texts
            // the width of their words (the closing check's on as many
            // lines as it takes).
            if (part != verdict) {
                QVERIFY2(r.width() >= part->sizeHint().width() && r.height() >= part->sizeHint().height(),
                         what.constData());
            }
            if (auto* label = qobject_cast<QLabel*>(part)) {
                const QFontMetrics metrics(label->font());
                const QStringList words = label->text().split(QLatin1Char(' '));
                for (const QString& word : words) QVERIFY2(metrics.horizontalAdvance(word) <= r.width(), what.constData());
                QVERIFY2(r.height() >= label->heightForWidth(r.width()), what.constData());
                const int lines = r.height() / metrics.lineSpacing();
                QVERIFY2(lines >= 1 && metrics.horizontalAdvance(label->text()) <= lines * r.width(), what.constData());
            }
        }
        // The bar keeps its margins at both sides, no more.
        QCOMPARE(leftmost, left);
        QCOMPARE(rightmost, width - right);
    }

    // However long its closing check, a player opens as wide as its view (a
    // player's least width where the view is narrower) and as high as the
    // view with the bar at that width: a long check wraps on a row below.
    void opensAsWideAsTheViewWhateverTheCheckSays_data() {
        QTest::addColumn<QString>("closing");
        QTest::newRow("matches") << QString();
        QTest::newRow("differs in a few fields")
            << QStringLiteral("expect {\"ClientWidth\": 1, \"SpeedX\": 3, \"SpeedY\": 3, \"DragIndex\": 7, \"Value\": 41}\n");
        QTest::newRow("differs in many fields")
            << QStringLiteral("expect {\"ClientWidth\": 1, \"ClientHeight\": 1, \"OuterWidth\": 1, \"OuterHeight\": 1, "
                              "\"Pointer\": 9, \"SpeedX\": 3, \"SpeedY\": 3, \"DragIndex\": 7, \"Value\": 41}\n");
    }
    void opensAsWideAsTheViewWhateverTheCheckSays() {
        QFETCH(QString, closing);
        const std::string text = closing.isNull() ? recordedSession() : recordedSession(closing.toUtf8().constData());
        const auto w = open({1.5, 1, true}, text);
        const QSize view = w->view()->sizeHint();
        const int width = std::max(view.width(), player::PlayerLeastWidth);
        QCOMPARE(w->width(), width);
        const auto* bar = w->findChild<QWidget*>(QStringLiteral("TransportBar"));
        QCOMPARE(w->height(), view.height() + bar->layout()->heightForWidth(width));
        QCOMPARE(bar->geometry(), QRect(0, view.height(), width, bar->layout()->heightForWidth(width)));
        const auto* verdict = w->findChild<QLabel*>(QStringLiteral("Verdict"));
        QVERIFY(verdict->height() >= verdict->heightForWidth(verdict->width()));
        // A check that fits the window's width on one line is on one line.
        const int oneLine = verdict->heightForWidth(QWIDGETSIZE_MAX);
        if (QFontMetrics(verdict->font()).horizontalAdvance(verdict->text()) < width - 2 * player::BarSideMargin) {
            QCOMPARE(verdict->heightForWidth(verdict->width()), oneLine);
        } else {
            QVERIFY(verdict->height() > oneLine);
        }
        if (!closing.isNull()) {
            const auto* play = w->findChild<QWidget*>(QStringLiteral("PlayPause"));
            QVERIFY(verdict->geometry().top() > play->geometry().bottom());
        }
    }

    // A recording larger than the screen is drawn smaller, by one factor,
    // until the player with its frame and its bar fits the screen's work
    // area, and no smaller: one way or the other it fills it.
    void aRecordingLargerThanTheScreenIsDrawnSmallerToFit() {
        const auto w = open({0, 1, true}, "window 36000 27000 36120 27510\ntick 1000\n");  // 2400 x 1800 px
        const QRect work = w->screen()->availableGeometry();
        QVERIFY(w->view()->shrink() > 1);
        QCOMPARE(w->view()->sizeHint(), QSize(qRound(2400 / w->view()->shrink()), qRound(1800 / w->view()->shrink())));
        const QSize outer = w->frameGeometry().size();
        QVERIFY2(outer.width() <= work.width() && outer.height() <= work.height(),
                 qPrintable(QStringLiteral("%1 x %2 in %3 x %4").arg(outer.width()).arg(outer.height())
                                .arg(work.width()).arg(work.height())));
        QVERIFY(outer.width() >= work.width() - 2 || outer.height() >= work.height() - 2);
    }

    // Narrowed until the bar takes another row, the window grows rather
    // than let the bar cover the view's foot (the recorded slider); widened
    // again, it may be as low as before. It starts wide enough for the bar
    // on one row (a player drawn smaller opens narrower than that).
    void narrowingGrowsTheWindowForTheBar() {
        const auto w = open({1.5, 1, true});
        const auto* bar = w->findChild<QWidget*>(QStringLiteral("TransportBar"));
        const int wide = std::max(w->width(), 720), viewHeight = w->view()->sizeHint().height();
        w->resize(wide, w->height());
        QTRY_COMPARE(w->width(), wide);
        QCOMPARE(qobject_cast<TransportLayout*>(bar->layout())->layOut(wide).rows, 1);
        w->resize(330, 526);
        QTRY_COMPARE(w->width(), 330);
        const int barHeight = bar->layout()->heightForWidth(330);
        QVERIFY(barHeight > bar->layout()->heightForWidth(wide));  // a row more
        QTRY_VERIFY2(w->height() >= viewHeight + barHeight, qPrintable(QString::number(w->height())));
        QCOMPARE(w->minimumHeight(), viewHeight + barHeight);
        QCoreApplication::processEvents();
        QCOMPARE(w->view()->height(), viewHeight);
        const QRect slider = w->view()->sliderPlace().translated(w->view()->pos());
        QVERIFY(!slider.isEmpty());
        QVERIFY2(bar->geometry().top() >= slider.bottom() + 1,
                 qPrintable(QStringLiteral("bar at %1, slider to %2").arg(bar->y()).arg(slider.bottom())));
        w->resize(wide, 100);
        QTRY_COMPARE(w->width(), wide);
        QCOMPARE(w->minimumHeight(), viewHeight + bar->layout()->heightForWidth(wide));
    }

    // Screen readers hear the time once a second while it plays, not every
    // frame, and the exact time once it stands still.
    void screenReadersHearTheTimeOnceASecondWhilePlaying() {
        const auto w = open({0.2, 1, false});
        auto* time = w->findChild<TimeDisplay*>(QStringLiteral("Time"));
        QAccessibleInterface* readable = QAccessible::queryAccessibleInterface(time);
        QVERIFY(readable);
        QStringList heard{readable->text(QAccessible::Name)};
        const auto listen = [&] {
            const QString now = readable->text(QAccessible::Name);
            if (now != heard.last()) heard << now;
        };
        frames_.fireWhenDue(clock_);
        for (int frame = 0; frame < 150; ++frame) {  // 2.5 s of frames
            clock_.advance(16'666'667ns);
            frames_.fire();
            listen();
        }
        QCOMPARE(time->text(), QStringLiteral("0:02.700 / 0:05.000"));
        QCOMPARE(heard, (QStringList{QStringLiteral("0:00.000 / 0:05.000"), QStringLiteral("0:01.000 / 0:05.000"),
                                     QStringLiteral("0:02.000 / 0:05.000")}));
        QTest::keyClick(w.get(), Qt::Key_Space);
        listen();
        QCOMPARE(heard.size(), 4);
        QCOMPARE(heard.last(), time->text());
    }

    // The table of key sequences every player runs, through the window's
    // own keys: each row leads to the time, speed and state of play the
    // table says, and the bar says so.
    void keySequencesOfTheTable_data() {
        QTest::addColumn<int>("row");
        const auto& rows = keySequences().rows;
        for (std::size_t i = 0; i < rows.size(); ++i) QTest::newRow(rows[i].name.c_str()) << int(i);
    }
    void keySequencesOfTheTable() {
        QFETCH(int, row);
        const testing::KeySequence& s = keySequences().rows.at(std::size_t(row));
        const auto w = open({double(s.from) / 1000, 1, !s.fromPlaying}, keySequences().script);
        QCOMPARE(w->playback().duration(), 5000u);
        for (const std::string& name : s.keys) {
            const bool shift = name.rfind("Shift+", 0) == 0;
            const std::string key = shift ? name.substr(6) : name;
            const Qt::KeyboardModifiers modifiers = shift ? Qt::ShiftModifier : Qt::NoModifier;
            if (const auto named = namedKey(key)) {
                QTest::keyClick(w.get(), *named, modifiers);
            } else {
                QVERIFY2(key.size() == 1, key.c_str());
                QTest::keyClick(w.get(), key[0], modifiers);
            }
            if (!w->isVisible()) break;
            frames_.fire();  // the clock stands still: the frame shows what the key did
        }
        QCOMPARE(!w->isVisible(), s.closed);
        if (s.closed) return;
        QCOMPARE(qulonglong(w->position().ticks), qulonglong(s.time));
        QCOMPARE(qulonglong(w->playback().time(clock_.now())), qulonglong(s.time));
        QCOMPARE(w->playback().speed(), s.speed);
        QCOMPARE(w->playback().playing(), s.playing);
        QCOMPARE(w->findChild<TimeDisplay*>(QStringLiteral("Time"))->text(),
                 QString::fromStdString(player::formatTime(s.time)) + QStringLiteral(" / 0:05.000"));
        QCOMPARE(w->findChild<QLabel*>(QStringLiteral("Speed"))->text(),
                 QString::fromStdString(player::formatSpeed(s.speed)));
        QCOMPARE(w->findChild<QToolButton*>(QStringLiteral("PlayPause"))->toolTip(),
                 s.playing ? QStringLiteral("Pause (Space, K)") : QStringLiteral("Play (Space, K)"));
    }

private:
    static const testing::KeySequenceTable& keySequences() {
        static const testing::KeySequenceTable table = testing::readKeySequences(KULLERFELD_KEY_SEQUENCES);
        return table;
    }
    // A key the browser names by a word, as Qt names it; none for one named
    // by its character.
    static std::optional<Qt::Key> namedKey(const std::string& name) {
        static const std::map<std::string, Qt::Key> keys{
            {"ArrowLeft", Qt::Key_Left},       {"ArrowRight", Qt::Key_Right},   {"Home", Qt::Key_Home},
            {"End", Qt::Key_End},              {"Escape", Qt::Key_Escape},      {"Enter", Qt::Key_Return},
            {"Space", Qt::Key_Space},          {"Comma", Qt::Key_Comma},        {"Period", Qt::Key_Period},
            {"BracketLeft", Qt::Key_BracketLeft}, {"BracketRight", Qt::Key_BracketRight},
        };
        const auto found = keys.find(name);
        if (found == keys.end()) return std::nullopt;
        return found->second;
    }
};

QTEST_MAIN(PlayerWindowTest)
#include "player_window_test.moc"
