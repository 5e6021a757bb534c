#include "player_view.h"

#include <commctrl.h>

#include <algorithm>

#include "drawing/ball_coverage.h"
#include "playfield/design.h"
#include "update_parts.h"
#include "window_class.h"

namespace kullerfeld::win32 {

namespace {

constexpr wchar_t ClassName[] = L"KullerfeldPlayerView";
constexpr double RingRadius = 14;             // the double-click's ring, logical pixels
constexpr double HeldRadius = 8;              // the mark of a held button

RECT rectOf(const drawing::PixelRect& r) { return {r.left, r.top, r.right, r.bottom}; }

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
    // Each with its redraw asked for, though the trackbar never shows: only
    // then does it move its thumb to the new range or value, and the thumb
    // it prints is where it last moved it.
    SendMessageW(slider_, TBM_SETRANGEMIN, TRUE, design::SlidMin);
    SendMessageW(slider_, TBM_SETRANGEMAX, TRUE, design::SlidMax);
    SendMessageW(slider_, TBM_SETTICFREQ, design::SlidLargeChange, 0);
    setScale(dpi_, shrink_);
}

PlayerView::~PlayerView() {
    // Destroys the slider with it, as a child window goes with its parent.
    if (hwnd_) DestroyWindow(hwnd_);
}

SIZE PlayerView::sizeAt(const WindowSizes& largest, UINT dpi, double shrink) {
    player::Frame all;
    all.sizes = largest;
    const drawing::PixelRect r = player::ViewGeometry::of(dpi / 96.0, shrink, {}, 0).client(all);
    return {r.right, r.bottom};
}

drawing::PixelRect PlayerView::pointerReach(bool marked) const {
    // Every shape's picture around its hot spot, and with a mark the
    // double-click's ring (the widest of the marks) with its smoothed edge.
    const int ring = marked ? static_cast<int>((RingRadius + 3) * dpi_ / 96.0) + 1 : 0;
    drawing::PixelRect reach{-ring, -ring, ring + 1, ring + 1};
    for (const PointerShape shape : {PointerShape::Default, PointerShape::SizeNESW, PointerShape::SizeNS,
                                     PointerShape::SizeNWSE, PointerShape::SizeWE, PointerShape::SizeAll}) {
        const CursorPicture& glyph = cursors_.of(shape);
        const POINT hot = glyph.hotSpot();
        reach.left = std::min<int>(reach.left, -hot.x);
        reach.top = std::min<int>(reach.top, -hot.y);
        reach.right = std::max<int>(reach.right, glyph.size().cx - hot.x);
        reach.bottom = std::max<int>(reach.bottom, glyph.size().cy - hot.y);
    }
    return reach;
}

void PlayerView::setScale(UINT dpi, double shrink) {
    dpi_ = dpi;
    shrink_ = shrink > 1 ? shrink : 1;
    cursors_.forget();
    // Two pixels around a shape: the painter's smoothed edge and its rounding.
    geometry_ = player::ViewGeometry::of(dpi_ / 96.0, shrink_, pointerReach(false), 2, pointerReach(true));
    const SIZE s = size();
    SetWindowPos(hwnd_, nullptr, 0, 0, s.cx, s.cy, SWP_NOZORDER | SWP_NOACTIVATE);
    placeSlider();
    InvalidateRect(hwnd_, nullptr, FALSE);
}

RECT PlayerView::clientArea(const player::Frame& frame) const { return rectOf(geometry_.client(frame)); }
RECT PlayerView::sliderPlace() const { return rectOf(geometry_.slider(frame_)); }
RECT PlayerView::pointerArea(const player::Frame& frame) const { return rectOf(geometry_.pointer(frame)); }

void PlayerView::placeSlider() {
    const RECT place = sliderPlace();
    SetWindowPos(slider_, nullptr, place.left, place.top, place.right - place.left, place.bottom - place.top,
                 SWP_NOZORDER | SWP_NOACTIVATE);
    // After the move, which lays the thumb out again at the value it had.
    SendMessageW(slider_, TBM_SETPOS, TRUE, frame_.value);
}

void PlayerView::show(const player::Frame& frame) {
    if (frame == frame_) return;
    const player::Frame before = frame_;
    frame_ = frame;
    if (!(frame.slider == before.slider) || frame.value != before.value) placeSlider();
    RECT all{};
    GetClientRect(hwnd_, &all);
    const player::ViewParts parts = player::changedParts(before, frame, geometry_, {all.left, all.top, all.right, all.bottom});
    if (parts.count == 0) return;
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
    for (std::size_t i = 0; i < parts.count; ++i) paintArea(dc, rectOf(parts.parts[i]));
    ReleaseDC(hwnd_, dc);
    ++paints_;
}

void PlayerView::paint() {
    // Each part of what is to be painted on its own: the ball, the pointer
    // and the slider may be far apart, and all between them is unchanged.
    const UpdateParts parts = updatePartsOf(hwnd_);
    // BeginPaint empties the update region, so the parts had to be read before it.
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(hwnd_, &ps);
    if (parts.count == 0) {
        // With no separate parts to go by, the rectangle around the whole region is painted.
        paintArea(dc, ps.rcPaint);
    } else {
        for (std::size_t i = 0; i < parts.count; ++i) paintArea(dc, parts.rects[i]);
    }
    EndPaint(hwnd_, &ps);
    ++paints_;
}

void PlayerView::paintWhole(HDC into) {
    const SIZE s = size();
    paintArea(into, {0, 0, s.cx, s.cy});
}

void PlayerView::paintArea(HDC dc, const RECT& area) {
    const int width = area.right - area.left, height = area.bottom - area.top;
    if (width <= 0 || height <= 0) return;
    buffer_.ensure(dc, width, height);
    HDC buffer = buffer_.dc();
    // Lets everything below draw in the view's own coordinates: for an area starting at (100, 40),
    // that point lands on the buffer's (0, 0).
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
        // The trackbar draws from its own corner, so the origin moves there for the print and back
        // afterwards for the pointer.
        SetViewportOrgEx(buffer, slider.left - area.left, slider.top - area.top, nullptr);
        SendMessageW(slider_, WM_PRINTCLIENT, reinterpret_cast<WPARAM>(buffer), PRF_CLIENT | PRF_ERASEBKGND);
        SetViewportOrgEx(buffer, -area.left, -area.top, nullptr);
    }
    const RECT pointer = pointerArea(frame_);
    RECT pointerPart;
    if (IntersectRect(&pointerPart, &pointer, &area)) drawPointer(area);
    // BitBlt's source position also goes through the origin; it must be zero again for (0, 0) to
    // mean the buffer's corner.
    SetViewportOrgEx(buffer, 0, 0, nullptr);
    BitBlt(dc, area.left, area.top, width, height, buffer, 0, 0, SRCCOPY);
}

void PlayerView::drawPointer(const RECT& area) {
    const int x = geometry_.pointerX(frame_);
    const int y = geometry_.pointerY(frame_);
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
    cursors_.of(frame_.pointer.shape).drawOn(buffer_.pixels(), buffer_.width(), area, {x, y});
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
