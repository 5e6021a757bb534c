// Runs a given number of display frames of the game window, or of the
// player playing at 1x, offscreen and on a clock that moves 1/60 s a frame,
// for counting instructions per frame under callgrind: the ticks due, the
// scene, the repaint of what moved and its paint, all of it.
//
//   QT_QPA_PLATFORM=offscreen kullerfeld-frame-count game|player FRAMES

#include <QApplication>
#include <QString>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>

#include "form1.h"
#include "player/player.h"
#include "player_window.h"
#include "recordings.h"
#include "qt/manual_time.h"
#include "toolkit.h"

int main(int argc, char** argv) {
    const bool player = argc > 1 && std::strcmp(argv[1], "player") == 0;
    const long frames = argc > 2 ? std::atol(argv[2]) : 60;
    kullerfeld::qt::prepareToolkit();
    QApplication app(argc, argv);
    kullerfeld::testing::ManualClock clock;
    kullerfeld::testing::ManualFrames source;
    std::unique_ptr<QWidget> window;
    if (player) {
        auto loaded = kullerfeld::player::Player::load(kullerfeld::bench::tenMinuteRecording());
        if (!loaded.player) return 1;
        window = std::make_unique<kullerfeld::qt::PlayerWindow>(
            std::move(*loaded.player), QStringLiteral("bench.replay"), kullerfeld::player::PlayerStart{0, 1.0, false},
            &clock, &source);
    } else {
        window = std::make_unique<kullerfeld::qt::Form1>(&clock, &source);
    }
    window->show();
    // A second of frames to settle (the first paints everything), then the
    // frames counted.
    const auto frame = [&] {
        clock.advance(std::chrono::nanoseconds(16'666'667));
        source.fire();
        QCoreApplication::processEvents();
    };
    for (int n = 0; n < 60; ++n) frame();
    for (long n = 0; n < frames; ++n) frame();
    std::printf("%ld frames\n", frames);
    return 0;
}
