/*
 * Creates five child controls and arranges them in one, two or three rows. measures takes sizes
 * from the DPI and font that setDpi has set, and layOutBar turns them and a width into rectangles
 * without touching a window. heightFor and place both use that pair, so the height asked for is
 * the height filled. setDpi moves nothing: place has to follow it. The slider counts whole steps
 * from 0 to steps_, which place derives from its channel, while callers speak in shares from 0 to
 * 1.
 */
#include "transport_bar.h"

#include <commctrl.h>

#include <algorithm>

#include "accessible_name.h"

namespace kullerfeld::win32 {

namespace {

// A subclass is known by its procedure and number together. On the time control the label's
// subclass is added later, so it sees messages first and passes keys on to this one.
constexpr UINT_PTR KeysToParentId = 1;

// The bar's controls never act on keys: the player window's keys are the
// same wherever the focus is after a click on one of them.
LRESULT CALLBACK keysToParent(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR, DWORD_PTR) {
    switch (message) {
        case WM_KEYDOWN:
        case WM_KEYUP:
        case WM_CHAR:
            return SendMessageW(GetParent(hwnd), message, wParam, lParam);
        default: break;
    }
    return DefSubclassProc(hwnd, message, wParam, lParam);
}

// Created without size or place; place gives both. For a child window the menu argument carries
// the control's id.
HWND control(HWND parent, const wchar_t* kind, DWORD style, int id) {
    HWND h = CreateWindowExW(0, kind, L"", WS_CHILD | WS_VISIBLE | style, 0, 0, 0, 0, parent,
                             reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), GetModuleHandleW(nullptr), nullptr);
    SetWindowSubclass(h, keysToParent, KeysToParentId, 0);
    return h;
}

// MulDiv rounds to the nearest: 11 at 144 DPI is 16.5 and becomes 17.
int scaled(int logical, UINT dpi) { return MulDiv(logical, static_cast<int>(dpi), USER_DEFAULT_SCREEN_DPI); }

void move(HWND h, const RECT& r) {
    SetWindowPos(h, nullptr, r.left, r.top, r.right - r.left, r.bottom - r.top, SWP_NOZORDER | SWP_NOACTIVATE);
}

}  // namespace

