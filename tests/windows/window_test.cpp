// The Win32 window in-process (under Wine with a display in make test):
// the messages Windows sends become exactly the events the other shells
// record, the trackbar changes the speed once per change, the window's
// sizes reach the resize handler in twips, and the paint lights the pixels
// the shapes' rounding names.

#include <gtest/gtest.h>
#include <windows.h>

#include <commctrl.h>
#include <shlobj.h>

#include <sstream>
#include <string>
#include <vector>

#include "frame_waker.h"
#include "drawing/pixel_grid.h"
#include "window_support.h"
#include "window_class.h"

namespace kullerfeld::win32 {
namespace {

// A drop as the shell hands one over: DROPFILES, then the names in UTF-16
// one after another, the list closed by an empty name. The window that
// takes it frees it.
HDROP dropOf(const std::vector<std::wstring>& paths, POINT at) {
    // One unit for the closing empty name, then each name with its own terminator: names of 3 and
    // 5 units need 1 + 4 + 6 = 11.
    std::size_t chars = 1;
    for (const auto& path : paths) chars += path.size() + 1;
    // GHND makes the block movable and zeroed, so it must be locked before there is a pointer to
    // write through.
    HGLOBAL memory = GlobalAlloc(GHND, sizeof(DROPFILES) + chars * sizeof(wchar_t));
    auto* drop = static_cast<DROPFILES*>(GlobalLock(memory));
    // The offset in bytes from the start of the block to the first name, which here follows the
    // header directly.
    drop->pFiles = sizeof(DROPFILES);
    drop->pt = at;
    // The point is in client coordinates, not the screen's; fWide below says that the names are
    // UTF-16.
    drop->fNC = FALSE;
    drop->fWide = TRUE;
    // Stepped in bytes through a char pointer, because adding to a DROPFILES pointer would count
    // in whole headers.
    auto* name = reinterpret_cast<wchar_t*>(reinterpret_cast<char*>(drop) + sizeof(DROPFILES));
    for (const auto& path : paths) {
        // std::copy returns the place after the last unit written, where the terminator goes and
        // from where the next name follows.
        name = std::copy(path.begin(), path.end(), name);
        *name++ = L'\0';
    }
    *name = L'\0';
    GlobalUnlock(memory);
    // An HDROP is the global memory's handle, not a pointer into it. Nothing here frees it, so
    // each drop has to be handed to a window.
    return static_cast<HDROP>(memory);
}

TEST_F(Window, StartsAtTheDesignSizeWithTheSliderAlongTheBottom) {
    const Playfield& pf = form.playfield();
    EXPECT_EQ(pf.ClientWidth, 8310.0f);
    EXPECT_EQ(pf.ClientHeight, 7290.0f);
    EXPECT_EQ(pf.Slid.Top, 7290.0f - 375.0f);
    EXPECT_EQ(pf.Slid.Width, 8310.0f);
    RECT client{};
    GetClientRect(form.hwnd(), &client);
    const double tpp = 1440.0 / form.dpi();
    EXPECT_EQ(client.right * tpp, 8310.0);
    EXPECT_EQ(client.bottom * tpp, 7290.0);
    RECT slider{};
    GetWindowRect(form.slider(), &slider);
    MapWindowPoints(nullptr, form.hwnd(), reinterpret_cast<POINT*>(&slider), 2);
    EXPECT_EQ(slider.left, 0);
    EXPECT_EQ(slider.right, client.right);
    EXPECT_EQ(slider.bottom, client.bottom);
    EXPECT_EQ(SendMessageW(form.slider(), TBM_GETPOS, 0, 0), 10);
    EXPECT_EQ(SendMessageW(form.slider(), TBM_GETRANGEMIN, 0, 0), 0);
    EXPECT_EQ(SendMessageW(form.slider(), TBM_GETRANGEMAX, 0, 0), 100);
    wchar_t name[16] = {};
    GetWindowTextW(form.slider(), name, 16);
    EXPECT_STREQ(name, L"Speed");
    wchar_t caption[32] = {};
    GetWindowTextW(form.hwnd(), caption, 32);
    EXPECT_STREQ(caption, L"Kullerfeld");
    const auto icon = reinterpret_cast<HICON>(GetClassLongPtrW(form.hwnd(), GCLP_HICON));
    EXPECT_NE(icon, nullptr);
    EXPECT_EQ(icon, LoadIconW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(ProgramIcon))) << "the program's own";
    // The first resize handler ran at show, and the window line says so.
    EXPECT_EQ(linesOf(recorded(), {"window"}).size(), 1u);
}

// Keys sent one after another to the slider, which starts at 10, and what is recorded and left at
// the end.
struct KeyRow {
    const char* name;
    std::vector<WORD> keys;
    std::vector<std::string> sliderLines;  // one per change, none for a key that changes nothing
    std::int32_t speedX;
};

// Window is already a test fixture, so the parameter comes through WithParamInterface;
// TestWithParam would bring in a second ::testing::Test base.
class SliderKeys : public Window, public ::testing::WithParamInterface<KeyRow> {};

TEST_P(SliderKeys, ChangeTheSpeedOncePerChange) {
    const KeyRow& row = GetParam();
    for (WORD key : row.keys) {
        SendMessageW(form.slider(), WM_KEYDOWN, key, 1);
        // The top two bits are set as Windows sets them on a release: the key was down and is now
        // going up. The low 1 is the repeat count.
        SendMessageW(form.slider(), WM_KEYUP, key, 0xC0000001);
    }
    EXPECT_EQ(linesOf(sent(), {"slider"}), row.sliderLines);
    EXPECT_EQ(form.playfield().SpeedX, row.speedX);
    // The trackbar and the game's state each hold the value, and the two must agree after the last
    // key.
    EXPECT_EQ(SendMessageW(form.slider(), TBM_GETPOS, 0, 0), form.playfield().Value);
    expectReplayMatches();
}

// An arrow steps by 1 and a page by 5, so the first row goes 10, 11, 12, 17, and the speed ends
// one above the value, at 18. Up and Page Up raise the value, while a trackbar by default moves
// towards its minimum on them. A second Home, or Right at 100, changes nothing and records no
// line.
INSTANTIATE_TEST_SUITE_P(
    Keys, SliderKeys,
    ::testing::Values(KeyRow{"RightRightPageUp", {VK_RIGHT, VK_RIGHT, VK_PRIOR}, {"slider 11", "slider 12", "slider 17"}, 18},
                      KeyRow{"UpRaisesDownLowers", {VK_UP, VK_DOWN, VK_DOWN}, {"slider 11", "slider 10", "slider 9"}, 10},
                      KeyRow{"PageDownAndLeft", {VK_NEXT, VK_LEFT}, {"slider 5", "slider 4"}, 5},
                      KeyRow{"HomeTwiceIsOneChange", {VK_HOME, VK_HOME}, {"slider 0"}, 1},
                      KeyRow{"EndThenRightAtTheTop", {VK_END, VK_RIGHT}, {"slider 100"}, 101}),
    [](const auto& row) { return std::string(row.param.name); });

// The messages of one button and the lines they must be recorded as.
struct PointerRow {
    const char* name;
    UINT down, up;
    WPARAM held;  // MK_ flags while the button is down
    std::string downLine, moveLine, upLine;
};

class PointerMessages : public Window, public ::testing::WithParamInterface<PointerRow> {};

TEST_P(PointerMessages, BecomeTheEventsEveryShellRecords) {
    const PointerRow& row = GetParam();
    // Hover onto Hind3 clear of Hind1's zones, press, drag, release.
    send(WM_MOUSEMOVE, 0, 240, 220);
    // Pixels become twips at 15 each, so (240, 220) is recorded as 3600 3300.
    send(row.down, row.held, 240, 220);
    EXPECT_EQ(GetCapture(), form.hwnd()) << "a press holds the pointer until the release";
    send(WM_MOUSEMOVE, row.held, 300, 250);
    // Sent twice on purpose: the expected lines below hold a single move to 4500 3750, so the
    // repeat must leave no trace.
    send(WM_MOUSEMOVE, row.held, 300, 250);  // Windows' repeat of a move where nothing moved
    // On a release Windows no longer counts the button among the held flags, so only Shift and
    // Ctrl are passed on. The recorded line must still name the button.
    send(row.up, row.held & (MK_SHIFT | MK_CONTROL), 300, 250);
    EXPECT_EQ(GetCapture(), nullptr);
    EXPECT_EQ(linesOf(sent(), {"down", "move", "up"}),
              (std::vector<std::string>{"move 3600 3300 0 0", row.downLine, row.moveLine, row.upLine}));
    // The drag went 60 pixels to the right, which adds 900 twips to where Hind3 began: 3360
    // becomes 4260.
    EXPECT_EQ(form.playfield().Hind[2].Left, 3360.0f + 60 * 15);
    expectReplayMatches();
}

// The last two numbers of a line are the button (1 left, 2 right, 4 middle) and the modifier (1
// Shift, 2 Ctrl).
INSTANTIATE_TEST_SUITE_P(
    Buttons, PointerMessages,
    ::testing::Values(
        PointerRow{"Left", WM_LBUTTONDOWN, WM_LBUTTONUP, MK_LBUTTON, "down 3600 3300 1 0", "move 4500 3750 1 0",
                   "up 4500 3750 1 0"},
        PointerRow{"RightWithShift", WM_RBUTTONDOWN, WM_RBUTTONUP, MK_RBUTTON | MK_SHIFT, "down 3600 3300 2 1",
                   "move 4500 3750 2 1", "up 4500 3750 2 1"},
        PointerRow{"MiddleWithCtrl", WM_MBUTTONDOWN, WM_MBUTTONUP, MK_MBUTTON | MK_CONTROL, "down 3600 3300 4 2",
                   "move 4500 3750 4 2", "up 4500 3750 4 2"}),
    [](const auto& row) { return std::string(row.param.name); });

// For a window that takes double-clicks Windows sends the double-click message in place of the
// second button-down. So the expected lines hold one "down" but two "up", with "dblclick", which
// carries no position, between them.
TEST_F(Window, DoubleClickStandsInForTheSecondPress) {
    send(WM_MOUSEMOVE, 0, 100, 100);
    send(WM_LBUTTONDOWN, MK_LBUTTON, 100, 100);
    send(WM_LBUTTONUP, 0, 100, 100);
    send(WM_LBUTTONDBLCLK, MK_LBUTTON, 100, 100);
    // Before the next message, which runs the ticks come due meanwhile.
    EXPECT_EQ(form.playfield().Ball.Left, 1500.0f);
    // The ball is put at the pointer: 100 pixels are 1500 twips.
    EXPECT_EQ(form.playfield().Ball.Top, 1500.0f);
    send(WM_LBUTTONUP, 0, 100, 100);
    EXPECT_EQ(linesOf(sent(), {"down", "up", "dblclick"}),
              (std::vector<std::string>{"down 1500 1500 1 0", "up 1500 1500 1 0", "dblclick", "up 1500 1500 1 0"}));
    expectReplayMatches();
}

TEST_F(Window, MovesOutsideWhileHeldArriveWithNegativeCoordinates) {
    send(WM_MOUSEMOVE, 0, 240, 220);
    send(WM_LBUTTONDOWN, MK_LBUTTON, 240, 220);
    // The coordinates travel as 16-bit halves of one word and must be read back signed; read
    // unsigned, -40 would be 65496.
    send(WM_MOUSEMOVE, MK_LBUTTON, -40, -30);
    send(WM_LBUTTONUP, 0, -40, -30);
    // -40 and -30 pixels are -600 and -450 twips. The release comes last, after the moves.
    EXPECT_EQ(linesOf(sent(), {"move", "up"}).back(), "up -600 -450 1 0");
    // The pointer went 280 pixels to the left, 4200 twips, which would put Hind3 at 3360 - 4200 =
    // -840; after the release it has to stand at 0.
    EXPECT_EQ(form.playfield().Hind[2].Left, 0.0f) << "the release pulls Hind3 back inside";
    expectReplayMatches();
}

TEST_F(Window, HoverShowsTheResizeShapes) {
    // A point and the system cursor it must show: the top edge, the right edge, the corner of both
    // right and bottom, and last a point clear of the shape, where the arrow has to come back.
    struct Row {
        int x, y;
        LPCWSTR cursor;
    };
    // Hind1 spans pixels 320..473 x 240..257 at 96 DPI.
    for (const Row& row : {Row{350, 240, IDC_SIZENS}, Row{473, 250, IDC_SIZEWE}, Row{473, 257, IDC_SIZENWSE},
                           Row{100, 100, IDC_ARROW}}) {
        SetCapture(form.hwnd());  // so the shape shows wherever the real pointer is
        send(WM_MOUSEMOVE, 0, row.x, row.y);
        ReleaseCapture();
        // System cursors are shared, so loading one again gives the same handle and the handles
        // can be compared.
        EXPECT_EQ(GetCursor(), LoadCursorW(nullptr, row.cursor)) << row.x << "," << row.y;
    }
}

TEST_F(Window, EveryResizeRunsTheHandlerAndMinimisedKeepsTheSizes) {
    // 400 x 300 is the outer size; the frame takes its share, so the client size is read back
    // below instead of being assumed.
    SetWindowPos(form.hwnd(), nullptr, 0, 0, 400, 300, SWP_NOMOVE | SWP_NOZORDER);
    // A copy, not a reference, as it is set beside the state after the window has been minimised
    // and maximised.
    const Playfield resized = form.playfield();
    RECT client{};
    GetClientRect(form.hwnd(), &client);
    const float tpp = static_cast<float>(1440.0 / form.dpi());
    EXPECT_EQ(resized.ClientHeight, static_cast<float>(client.bottom) * tpp);
    EXPECT_EQ(resized.Slid.Top, resized.ClientHeight - 375);
    ShowWindow(form.hwnd(), SW_MINIMIZE);
    // A minimised window has no client area of use, so the sizes in the state must stay those from
    // before.
    EXPECT_EQ(form.playfield().ClientWidth, resized.ClientWidth);
    EXPECT_EQ(form.playfield().Slid.Top, resized.Slid.Top);
    ShowWindow(form.hwnd(), SW_RESTORE);
    ShowWindow(form.hwnd(), SW_MAXIMIZE);
    EXPECT_GT(form.playfield().ClientWidth, resized.ClientWidth);
    // First show, the resize, then minimise, restore and maximise: each a
    // run of the resize handler.
    EXPECT_GE(linesOf(recorded(), {"window"}).size(), 5u);
    expectReplayMatches();
}

TEST_F(Window, PaintLightsTheRoundedPixelsOfEachObstacle) {
    ASSERT_TRUE(painted());
    HDC dc = GetDC(form.hwnd());
    const double ratio = form.dpi() / 96.0;
    const auto& scene = form.shownScene();
    const COLORREF fills[5] = {RGB(255, 255, 0), RGB(0, 255, 0), RGB(0, 0, 255), RGB(255, 255, 255), RGB(255, 0, 0)};
    std::vector<drawing::OutlinedPixels> pixels;
    for (const Rect& hind : scene.Hind) pixels.push_back(drawing::outlinedPixels(hind, ratio));
    // Later obstacles are drawn over earlier ones.
    const auto shownOf = [&](std::size_t i, int x, int y) {
        for (std::size_t j = i + 1; j < pixels.size(); ++j) {
            const auto& o = pixels[j].outer;
            if (x >= o.left && x < o.right && y >= o.top && y < o.bottom) return false;
        }
        return true;
    };
    for (std::size_t i = 0; i < pixels.size(); ++i) {
        SCOPED_TRACE("Hind" + std::to_string(i + 1));
        const auto& [outer, inner] = pixels[i];
        const int midX = (inner.left + inner.right) / 2;
        const int midY = (inner.top + inner.bottom) / 2;
        if (shownOf(i, midX, midY)) {
            EXPECT_EQ(GetPixel(dc, midX, midY), fills[i]);
        }
        struct Probe {
            int x, y;
            const char* where;
        };
        for (const Probe& p : {Probe{outer.left, midY, "left outline"}, Probe{outer.right - 1, midY, "right outline"},
                               Probe{midX, outer.top, "top outline"}, Probe{midX, outer.bottom - 1, "bottom outline"},
                               Probe{inner.left, midY, "inside the left outline"},
                               Probe{inner.right - 1, midY, "inside the right outline"}}) {
            if (!shownOf(i, p.x, p.y)) continue;
            const bool outline = std::string(p.where).find("inside") == std::string::npos;
            EXPECT_EQ(GetPixel(dc, p.x, p.y), outline ? GetSysColor(COLOR_WINDOWTEXT) : fills[i]) << p.where;
        }
    }
    // Clear of every shape, the background.
    EXPECT_EQ(GetPixel(dc, 10, 400), RGB(255, 192, 128));
    ReleaseDC(form.hwnd(), dc);
}

// A drag, a resize and a double-click are on the screen when their message
// returns: painted by the handler, not by the next frame, which would come
// only from the loop this test does not serve meanwhile.
TEST_F(Window, APointerEventIsOnTheScreenWhenItsMessageReturns) {
    ASSERT_TRUE(painted());
    const double ratio = form.dpi() / 96.0;
    const auto fillAt = [&](const Rect& shape) {
        const drawing::PixelRect inner = drawing::outlinedPixels(shape, ratio).inner;
        HDC dc = GetDC(form.hwnd());
        // A row clear of the arms that overlap the block's edges.
        const COLORREF fill = GetPixel(dc, inner.right - 1, inner.top + 2);
        ReleaseDC(form.hwnd(), dc);
        return fill;
    };
    const auto paints = form.counters().paintsAtOnce;
    // Hind3 dragged 8 px right: its new right edge shows at once.
    send(WM_MOUSEMOVE, 0, 300, 212);
    send(WM_LBUTTONDOWN, MK_LBUTTON, 300, 212);
    // At a hand's pace: moves closer together than half a frame are
    // painted at most once in it.
    Sleep(20);
    send(WM_MOUSEMOVE, MK_LBUTTON, 308, 212);
    EXPECT_EQ(form.playfield().hind(3).Left, 3360.0f + 120);
    EXPECT_EQ(form.shownScene(), drawing::Scene::of(form.playfield()));
    EXPECT_EQ(fillAt(form.shownScene().Hind[2]), RGB(0, 0, 255));
    EXPECT_GT(form.counters().paintsAtOnce, paints);
    send(WM_LBUTTONUP, 0, 308, 212);
    // The ball placed by a double-click.
    send(WM_MOUSEMOVE, 0, 100, 100);
    send(WM_LBUTTONDOWN, MK_LBUTTON, 100, 100);
    send(WM_LBUTTONUP, 0, 100, 100);
    send(WM_LBUTTONDBLCLK, MK_LBUTTON, 100, 100);
    EXPECT_EQ(form.playfield().Ball.Left, 1500.0f);
    EXPECT_EQ(form.shownScene(), drawing::Scene::of(form.playfield()));
    send(WM_LBUTTONUP, 0, 100, 100);
    // What shows is the shown scene, whole: nothing waits for a frame.
    EXPECT_TRUE(paintedAll(form.hwnd()));
}

TEST_F(Window, DroppedFilesReachTheirHandlerWhileTheGameGoesOn) {
    EXPECT_TRUE(GetWindowLongPtrW(form.hwnd(), GWL_EXSTYLE) & WS_EX_ACCEPTFILES);
    std::vector<std::vector<std::wstring>> drops;
    form.setOnFilesDropped([&](std::vector<std::wstring> paths) { drops.push_back(std::move(paths)); });
    // A space, letters outside ASCII (one beyond the 16-bit plane: two
    // UTF-16 units) and a name longer than MAX_PATH.
    const std::vector<std::wstring> paths{
        L"C:\\Users\\me\\a b.replay", L"Z:\\tmp\\s\u00fc\u00df \u65e5\u672c \U0001F3B1.replay",
        L"C:\\" + std::wstring(300, L'd') + L"\\long.replay"};
    const std::uint64_t ticksBefore = form.ticksRun();
    // Over Hind3, where a press would grab it.
    PostMessageW(form.hwnd(), WM_DROPFILES, reinterpret_cast<WPARAM>(dropOf(paths, {240, 220})), 0);
    PostMessageW(form.hwnd(), WM_DROPFILES, reinterpret_cast<WPARAM>(dropOf({paths[0]}, {10, 10})), 0);
    ASSERT_TRUE(pumpUntil("both drops to reach their handler", [&] { return drops.size() >= 2; }));
    ASSERT_TRUE(pumpUntil("the ticks to go on after the drops", [&] { return form.ticksRun() > ticksBefore + 100; }));
    ASSERT_EQ(drops.size(), 2u);
    EXPECT_EQ(drops[0], paths);
    EXPECT_EQ(drops[1], std::vector<std::wstring>{paths[0]});
    EXPECT_EQ(linesOf(sent(), {"down", "move", "up", "dblclick", "slider", "window"}), std::vector<std::string>{})
        << "a drop is no event of the game";
    EXPECT_EQ(form.playfield().Hind[2].Left, 3360.0f);
    expectReplayMatches();
}

// A run of DwmFlush durations and whether the window may still pace its frames by it at the end.
struct BlankRow {
    const char* name;
    std::vector<int> flushMs;  // how long each DwmFlush took
    bool paces;                // still trusted after them
};

class BlankPacing : public ::testing::TestWithParam<BlankRow> {};

// Where DwmFlush returns at once (no compositor pacing, as under Wine) the
// window must fall back to its timer, or it would spin through frames.
TEST_P(BlankPacing, TrustsDwmFlushOnlyWhileItWaits) {
    BlankJudge judge;
    bool paces = true;
    // The judge remembers what it was told, so the order of the durations matters. Each answer
    // replaces the one before, and only the one after the last duration is checked.
    for (int ms : GetParam().flushMs) paces = judge.took(std::chrono::milliseconds(ms));
    EXPECT_EQ(paces, GetParam().paces);
}

// Three quick returns in a row lose the trust, at the start (0, 0, 0) or after good waits (1, 0,
// 1). Fewer are borne when a full wait follows: in 16, 1, 16, 0, 1, 16 the longest quick run is
// two.
INSTANTIATE_TEST_SUITE_P(Flushes, BlankPacing,
                         ::testing::Values(BlankRow{"WaitsForEachBlank", {16, 17, 16, 16, 17}, true},
                                           BlankRow{"ReturnsAtOnce", {0, 0, 0}, false},
                                           BlankRow{"AQuickOneAfterAMissedBlank", {16, 1, 16, 0, 1, 16}, true},
                                           BlankRow{"QuickOnesInARowAfterWaiting", {16, 16, 1, 0, 1}, false}),
                         [](const auto& row) { return std::string(row.param.name); });

}  // namespace
}  // namespace kullerfeld::win32
