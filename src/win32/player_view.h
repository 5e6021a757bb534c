#pragma once

// What the player shows of a recording at one moment, as a child window:
// the recorded client area drawn by the game window's own scene painter at
// the recorded size (grey beyond it, where another moment of the recording
// had a larger client area), the recorded slider as a disabled trackbar at
// its place and value, and over everything the recorded pointer: the
// system's glyph of its shape, a mark while a button is held, a ring just
// after a double-click. Drawn smaller by one factor only where the
// recording does not fit the screen.
//
// Every paint goes through one off-screen bitmap. A new frame is drawn at
// once, in place, and only where something changed: the old and the new
// place of each part that moved, near places as one, far ones each on its
// own. Paint messages (the window shown, uncovered) paint the same way.

#include <windows.h>

#include <array>
#include <cstdint>

#include "cursor_picture.h"
#include "dib_buffer.h"
#include "player/frame.h"
#include "player/view_geometry.h"
#include "scene_painter.h"
#include "window_binding.h"

namespace kullerfeld::win32 {

class PlayerView {
public:
    // A child of `parent` at its top-left corner; `largest` is the largest
    // client area of the recording, the view's size.
    PlayerView(HWND parent, const WindowSizes& largest);
    ~PlayerView();
    PlayerView(const PlayerView&) = delete;
    PlayerView& operator=(const PlayerView&) = delete;

    [[nodiscard]] HWND hwnd() const { return hwnd_; }
    [[nodiscard]] HWND sliderLook() const { return slider_; }

    void show(const player::Frame& frame);
    [[nodiscard]] const player::Frame& shown() const { return frame_; }

    // Device pixels per twip are dpi / 1440 / shrink.
    void setScale(UINT dpi, double shrink);
    [[nodiscard]] double shrink() const { return shrink_; }
    // Pixels of the recording's area at one logical pixel a pixel.
    [[nodiscard]] double ratio() const { return dpi_ / 96.0 / shrink_; }
    // The view's size at `dpi` and `shrink`, the largest client area drawn.
    [[nodiscard]] static SIZE sizeAt(const WindowSizes& largest, UINT dpi, double shrink);
    [[nodiscard]] SIZE size() const { return sizeAt(largest_, dpi_, shrink_); }
    // Where what is shown is drawn, in the view's pixels.
    [[nodiscard]] const player::ViewGeometry& geometry() const { return geometry_; }

    // Where the recorded slider and the pointer's marks are drawn, in the
    // view's pixels (empty where there are none).
    [[nodiscard]] RECT sliderPlace() const;
    [[nodiscard]] RECT pointerArea(const player::Frame& frame) const;
    [[nodiscard]] RECT clientArea(const player::Frame& frame) const;

    [[nodiscard]] std::uint64_t paints() const { return paints_; }

    // The whole view as it shows now, painted onto `into` at its top-left
    // corner: what an export takes as a frame, from a view never shown.
    void paintWhole(HDC into);

private:
    friend class WindowBinding<PlayerView>;
    LRESULT onMessage(UINT message, WPARAM wParam, LPARAM lParam);
    void paint();
    void paintArea(HDC dc, const RECT& area);
    void drawPointer(const RECT& area);
    void placeSlider();
    // What the pointer's pictures and marks may cover around its hot spot.
    [[nodiscard]] drawing::PixelRect pointerReach(bool marked) const;

    HWND hwnd_ = nullptr;
    HWND slider_ = nullptr;  // never shown: the picture of the recorded slider is printed from it
    WindowSizes largest_;
    player::Frame frame_;
    UINT dpi_ = USER_DEFAULT_SCREEN_DPI;
    double shrink_ = 1;
    player::ViewGeometry geometry_;
    CursorPictures cursors_;
    ScenePainter painter_;
    DibBuffer buffer_;  // the pointer's marks are smoothed in its memory directly
    std::uint64_t paints_ = 0;
};

}  // namespace kullerfeld::win32