// With the default measures, a time of 150, a speed of 25 and a check of 200, the texts take 389
// and one row needs 43 + 100 + 7 + 389 = 539 inside the margins. A width of 700 leaves 678 inside,
// so the track gets 239 and the bar is 7 + 24 + 11 = 42 high. Below 539 inside, the texts move
// down and the height becomes 64.
BarParts layOutBar(int width, const BarMeasures& m) {
    BarParts p;
    const int inner = std::max(width - 2 * m.margin, 0);
    const int row = std::max({m.buttonHeight, m.trackHeight, m.textHeight});
    const auto at = [](int left, int top, int w, int h) { return RECT{left, top, left + w, top + h}; };
    // A text 15 high in a row of 24 lies 4 below the row's top; the odd pixel goes underneath.
    const auto centred = [](int top, int rowHeight, int h) { return top + (rowHeight - h) / 2; };
    const int left = m.margin;
    int y = m.gap;  // a gap below the view
    const int texts = m.timeWidth + m.gap + m.speedWidth + m.gap + m.verdictWidth;
    const int controls = m.buttonWidth + m.gap;
    if (controls + m.minTrackWidth + m.gap + texts <= inner) {
        // One row: the position takes what the others leave.
        const int track = inner - controls - m.gap - texts;
        int x = left;
        p.play = at(x, centred(y, row, m.buttonHeight), m.buttonWidth, m.buttonHeight);
        x += controls;
        p.position = at(x, centred(y, row, m.trackHeight), track, m.trackHeight);
        x += track + m.gap;
        p.time = at(x, centred(y, row, m.textHeight), m.timeWidth, m.textHeight);
        x += m.timeWidth + m.gap;
        p.speed = at(x, centred(y, row, m.textHeight), m.speedWidth, m.textHeight);
        x += m.speedWidth + m.gap;
        p.verdict = at(x, centred(y, row, m.textHeight), m.verdictWidth, m.textHeight);
        p.height = y + row + m.margin;
        return p;
    }
    // The text height no longer counts here, as the texts have rows of their own.
    const int controlsRow = std::max(m.buttonHeight, m.trackHeight);
    p.play = at(left, centred(y, controlsRow, m.buttonHeight), m.buttonWidth, m.buttonHeight);
    p.position = at(left + controls, centred(y, controlsRow, m.trackHeight), std::max(inner - controls, 0), m.trackHeight);
    y += controlsRow + m.gap;
    if (texts <= inner) {
        int x = left;
        p.time = at(x, y, m.timeWidth, m.textHeight);
        x += m.timeWidth + m.gap;
        p.speed = at(x, y, m.speedWidth, m.textHeight);
        x += m.speedWidth + m.gap;
        p.verdict = at(x, y, m.verdictWidth, m.textHeight);
        p.height = y + m.textHeight + m.margin;
        return p;
    }
    // The speed and the closing check under the time, the check wrapped
    // within what the speed leaves.
    p.time = at(left, y, m.timeWidth, m.textHeight);
    y += m.textHeight + m.gap;
    p.speed = at(left, y, m.speedWidth, m.textHeight);
    // At a width of 320, 298 lie inside the margins and a speed of 25 leaves 266 for the check. At
    // least one pixel is kept, so that the wrapping is never measured at zero or less.
    const int verdictWidth = std::min(m.verdictWidth, std::max(inner - m.speedWidth - m.gap, 1));
    // Without a measuring function the check counts as one line, and it never gets less than one.
    const int verdictHeight = m.verdictHeight ? std::max(m.verdictHeight(verdictWidth), m.textHeight) : m.textHeight;
    p.verdict = at(left + m.speedWidth + m.gap, y, verdictWidth, verdictHeight);
    p.height = y + verdictHeight + m.margin;
    return p;
}

TransportBar::TransportBar(HWND parent, UINT dpi, const std::wstring& widestTime, const std::wstring& verdict)
    : widestTime_(widestTime), verdictText_(verdict) {
    play_ = control(parent, WC_BUTTONW, BS_OWNERDRAW, 1);
    position_ = control(parent, TRACKBAR_CLASSW, TBS_HORZ | TBS_NOTICKS, 2);
    time_ = control(parent, WC_STATICW, SS_RIGHT | SS_NOPREFIX, 3);
    // Made before setDpi below, so that the label sees the WM_SETFONT sent there and keeps the new
    // font.
    timeLabel_ = std::make_unique<TimeLabel>(time_);
    speed_ = control(parent, WC_STATICW, SS_LEFT | SS_NOPREFIX, 4);
    verdict_ = control(parent, WC_STATICW, SS_LEFT | SS_NOPREFIX, 5);
    // The names tools read before the screen readers' are set.
    SetWindowTextW(play_, L"Play or pause");
    SetWindowTextW(position_, L"Position");
    SetWindowTextW(verdict_, verdict.c_str());
    setDpi(dpi);
}

// The child windows are not destroyed here: they go with their parent.
TransportBar::~TransportBar() {
    if (font_) DeleteObject(font_);
}

void TransportBar::setDpi(UINT dpi) {
    dpi_ = dpi;
    NONCLIENTMETRICSW metrics{};
    metrics.cbSize = sizeof metrics;
    HFONT font = nullptr;
    // On failure font_ ends up null, and both the controls and the measuring fall back to the same
    // stock font, so that widths still match what is drawn.
    if (SystemParametersInfoForDpi(SPI_GETNONCLIENTMETRICS, sizeof metrics, &metrics, 0, dpi)) {
        font = CreateFontIndirectW(&metrics.lfMessageFont);
    }
    for (HWND h : {time_, speed_, verdict_}) {
        SendMessageW(h, WM_SETFONT, reinterpret_cast<WPARAM>(font ? font : GetStockObject(DEFAULT_GUI_FONT)), FALSE);
    }
    // Only after the controls have the new font: they keep the handle, not a copy, and would draw
    // with a deleted one.
    if (font_) DeleteObject(font_);
    font_ = font;
}

