// Runs a given number of display frames of the game window, or of the
// player playing at 1x, offscreen and on a clock that moves 1/60 s a frame,
// for counting instructions per frame under callgrind: the ticks due, the
// scene, the repaint of what moved and its paint, all of it. The game
// window runs with its session recorded in memory, as the program does,
// or (game-bare) without, to see what the recording costs a frame;
// game-moving and game-moving-bare move the pointer over it every frame.
//
//   QT_QPA_PLATFORM=offscreen kullerfeld-frame-count game|game-bare|game-moving|game-moving-bare|player FRAMES

#include <QApplication>
#include <QMouseEvent>
#include <QString>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>

#include "command_line/recording.h"
#include "form1.h"
#include "player/player.h"
#include "player_window.h"
#include "recordings.h"
#include "qt/manual_time.h"
#include "toolkit.h"

int main(int argc, char** argv) {
    const char* mode = argc > 1 ? argv[1] : "game";
    const bool player = std::strcmp(mode, "player") == 0;
    const bool recorded = std::strstr(mode, "bare") == nullptr;
    const bool moving = std::strstr(mode, "moving") != nullptr;
    const long frames = argc > 2 ? std::atol(argv[2]) : 60;
    kullerfeld::qt::prepareToolkit();
    QApplication app(argc, argv);
    kullerfeld::testing::ManualClock clock;
    kullerfeld::testing::ManualFrames source;
    kullerfeld::command_line::Recording recording;  // outlives the window it records
    std::unique_ptr<QWidget> window;
    if (player) {
        auto loaded = kullerfeld::player::Player::load(kullerfeld::bench::tenMinuteRecording());
        if (!loaded.player) return 1;
        window = std::make_unique<kullerfeld::qt::PlayerWindow>(
            std::move(*loaded.player), QStringLiteral("bench.replay"), kullerfeld::player::PlayerStart{0, 1.0, false},
            &clock, &source);
    } else {
        // Without the first-start hint: it shows only for the first seconds,
        // and the frames counted are those of the hours after.
        auto form1 = std::make_unique<kullerfeld::qt::Form1>(&clock, &source, nullptr, kullerfeld::qt::Form1::Hint::None);
        if (recorded) form1->setRecording(&recording);
        window = std::move(form1);
    }
    window->show();
    // A second of frames to settle (the first paints everything), then the
    // frames counted.
    long step = 0;
    const auto frame = [&] {
        clock.advance(std::chrono::nanoseconds(16'666'667));
        if (moving) {
            // A hand circling slowly over the playfield, one move a frame.
            const int x = static_cast<int>(step % 100);
            const QPointF at(200 + x, 150 + ((step / 100) % 2 == 0 ? x : 100 - x));
            ++step;
            QMouseEvent move(QEvent::MouseMove, at, window->mapToGlobal(at), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
            QCoreApplication::sendEvent(window.get(), &move);
        }
        source.fire();
        QCoreApplication::processEvents();
    };
    for (int n = 0; n < 60; ++n) frame();
    for (long n = 0; n < frames; ++n) frame();
    std::printf("%ld frames, %zu bytes recorded\n", frames, recording.kept().size());
    return 0;
}
