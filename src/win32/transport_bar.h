#pragma once

// The player's transport bar, common controls below the view: a play and
// pause button, the position to drag (a step a pixel), the time
// "m:ss.mmm / m:ss.mmm", the speed, the closing check, a button that
// takes over from the point shown and one that exports the recording
// (their commands come to the parent as BN_CLICKED of TakeOverId and
// ExportId), in the rows
// every player's bar has (player/bar_layout.h), measured in the bar's font.
// The controls never take the keys: those go to the player window.

#include <windows.h>

#include <functional>
#include <memory>
#include <string>

#include "player/bar_layout.h"
#include "player/session.h"
#include "time_label.h"

namespace kullerfeld::win32 {

class TransportBar {
public:
    // The controls' ids, which their commands and drawing requests carry.
    static constexpr int PlayId = 1;
    static constexpr int TakeOverId = 6;
    static constexpr int ExportId = 7;

    // `widestTime` is the longest time text it will show; `verdict` the
    // closing check, which does not change, and `verdictFields` the same
    // naming the differing fields, its tooltip.
    TransportBar(HWND parent, UINT dpi, const std::wstring& widestTime, const std::wstring& verdict,
                 const std::wstring& verdictFields);
    ~TransportBar();
    TransportBar(const TransportBar&) = delete;
    TransportBar& operator=(const TransportBar&) = delete;

    [[nodiscard]] HWND play() const { return play_; }
    [[nodiscard]] HWND position() const { return position_; }
    [[nodiscard]] HWND time() const { return time_; }
    [[nodiscard]] HWND speed() const { return speed_; }
    [[nodiscard]] HWND verdict() const { return verdict_; }
    [[nodiscard]] HWND takeOver() const { return takeOver_; }
    [[nodiscard]] HWND exportButton() const { return export_; }
    // The tooltips of the controls above, one tool a control.
    [[nodiscard]] HWND tips() const { return tips_; }

    // Fonts and sizes for another DPI.
    void setDpi(UINT dpi);
    // Where each item goes at `width`, the bar's top at 0.
    [[nodiscard]] player::BarLayout layoutFor(int width) const;
    // The height the bar takes at `width`.
    [[nodiscard]] int heightFor(int width) const { return layoutFor(width).height; }
    // Places the controls in the band from `top` down, `width` wide.
    void place(int top, int width);

    // The screen readers' names and descriptions (loads COM: after the first paint).
    void nameForAccessibility();

    // Shows the bar's state: the position's share unless the handle is
    // held, and the time screen readers hear only where that changed.
    void show(const player::BarState& bar);
    [[nodiscard]] bool showsPlaying() const { return playing_; }
    // The time as drawn, every frame.
    [[nodiscard]] const std::wstring& shownTime() const { return timeLabel_->text(); }
    // The position's value as a share of the whole, where it was dragged to
    // (or moved by a click).
    [[nodiscard]] double draggedShare() const;
    void setDragging(bool dragging) { dragging_ = dragging; }

    // Draws the owner-drawn play button.
    void drawPlay(const DRAWITEMSTRUCT& item) const;

private:
    void showShare(double share);
    // The tooltip of `control`, added or told anew.
    void setTip(HWND control, const std::wstring& text, bool added);
    [[nodiscard]] player::BarMeasures measures(int width) const;
    [[nodiscard]] int textWidth(const std::wstring& text) const;

    HWND play_ = nullptr;
    HWND position_ = nullptr;
    HWND time_ = nullptr;
    std::unique_ptr<TimeLabel> timeLabel_;
    HWND speed_ = nullptr;
    HWND verdict_ = nullptr;
    HWND takeOver_ = nullptr;
    HWND export_ = nullptr;
    HWND tips_ = nullptr;
    HFONT font_ = nullptr;
    UINT dpi_ = USER_DEFAULT_SCREEN_DPI;
    std::wstring widestTime_;
    std::wstring verdictText_;
    std::string speedText_;
    bool playing_ = false;
    bool dragging_ = false;
    int steps_ = 1;
    mutable LPARAM shownStep_ = -1;  // the position's step as last set or read
};

}  // namespace kullerfeld::win32