int TransportBar::textWidth(const std::wstring& text) const {
    HDC dc = GetDC(time_);
    const HGDIOBJ old = SelectObject(dc, font_ ? font_ : GetStockObject(DEFAULT_GUI_FONT));
    SIZE size{};
    GetTextExtentPoint32W(dc, text.c_str(), static_cast<int>(text.size()), &size);
    SelectObject(dc, old);
    ReleaseDC(time_, dc);
    return size.cx;
}

BarMeasures TransportBar::measures() const {
    BarMeasures m;
    m.margin = scaled(11, dpi_);
    m.gap = scaled(7, dpi_);
    m.buttonWidth = scaled(36, dpi_);
    m.buttonHeight = scaled(23, dpi_);
    m.trackHeight = scaled(24, dpi_);
    m.minTrackWidth = scaled(100, dpi_);
    HDC dc = GetDC(time_);
    const HGDIOBJ old = SelectObject(dc, font_ ? font_ : GetStockObject(DEFAULT_GUI_FONT));
    TEXTMETRICW tm{};
    GetTextMetricsW(dc, &tm);
    SelectObject(dc, old);
    ReleaseDC(time_, dc);
    m.textHeight = tm.tmHeight;
    // A pixel more each: a static control cuts a text that fills it exactly.
    m.timeWidth = textWidth(widestTime_) + 1;
    // The column rests on these two texts, not on the one shown, so a change of speed never moves
    // the other parts.
    m.speedWidth = std::max(textWidth(L"\u00bc\u00d7"), textWidth(L"16\u00d7")) + 1;
    m.verdictWidth = textWidth(verdictText_) + 1;
    // Holds `this`, so the measures must not outlive the bar. DT_CALCRECT draws nothing and just
    // extends the rectangle's bottom; layOutBar calls this for the three-row layout alone.
    m.verdictHeight = [this](int width) {
        HDC verdictDc = GetDC(verdict_);
        const HGDIOBJ before = SelectObject(verdictDc, font_ ? font_ : GetStockObject(DEFAULT_GUI_FONT));
        RECT r{0, 0, width, 0};
        DrawTextW(verdictDc, verdictText_.c_str(), static_cast<int>(verdictText_.size()), &r,
                  DT_CALCRECT | DT_WORDBREAK | DT_NOPREFIX);
        SelectObject(verdictDc, before);
        ReleaseDC(verdict_, verdictDc);
        return static_cast<int>(r.bottom - r.top);
    };
    return m;
}

int TransportBar::heightFor(int width) const { return layOutBar(width, measures()).height; }

void TransportBar::place(int top, int width) {
    const BarParts parts = layOutBar(width, measures());
    const auto down = [top](RECT r) {
        OffsetRect(&r, 0, top);
        return r;
    };
    move(play_, down(parts.play));
    move(position_, down(parts.position));
    move(time_, down(parts.time));
    move(speed_, down(parts.speed));
    move(verdict_, down(parts.verdict));
    // A step a pixel of the handle's way: finer steps would only repaint it
    // without moving it.
    RECT channel{}, thumb{};
    // Asked after the move, since both rectangles follow the slider's new size.
    SendMessageW(position_, TBM_GETCHANNELRECT, 0, reinterpret_cast<LPARAM>(&channel));
    SendMessageW(position_, TBM_GETTHUMBRECT, 0, reinterpret_cast<LPARAM>(&thumb));
    // A channel of 220 and a thumb of 11 give 209 steps. Never below 1, as draggedShare divides by
    // it.
    const int steps = std::max(static_cast<int>((channel.right - channel.left) - (thumb.right - thumb.left)), 1);
    if (steps != steps_) {
        // Read while steps_ still holds the old range: step 50 of 100 is a half, which becomes
        // step 104 of 209.
        const double share = draggedShare();
        steps_ = steps;
        SendMessageW(position_, TBM_SETRANGEMAX, FALSE, steps_);
        shownStep_ = static_cast<LPARAM>(share * steps_);
        SendMessageW(position_, TBM_SETPOS, TRUE, shownStep_);
    }
}

