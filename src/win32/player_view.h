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
// Every paint goes through one off-screen bitmap; a new frame repaints only
// the old and new places of what moved.

#include <windows.h>

#include <cstdint>

#include "pacing/scene.h"
#include "player/player.h"
#include "scene_painter.h"

namespace kullerfeld::win32 {

struct PlayerFrame {
    pacing::Scene scene;
    WindowSizes sizes;
    Rect slider;
    std::int32_t value = 0;
    player::Pointer pointer;
    bool doubleClick = false;  // a double-click just happened at the pointer

    [[nodiscard]] static PlayerFrame at(player::Player& player, player::Position position);
    friend bool operator==(const PlayerFrame&, const PlayerFrame&) = default;
};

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

    void show(const PlayerFrame& frame);
    [[nodiscard]] const PlayerFrame& shown() const { return frame_; }

    // Device pixels per twip are dpi / 1440 / shrink.
    void setScale(UINT dpi, double shrink);
    [[nodiscard]] double shrink() const { return shrink_; }
    // Pixels of the recording's area at one logical pixel a pixel.
    [[nodiscard]] double ratio() const { return dpi_ / 96.0 / shrink_; }
    [[nodiscard]] SIZE size() const;

    // Where the recorded slider and the pointer's marks are drawn, in the
    // view's pixels (empty where there are none).
    [[nodiscard]] RECT sliderPlace() const;
    [[nodiscard]] RECT pointerArea(const PlayerFrame& frame) const;
    [[nodiscard]] RECT clientArea(const PlayerFrame& frame) const;

    [[nodiscard]] std::uint64_t paints() const { return paints_; }

private:
    static LRESULT CALLBACK windowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
    void paint();
    void drawPointer(const RECT& area);
    void ensureBuffer(HDC dc, int width, int height);
    void placeSlider();

    HWND hwnd_ = nullptr;
    HWND slider_ = nullptr;  // never shown: the picture of the recorded slider is printed from it
    WindowSizes largest_;
    PlayerFrame frame_;
    UINT dpi_ = USER_DEFAULT_SCREEN_DPI;
    double shrink_ = 1;
    ScenePainter painter_;
    HDC buffer_ = nullptr;
    HBITMAP bitmap_ = nullptr;
    HGDIOBJ oldBitmap_ = nullptr;
    std::uint32_t* pixels_ = nullptr;  // rows of 0x00RRGGBB, top down
    int bufferWidth_ = 0;
    int bufferHeight_ = 0;
    std::uint64_t paints_ = 0;
};

}  // namespace kullerfeld::win32
