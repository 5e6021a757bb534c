#pragma once

// How a player starts, whichever shell shows it: at a time of the script
// (--at, in seconds), at one of the player's speeds, playing or paused.

#include <cmath>

#include "player/playback.h"

namespace kullerfeld::player {

struct PlayerStart {
    double atSeconds = 0;
    double speed = 1;
    bool paused = false;
};

// The playback as the player starts: at the time asked for (the end for
// any time at or past it), at the speed, and playing unless it starts
// paused or at the end. At the end there is nothing left to play: the end
// stands shown, where play would start again from 0:00.
// The seconds are a millisecond written in decimal (2.038): the nearest
// millisecond is meant, where the product in binary may fall just short.
inline void start(Playback& playback, const PlayerStart& how, Nanoseconds now) {
    playback.setSpeed(how.speed, now);
    playback.seek(playback.within(std::round(how.atSeconds * 1000)), now);
    if (!how.paused && playback.time(now) < playback.duration()) playback.play(now);
}

}  // namespace kullerfeld::player
