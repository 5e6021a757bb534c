// The game window played from the keyboard (under Wine with a display in
// make test): Tab takes the keys from the slider to the playfield and
// back; there the keys make the very pointer events a mouse makes, which
// the recording holds and replays; screen readers are told what each key
// did; the playfield shows it has the focus, and the keys' pointer, at
// any scale; F1's help leaves the game running.

#include <gtest/gtest.h>
#include <windows.h>

#include <commctrl.h>
#include <objbase.h>
#include <oleacc.h>

#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "cursor_picture.h"
#include "help_window_support.h"
#include "drawing/pixel_grid.h"
#include "player_window_support.h"
#include "scene_painter.h"
#include "window_support.h"

namespace kullerfeld::win32 {
namespace {

// A key as Windows hands it over: to the window with the focus, down and
// up, with Shift held or not.
struct Key {
    WORD key;
    bool shift = false;
};

std::vector<Key> times(int n, Key key) { return std::vector<Key>(static_cast<std::size_t>(n), key); }

std::vector<Key> operator+(std::vector<Key> a, const std::vector<Key>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

void setShift(bool down) {
    BYTE keys[256];
    GetKeyboardState(keys);
    keys[VK_SHIFT] = down ? 0x80 : 0;
    SetKeyboardState(keys);
}

void type(const std::vector<Key>& keys) {
    for (const Key& k : keys) {
        HWND focus = GetFocus();
        ASSERT_NE(focus, nullptr) << "a key with nowhere to go";
        setShift(k.shift);
        SendMessageW(focus, WM_KEYDOWN, k.key, 1);
        SendMessageW(focus, WM_KEYUP, k.key, 0xC0000001);
        setShift(false);
    }
}

// A mouse message at (x, y) in pixels of 96 DPI.
struct Mouse {
    UINT message;
    WPARAM held;
    int x, y;
};

// What a gesture leaves of the game, the ball aside (it goes on with the
// clock, which no two windows share).
struct Outcome {
    std::array<Rect, 5> hind;
    PointerShape pointer;
    std::int16_t dragIndex, sizeMode;
    std::int32_t value;

    static Outcome of(const Playfield& pf) { return {pf.Hind, pf.Pointer, pf.DragIndex, pf.SizeMode, pf.Value}; }
    friend bool operator==(const Outcome&, const Outcome&) = default;
};

void PrintTo(const Outcome& o, std::ostream* os) {
    for (const Rect& r : o.hind) *os << "[" << r.Left << " " << r.Top << " " << r.Width << " " << r.Height << "] ";
    *os << "pointer " << static_cast<int>(o.pointer) << " drag " << o.dragIndex << " size " << o.sizeMode << " value "
        << o.value;
}

struct GestureRow {
    const char* name;
    std::vector<Mouse> before;  // mouse messages before the keys, made in both windows
    std::vector<Key> keys;      // from the slider: Tab first
    std::vector<Mouse> mouse;   // the same gesture by mouse
    std::function<void(const Playfield&)> check;
    std::optional<POINT> ballAt;  // where the double-click put it, in twips
};

void PrintTo(const GestureRow& row, std::ostream* os) { *os << row.name; }

const Key Tab{VK_TAB}, Space{VK_SPACE}, Escape{VK_ESCAPE}, Enter{VK_RETURN};
const Key Left{VK_LEFT}, Right{VK_RIGHT}, Up{VK_UP}, Down{VK_DOWN}, ShiftUp{VK_UP, true};

class KeyGestures : public Window, public ::testing::WithParamInterface<GestureRow> {};

// Each row's keys, through the window's own key path, do what the same
// gesture by mouse does; the window's recording of them replays to its
// very state.
TEST_P(KeyGestures, DoWhatTheMouseDoesAndReplay) {
    const GestureRow& row = GetParam();
    for (const Mouse& m : row.before) send(m.message, m.held, m.x, m.y);
    ASSERT_EQ(GetFocus(), form.slider()) << "the slider has the keys at start";
    type(row.keys);
    const Playfield byKeys = form.playfield();
    EXPECT_EQ(GetFocus(), form.hwnd());
    EXPECT_TRUE(form.playfieldHasFocus());
    SCOPED_TRACE(sent());
    row.check(byKeys);
    if (row.ballAt) {
        EXPECT_EQ(byKeys.Ball.Left, static_cast<float>(row.ballAt->x));
        EXPECT_EQ(byKeys.Ball.Top, static_cast<float>(row.ballAt->y));
    }
    expectReplayMatches();
    EXPECT_EQ(linesOf(sent(), {"slider"}), std::vector<std::string>{}) << "the keys went to the playfield only";

    // The same gesture by mouse, in a window of its own.
    MemorySink mouseSink;
    script::Recorder mouseRecorder{mouseSink};
    Form1 byMouse{GetModuleHandleW(nullptr)};
    byMouse.setRecorder(&mouseRecorder);
    byMouse.show(SW_SHOWNORMAL);
    std::optional<Playfield> placed;
    for (const auto* gesture : {&row.before, &row.mouse}) {
        for (const Mouse& m : *gesture) {
            sendTo(byMouse, m.message, m.held, m.x, m.y);
            if (m.message == WM_LBUTTONDBLCLK) placed = byMouse.playfield();
        }
    }
    EXPECT_EQ(Outcome::of(byMouse.playfield()), Outcome::of(byKeys));
    if (row.ballAt) {
        ASSERT_TRUE(placed);
        EXPECT_EQ(placed->Ball.Left, byKeys.Ball.Left);
        EXPECT_EQ(placed->Ball.Top, byKeys.Ball.Top);
    }
    byMouse.setRecorder(nullptr);
    mouseRecorder.flush();
    expectReplayOf(mouseSink.text, byMouse.playfield());
}

// Hind3's middle is (4087, 3727) twips, pixel (272, 248); Hind1's top edge
// is at 3600 twips, pixel 240, and its middle 127 twips below it; Hind2's
// middle (4087, 2107) twips.
INSTANTIATE_TEST_SUITE_P(
    Window, KeyGestures,
    ::testing::Values(
        GestureRow{"ThreeSpaceSixRightsSpaceMovesHind3",
                   {},
                   std::vector<Key>{Tab, {'3'}, Space} + times(6, Right) + std::vector<Key>{Space},
                   {{WM_MOUSEMOVE, 0, 272, 248},
                    {WM_LBUTTONDOWN, MK_LBUTTON, 272, 248},
                    {WM_MOUSEMOVE, MK_LBUTTON, 332, 248},
                    {WM_LBUTTONUP, 0, 332, 248}},
                   [](const Playfield& pf) {
                       EXPECT_EQ(pf.Hind[2].Left, 3360.0f + 900);
                       EXPECT_EQ(pf.Hind[2].Top, 3120.0f);
                       EXPECT_FALSE(pf.DragIndex >= 1 && pf.DragIndex <= 5) << "released";
                   },
                   std::nullopt},
        GestureRow{"NumpadOneOntoTheTopEdgeThenUpMakesHind1Taller",
                   {},
                   std::vector<Key>{Tab, {VK_NUMPAD1}} + times(8, ShiftUp) + std::vector<Key>{Space} + times(3, Up) +
                       std::vector<Key>{Space},
                   {{WM_MOUSEMOVE, 0, 396, 240},
                    {WM_LBUTTONDOWN, MK_LBUTTON, 396, 240},
                    {WM_MOUSEMOVE, MK_LBUTTON, 396, 210},
                    {WM_LBUTTONUP, 0, 396, 210}},
                   [](const Playfield& pf) {
                       EXPECT_EQ(pf.Hind[0].Height, 255.0f + 450);
                       EXPECT_EQ(pf.Hind[0].Top, 3600.0f - 450);
                       EXPECT_EQ(pf.Hind[0].Left, 4800.0f);
                       EXPECT_EQ(pf.SizeMode, 0) << "released";
                   },
                   std::nullopt},
        GestureRow{"ArrowsOnFromTheMouseThenEnterPlacesTheBall",
                   {{WM_MOUSEMOVE, 0, 100, 100}},
                   std::vector<Key>{Tab} + times(3, Right) + times(2, Down) + std::vector<Key>{Enter},
                   {{WM_MOUSEMOVE, 0, 130, 120},
                    {WM_LBUTTONDOWN, MK_LBUTTON, 130, 120},
                    {WM_LBUTTONUP, 0, 130, 120},
                    {WM_LBUTTONDBLCLK, MK_LBUTTON, 130, 120},
                    {WM_LBUTTONUP, 0, 130, 120}},
                   [](const Playfield& pf) { EXPECT_EQ(pf.Hind, design::Hind) << "the obstacles left alone"; },
                   POINT{1950, 1800}},
        GestureRow{"EscapeReleasesAHeldObstacle",
                   {},
                   std::vector<Key>{Tab, {'2'}, Space, Down, Down, Escape, Down},
                   {{WM_MOUSEMOVE, 0, 272, 140},
                    {WM_LBUTTONDOWN, MK_LBUTTON, 272, 140},
                    {WM_MOUSEMOVE, MK_LBUTTON, 272, 160},
                    {WM_LBUTTONUP, 0, 272, 160},
                    {WM_MOUSEMOVE, 0, 272, 170}},
                   [](const Playfield& pf) {
                       EXPECT_EQ(pf.Hind[1].Top, 1080.0f + 300) << "moved by two steps, not by the third";
                       EXPECT_FALSE(pf.DragIndex >= 1 && pf.DragIndex <= 5) << "released";
                   },
                   std::nullopt}),
    [](const auto& row) { return std::string(row.param.name); });

TEST_F(Window, TabAndShiftTabGoBetweenTheSliderAndThePlayfield) {
    ASSERT_EQ(GetFocus(), form.slider());
    type({Tab});
    EXPECT_EQ(GetFocus(), form.hwnd());
    EXPECT_TRUE(form.playfieldHasFocus());
    type({Tab});
    EXPECT_EQ(GetFocus(), form.slider()) << "Tab from the playfield";
    EXPECT_FALSE(form.playfieldHasFocus());
    type({Tab, {VK_TAB, true}});
    EXPECT_EQ(GetFocus(), form.slider()) << "Shift+Tab from the playfield";
    // The slider's keys are its own again.
    type({Right, Up, {VK_PRIOR}});
    EXPECT_EQ(linesOf(sent(), {"slider"}), (std::vector<std::string>{"slider 11", "slider 12", "slider 17"}));
    EXPECT_EQ(linesOf(sent(), {"down", "move", "up", "dblclick"}), std::vector<std::string>{});
    expectReplayMatches();
}

TEST_F(Window, PlayfieldKeysAreTheSlidersWhileItHasTheFocus) {
    // Space and the digits on the slider play nothing.
    type({Space, {'3'}, Enter, Right});
    EXPECT_EQ(linesOf(sent(), {"down", "move", "up", "dblclick"}), std::vector<std::string>{});
    EXPECT_EQ(form.playfield().Value, 11);
}

TEST_F(Window, TheMouseStillPlaysWhileThePlayfieldHasTheFocus) {
    type({Tab});
    send(WM_MOUSEMOVE, 0, 240, 220);
    send(WM_LBUTTONDOWN, MK_LBUTTON, 240, 220);
    send(WM_MOUSEMOVE, MK_LBUTTON, 300, 250);
    send(WM_LBUTTONUP, 0, 300, 250);
    EXPECT_EQ(form.playfield().Hind[2].Left, 3360.0f + 60 * 15);
    EXPECT_TRUE(form.playfieldHasFocus());
    // And the keys go on from where the mouse left the pointer.
    type({Right});
    EXPECT_EQ(linesOf(sent(), {"move"}).back(), "move 4650 3750 0 0");
    expectReplayMatches();
}

// Out-of-context events come through this thread's message queue, in the
// order they were raised.
std::vector<std::array<LONG, 2>> descriptionChanges;
HWND watched = nullptr;

// A change raised by the test itself after a key's, with a child no
// playfield has: once it has come, every change the key made has come.
constexpr LONG Marker = 0x4B46;

// Serves the loop until every description change raised so far has come;
// the marker is taken off again.
::testing::AssertionResult changesCame() {
    NotifyWinEvent(EVENT_OBJECT_DESCRIPTIONCHANGE, watched, OBJID_CLIENT, Marker);
    const auto result = pumpUntil("the description changes raised so far", [] {
        return !descriptionChanges.empty() && descriptionChanges.back()[1] == Marker;
    });
    if (result) descriptionChanges.pop_back();
    return result;
}

void CALLBACK onDescriptionChange(HWINEVENTHOOK, DWORD, HWND hwnd, LONG object, LONG child, DWORD, DWORD) {
    if (hwnd == watched) descriptionChanges.push_back({object, child});
}

std::wstring bstrText(BSTR text) {
    std::wstring out = text ? std::wstring(text, SysStringLen(text)) : std::wstring();
    SysFreeString(text);
    return out;
}

TEST_F(Window, ScreenReadersHearWhatEachKeyDid) {
    CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
    watched = form.hwnd();
    descriptionChanges.clear();
    const HWINEVENTHOOK hook = SetWinEventHook(EVENT_OBJECT_DESCRIPTIONCHANGE, EVENT_OBJECT_DESCRIPTIONCHANGE, nullptr,
                                               onDescriptionChange, GetCurrentProcessId(), 0, WINEVENT_OUTOFCONTEXT);
    ASSERT_NE(hook, nullptr);
    IAccessible* client = nullptr;
    ASSERT_EQ(AccessibleObjectFromWindow(form.hwnd(), static_cast<DWORD>(OBJID_CLIENT), IID_IAccessible,
                                         reinterpret_cast<void**>(&client)),
              S_OK);
    VARIANT self;
    VariantInit(&self);
    self.vt = VT_I4;
    self.lVal = CHILDID_SELF;
    const auto heard = [&] {
        BSTR text = nullptr;
        EXPECT_EQ(client->get_accDescription(self, &text), S_OK);
        return bstrText(text);
    };
    BSTR name = nullptr;
    ASSERT_EQ(client->get_accName(self, &name), S_OK);
    EXPECT_EQ(bstrText(name), L"Playfield");
    VARIANT role;
    VariantInit(&role);
    EXPECT_EQ(client->get_accRole(self, &role), S_OK);
    EXPECT_EQ(role.lVal, ROLE_SYSTEM_CLIENT) << "the rest is the system's";

    struct Step {
        std::vector<Key> keys;
        std::wstring said;
    };
    // Hind3's middle, (4087, 3727) twips, is pixel (272, 248) at 96 DPI.
    const Step steps[] = {
        {{{'3'}}, L"Pointer at 272, 248. Over the blue obstacle."},
        {{Space}, L"Pointer at 272, 248. Holding the blue obstacle."},
        {{Right}, L"Pointer at 282, 248. Holding the blue obstacle."},
        {{{VK_RIGHT, true}}, L"Pointer at 283, 248. Holding the blue obstacle."},
        {{Space}, L"Pointer at 283, 248. Over the blue obstacle."},
    };
    type({Tab});
    ASSERT_TRUE(changesCame());
    EXPECT_EQ(heard(), form.playfieldDescription());
    EXPECT_EQ(heard().rfind(L"Pointer at ", 0), 0u) << "said when the playfield takes the focus";
    for (const Step& step : steps) {
        SCOPED_TRACE(std::string(step.said.begin(), step.said.end()));
        const std::size_t before = descriptionChanges.size();
        type(step.keys);
        ASSERT_TRUE(changesCame());
        EXPECT_EQ(heard(), step.said);
        ASSERT_EQ(descriptionChanges.size(), before + 1) << "one change told a key";
        EXPECT_EQ(descriptionChanges.back()[0], OBJID_CLIENT);
        EXPECT_EQ(descriptionChanges.back()[1], CHILDID_SELF);
    }
    client->Release();
    UnhookWinEvent(hook);
    watched = nullptr;
}

struct ScaleRow {
    const char* name;
    UINT dpi;
};

void PrintTo(const ScaleRow& row, std::ostream* os) { *os << row.name; }

class FocusShows : public Window, public ::testing::WithParamInterface<ScaleRow> {
protected:
    void SetUp() override {
        Window::SetUp();
        // Small enough that twice its size fits the screen; the
        // obstacles still inside it.
        RECT small{0, 0, 500, 360};
        AdjustWindowRectExForDpi(&small, WS_OVERLAPPEDWINDOW, FALSE, 0, form.dpi());
        SetWindowPos(form.hwnd(), nullptr, 0, 0, small.right - small.left, small.bottom - small.top, SWP_NOZORDER);
        if (GetParam().dpi != form.dpi()) {
            // What Windows sends when the window moves to a monitor of
            // another scale: the size that keeps it the same in twips.
            RECT outer{};
            GetWindowRect(form.hwnd(), &outer);
            const double by = static_cast<double>(GetParam().dpi) / form.dpi();
            RECT suggested{outer.left, outer.top, outer.left + static_cast<LONG>((outer.right - outer.left) * by),
                           outer.top + static_cast<LONG>((outer.bottom - outer.top) * by)};
            SendMessageW(form.hwnd(), WM_DPICHANGED, MAKEWPARAM(GetParam().dpi, GetParam().dpi),
                         reinterpret_cast<LPARAM>(&suggested));
        }
        ASSERT_EQ(form.dpi(), GetParam().dpi);
        RECT client{};
        GetClientRect(form.hwnd(), &client);
        size_ = {client.right, client.bottom};
        RECT slider{};
        GetWindowRect(form.slider(), &slider);
        MapWindowPoints(nullptr, form.hwnd(), reinterpret_cast<POINT*>(&slider), 2);
        playfield_ = {0, 0, client.right, slider.top};
        // A window grown to another scale shows its new part once the
        // display server has exposed it, after its paint messages: until
        // the playfield on the screen is the painter's picture of the
        // scene (the ball aside, which moves meanwhile), a shot would
        // catch what was never painted.
        ASSERT_TRUE(pumpUntil("the playfield at its new size to show the scene", [&] {
            if (!paintedAll(form.hwnd())) return false;
            const drawing::Scene scene = form.shownScene();
            const RECT ball = ballNow();
            const auto shown = screenOf(form.hwnd(), size_);
            HDC screen = GetDC(nullptr);
            const auto want = pixelsDrawn(screen, size_, [&](HDC memory) {
                ScenePainter painter;
                painter.paint(memory, playfield_, scene, form.dpi() / 96.0);
            });
            ReleaseDC(nullptr, screen);
            for (LONG y = playfield_.top; y < playfield_.bottom; ++y) {
                for (LONG x = playfield_.left; x < playfield_.right; ++x) {
                    if (PtInRect(&ball, {x, y})) continue;
                    const std::size_t i = static_cast<std::size_t>(y * size_.cx + x);
                    if (shown[i] != want[i]) return false;
                }
            }
            return true;
        }));
    }
    std::vector<std::uint32_t> shot() {
        EXPECT_TRUE(painted());
        return screenOf(form.hwnd(), size_);
    }
    // The device pixels of the ball now, and near them.
    [[nodiscard]] RECT ballNow() const { return ScenePainter::bounds(form.shownScene().Ball, form.dpi() / 96.0); }

    SIZE size_{};
    RECT playfield_{};
};

TEST_P(FocusShows, AsASolidOutlineBlackAlongTheEdgeWhiteInside) {
    const auto unfocused = shot();
    const RECT ballBefore = ballNow();
    type({Tab});
    const auto focused = shot();
    const RECT ballAfter = ballNow();
    const int unit = static_cast<int>(GetParam().dpi / 96);
    const auto at = [&](const std::vector<std::uint32_t>& pixels, int x, int y) {
        return pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(size_.cx) + static_cast<std::size_t>(x)];
    };
    const auto nearBall = [&](int x, int y) {
        const POINT p{x, y};
        return PtInRect(&ballBefore, p) || PtInRect(&ballAfter, p);
    };
    // Each side, from the area's edge inwards: a logical pixel of black, one
    // of white, then what was there before, all along it as the Qt window
    // and the page draw it.
    struct Side {
        const char* name;
        POINT from;    // the edge's first pixel beyond the corners
        POINT step;    // along the side
        POINT inward;  // towards the middle
        int length;
    };
    const RECT& a = playfield_;
    const Side sides[] = {
        {"top", {a.left + 2 * unit, a.top}, {1, 0}, {0, 1}, static_cast<int>(a.right - a.left) - 4 * unit},
        {"bottom", {a.left + 2 * unit, a.bottom - 1}, {1, 0}, {0, -1}, static_cast<int>(a.right - a.left) - 4 * unit},
        {"left", {a.left, a.top + 2 * unit}, {0, 1}, {1, 0}, static_cast<int>(a.bottom - a.top) - 4 * unit},
        {"right", {a.right - 1, a.top + 2 * unit}, {0, 1}, {-1, 0}, static_cast<int>(a.bottom - a.top) - 4 * unit},
    };
    constexpr std::uint32_t Black = 0x000000, White = 0xFFFFFF;
    for (const Side& side : sides) {
        SCOPED_TRACE(side.name);
        int checked = 0;
        for (int i = 0; i < side.length; ++i) {
            for (int in = 0; in <= 2 * unit; ++in) {
                const int x = side.from.x + i * side.step.x + in * side.inward.x;
                const int y = side.from.y + i * side.step.y + in * side.inward.y;
                if (nearBall(x, y)) continue;
                const std::uint32_t expected = in < unit ? Black : in < 2 * unit ? White : at(unfocused, x, y);
                ASSERT_EQ(at(focused, x, y), expected) << x << "," << y << ", " << in << " in from the edge";
                ++checked;
            }
        }
        EXPECT_GT(checked, side.length) << "the ball hid most of the side";
    }
    // Gone again with the focus.
    type({{VK_TAB, true}});
    const auto again = shot();
    const RECT ballLast = ballNow();
    for (int x = a.left + 2 * unit; x < a.right - 2 * unit; ++x) {
        const POINT p{x, a.top + unit};
        if (PtInRect(&ballBefore, p) || PtInRect(&ballLast, p)) continue;
        ASSERT_EQ(at(again, x, a.top + unit), at(unfocused, x, a.top + unit)) << x;
    }
}

// The keys' pointer is the system's cursor of the shape the game shows,
// drawn where the keys hold it, over the scene; moved, it leaves nothing
// behind; without the focus it is not drawn.
TEST_P(FocusShows, WithTheKeysPointerWhereTheyHoldIt) {
    // Inside Hind3, which the ball never enters, under the pointer
    // throughout.
    const double scale = drawing::deviceScale(form.dpi() / 96.0);
    const auto devicePixel = [&](float twips) { return drawing::roundToGrid(static_cast<double>(twips) * scale); };
    const Rect h = form.playfield().Hind[2];
    const RECT hind3{devicePixel(h.Left + 30), devicePixel(h.Top + 30), devicePixel(h.Left + h.Width - 30),
                     devicePixel(h.Top + h.Height - 30)};
    const auto region = [&](const std::vector<std::uint32_t>& pixels) {
        std::vector<std::uint32_t> out;
        for (LONG y = hind3.top; y < hind3.bottom; ++y) {
            for (LONG x = hind3.left; x < hind3.right; ++x) out.push_back(pixels[static_cast<std::size_t>(y * size_.cx + x)]);
        }
        return out;
    };
    type({Tab, {'3'}});
    const auto bare = [&] {
        type({{VK_TAB, true}});
        auto pixels = shot();
        type({Tab});
        return pixels;
    };
    CursorPictures pictures;
    for (const std::vector<Key>& keys : {std::vector<Key>{}, std::vector<Key>{Right, Down}, std::vector<Key>{Left, Left}}) {
        type(keys);
        const Playfield pf = form.playfield();
        SCOPED_TRACE("pointer at " + std::to_string(pf.PointerX) + "," + std::to_string(pf.PointerY));
        const auto drawn = shot();
        auto want = bare();
        EXPECT_NE(region(drawn), region(want)) << "a pointer to see";
        const POINT at{devicePixel(pf.PointerX), devicePixel(pf.PointerY)};
        pictures.of(pf.Pointer).drawOn(want.data(), size_.cx, {0, 0, size_.cx, size_.cy}, at);
        EXPECT_EQ(region(drawn), region(want)) << "the glyph of shape " << static_cast<int>(pf.Pointer);
    }
}

INSTANTIATE_TEST_SUITE_P(Window, FocusShows, ::testing::Values(ScaleRow{"Scale1", 96}, ScaleRow{"Scale2", 192}),
                         [](const auto& row) { return std::string(row.param.name); });

// F1 shows the help while the game goes on behind it; Esc closes it.
TEST_F(Window, F1ShowsTheHelpAndTheGameGoesOn) {
    type({Tab, {VK_F1}});
    HWND help = nullptr;
    ASSERT_TRUE(pumpUntil("the help to open", [&] { return (help = helpWindow()) != nullptr; }));
    checkHelp(help);
    const std::uint64_t ticks = form.ticksRun();
    const drawing::Scene scene = form.shownScene();
    EXPECT_TRUE(pumpUntil("the ticks to go on behind the help", [&] { return form.ticksRun() > ticks + 100; }));
    EXPECT_TRUE(pumpUntil("the frames to go on behind the help", [&] { return !(form.shownScene() == scene); }));
    SendMessageW(form.hwnd(), WM_KEYDOWN, VK_F1, 1);  // the help has the focus now
    // Whether a second help opens: nothing to wait for but a stretch of
    // time in which one would have shown.
    pumpFor(300);
    EXPECT_EQ(helpWindows().count, 1) << "one help at a time";
    escapeClosesHelp(help);
}

// Ctrl+W from the slider, and Ctrl+Q from the playfield, close the game
// window as its close button does: the program's loop ends.
class GameWindowKeys : public ::testing::TestWithParam<std::pair<const char*, WPARAM>> {};

TEST_P(GameWindowKeys, CloseTheGameWindow) {
    Form1 game{GetModuleHandleW(nullptr)};
    game.show(SW_SHOWNORMAL);
    SetForegroundWindow(game.hwnd());
    ASSERT_TRUE(settledIn(game));
    const HWND window = game.hwnd();
    if (GetParam().second == 'Q') SendMessageW(game.slider(), WM_KEYDOWN, VK_TAB, 0);  // to the playfield
    BYTE keys[256] = {};
    GetKeyboardState(keys);
    keys[VK_CONTROL] = 0x80;
    SetKeyboardState(keys);
    PostMessageW(GetFocus(), WM_KEYDOWN, GetParam().second, 1);
    // The loop ends with the window, as the program's does.
    const ULONGLONG end = GetTickCount64() + 20000;
    int quit = 0;
    bool ended = false;
    while (!ended && GetTickCount64() < end) ended = !FrameLoop::ofThisThread().pumpOnce(quit, 20);
    keys[VK_CONTROL] = 0;
    SetKeyboardState(keys);
    EXPECT_TRUE(ended) << "the loop did not end";
    EXPECT_FALSE(IsWindow(window));
}

INSTANTIATE_TEST_SUITE_P(Keys, GameWindowKeys,
                         ::testing::Values(std::pair<const char*, WPARAM>{"CtrlWOnTheSlider", 'W'},
                                           std::pair<const char*, WPARAM>{"CtrlQOnThePlayfield", 'Q'}),
                         [](const auto& row) { return std::string(row.param.first); });

}  // namespace
}  // namespace kullerfeld::win32
