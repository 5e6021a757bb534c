/*
 * Paints a static control's text from a strip of glyphs drawn beforehand. setText() compares the
 * new text with the old and has show() repaint the cells that differ, while the spoken text goes
 * to the control as its window text. Paint messages, which reach the label through a window
 * subclass, end in the same paint(), and that draws the strip first if it is missing or out of
 * date. A change of font or colours only clears glyphsDrawn_, so the widths are valid only while
 * that flag is set.
 */
#include "time_label.h"

#include <commctrl.h>

#include <algorithm>
#include <cwchar>

namespace kullerfeld::win32 {

namespace {

constexpr UINT_PTR SubclassId = 2;  // beside the bar's subclass that sends keys on

}  // namespace

TimeLabel::TimeLabel(HWND control)
    : hwnd_(control), font_(reinterpret_cast<HFONT>(SendMessageW(control, WM_GETFONT, 0, 0))) {
    // The subclass holds this object's address, so the label must stay where it is until the
    // subclass is removed.
    SetWindowSubclass(hwnd_, proc, SubclassId, reinterpret_cast<DWORD_PTR>(this));
}

TimeLabel::~TimeLabel() {
    // hwnd_ is null if the control was destroyed first, and there is then nothing to remove.
    if (hwnd_ && IsWindow(hwnd_)) RemoveWindowSubclass(hwnd_, proc, SubclassId);
}

int TimeLabel::glyphOf(wchar_t c) {
    const wchar_t* at = std::wcschr(Alphabet, c);
    // wcschr also finds the terminating null, which would give an index one past the last glyph.
    return at && c != L'\0' ? static_cast<int>(at - Alphabet) : -1;
}

int TimeLabel::startOf(const std::wstring& text) const {
    RECT client{};
    GetClientRect(hwnd_, &client);
    int width = 0;
    for (const wchar_t c : text) {
        const int g = glyphOf(c);
        // A character without a glyph counts as no width; paint() does not use this start for such
        // a text.
        width += g >= 0 ? glyphWidth_[static_cast<std::size_t>(g)] : 0;
    }
    return client.right - width;
}

void TimeLabel::setText(const std::wstring& text, const std::wstring& spoken) {
    if (text != text_) {
        const std::wstring before = std::move(text_);
        text_ = text;
        show(before);
    }
    if (spoken != spoken_) {
        spoken_ = spoken;
        // To the control itself, which tells the window manager and
        // announces the new name. It may draw that text at once, over the
        // time drawn, which is then drawn again.
        SendMessageW(hwnd_, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(spoken_.c_str()));
        redraw();
    }
}

void TimeLabel::redraw() {
    if (!IsWindowVisible(hwnd_)) return;
    RECT client{};
    GetClientRect(hwnd_, &client);
    if (HDC dc = GetDC(hwnd_)) {
        paint(dc, client);
        ReleaseDC(hwnd_, dc);
    } else {
        InvalidateRect(hwnd_, nullptr, FALSE);
    }
}

void TimeLabel::show(const std::wstring& before) {
    if (!IsWindowVisible(hwnd_)) return;  // painted when it shows
    RECT changed{};
    // Without drawn glyphs the widths are zero or the old font's, so the flag is tested before
    // startOf() is relied on. Another length or start moves the characters, and the whole client
    // area is drawn.
    if (!glyphsDrawn_ || before.size() != text_.size() || startOf(before) != startOf(text_)) {
        GetClientRect(hwnd_, &changed);
    } else {
        // The same places: only the characters that differ are drawn again.
        int x = startOf(text_);
        for (std::size_t i = 0; i < text_.size(); ++i) {
            const int g = glyphOf(text_[i]);
            const int width = g >= 0 ? glyphWidth_[static_cast<std::size_t>(g)] : 0;
            if (g < 0 || text_[i] != before[i]) {
                RECT cell{x, 0, x + width, glyphHeight_};
                // One character without a glyph makes paint() draw the line as text, so every
                // pixel has to be included.
                if (g < 0) GetClientRect(hwnd_, &cell);
                UnionRect(&changed, &changed, &cell);
            }
            x += width;
        }
    }
    if (IsRectEmpty(&changed)) return;
    // Drawn at once rather than through a paint message: the window
    // manager's part of a paint (its region, the caret) costs more than
    // copying a few glyphs.
    HDC dc = GetDC(hwnd_);
    if (!dc) {
        InvalidateRect(hwnd_, &changed, FALSE);
        return;
    }
    paint(dc, changed);
    ReleaseDC(hwnd_, dc);
}

// A control answers WM_GETFONT with null when it uses the system font.
HGDIOBJ TimeLabel::font() const { return font_ ? static_cast<HGDIOBJ>(font_) : GetStockObject(SYSTEM_FONT); }

void TimeLabel::drawGlyphs(HDC like) {
    const HGDIOBJ likeFont = SelectObject(like, font());
    TEXTMETRICW metrics{};
    GetTextMetricsW(like, &metrics);
    glyphHeight_ = metrics.tmHeight;
    int total = 0;
    for (std::size_t g = 0; g < Glyphs; ++g) {
        SIZE size{};
        GetTextExtentPoint32W(like, &Alphabet[g], 1, &size);
        // Each glyph starts where the last one ended: with digits 7 pixels wide, 0 starts at 0, 1
        // at 7 and 2 at 14.
        glyphLeft_[g] = total;
        glyphWidth_[g] = size.cx;
        total += size.cx;
    }
    SelectObject(like, likeFont);
    // At least one pixel each way, even if measuring failed and left zeros.
    glyphs_.ensure(like, std::max(total, 1), std::max(glyphHeight_, 1));
    HDC dc = glyphs_.dc();
    // The colours the control would paint its text in.
    SendMessageW(GetParent(hwnd_), WM_CTLCOLORSTATIC, reinterpret_cast<WPARAM>(dc), reinterpret_cast<LPARAM>(hwnd_));
    // The parent's answer is read back from the DC's colours; the brush it returns is not used.
    background_ = GetBkColor(dc);
    ink_ = GetTextColor(dc);
    SetBkMode(dc, OPAQUE);
    // Selected only while drawing: the bar deletes a font it replaces.
    const HGDIOBJ oldFont = SelectObject(dc, font());
    for (std::size_t g = 0; g < Glyphs; ++g) {
        const RECT cell{glyphLeft_[g], 0, glyphLeft_[g] + glyphWidth_[g], glyphHeight_};
        // Opaque, so that a copy of the cell also replaces the background, and clipped, so that no
        // glyph spills into its neighbour's cell.
        ExtTextOutW(dc, glyphLeft_[g], 0, ETO_OPAQUE | ETO_CLIPPED, &cell, &Alphabet[g], 1, nullptr);
    }
    SelectObject(dc, oldFont);
    glyphsDrawn_ = true;
}

void TimeLabel::paint(HDC dc, const RECT& area) {
    // Must come before startOf(), which needs the widths measured here.
    if (!glyphsDrawn_) drawGlyphs(dc);
    RECT client{};
    GetClientRect(hwnd_, &client);
    SetDCBrushColor(dc, background_);
    const auto fill = [&](RECT part) {
        if (IntersectRect(&part, &part, &area)) FillRect(dc, &part, static_cast<HBRUSH>(GetStockObject(DC_BRUSH)));
    };
    const bool known = std::all_of(text_.begin(), text_.end(), [](wchar_t c) { return glyphOf(c) >= 0; });
    if (!known) {
        // A character that is not among the glyphs: the whole line as text.
        fill(client);
        const HGDIOBJ oldFont = SelectObject(dc, font());
        SetBkColor(dc, background_);
        SetTextColor(dc, ink_);
        SetTextAlign(dc, TA_RIGHT | TA_TOP);
        ExtTextOutW(dc, client.right, 0, ETO_CLIPPED, &client, text_.c_str(), static_cast<UINT>(text_.size()), nullptr);
        SelectObject(dc, oldFont);
        return;
    }
    // Each glyph a copy; only what no glyph covers is filled.
    const int start = startOf(text_);
    // In a client area 100 wide, a text of 84 starts at 16 and this fills 0 to 16. An empty text
    // starts at the right edge, so this fills everything.
    fill({client.left, client.top, start, client.bottom});
    fill({start, glyphHeight_, client.right, client.bottom});
    int x = start;
    for (const wchar_t c : text_) {
        const auto g = static_cast<std::size_t>(glyphOf(c));
        RECT cell{x, 0, x + glyphWidth_[g], glyphHeight_}, part;
        if (IntersectRect(&part, &cell, &area)) {
            // The source moves by as much as the cell is cut on its left: a cell at 50 with an
            // area from 53 copies from 3 pixels into the glyph.
            BitBlt(dc, part.left, part.top, part.right - part.left, part.bottom - part.top, glyphs_.dc(),
                   glyphLeft_[g] + (part.left - x), part.top, SRCCOPY);
        }
        x += glyphWidth_[g];
    }
}

LRESULT CALLBACK TimeLabel::proc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR, DWORD_PTR self) {
    auto* label = reinterpret_cast<TimeLabel*>(self);
    if (message == WM_NCDESTROY) {
        // The control is going away before the label: with hwnd_ cleared the destructor leaves it
        // alone, and the message goes on through the hwnd parameter.
        RemoveWindowSubclass(hwnd, proc, SubclassId);
        label->hwnd_ = nullptr;
        return DefSubclassProc(hwnd, message, wParam, lParam);
    }
    return label->onMessage(message, wParam, lParam);
}

