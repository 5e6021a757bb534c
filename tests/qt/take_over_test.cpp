// Taking over in the player window, on Qt's offscreen platform: T and the
// bar's button each open a live game window whose playfield at its first
// frame is the recording's state at the time shown (a button held there
// let go), at the recorded client size, the player left open and paused;
// the game's recording starts with the script's lines up to that time,
// replays with the real replay tool, and a player of it shows the same
// state there. The game lives on when its player closes, closing it ends
// its recording, and Ctrl+Q ends every window.

#include <QtTest>

#include <QAccessible>
#include <QApplication>
#include <QProcess>
#include <QPushButton>
#include <QTemporaryDir>
#include <algorithm>
#include <fstream>
#include <memory>
#include <optional>

#include "command_line/recording.h"
#include "form1.h"
#include "manual_time.h"
#include "player/take_over.h"
#include "player_window.h"
#include "playfield/design.h"
#include "playfield_focus.h"
#include "speed_slider.h"
#include "support/recorded_session.h"
#include "units.h"

using namespace kullerfeld;
using namespace kullerfeld::qt;
using testing::ManualClock;
using testing::ManualFrames;
using testing::recordedSession;

namespace {

player::Player load(const std::string& text) {
    player::Player::Loaded loaded = player::Player::load(text);
    if (!loaded.player) qFatal("the script does not load: %s", loaded.error.c_str());
    return std::move(*loaded.player);
}

// The replay tool's status for `text`, with what it said on standard error.
std::pair<int, QString> replayed(const QString& dir, const std::string& text) {
    const QString path = dir + QStringLiteral("/taken-over.replay");
    std::ofstream(path.toStdString(), std::ios::binary) << text;
    QProcess tool;
    tool.start(QStringLiteral(KULLERFELD_REPLAY_TOOL), {path});
    if (!tool.waitForFinished(20000)) return {-1, QStringLiteral("the replay tool did not end")};
    return {tool.exitStatus() == QProcess::NormalExit ? tool.exitCode() : -1,
            QString::fromLocal8Bit(tool.readAllStandardError())};
}

// The game a take-over just opened, and its playfield as its first frame
// left it, once that frame has run; none where either did not come.
struct FirstFrame {
    Form1* game = nullptr;
    Playfield playfield;
};

FirstFrame firstFrameOf(const PlayerWindow& player, qsizetype opened = 1) {
    // The window is made and shown within the key press or the click; its
    // first wake-up comes from the event loop, after this is watching.
    if (player.liveGames().size() != opened) return {};
    Form1* game = player.liveGames().constLast();
    auto* timer = game->findChild<QTimer*>(QStringLiteral("FrameTimer"));
    if (!timer) return {};
    std::optional<Playfield> first;
    const QMetaObject::Connection watching = QObject::connect(timer, &QTimer::timeout, game, [&] {
        if (!first) first = game->playfield();
    });
    const bool framed = QTest::qWaitForWindowExposed(game, 20000) &&
                        QTest::qWaitFor([&] { return first.has_value(); }, 20000);
    QObject::disconnect(watching);
    return framed ? FirstFrame{game, *first} : FirstFrame{};
}

}  // namespace

class TakeOverTest : public QObject {
    Q_OBJECT

private:
    ManualClock clock_;
    ManualFrames frames_;
    QTemporaryDir dir_;

    std::unique_ptr<PlayerWindow> open(double seconds, bool paused) {
        auto w = std::make_unique<PlayerWindow>(load(recordedSession()), QStringLiteral("session.replay"),
                                                player::PlayerStart{seconds, 1, paused}, &clock_, &frames_);
        w->show();
        if (!QTest::qWaitForWindowExposed(w.get())) qFatal("the player did not show");
        return w;
    }

    static void takeOver(PlayerWindow& w, bool byKey) {
        if (byKey) {
            QTest::keyClick(&w, Qt::Key_T);
        } else {
            auto* button = w.findChild<QPushButton*>(QStringLiteral("TakeOver"));
            QVERIFY(button && button->isVisible());
            button->click();
        }
    }

private slots:
    void initTestCase() { QVERIFY(dir_.isValid()); }

    void cleanup() {
        // Games a failed check left open, gone before the next.
        QApplication::closeAllWindows();
        const auto gamesOpen = [] {
            const QWidgetList windows = QApplication::topLevelWidgets();
            return std::any_of(windows.begin(), windows.end(), [](QWidget* w) { return qobject_cast<Form1*>(w); });
        };
        QTRY_VERIFY_WITH_TIMEOUT(!gamesOpen(), 20000);
    }

    void aLiveGameGoesOnFromThePointShown_data() {
        QTest::addColumn<double>("seconds");
        QTest::addColumn<bool>("byKey");
        QTest::addColumn<bool>("playing");
        const struct {
            const char* name;
            double seconds;
        } moments[] = {
            {"mid-stretch", 0.5},
            {"a button held during the drag", 1.15},
            {"after the window shrank", 3.5},
            {"at the end", 5.0},
        };
        for (const auto& m : moments) {
            QTest::addRow("%s, by T while playing", m.name) << m.seconds << true << true;
            QTest::addRow("%s, by the button while paused", m.name) << m.seconds << false << false;
        }
    }

