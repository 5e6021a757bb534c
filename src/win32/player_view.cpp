#include "player_view.h"

#include <commctrl.h>

#include <algorithm>

#include "pacing/ball_coverage.h"
#include "pacing/pixel_grid.h"
#include "playfield/design.h"
#include "pointer_cursor.h"

namespace kullerfeld::win32 {

namespace {

constexpr wchar_t ClassName[] = L"KullerfeldPlayerView";
constexpr double RingRadius = 14;             // the double-click's ring, logical pixels
constexpr double HeldRadius = 8;              // the mark of a held button

RECT rectOf(const pacing::PixelRect& r) { return {r.left, r.top, r.right, r.bottom}; }

RECT united(const RECT& a, const RECT& b) {
    if (IsRectEmpty(&a)) return b;
    if (IsRectEmpty(&b)) return a;
    RECT out;
    UnionRect(&out, &a, &b);
    return out;
}

// `over` laid on `under` at coverage `alpha` (0..255), channel by channel.
std::uint32_t blend(std::uint32_t under, std::uint32_t over, unsigned alpha) {
    if (alpha == 0) return under;
    std::uint32_t out = 0;
    for (unsigned shift = 0; shift < 24; shift += 8) {
        const unsigned u = (under >> shift) & 0xFF, o = (over >> shift) & 0xFF;
        out |= ((o * alpha + u * (255 - alpha) + 127) / 255) << shift;
    }
    return out;
}

pacing::Ellipse circle(double x, double y, double radius) {
    return {x - radius, y - radius, 2 * radius, 2 * radius};
}

}  // namespace

PlayerFrame PlayerFrame::at(player::Player& player, player::Position position) {
    PlayerFrame f;
    const Playfield& pf = player.state(position);
    f.scene = pacing::Scene::of(pf);
    f.sizes = WindowSizes::of(pf);
    f.slider = pf.Slid;
    f.value = pf.Value;
    f.pointer = player.pointer(position);
    f.doubleClick = player.doubleClickMarked(position);
    return f;
}

PlayerView::PlayerView(HWND parent, const WindowSizes& largest) : largest_(largest) {
    static const bool registered = [] {
        WNDCLASSEXW wc{};
        wc.cbSize = sizeof wc;
        wc.lpfnWndProc = PlayerView::windowProc;
        wc.hInstance = GetModuleHandleW(nullptr);
        wc.hCursor = LoadCursorW(nullptr, IDC_ARROW);
        wc.lpszClassName = ClassName;
        return RegisterClassExW(&wc) != 0;
    }();
    (void)registered;
    CreateWindowExW(0, ClassName, L"", WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN, 0, 0, 0, 0, parent, nullptr,
                    GetModuleHandleW(nullptr), this);
    slider_ = CreateWindowExW(0, TRACKBAR_CLASSW, L"Speed", WS_CHILD | WS_DISABLED | TBS_HORZ | TBS_AUTOTICKS | TBS_BOTTOM,
                              0, 0, 0, 0, hwnd_, nullptr, GetModuleHandleW(nullptr), nullptr);
    SendMessageW(slider_, TBM_SETRANGEMIN, FALSE, design::SlidMin);
    SendMessageW(slider_, TBM_SETRANGEMAX, FALSE, design::SlidMax);
    SendMessageW(slider_, TBM_SETTICFREQ, design::SlidLargeChange, 0);
}

PlayerView::~PlayerView() {
    if (buffer_) {
        SelectObject(buffer_, oldBitmap_);
        DeleteObject(bitmap_);
        DeleteDC(buffer_);
    }
    if (hwnd_) DestroyWindow(hwnd_);
}

SIZE PlayerView::size() const {
    const double scale = pacing::deviceScale(ratio());
    return {pacing::roundToGrid(static_cast<double>(largest_.ClientWidth) * scale), pacing::roundToGrid(static_cast<double>(largest_.ClientHeight) * scale)};
}

void PlayerView::setScale(UINT dpi, double shrink) {
    dpi_ = dpi;
    shrink_ = shrink > 1 ? shrink : 1;
    const SIZE s = size();
    SetWindowPos(hwnd_, nullptr, 0, 0, s.cx, s.cy, SWP_NOZORDER | SWP_NOACTIVATE);
    placeSlider();
    InvalidateRect(hwnd_, nullptr, FALSE);
}

RECT PlayerView::clientArea(const PlayerFrame& frame) const {
    const double scale = pacing::deviceScale(ratio());
    return {0, 0, pacing::roundToGrid(static_cast<double>(frame.sizes.ClientWidth) * scale),
            pacing::roundToGrid(static_cast<double>(frame.sizes.ClientHeight) * scale)};
}

RECT PlayerView::sliderPlace() const {
    const Rect& s = frame_.slider;
    return rectOf(pacing::fillPixels(s.Left, s.Top, s.Width, s.Height, pacing::deviceScale(ratio())));
}

RECT PlayerView::pointerArea(const PlayerFrame& frame) const {
    if (!frame.pointer.known) return {};
    const double scale = pacing::deviceScale(ratio());
    const int x = pacing::roundToGrid(static_cast<double>(frame.pointer.x) * scale);
    const int y = pacing::roundToGrid(static_cast<double>(frame.pointer.y) * scale);
    // The cursor's picture on every side of its hot spot, wherever that is
    // in it, and the ring's and the mark's reach with their smoothed edge.
    const int cx = GetSystemMetricsForDpi(SM_CXCURSOR, dpi_);
    const int cy = GetSystemMetricsForDpi(SM_CYCURSOR, dpi_);
    const int ring = static_cast<int>((RingRadius + 3) * dpi_ / 96.0) + 1;
    const int reachX = std::max(cx, ring), reachY = std::max(cy, ring);
    return {x - reachX, y - reachY, x + reachX + 1, y + reachY + 1};
}

void PlayerView::placeSlider() {
    const RECT place = sliderPlace();
    SetWindowPos(slider_, nullptr, place.left, place.top, place.right - place.left, place.bottom - place.top,
                 SWP_NOZORDER | SWP_NOACTIVATE);
    SendMessageW(slider_, TBM_SETPOS, FALSE, frame_.value);
}

void PlayerView::show(const PlayerFrame& frame) {
    if (frame == frame_) return;
    const PlayerFrame before = frame_;
    const RECT sliderBefore = sliderPlace();
    frame_ = frame;
    if (!(frame.slider == before.slider) || frame.value != before.value) {
        placeSlider();
        const RECT both = united(sliderBefore, sliderPlace());
        InvalidateRect(hwnd_, &both, FALSE);
    }
    // A new client size repaints everything; otherwise the old and the new
    // place of each shape that moved.
    if (!(frame.sizes == before.sizes)) {
        InvalidateRect(hwnd_, nullptr, FALSE);
        return;
    }
    const double r = ratio();
    const auto moved = [&](const Rect& from, const Rect& to) {
        if (from == to) return;
        const RECT a = ScenePainter::bounds(from, r), b = ScenePainter::bounds(to, r);
        InvalidateRect(hwnd_, &a, FALSE);
        InvalidateRect(hwnd_, &b, FALSE);
    };
    moved(before.scene.Ball, frame.scene.Ball);
    for (std::size_t i = 0; i < frame.scene.Hind.size(); ++i) moved(before.scene.Hind[i], frame.scene.Hind[i]);
    if (!(frame.pointer == before.pointer) || frame.doubleClick != before.doubleClick) {
        const RECT a = pointerArea(before), b = pointerArea(frame);
        if (!IsRectEmpty(&a)) InvalidateRect(hwnd_, &a, FALSE);
        if (!IsRectEmpty(&b)) InvalidateRect(hwnd_, &b, FALSE);
    }
}

void PlayerView::ensureBuffer(HDC dc, int width, int height) {
    if (buffer_ && width <= bufferWidth_ && height <= bufferHeight_) return;
    bufferWidth_ = std::max(width, bufferWidth_);
    bufferHeight_ = std::max(height, bufferHeight_);
    if (buffer_) {
        SelectObject(buffer_, oldBitmap_);
        DeleteObject(bitmap_);
        DeleteDC(buffer_);
    }
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = bufferWidth_;
    info.bmiHeader.biHeight = -bufferHeight_;  // top row first
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    buffer_ = CreateCompatibleDC(dc);
    void* bits = nullptr;
    bitmap_ = CreateDIBSection(dc, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    pixels_ = static_cast<std::uint32_t*>(bits);
    oldBitmap_ = SelectObject(buffer_, bitmap_);
}

void PlayerView::paint() {
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(hwnd_, &ps);
    const RECT area = ps.rcPaint;
    const int width = area.right - area.left, height = area.bottom - area.top;
    if (width > 0 && height > 0) {
        ensureBuffer(dc, width, height);
        SetViewportOrgEx(buffer_, -area.left, -area.top, nullptr);
        HBRUSH grey = CreateSolidBrush(RGB(128, 128, 128));
        FillRect(buffer_, &area, grey);
        DeleteObject(grey);
        // The recorded client area as the game window paints it.
        RECT inside;
        const RECT client = clientArea(frame_);
        if (IntersectRect(&inside, &area, &client)) painter_.paint(buffer_, inside, frame_.scene, ratio());
        // The slider's picture, from the trackbar that is never shown.
        RECT slider = sliderPlace(), sliderPart;
        if (IntersectRect(&sliderPart, &slider, &area)) {
            SetViewportOrgEx(buffer_, slider.left - area.left, slider.top - area.top, nullptr);
            SendMessageW(slider_, WM_PRINTCLIENT, reinterpret_cast<WPARAM>(buffer_), PRF_CLIENT | PRF_ERASEBKGND);
            SetViewportOrgEx(buffer_, -area.left, -area.top, nullptr);
        }
        const RECT pointer = pointerArea(frame_);
        RECT pointerPart;
        if (IntersectRect(&pointerPart, &pointer, &area)) drawPointer(area);
        SetViewportOrgEx(buffer_, 0, 0, nullptr);
        BitBlt(dc, area.left, area.top, width, height, buffer_, 0, 0, SRCCOPY);
    }
    EndPaint(hwnd_, &ps);
    ++paints_;
}

void PlayerView::drawPointer(const RECT& area) {
    const double scale = pacing::deviceScale(ratio());
    const int x = pacing::roundToGrid(static_cast<double>(frame_.pointer.x) * scale);
    const int y = pacing::roundToGrid(static_cast<double>(frame_.pointer.y) * scale);
    const double logical = dpi_ / 96.0;
    GdiFlush();  // the fills are in the memory before the marks are laid on it
    RECT reach = pointerArea(frame_);
    IntersectRect(&reach, &reach, &area);
    const pacing::Ellipse held = circle(x, y, HeldRadius * logical);
    const pacing::Ellipse whiteOut = circle(x, y, RingRadius * logical + 1.5 * logical);
    const pacing::Ellipse whiteIn = circle(x, y, RingRadius * logical - 1.5 * logical);
    const pacing::Ellipse blackOut = circle(x, y, RingRadius * logical + 0.75 * logical);
    const pacing::Ellipse blackIn = circle(x, y, RingRadius * logical - 0.75 * logical);
    const auto ring = [](const pacing::Ellipse& out, const pacing::Ellipse& in, int px, int py) {
        return static_cast<unsigned>(std::max(0, pacing::coverage(out, px, py) - pacing::coverage(in, px, py)));
    };
    for (LONG py = reach.top; py < reach.bottom; ++py) {
        std::uint32_t* row = pixels_ + static_cast<std::ptrdiff_t>(py - area.top) * bufferWidth_;
        for (LONG px = reach.left; px < reach.right; ++px) {
            std::uint32_t& p = row[px - area.left];
            if (frame_.doubleClick) {
                p = blend(p, 0xFFFFFF, ring(whiteOut, whiteIn, px, py));
                p = blend(p, 0x000000, ring(blackOut, blackIn, px, py));
            }
            if (frame_.pointer.buttons != 0) p = blend(p, 0xDC0000, pacing::coverage(held, px, py) * 160u / 255u);
        }
    }
    HCURSOR cursor = LoadCursorW(nullptr, cursorFor(frame_.pointer.shape));
    ICONINFO info{};
    POINT hot{0, 0};
    if (GetIconInfo(cursor, &info)) {
        hot = {static_cast<LONG>(info.xHotspot), static_cast<LONG>(info.yHotspot)};
        if (info.hbmMask) DeleteObject(info.hbmMask);
        if (info.hbmColor) DeleteObject(info.hbmColor);
    }
    DrawIconEx(buffer_, x - hot.x, y - hot.y, cursor, 0, 0, 0, nullptr, DI_NORMAL);
}

LRESULT CALLBACK PlayerView::windowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_NCCREATE) {
        auto* self = static_cast<PlayerView*>(reinterpret_cast<const CREATESTRUCTW*>(lParam)->lpCreateParams);
        self->hwnd_ = hwnd;
        SetWindowLongPtrW(hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(self));
    }
    auto* self = reinterpret_cast<PlayerView*>(GetWindowLongPtrW(hwnd, GWLP_USERDATA));
    if (message == WM_NCDESTROY && self) {
        SetWindowLongPtrW(hwnd, GWLP_USERDATA, 0);
        self->hwnd_ = nullptr;
        self = nullptr;
    }
    if (self) {
        switch (message) {
            case WM_PAINT: self->paint(); return 0;
            case WM_ERASEBKGND: return 1;  // the paint covers every pixel
            default: break;
        }
    }
    return DefWindowProcW(hwnd, message, wParam, lParam);
}

}  // namespace kullerfeld::win32
