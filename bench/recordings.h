#pragma once

// The recordings the player's benchmarks play, made the same way on every
// system: no toolkit, no files.

#include <string>

namespace kullerfeld::bench {

// Ten minutes as the recorder writes them: the pointer moving 60 times a
// second (a drag of Hind3 now and then), the ticks between.
[[nodiscard]] std::string tenMinuteRecording();

// `seconds` of a session recorded by the recorder itself: each frame (16
// or 17 ms of ticks) the pointer moves a step around a circle; once a
// minute it presses on Hind2, drags it for a second and lets go. Closed by
// the check of the state at its end.
[[nodiscard]] std::string recordedSession(int seconds);

}  // namespace kullerfeld::bench
