#include "player_view.h"

#include <commctrl.h>

#include <algorithm>

#include "drawing/ball_coverage.h"
#include "drawing/paint_parts.h"
#include "drawing/pixel_grid.h"
#include "playfield/design.h"
#include "update_parts.h"
#include "window_class.h"

namespace kullerfeld::win32 {

namespace {

constexpr wchar_t ClassName[] = L"KullerfeldPlayerView";
constexpr double RingRadius = 14;             // the double-click's ring, logical pixels
constexpr double HeldRadius = 8;              // the mark of a held button

RECT rectOf(const drawing::PixelRect& r) { return {r.left, r.top, r.right, r.bottom}; }

RECT united(const RECT& a, const RECT& b) {
    if (IsRectEmpty(&a)) return b;
    if (IsRectEmpty(&b)) return a;
    RECT out;
    UnionRect(&out, &a, &b);
    return out;
}

drawing::Ellipse circle(double x, double y, double radius) {
    return {x - radius, y - radius, 2 * radius, 2 * radius};
}

}  // namespace

PlayerView::PlayerView(HWND parent, const WindowSizes& largest) : largest_(largest) {
    // Its own device context, kept as it was left: each frame draws
    // through it, and a shared one is reset on every fetch.
    registerClassOf<PlayerView>({ClassName, CS_OWNDC, 0, true});
    CreateWindowExW(0, ClassName, L"", WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN, 0, 0, 0, 0, parent, nullptr,
                    GetModuleHandleW(nullptr), this);
    slider_ = CreateWindowExW(0, TRACKBAR_CLASSW, L"Speed", WS_CHILD | WS_DISABLED | TBS_HORZ | TBS_AUTOTICKS | TBS_BOTTOM,
                              0, 0, 0, 0, hwnd_, nullptr, GetModuleHandleW(nullptr), nullptr);
    SendMessageW(slider_, TBM_SETRANGEMIN, FALSE, design::SlidMin);
    SendMessageW(slider_, TBM_SETRANGEMAX, FALSE, design::SlidMax);
    SendMessageW(slider_, TBM_SETTICFREQ, design::SlidLargeChange, 0);
}

PlayerView::~PlayerView() {
    if (hwnd_) DestroyWindow(hwnd_);
}

SIZE PlayerView::size() const {
    const double scale = drawing::deviceScale(ratio());
    return {drawing::roundToGrid(static_cast<double>(largest_.ClientWidth) * scale), drawing::roundToGrid(static_cast<double>(largest_.ClientHeight) * scale)};
}

void PlayerView::setScale(UINT dpi, double shrink) {
    dpi_ = dpi;
    shrink_ = shrink > 1 ? shrink : 1;
    cursors_.forget();
    const SIZE s = size();
    SetWindowPos(hwnd_, nullptr, 0, 0, s.cx, s.cy, SWP_NOZORDER | SWP_NOACTIVATE);
    placeSlider();
    InvalidateRect(hwnd_, nullptr, FALSE);
}

RECT PlayerView::clientArea(const player::Frame& frame) const {
    const double scale = drawing::deviceScale(ratio());
    return {0, 0, drawing::roundToGrid(static_cast<double>(frame.sizes.ClientWidth) * scale),
            drawing::roundToGrid(static_cast<double>(frame.sizes.ClientHeight) * scale)};
}

RECT PlayerView::sliderPlace() const {
    const Rect& s = frame_.slider;
    return rectOf(drawing::fillPixels(s.Left, s.Top, s.Width, s.Height, drawing::deviceScale(ratio())));
}

RECT PlayerView::pointerArea(const player::Frame& frame) const {
    if (!frame.pointer.known) return {};
    const double scale = drawing::deviceScale(ratio());
    const int x = drawing::roundToGrid(static_cast<double>(frame.pointer.x) * scale);
    const int y = drawing::roundToGrid(static_cast<double>(frame.pointer.y) * scale);
    // The cursor's picture around its hot spot, and the ring's and the
    // mark's reach with their smoothed edge.
    const CursorPicture& glyph = cursor(frame.pointer.shape);
    const POINT hot = glyph.hotSpot();
    const RECT picture{x - hot.x, y - hot.y, x - hot.x + glyph.size().cx, y - hot.y + glyph.size().cy};
    const int ring = static_cast<int>((RingRadius + 3) * dpi_ / 96.0) + 1;
    const RECT marks{x - ring, y - ring, x + ring + 1, y + ring + 1};
    return united(picture, marks);
}

const CursorPicture& PlayerView::cursor(PointerShape shape) const { return cursors_.of(shape); }

void PlayerView::placeSlider() {
    const RECT place = sliderPlace();
    SetWindowPos(slider_, nullptr, place.left, place.top, place.right - place.left, place.bottom - place.top,
                 SWP_NOZORDER | SWP_NOACTIVATE);
    SendMessageW(slider_, TBM_SETPOS, FALSE, frame_.value);
}

void PlayerView::show(const player::Frame& frame) {
    if (frame == frame_) return;
    const player::Frame before = frame_;
    const RECT sliderBefore = sliderPlace();
    frame_ = frame;
    // The old and the new place of each part that changed; a new client
    // size, everything.
    std::array<drawing::PixelRect, 16> places{};
    std::size_t count = 0;
    const auto add = [&](const RECT& r) {
        if (!IsRectEmpty(&r) && count < places.size()) places[count++] = {r.left, r.top, r.right, r.bottom};
    };
    if (!(frame.slider == before.slider) || frame.value != before.value) {
        placeSlider();
        add(sliderBefore);
        add(sliderPlace());
    }
    const double r = ratio();
    const auto moved = [&](const Rect& from, const Rect& to) {
        if (from == to) return;
        add(ScenePainter::bounds(from, r));
        add(ScenePainter::bounds(to, r));
    };
    moved(before.scene.Ball, frame.scene.Ball);
    for (std::size_t i = 0; i < frame.scene.Hind.size(); ++i) moved(before.scene.Hind[i], frame.scene.Hind[i]);
    if (!(frame.pointer == before.pointer) || frame.doubleClick != before.doubleClick) {
        add(pointerArea(before));
        add(pointerArea(frame));
    }
    if (!(frame.sizes == before.sizes) || count == places.size()) {
        RECT all{};
        GetClientRect(hwnd_, &all);
        count = 0;
        add(all);
    }
    count = drawing::joinParts(places.data(), count, 8);
    if (count == 0) return;
    if (!IsWindowVisible(hwnd_)) {
        // Painted when it shows.
        InvalidateRect(hwnd_, nullptr, FALSE);
        return;
    }
    // Drawn at once rather than through a paint message: the window
    // manager's part of a paint (its region, the caret) costs more than
    // the few small places a frame changes.
    HDC dc = GetDC(hwnd_);
    if (!dc) {
        InvalidateRect(hwnd_, nullptr, FALSE);
        return;
    }
    for (std::size_t i = 0; i < count; ++i) {
        paintArea(dc, {places[i].left, places[i].top, places[i].right, places[i].bottom});
    }
    ReleaseDC(hwnd_, dc);
    ++paints_;
}

void PlayerView::paint() {
    // Each part of what is to be painted on its own: the ball, the pointer
    // and the slider may be far apart, and all between them is unchanged.
    const UpdateParts parts = updatePartsOf(hwnd_);
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(hwnd_, &ps);
    if (parts.count == 0) {
        paintArea(dc, ps.rcPaint);
    } else {
        for (std::size_t i = 0; i < parts.count; ++i) paintArea(dc, parts.rects[i]);
    }
    EndPaint(hwnd_, &ps);
    ++paints_;
}

void PlayerView::paintArea(HDC dc, const RECT& area) {
    const int width = area.right - area.left, height = area.bottom - area.top;
    if (width <= 0 || height <= 0) return;
    buffer_.ensure(dc, width, height);
    HDC buffer = buffer_.dc();
    SetViewportOrgEx(buffer, -area.left, -area.top, nullptr);
    SetDCBrushColor(buffer, RGB(128, 128, 128));
    FillRect(buffer, &area, static_cast<HBRUSH>(GetStockObject(DC_BRUSH)));
    // The recorded client area as the game window paints it.
    RECT inside;
    const RECT client = clientArea(frame_);
    if (IntersectRect(&inside, &area, &client)) painter_.paint(buffer, inside, frame_.scene, ratio());
    // The slider's picture, from the trackbar that is never shown.
    RECT slider = sliderPlace(), sliderPart;
    if (IntersectRect(&sliderPart, &slider, &area)) {
        SetViewportOrgEx(buffer, slider.left - area.left, slider.top - area.top, nullptr);
        SendMessageW(slider_, WM_PRINTCLIENT, reinterpret_cast<WPARAM>(buffer), PRF_CLIENT | PRF_ERASEBKGND);
        SetViewportOrgEx(buffer, -area.left, -area.top, nullptr);
    }
    const RECT pointer = pointerArea(frame_);
    RECT pointerPart;
    if (IntersectRect(&pointerPart, &pointer, &area)) drawPointer(area);
    SetViewportOrgEx(buffer, 0, 0, nullptr);
    BitBlt(dc, area.left, area.top, width, height, buffer, 0, 0, SRCCOPY);
}

void PlayerView::drawPointer(const RECT& area) {
    const double scale = drawing::deviceScale(ratio());
    const int x = drawing::roundToGrid(static_cast<double>(frame_.pointer.x) * scale);
    const int y = drawing::roundToGrid(static_cast<double>(frame_.pointer.y) * scale);
    const double logical = dpi_ / 96.0;
    GdiFlush();  // the fills are in the memory before the marks are laid on it
    RECT reach = pointerArea(frame_);
    IntersectRect(&reach, &reach, &area);
    const drawing::Ellipse held = circle(x, y, HeldRadius * logical);
    const drawing::Ellipse whiteOut = circle(x, y, RingRadius * logical + 1.5 * logical);
    const drawing::Ellipse whiteIn = circle(x, y, RingRadius * logical - 1.5 * logical);
    const drawing::Ellipse blackOut = circle(x, y, RingRadius * logical + 0.75 * logical);
    const drawing::Ellipse blackIn = circle(x, y, RingRadius * logical - 0.75 * logical);
    const auto ring = [](const drawing::Ellipse& out, const drawing::Ellipse& in, int px, int py) {
        return static_cast<unsigned>(std::max(0, drawing::coverage(out, px, py) - drawing::coverage(in, px, py)));
    };
    const bool marked = frame_.doubleClick || frame_.pointer.buttons != 0;
    for (LONG py = reach.top; marked && py < reach.bottom; ++py) {
        std::uint32_t* row = buffer_.pixels() + static_cast<std::ptrdiff_t>(py - area.top) * buffer_.width();
        for (LONG px = reach.left; px < reach.right; ++px) {
            std::uint32_t& p = row[px - area.left];
            if (frame_.doubleClick) {
                p = blend(p, 0xFFFFFF, ring(whiteOut, whiteIn, px, py));
                p = blend(p, 0x000000, ring(blackOut, blackIn, px, py));
            }
            if (frame_.pointer.buttons != 0) p = blend(p, 0xDC0000, drawing::coverage(held, px, py) * 160u / 255u);
        }
    }
    cursor(frame_.pointer.shape).drawOn(buffer_.pixels(), buffer_.width(), area, {x, y});
}

LRESULT PlayerView::onMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_PAINT: paint(); return 0;
        case WM_ERASEBKGND: return 1;  // the paint covers every pixel
        default: break;
    }
    return DefWindowProcW(hwnd_, message, wParam, lParam);
}

}  // namespace kullerfeld::win32
