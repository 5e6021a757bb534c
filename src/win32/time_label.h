#pragma once

// The player's time, "m:ss.mmm / m:ss.mmm", which changes every frame
// while playing. A static control that set and repainted its text every
// frame cost the player as much as its view: each new text went to the
// window manager and was shaped and drawn whole. This label keeps the
// static control (screen readers know it as text) but paints it itself:
// each character of the time's alphabet is drawn once, in the control's
// font and colours, and a new text copies only the characters that changed.
// The window's own text, what screen readers read and hear announced as
// its name, is the time as they are told it (player::BarState::spokenTime),
// set only where that changed.

#include <windows.h>

#include <array>
#include <string>

#include "dib_buffer.h"

namespace kullerfeld::win32 {

class TimeLabel {
public:
    // Takes over the painting and the text of `control`, a static control
    // aligned right.
    explicit TimeLabel(HWND control);
    ~TimeLabel();
    TimeLabel(const TimeLabel&) = delete;
    TimeLabel& operator=(const TimeLabel&) = delete;

    [[nodiscard]] HWND hwnd() const { return hwnd_; }
    // The time as drawn.
    [[nodiscard]] const std::wstring& text() const { return text_; }

    // Draws `text`, and makes `spoken` the window's text where it differs
    // from what it last was.
    void setText(const std::wstring& text, const std::wstring& spoken);

private:
    static LRESULT CALLBACK proc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR, DWORD_PTR self);
    LRESULT onMessage(UINT message, WPARAM wParam, LPARAM lParam);
    void paint(HDC dc, const RECT& area);
    // Draws the whole text again, at once.
    void redraw();
    // Draws what differs from `before`.
    void show(const std::wstring& before);
    // Measures and draws the glyphs in the control's font, compatible with `like`.
    void drawGlyphs(HDC like);
    [[nodiscard]] HGDIOBJ font() const;
    // The glyph of `c` among the drawn ones, or -1.
    [[nodiscard]] static int glyphOf(wchar_t c);
    // Where the text starts: it is aligned right.
    [[nodiscard]] int startOf(const std::wstring& text) const;

    static constexpr wchar_t Alphabet[] = L"0123456789:./ ";
    static constexpr std::size_t Glyphs = sizeof Alphabet / sizeof Alphabet[0] - 1;

    HWND hwnd_ = nullptr;
    HFONT font_ = nullptr;
    std::wstring text_;
    std::wstring spoken_;  // the window's text as it was last set
    // The glyphs side by side in one bitmap, in the control's colours;
    // drawn again after a change of font, colours or theme.
    DibBuffer glyphs_;
    bool glyphsDrawn_ = false;
    std::array<int, Glyphs> glyphLeft_{};
    std::array<int, Glyphs> glyphWidth_{};
    int glyphHeight_ = 0;
    COLORREF background_ = 0;
    COLORREF ink_ = 0;
};

}  // namespace kullerfeld::win32
