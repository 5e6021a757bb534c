#pragma once

// The first-start hint in the game window: a quiet line over the bottom of
// the playfield, above the slider, saying where to begin (the help, opening
// a recording, saving the session), from the window's start until its
// first key or pointer press, and at most keyboard::HintLongest. It is no
// part of the game: nothing of it reaches the driver, the playfield or a
// recording. The window lays it over the scene's pixels in the parts it
// paints anyway; screen readers hear it once, as an alert raised on a
// static control of the window that holds its whole text and goes with
// the line.

#include <windows.h>

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "pacing/driver.h"

namespace kullerfeld::win32 {

class FirstHint {
public:
    // For `window`, started at `start`.
    FirstHint(HWND window, pacing::Nanoseconds start);
    ~FirstHint();
    FirstHint(const FirstHint&) = delete;
    FirstHint& operator=(const FirstHint&) = delete;

    // Lays the line out for the client area's size now, the slider's top
    // at `sliderTop` (device pixels at `dpi`); its old and new places are
    // painted again.
    void place(int clientWidth, int clientHeight, int sliderTop, UINT dpi);

    // Tells screen readers, once, when the window first shows.
    void announce();

    // A key or pointer press in the window: the hint goes with the next
    // frame.
    void pressed() { pressed_ = true; }

    // At a frame at `now`: once it has gone, its area is painted again.
    void follow(pacing::Nanoseconds now);

    // Lays the part inside `painted` on `pixels` (rows of 0x00RRGGBB,
    // `stride` a row) that hold `painted`.
    void drawOn(std::uint32_t* pixels, int stride, const RECT& painted) const;

    [[nodiscard]] bool shown() const { return shown_; }
    // Where it lies (empty where the window has no room for any text) and
    // which text it shows there.
    [[nodiscard]] RECT area() const { return shown_ ? box_ : RECT{}; }
    [[nodiscard]] std::wstring text() const { return shown_ ? text_ : std::wstring(); }

private:
    void end();

    HWND window_;
    pacing::Nanoseconds start_;
    bool shown_ = true;
    bool pressed_ = false;
    HFONT font_ = nullptr;
    UINT fontDpi_ = 0;
    std::array<int, 4> laidOutFor_{-1, -1, -1, -1};  // client width, height, slider top, DPI
    RECT box_{};
    std::wstring text_;
    // The text's coverage of each pixel of the box, row by row (0..255).
    std::vector<std::uint8_t> coverage_;
    HWND note_ = nullptr;  // what screen readers find of it
};

}  // namespace kullerfeld::win32
