#include "export_frames.h"

#include <commctrl.h>

#include <algorithm>
#include <cmath>

#include "player/frame.h"

namespace kullerfeld::win32 {

ViewScale viewScaleOf(double scale) {
    const double wanted = USER_DEFAULT_SCREEN_DPI * scale;
    // A scale such as 1.5 is a whole DPI already; one within rounding of a
    // whole DPI counts as that one.
    const double whole = std::ceil(wanted - 1e-9);
    const UINT dpi = static_cast<UINT>(std::max<double>(USER_DEFAULT_SCREEN_DPI, whole));
    return {dpi, dpi / wanted};
}

ExportFrames::ExportFrames(const player::Player& player, double scale) {
    INITCOMMONCONTROLSEX controls{sizeof controls, ICC_BAR_CLASSES};
    InitCommonControlsEx(&controls);
    parent_ = CreateWindowExW(WS_EX_TOOLWINDOW | WS_EX_NOACTIVATE, L"STATIC", L"", WS_POPUP, 0, 0, 0, 0, nullptr,
                              nullptr, GetModuleHandleW(nullptr), nullptr);
    view_ = std::make_unique<PlayerView>(parent_, player.largestClient());
    const ViewScale at = viewScaleOf(scale);
    view_->setScale(at.dpi, at.shrink);
    size_ = view_->size();
    HDC screen = GetDC(nullptr);
    buffer_.ensure(screen, size_.cx, size_.cy);
    ReleaseDC(nullptr, screen);
}

ExportFrames::~ExportFrames() {
    view_.reset();
    if (parent_) DestroyWindow(parent_);
}

const std::uint32_t* ExportFrames::draw(player::Player& player, std::uint64_t ms) {
    view_->show(player::Frame::at(player, player.positionAt(ms)));
    view_->paintWhole(buffer_.dc());
    GdiFlush();  // the bitmap's memory holds the whole paint before it is read
    return buffer_.pixels();
}

}  // namespace kullerfeld::win32
