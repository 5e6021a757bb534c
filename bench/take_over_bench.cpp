// Taking over at the end of an hour's recording in the Qt player, from the
// key to the live game window's first paint: the state at the end, the
// script's lines up to it, the new window made, shown and painted. The
// player is made and shown first and is not counted. Offscreen; the best of
// three, each from a fresh player. Prints the figure, then one JSON line.
//
//   QT_QPA_PLATFORM=offscreen kullerfeld-take-over-bench

#include <QApplication>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <memory>

#include "form1.h"
#include "player/player.h"
#include "player_window.h"
#include "recordings.h"
#include "toolkit.h"

int main(int argc, char** argv) {
    kullerfeld::qt::prepareToolkit();
    QApplication app(argc, argv);
    const std::string script = kullerfeld::bench::recordedSession(3600);
    double best = 1e300;
    for (int round = 0; round < 3; ++round) {
        auto loaded = kullerfeld::player::Player::load(script);
        if (!loaded.player) return 1;
        const double end = static_cast<double>(loaded.player->duration()) / 1000;
        auto player = std::make_unique<kullerfeld::qt::PlayerWindow>(
            std::move(*loaded.player), QStringLiteral("hour.replay"), kullerfeld::player::PlayerStart{end, 1.0, true});
        player->show();
        QCoreApplication::processEvents();

        bool painted = false;
        QElapsedTimer clock;
        clock.start();
        QKeyEvent t(QEvent::KeyPress, Qt::Key_T, Qt::NoModifier, QStringLiteral("t"));
        QCoreApplication::sendEvent(player.get(), &t);
        const QList<kullerfeld::qt::Form1*> games = player->liveGames();
        if (games.size() != 1) {
            std::fprintf(stderr, "T opened %lld games\n", static_cast<long long>(games.size()));
            return 1;
        }
        QObject::connect(games.front(), &kullerfeld::qt::Form1::painted, [&] { painted = true; });
        while (!painted && clock.elapsed() < 10000) QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 5);
        if (!painted) return 1;
        best = std::min(best, static_cast<double>(clock.nsecsElapsed()) / 1e6);
        for (kullerfeld::qt::Form1* game : player->liveGames()) game->close();
        QCoreApplication::processEvents();
    }
    std::printf("take over at the end of an hour's recording, the key to the game window's first paint: %.1f ms "
                "(target: at most 300)\n",
                best);
    std::printf("{\"take_over.key_to_first_paint_ms\":%.1f}\n", best);
    return 0;
}
