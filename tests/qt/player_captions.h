#pragma once

// The captions of the players a game window opened, in the order they opened.

#include <QStringList>

#include "player_window.h"
#include "recording_drops.h"

namespace kullerfeld::qt {

inline QStringList captions(const RecordingDrops* drops) {
    QStringList titles;
    for (const PlayerWindow* player : drops->players()) titles << player->windowTitle();
    return titles;
}

}  // namespace kullerfeld::qt