void TransportBar::nameForAccessibility() {
    // Qualified, because the member of the same name hides the free function.
    win32::nameForAccessibility(play_, L"Play or pause");
    win32::nameForAccessibility(position_, L"Position");
    describeForAccessibility(time_, L"Time");
    describeForAccessibility(speed_, L"Speed");
    describeForAccessibility(verdict_, L"Closing check");
}

void TransportBar::showPlaying(bool playing) {
    if (playing == playing_) return;
    playing_ = playing;
    // The button is owner-drawn: its repaint reaches the parent as WM_DRAWITEM, and drawPlay then
    // reads playing_.
    InvalidateRect(play_, nullptr, FALSE);
}

void TransportBar::showTime(const std::wstring& text, bool settled) { timeLabel_->setText(text, settled); }

void TransportBar::showSpeed(const std::wstring& text) {
    if (text == speedText_) return;
    speedText_ = text;
    SetWindowTextW(speed_, text.c_str());
}

void TransportBar::showShare(double share) {
    // While the handle is held, the playing position must not pull it away.
    if (dragging_) return;
    // Cut down to a whole step: of 209 steps, a share of 0.999 gives 208, and the last is reached
    // at 1 alone.
    const auto value = static_cast<LPARAM>(std::clamp(share, 0.0, 1.0) * steps_);
    // The step shown is remembered, not asked of the control: asking is a
    // message through its key subclass every frame.
    if (value == shownStep_) return;
    shownStep_ = value;
    SendMessageW(position_, TBM_SETPOS, TRUE, value);
}

double TransportBar::draggedShare() const {
    // A drag moves the handle without showShare knowing. Were the step not noted here, showShare
    // could take its old step as still shown and leave the handle where it was dropped.
    shownStep_ = SendMessageW(position_, TBM_GETPOS, 0, 0);
    return static_cast<double>(shownStep_) / steps_;
}

void TransportBar::drawPlay(const DRAWITEMSTRUCT& item) const {
    RECT r = item.rcItem;
    HDC dc = item.hDC;
    DrawFrameControl(dc, &r, DFC_BUTTON, DFCS_BUTTONPUSH | ((item.itemState & ODS_SELECTED) ? DFCS_PUSHED : 0));
    // The media players' glyphs: two bars while playing (it pauses), a
    // triangle while paused (it plays).
    const int side = std::min(r.right - r.left, r.bottom - r.top) / 2;
    const int cx = (r.left + r.right) / 2, cy = (r.top + r.bottom) / 2;
    // A system brush, shared and not to be deleted.
    HBRUSH brush = GetSysColorBrush(COLOR_BTNTEXT);
    if (playing_) {
        // In a button of 36 by 23, side is 11 and a bar 3 wide: they span 14 to 17 and 20 to 23.
        // Adding `bar & 1` makes up for halving an odd width, so that the gap is as wide as a bar.
        const int bar = std::max(side / 3, 1);
        const RECT a{cx - bar - bar / 2, cy - side / 2, cx - bar / 2, cy + side / 2};
        const RECT b{cx + bar / 2 + (bar & 1), cy - side / 2, cx + bar + bar / 2 + (bar & 1), cy + side / 2};
        FillRect(dc, &a, brush);
        FillRect(dc, &b, brush);
        return;
    }
    const POINT triangle[3] = {{cx - side / 2, cy - side / 2}, {cx - side / 2, cy + side / 2}, {cx + side / 2, cy}};
    const HGDIOBJ oldBrush = SelectObject(dc, brush);
    // Without a pen the triangle is its fill alone, with no outline in another colour.
    const HGDIOBJ oldPen = SelectObject(dc, GetStockObject(NULL_PEN));
    Polygon(dc, triangle, 3);
    SelectObject(dc, oldPen);
    SelectObject(dc, oldBrush);
}

}  // namespace kullerfeld::win32
