// The first-start hint in the Win32 game window (under Wine with a display
// in make test): over the playfield's bottom right above the slider from
// the start, an alert for screen readers, until the first key or button
// pressed anywhere in the window; then the scene where it lay.

#include <gtest/gtest.h>
#include <windows.h>

#include <string>

#include "console.h"
#include "keyboard/window_keys.h"
#include "player_window_support.h"
#include "scene_painter.h"
#include "window_support.h"

namespace kullerfeld::win32 {
namespace {

enum class Press { KeyOnTheSlider, ButtonOnThePlayfield, ButtonOnTheSlider };

class FirstHintShows : public ::testing::TestWithParam<Press> {
protected:
    void SetUp() override {
        SetCursorPos(2000, 2000);
        form.show(SW_SHOWNORMAL);
        SetForegroundWindow(form.hwnd());
        ASSERT_TRUE(settledIn(form));
    }

    // How many pixels of `area` on the screen differ from the painter's
    // picture of the scene shown, the ball's place aside.
    int differFromTheScene(const RECT& area) {
        RECT client{};
        GetClientRect(form.hwnd(), &client);
        const SIZE size{client.right, client.bottom};
        const auto shown = screenOf(form.hwnd(), size);
        HDC screen = GetDC(nullptr);
        const drawing::Scene scene = form.shownScene();
        const auto want = pixelsDrawn(screen, size, [&](HDC memory) {
            ScenePainter painter;
            painter.paint(memory, client, scene, form.dpi() / 96.0);
        });
        ReleaseDC(nullptr, screen);
        const RECT ball = ScenePainter::bounds(scene.Ball, form.dpi() / 96.0);
        int differ = 0;
        for (LONG y = area.top; y < area.bottom; ++y) {
            for (LONG x = area.left; x < area.right; ++x) {
                const std::size_t i = static_cast<std::size_t>(y * size.cx + x);
                if (!PtInRect(&ball, {x, y}) && shown[i] != want[i]) ++differ;
            }
        }
        return differ;
    }

    // The static control screen readers were pointed to, if it is there.
    HWND note(const std::wstring& text) const { return FindWindowExW(form.hwnd(), nullptr, L"Static", text.c_str()); }

    Form1 form{GetModuleHandleW(nullptr)};
};

TEST_P(FirstHintShows, UntilTheFirstPress) {
    const FirstHint* hint = form.hint();
    ASSERT_NE(hint, nullptr);
    const std::wstring longest = fromUtf8(std::string(keyboard::hintTexts(keyboard::KeyHost::Desktop)[0]));
    ASSERT_TRUE(hint->shown());
    EXPECT_EQ(hint->text(), longest);
    const RECT area = hint->area();
    RECT client{}, slider{};
    GetClientRect(form.hwnd(), &client);
    GetWindowRect(form.slider(), &slider);
    MapWindowPoints(nullptr, form.hwnd(), reinterpret_cast<POINT*>(&slider), 2);
    EXPECT_LT(area.bottom, slider.top);
    EXPECT_LT(area.right, client.right);
    EXPECT_GT(area.left, client.right / 4);
    EXPECT_LT(area.top, area.bottom);
    EXPECT_TRUE(pumpUntil("the hint on the screen", [&] { return paintedAll(form.hwnd()) && differFromTheScene(area) > 0; }));
    const HWND told = note(longest);
    ASSERT_NE(told, nullptr);
    EXPECT_TRUE(IsWindowVisible(told));

    // A move of the pointer does not end it.
    SendMessageW(form.hwnd(), WM_MOUSEMOVE, 0, MAKELPARAM(100, 100));
    pumpFor(50);
    EXPECT_TRUE(hint->shown());

    switch (GetParam()) {
        case Press::KeyOnTheSlider:
            ASSERT_EQ(GetFocus(), form.slider());
            SendMessageW(form.slider(), WM_KEYDOWN, VK_RIGHT, 1);
            SendMessageW(form.slider(), WM_KEYUP, VK_RIGHT, 0xC0000001);
            EXPECT_EQ(form.playfield().Value, 11);  // the key did what it does
            break;
        case Press::ButtonOnThePlayfield:
            SendMessageW(form.hwnd(), WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(30, 30));
            SendMessageW(form.hwnd(), WM_LBUTTONUP, 0, MAKELPARAM(30, 30));
            break;
        case Press::ButtonOnTheSlider:
            SendMessageW(form.slider(), WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(2, 5));
            SendMessageW(form.slider(), WM_LBUTTONUP, 0, MAKELPARAM(2, 5));
            break;
    }
    EXPECT_TRUE(pumpUntil("the hint to go", [&] { return !hint->shown(); }));
    const RECT gone = hint->area();
    EXPECT_TRUE(IsRectEmpty(&gone));
    EXPECT_EQ(note(longest), nullptr);
    EXPECT_TRUE(pumpUntil("the scene where the hint lay",
                          [&] { return paintedAll(form.hwnd()) && differFromTheScene(area) == 0; }));
}

INSTANTIATE_TEST_SUITE_P(Presses, FirstHintShows,
                         ::testing::Values(Press::KeyOnTheSlider, Press::ButtonOnThePlayfield, Press::ButtonOnTheSlider));

}  // namespace
}  // namespace kullerfeld::win32