LRESULT TimeLabel::onMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_PAINT: {
            PAINTSTRUCT ps;
            HDC dc = BeginPaint(hwnd_, &ps);
            paint(dc, ps.rcPaint);
            EndPaint(hwnd_, &ps);
            return 0;
        }
        case WM_PRINTCLIENT: {
            RECT client{};
            GetClientRect(hwnd_, &client);
            // The caller supplies the DC here, and no update region, so the whole client area is
            // drawn.
            paint(reinterpret_cast<HDC>(wParam), client);
            return 0;
        }
        case WM_ERASEBKGND:
            return 1;  // the paint covers every pixel
        case WM_SETFONT:
            font_ = reinterpret_cast<HFONT>(wParam);
            // The next paint measures and draws the glyphs anew. The message still goes on to the
            // control, which keeps its own record of the font.
            glyphsDrawn_ = false;
            InvalidateRect(hwnd_, nullptr, FALSE);
            break;
        case WM_SYSCOLORCHANGE:
        case WM_THEMECHANGED:
        case WM_SETTINGCHANGE:
            glyphsDrawn_ = false;
            InvalidateRect(hwnd_, nullptr, FALSE);
            break;
        default:
            break;
    }
    return DefSubclassProc(hwnd_, message, wParam, lParam);
}

}  // namespace kullerfeld::win32
