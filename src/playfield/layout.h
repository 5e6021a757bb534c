#pragma once

#include "playfield/playfield.h"

namespace kullerfeld {

// Start values: speeds, slider value and the idle gesture markers. Setting the
// slider's value here is not a change by the user: the window must not raise
// the slider-change handler for it.
void Form_Load(Playfield& pf);

// Lays the slider along the bottom edge of the client area, full width.
void Form_Resize(Playfield& pf);

// The outer size for a client size with the frame of the design (60 left,
// right and bottom, 450 on top), for a window system that reports no frame.
struct OuterSize {
    float width;
    float height;
};
[[nodiscard]] OuterSize designOuterSize(float clientWidth, float clientHeight);

// The same, stored as the playfield's outer size for its client size.
void useDesignFrame(Playfield& pf);

// A new Playfield after load and the first resize, as the window shows it.
[[nodiscard]] Playfield startedPlayfield();

}  // namespace kullerfeld
