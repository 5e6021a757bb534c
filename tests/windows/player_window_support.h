#pragma once

// What the Win32 player's in-process tests share: a player window open on
// a recording, this thread's loop served until it has painted, and pixels
// as drawn or as on the screen.

#include <gtest/gtest.h>
#include <windows.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "frame_loop.h"
#include "message_pump.h"
#include "player_window.h"
#include "support/recorded_session.h"

namespace kullerfeld::win32 {

inline player::Player load(const std::string& text) {
    player::Player::Loaded loaded = player::Player::load(text);
    if (!loaded.player) throw std::runtime_error(loaded.error);
    return std::move(*loaded.player);
}

// Serves the loop until the player has painted all it shows: its view on
// the screen is the frame it shows.
inline ::testing::AssertionResult painted(const PlayerWindow& w) {
    return pumpUntil("the player to paint all it shows", [&] { return w.view().paints() > 0 && paintedAll(w.hwnd()); });
}

inline std::unique_ptr<PlayerWindow> open(const player::PlayerStart& start, const std::string& text = testing::recordedSession()) {
    auto w = std::make_unique<PlayerWindow>(load(text), L"session.replay", start);
    w->show(SW_SHOWNORMAL);
    SetForegroundWindow(w->hwnd());
    EXPECT_TRUE(painted(*w));
    return w;
}

// What `draw` leaves in a bitmap of `size` made for `dc`: 0x00RRGGBB
// pixels, top row first.
template <class Draw>
inline std::vector<std::uint32_t> pixelsDrawn(HDC dc, SIZE size, Draw draw) {
    HDC memory = CreateCompatibleDC(dc);
    BITMAPINFO info{};
    info.bmiHeader = {sizeof info.bmiHeader, size.cx, -size.cy, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
    void* bits = nullptr;
    HBITMAP bitmap = CreateDIBSection(dc, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    const HGDIOBJ old = SelectObject(memory, bitmap);
    draw(memory);
    GdiFlush();
    std::vector<std::uint32_t> out(static_cast<const std::uint32_t*>(bits),
                                   static_cast<const std::uint32_t*>(bits) + size.cx * size.cy);
    SelectObject(memory, old);
    DeleteObject(bitmap);
    DeleteDC(memory);
    for (auto& p : out) p &= 0xFFFFFF;
    return out;
}

// What `draw` leaves over grey in a bitmap of `size` made for the screen.
template <class Draw>
inline std::vector<std::uint32_t> pixelsDrawnOverGrey(SIZE size, Draw draw) {
    HDC screen = GetDC(nullptr);
    auto out = pixelsDrawn(screen, size, [&](HDC memory) {
        const RECT all{0, 0, size.cx, size.cy};
        HBRUSH grey = CreateSolidBrush(RGB(128, 128, 128));
        FillRect(memory, &all, grey);
        DeleteObject(grey);
        draw(memory, all);
    });
    ReleaseDC(nullptr, screen);
    return out;
}

// A window's pixels as they are on the screen.
inline std::vector<std::uint32_t> screenOf(HWND window, SIZE size) {
    HDC dc = GetDC(window);
    auto out = pixelsDrawn(dc, size, [&](HDC memory) { BitBlt(memory, 0, 0, size.cx, size.cy, dc, 0, 0, SRCCOPY); });
    ReleaseDC(window, dc);
    return out;
}

}  // namespace kullerfeld::win32
