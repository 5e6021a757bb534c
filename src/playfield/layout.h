#pragma once

#include "playfield/playfield.h"

namespace kullerfeld {

// Start values: speeds, slider value and the idle gesture markers. Setting the
// slider's value here is not a change by the user: the window must not raise
// the slider-change handler for it.
void Form_Load(Playfield& pf);

// Lays the slider along the bottom edge of the client area, full width.
void Form_Resize(Playfield& pf);

// The window's four sizes in twips, as the resize handler sees them and a
// script's `window` line carries them.
struct WindowSizes {
    float ClientWidth = 0;
    float ClientHeight = 0;
    float OuterWidth = 0;
    float OuterHeight = 0;

    [[nodiscard]] static WindowSizes of(const Playfield& pf) {
        return {pf.ClientWidth, pf.ClientHeight, pf.OuterWidth, pf.OuterHeight};
    }
    void storeIn(Playfield& pf) const {
        pf.ClientWidth = ClientWidth;
        pf.ClientHeight = ClientHeight;
        pf.OuterWidth = OuterWidth;
        pf.OuterHeight = OuterHeight;
    }
    friend bool operator==(const WindowSizes&, const WindowSizes&) = default;
};

// A client area with the frame of the design around it (60 left, right and
// bottom, 450 on top), for a window system that reports no frame.
[[nodiscard]] WindowSizes withDesignFrame(float clientWidth, float clientHeight);

// The sizes a window measured of itself, in twips: as measured where it has
// a frame, with the design's where its outer size is its client area's
// (no window manager, or one that reports no frame).
[[nodiscard]] WindowSizes measuredSizes(float clientWidth, float clientHeight, float outerWidth, float outerHeight);

// A new Playfield after load and the first resize, as the window shows it.
[[nodiscard]] Playfield startedPlayfield();

}  // namespace kullerfeld