    void aLiveGameGoesOnFromThePointShown() {
        QFETCH(double, seconds);
        QFETCH(bool, byKey);
        QFETCH(bool, playing);
        const auto w = open(seconds, !playing);
        const std::uint64_t time = w->position().ticks;
        QCOMPARE(time, static_cast<std::uint64_t>(std::llround(seconds * 1000)));
        player::Player recording = load(recordedSession());
        const Playfield there = recording.stateAt(time);
        const player::Pointer pointer = recording.pointer(recording.positionAt(time));
        const bool held = pointer.buttons != 0;
        QCOMPARE(held, seconds == 1.15);

        takeOver(*w, byKey);
        const FirstFrame opened = firstFrameOf(*w);
        Form1* game = opened.game;
        QVERIFY(game);

        // The player stays open, paused where it was.
        QVERIFY(w->isVisible());
        QVERIFY(!w->playback().playing());
        QCOMPARE(w->position().ticks, time);

        // The game at its first frame: the state there, no tick run yet, at
        // the recorded client size, with the recorded slider, no first-start
        // hint; a button held there let go, nothing dragged.
        QCOMPARE(game->ticksRun(), 0u);
        const Playfield& pf = opened.playfield;
        QCOMPARE(game->size(), QSize(qRound(toPixels(there.ClientWidth)), qRound(toPixels(there.ClientHeight))));
        QCOMPARE(pf.ClientWidth, there.ClientWidth);
        QCOMPARE(pf.ClientHeight, there.ClientHeight);
        QCOMPARE(game->slider()->value(), there.Value);
        QVERIFY(!game->hint());
        QCOMPARE(pf.DragIndex, design::NoDrag);
        QCOMPARE(pf.SizeMode, std::int16_t{0});
        QVERIFY(pf.Ball == there.Ball);
        QVERIFY(pf.Hind == there.Hind);
        QCOMPARE(pf.SpeedX, there.SpeedX);
        QCOMPARE(pf.SpeedY, there.SpeedY);
        if (!held) {
            // All of it, but for the frame the window manager put around it.
            Playfield same = there;
            WindowSizes::of(pf).storeIn(same);
            QVERIFY(pf == same);
        }

        // Screen readers are told where the game goes on from.
        const QString told = QString::fromStdString(player::takeOverAnnouncement(time));
        QCOMPARE(game->playfieldFocus()->accessibleDescription(), told);
        QCOMPARE(QAccessible::queryAccessibleInterface(game->playfieldFocus())->text(QAccessible::Description), told);

        // Its recording: the script's lines up to the time, the live session
        // after them; it replays, and a player of it has the game's state at
        // that time.
        const Playfield first = pf;
        QVERIFY(game->playfield() == first);  // the clock stands still
        QVERIFY(game->recording());
        const std::string saved = game->recording()->sessionSoFar(game->playfield());
        const std::string prefix = player::scriptUpTo(recording.script(), recording.positionAt(time));
        QVERIFY2(saved.starts_with(prefix), saved.c_str());
        QVERIFY(saved.size() > prefix.size());
        const auto [status, said] = replayed(dir_.path(), saved);
        QVERIFY2(status == 0, qPrintable(said));
        player::Player again = load(saved);
        QVERIFY(again.stateAt(time) == first);
        if (held) QVERIFY(again.pointer(again.positionAt(time)).buttons == 0);

        // Closing the game ends its recording.
        QPointer<Form1> closing(game);
        command_line::Recording* live = game->recording();
        QVERIFY(!live->finished());
        game->close();
        QVERIFY(live->finished());
        QTRY_VERIFY_WITH_TIMEOUT(closing.isNull(), 20000);
        QVERIFY(w->liveGames().isEmpty());
        QVERIFY(w->isVisible());
    }

    // Two games from one player: each its own window, which lives on when
    // the player closes; Ctrl+Q in one of them ends every window.
    void gamesLiveOnWithoutTheirPlayerAndCtrlQEndsThemAll() {
        const auto w = open(0.5, true);
        takeOver(*w, true);
        Form1* first = firstFrameOf(*w, 1).game;
        QVERIFY(first);
        w->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(w.get()));
        QTest::keyClick(w.get(), Qt::Key_Right);  // a second on
        takeOver(*w, false);
        Form1* second = firstFrameOf(*w, 2).game;
        QVERIFY(second);
        QVERIFY(second != first);
        QCOMPARE(second->playfieldFocus()->accessibleDescription(),
                 QString::fromStdString(player::takeOverAnnouncement(1500)));
        const QPointer<Form1> firstOpen(first), secondOpen(second);

        w->close();
        QCoreApplication::processEvents();
        QVERIFY(!firstOpen.isNull() && !secondOpen.isNull());
        QVERIFY(first->isVisible() && second->isVisible());
        // The games go on: their own frames run their ticks.
        clock_.advance(std::chrono::milliseconds(200));
        QTRY_VERIFY_WITH_TIMEOUT(first->ticksRun() > 0, 20000);

        second->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(second));
        QTest::keyClick(second->slider(), Qt::Key_Q, Qt::ControlModifier);
        QTRY_VERIFY_WITH_TIMEOUT(firstOpen.isNull() && secondOpen.isNull(), 20000);
        QVERIFY(!w->isVisible());
    }
};

QTEST_MAIN(TakeOverTest)
#include "take_over_test.moc"
