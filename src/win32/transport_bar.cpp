#include "transport_bar.h"

#include <commctrl.h>

#include <algorithm>

#include "accessible_name.h"
#include "player/bar_keys.h"
#include "console.h"

namespace kullerfeld::win32 {

namespace {

// A subclass is known by its procedure and number together. On the time control the label's
// subclass is added later, so it sees messages first and passes keys on to this one.
constexpr UINT_PTR KeysToParentId = 1;

// What screen readers call an item of the bar, with its keys, and its tooltip.
std::wstring nameOf(player::BarItem item) { return fromUtf8(player::barItemName(item)); }
std::wstring tipOf(player::BarItem item, bool playing) { return fromUtf8(player::barItemTip(item, playing)); }
std::wstring exportWord() {
    return fromUtf8(std::string(player::BarItemNames[static_cast<std::size_t>(player::BarItem::Export)]));
}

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

}  // namespace

TransportBar::TransportBar(HWND parent, UINT dpi, const std::wstring& widestTime, const std::wstring& verdict,
                           const std::wstring& verdictFields)
    : widestTime_(widestTime), verdictText_(verdict) {
    using player::BarItem;
    play_ = control(parent, WC_BUTTONW, BS_OWNERDRAW, PlayId);
    position_ = control(parent, TRACKBAR_CLASSW, TBS_HORZ | TBS_NOTICKS, 2);
    // The labels take the mouse (SS_NOTIFY), for their tooltips to see it.
    time_ = control(parent, WC_STATICW, SS_RIGHT | SS_NOPREFIX | SS_NOTIFY, 3);
    timeLabel_ = std::make_unique<TimeLabel>(time_);
    speed_ = control(parent, WC_STATICW, SS_LEFT | SS_NOPREFIX | SS_NOTIFY, 4);
    verdict_ = control(parent, WC_STATICW, SS_LEFT | SS_NOPREFIX | SS_NOTIFY, 5);
    takeOver_ = control(parent, WC_BUTTONW, BS_PUSHBUTTON, TakeOverId);
    export_ = control(parent, WC_BUTTONW, BS_PUSHBUTTON, ExportId);
    // The names tools read before the screen readers' are set.
    SetWindowTextW(play_, nameOf(BarItem::Play).c_str());
    SetWindowTextW(position_, nameOf(BarItem::Position).c_str());
    SetWindowTextW(verdict_, verdict.c_str());
    // A button that shows its words: its name with its key.
    SetWindowTextW(takeOver_, nameOf(BarItem::TakeOver).c_str());
    // Its word alone: its two chords are in its name and tooltip.
    SetWindowTextW(export_, exportWord().c_str());
    // Each control's tooltip, shown by the tooltip control as the mouse
    // rests on it (it watches the control's messages itself).
    tips_ = CreateWindowExW(WS_EX_TOPMOST, TOOLTIPS_CLASSW, nullptr, WS_POPUP | TTS_ALWAYSTIP | TTS_NOPREFIX,
                            CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, parent, nullptr,
                            GetModuleHandleW(nullptr), nullptr);
    setTip(play_, tipOf(BarItem::Play, false), true);
    setTip(position_, tipOf(BarItem::Position, false), true);
    setTip(time_, tipOf(BarItem::Time, false), true);
    setTip(speed_, tipOf(BarItem::Speed, false), true);
    setTip(verdict_, verdictFields, true);
    setTip(takeOver_, tipOf(BarItem::TakeOver, false), true);
    setTip(export_, tipOf(BarItem::Export, false), true);
    setDpi(dpi);
}

void TransportBar::setTip(HWND control, const std::wstring& text, bool added) {
    if (!tips_) return;
    TOOLINFOW tool{};
    tool.cbSize = TTTOOLINFOW_V2_SIZE;
    tool.uFlags = TTF_IDISHWND | TTF_SUBCLASS;
    tool.hwnd = GetParent(control);
    tool.uId = reinterpret_cast<UINT_PTR>(control);
    tool.lpszText = const_cast<wchar_t*>(text.c_str());
    SendMessageW(tips_, added ? TTM_ADDTOOLW : TTM_UPDATETIPTEXTW, 0, reinterpret_cast<LPARAM>(&tool));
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
    if (SystemParametersInfoForDpi(SPI_GETNONCLIENTMETRICS, sizeof metrics, &metrics, 0, dpi)) {
        font = CreateFontIndirectW(&metrics.lfMessageFont);
    }
    for (HWND h : {time_, speed_, verdict_, takeOver_, export_}) {
        SendMessageW(h, WM_SETFONT, reinterpret_cast<WPARAM>(font ? font : GetStockObject(DEFAULT_GUI_FONT)), FALSE);
    }
    if (font_) DeleteObject(font_);
    font_ = font;
    // A long closing check's fields wrap rather than run across the screen.
    if (tips_) SendMessageW(tips_, TTM_SETMAXTIPWIDTH, 0, scaled(480, dpi));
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

player::BarMeasures TransportBar::measures(int width) const {
    using player::BarItem;
    player::BarMeasures m;
    m.scale = dpi_ / 96.0;
    HDC dc = GetDC(time_);
    const HGDIOBJ old = SelectObject(dc, font_ ? font_ : GetStockObject(DEFAULT_GUI_FONT));
    TEXTMETRICW tm{};
    GetTextMetricsW(dc, &tm);
    SelectObject(dc, old);
    ReleaseDC(time_, dc);
    const int textHeight = tm.tmHeight;
    const auto size = [&m](BarItem item) -> player::BarSize& { return m.sizes[static_cast<std::size_t>(item)]; };
    size(BarItem::Play) = {scaled(36, dpi_), scaled(23, dpi_)};
    size(BarItem::Position) = {0, scaled(24, dpi_)};
    // A pixel more each: a static control cuts a text that fills it exactly.
    size(BarItem::Time) = {textWidth(widestTime_) + 1, textHeight};
    size(BarItem::Speed) = {std::max(textWidth(L"\u00bc\u00d7"), textWidth(L"16\u00d7")) + 1, textHeight};
    size(BarItem::Check) = {textWidth(verdictText_) + 1, textHeight};
    // Its words with a button's margins around them, as tall as the play button.
    size(BarItem::TakeOver) = {textWidth(nameOf(BarItem::TakeOver)) + 2 * scaled(8, dpi_), scaled(23, dpi_)};
    size(BarItem::Export) = {textWidth(exportWord()) + 2 * scaled(8, dpi_), scaled(23, dpi_)};
    // Wrapped to the bar's room where its one line is wider.
    if (const int room = player::barRoom(width, m.scale); size(BarItem::Check).width > room) {
        HDC verdictDc = GetDC(verdict_);
        const HGDIOBJ before = SelectObject(verdictDc, font_ ? font_ : GetStockObject(DEFAULT_GUI_FONT));
        RECT r{0, 0, room, 0};
        DrawTextW(verdictDc, verdictText_.c_str(), static_cast<int>(verdictText_.size()), &r,
                  DT_CALCRECT | DT_WORDBREAK | DT_NOPREFIX);
        SelectObject(verdictDc, before);
        ReleaseDC(verdict_, verdictDc);
        m.checkWrapped = std::max(static_cast<int>(r.bottom - r.top), textHeight);
    }
    return m;
}

player::BarLayout TransportBar::layoutFor(int width) const { return player::layOutBar(measures(width), width); }

void TransportBar::place(int top, int width) {
    using player::BarItem;
    const player::BarLayout layout = layoutFor(width);
    const auto move = [&](HWND h, BarItem item) {
        const player::BarPlace& p = layout[item];
        SetWindowPos(h, nullptr, p.x, top + p.y, p.width, p.height, SWP_NOZORDER | SWP_NOACTIVATE);
    };
    move(play_, BarItem::Play);
    move(position_, BarItem::Position);
    move(time_, BarItem::Time);
    move(speed_, BarItem::Speed);
    move(verdict_, BarItem::Check);
    move(takeOver_, BarItem::TakeOver);
    move(export_, BarItem::Export);
    // A step a pixel of the handle's way: finer steps would only repaint it
    // without moving it.
    RECT channel{}, thumb{};
    SendMessageW(position_, TBM_GETCHANNELRECT, 0, reinterpret_cast<LPARAM>(&channel));
    SendMessageW(position_, TBM_GETTHUMBRECT, 0, reinterpret_cast<LPARAM>(&thumb));
    const int steps = std::max(static_cast<int>((channel.right - channel.left) - (thumb.right - thumb.left)), 1);
    if (steps != steps_) {
        const double share = draggedShare();
        steps_ = steps;
        SendMessageW(position_, TBM_SETRANGEMAX, FALSE, steps_);
        shownStep_ = static_cast<LPARAM>(share * steps_);
        SendMessageW(position_, TBM_SETPOS, TRUE, shownStep_);
    }
}

void TransportBar::nameForAccessibility() {
    win32::nameForAccessibility(play_, nameOf(player::BarItem::Play).c_str());
    win32::nameForAccessibility(position_, nameOf(player::BarItem::Position).c_str());
    describeForAccessibility(time_, nameOf(player::BarItem::Time).c_str());
    describeForAccessibility(speed_, nameOf(player::BarItem::Speed).c_str());
    describeForAccessibility(verdict_, nameOf(player::BarItem::Check).c_str());
    win32::nameForAccessibility(takeOver_, nameOf(player::BarItem::TakeOver).c_str());
    win32::nameButtonForAccessibility(export_, nameOf(player::BarItem::Export).c_str());
}

void TransportBar::show(const player::BarState& bar) {
    if (bar.playing != playing_) {
        playing_ = bar.playing;
        InvalidateRect(play_, nullptr, FALSE);
        setTip(play_, tipOf(player::BarItem::Play, playing_), false);
    }
    showShare(bar.share);
    timeLabel_->setText(fromUtf8(bar.time), fromUtf8(bar.spokenTime));
    if (bar.speed != speedText_) {
        speedText_ = bar.speed;
        SetWindowTextW(speed_, fromUtf8(bar.speed).c_str());
    }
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
