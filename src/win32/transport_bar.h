#pragma once

// The player's transport bar, common controls below the view: a play and
// pause button, the position to drag (a step a pixel), the time
// "m:ss.mmm / m:ss.mmm", the speed and the closing check. Each part shows
// whole from 320 logical pixels of width up: in one row where they fit,
// else the time, speed and closing check in a second row under the button
// and the position, and narrower still the speed and closing check in a
// third (the closing check wrapped within the width where it must be).
// The controls never take the keys: those go to the player window.

#include <windows.h>

#include <functional>
#include <memory>
#include <string>

#include "time_label.h"

namespace kullerfeld::win32 {

// What the layout needs to know of the parts, in device pixels.
struct BarMeasures {
    int margin = 11;       // from the window's edges
    int gap = 7;           // between controls
    int buttonWidth = 36;
    int buttonHeight = 23;
    int trackHeight = 24;
    int minTrackWidth = 100;
    int textHeight = 15;
    int timeWidth = 0;
    int speedWidth = 0;
    int verdictWidth = 0;  // on one line
    std::function<int(int width)> verdictHeight;  // wrapped within `width`
};

struct BarParts {
    RECT play{}, position{}, time{}, speed{}, verdict{};
    int height = 0;  // the whole bar, margins included
};

// Where each part goes in a bar `width` pixels wide whose top is at 0.
[[nodiscard]] BarParts layOutBar(int width, const BarMeasures& m);

class TransportBar {
public:
    // `widestTime` is the longest time text it will show; `verdict` the
    // closing check, which does not change.
    TransportBar(HWND parent, UINT dpi, const std::wstring& widestTime, const std::wstring& verdict);
    ~TransportBar();
    TransportBar(const TransportBar&) = delete;
    TransportBar& operator=(const TransportBar&) = delete;

    [[nodiscard]] HWND play() const { return play_; }
    [[nodiscard]] HWND position() const { return position_; }
    [[nodiscard]] HWND time() const { return time_; }
    [[nodiscard]] HWND speed() const { return speed_; }
    [[nodiscard]] HWND verdict() const { return verdict_; }

    // Fonts and sizes for another DPI.
    void setDpi(UINT dpi);
    // The height the bar takes at `width`.
    [[nodiscard]] int heightFor(int width) const;
    // Places the controls in the band from `top` down, `width` wide.
    void place(int top, int width);

    // The screen readers' names and descriptions (loads COM: after the first paint).
    void nameForAccessibility();

    void showPlaying(bool playing);
    [[nodiscard]] bool showsPlaying() const { return playing_; }
    // `settled`: the time stands still (paused, or at the end).
    void showTime(const std::wstring& text, bool settled);
    void showSpeed(const std::wstring& text);
    // The position as a share of the whole, unless the handle is held.
    void showShare(double share);
    // The position's value as a share of the whole, where it was dragged to
    // (or moved by a click).
    [[nodiscard]] double draggedShare() const;
    void setDragging(bool dragging) { dragging_ = dragging; }

    // Draws the owner-drawn play button.
    void drawPlay(const DRAWITEMSTRUCT& item) const;

private:
    [[nodiscard]] BarMeasures measures() const;
    [[nodiscard]] int textWidth(const std::wstring& text) const;

    HWND play_ = nullptr;
    HWND position_ = nullptr;
    HWND time_ = nullptr;
    std::unique_ptr<TimeLabel> timeLabel_;
    HWND speed_ = nullptr;
    HWND verdict_ = nullptr;
    HFONT font_ = nullptr;
    UINT dpi_ = USER_DEFAULT_SCREEN_DPI;
    std::wstring widestTime_;
    std::wstring verdictText_;
    std::wstring speedText_;
    bool playing_ = false;
    bool dragging_ = false;
    int steps_ = 1;
    mutable LPARAM shownStep_ = -1;  // the position's step as last set or read
};

}  // namespace kullerfeld::win32
