// The Win32 player window in-process (under Wine with a display in make
// test): its caption and bar texts, every key, the bar whole and unbroken
// from 320 pixels wide up, its wake-ups while minimised, and a view that is
// the game window's own painting of the state at the time shown; how it
// starts (--at, --speed, --paused); and recordings that do not play.

#include <gtest/gtest.h>
#include <windows.h>

#include <commctrl.h>
#include <oleacc.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "accessible_name.h"
#include "console.h"
#include "help_window_support.h"
#include "player_window.h"
#include "recording_file.h"
#include "scene_painter.h"
#include "support/recorded_session.h"
#include "window_class.h"
#include "player_window_support.h"

namespace kullerfeld::win32 {
namespace {

using testing::recordedSession;

// Text past 511 characters is cut by the buffer. The count GetWindowTextW returns sets the length,
// so a window without text gives an empty string.
std::wstring textOf(HWND h) {
    wchar_t buffer[512];
    const int n = GetWindowTextW(h, buffer, 512);
    return {buffer, static_cast<std::size_t>(n)};
}

std::string narrow(const std::wstring& text) { return toUtf8(text); }

TEST(PlayerWindow, CaptionNamesTheFileAndTheIconIsTheRecordings) {
    const auto w = open({0, 1, true});
    EXPECT_EQ(textOf(w->hwnd()), L"Kullerfeld \u2013 session.replay");
    const auto icon = reinterpret_cast<HICON>(GetClassLongPtrW(w->hwnd(), GCLP_HICON));
    ASSERT_NE(icon, nullptr);
    EXPECT_EQ(icon, LoadIconW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(RecordingIcon)));
    EXPECT_NE(icon, LoadIconW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(ProgramIcon)));
    EXPECT_NE(GetClassLongPtrW(w->hwnd(), GCLP_HICONSM), 0) << "the caption's small one too";
}

struct BarTextRow {
    const char* name;
    std::string script;
    double atSeconds;
    double speed;
    std::wstring time;
    std::wstring speedText;
    std::wstring verdict;
    std::wstring verdictTip;  // the differing fields by the dump's names
};

// The tooltip the bar's tooltip control holds for `control`.
std::wstring tipOf(const TransportBar& bar, HWND control) {
    wchar_t buffer[512] = {};
    TOOLINFOW tool{};
    tool.cbSize = TTTOOLINFOW_V2_SIZE;
    tool.hwnd = GetParent(control);
    tool.uId = reinterpret_cast<UINT_PTR>(control);
    tool.lpszText = buffer;
    SendMessageW(bar.tips(), TTM_GETTEXTW, std::size(buffer), reinterpret_cast<LPARAM>(&tool));
    return buffer;
}

class BarTexts : public ::testing::TestWithParam<BarTextRow> {};

TEST_P(BarTexts, SayTheTimeSpeedAndCheck) {
    const BarTextRow& row = GetParam();
    const auto w = open({row.atSeconds, row.speed, true}, row.script);
    EXPECT_EQ(w->bar().shownTime(), row.time);
    EXPECT_EQ(textOf(w->bar().speed()), row.speedText);
    EXPECT_EQ(textOf(w->bar().verdict()), row.verdict);
    EXPECT_EQ(tipOf(w->bar(), w->bar().verdict()), row.verdictTip);
}

INSTANTIATE_TEST_SUITE_P(
    Player, BarTexts,
    ::testing::Values(
        BarTextRow{"Matches", recordedSession(), 1.5, 1, L"0:01.500 / 0:05.000", L"1\u00d7", L"matches the recorded end",
                   L"matches"},
        BarTextRow{"Differs", recordedSession("expect {\"SpeedX\": 3, \"Value\": 40}\n"), 2, 0.25, L"0:02.000 / 0:05.000",
                   L"\u00bc\u00d7", L"differs from the recorded end in the speed", L"differs: SpeedX"},
        BarTextRow{"DiffersInThingsOfSeveralFields",
                   recordedSession("expect {\"SpeedY\": 12345, \"Hind5\": [0, 0, 1, 1], \"SpeedX\": 3, \"Slid\": [0, 0, 1, 1], "
                                   "\"Value\": 3, \"DragIndex\": 4}\n"),
                   2, 1, L"0:02.000 / 0:05.000", L"1\u00d7",
                   L"differs from the recorded end in the red obstacle, the speed slider, the speed, the drag",
                   L"differs: Hind5, Slid, Value, SpeedX, SpeedY, DragIndex"},
        BarTextRow{"NoClosingCheck", recordedSession("# no check\n"), 0, 16, L"0:00.000 / 0:05.000", L"16\u00d7",
                   L"no closing check", L"no closing check"},
        BarTextRow{"PastTheEndIsTheEnd", recordedSession(), 99, 0.5, L"0:05.000 / 0:05.000", L"\u00bd\u00d7",
                   L"matches the recorded end", L"matches"},
        BarTextRow{"EarlyEnd", "tick 4\nset SpeedY 3e38\nset Ball 0 3e38 255 255\ntick 5\ndump\n", 0, 1,
                   L"0:00.000 / 0:00.004", L"1\u00d7", L"ends early at line 4; no closing check",
                   L"ends early at line 4; no closing check"}),
    [](const auto& row) { return std::string(row.param.name); });

std::wstring accessibleText(HWND control, bool description) {
    IAccessible* readable = nullptr;
    if (AccessibleObjectFromWindow(control, static_cast<DWORD>(OBJID_CLIENT), IID_IAccessible,
                                   reinterpret_cast<void**>(&readable)) != S_OK) {
        return L"(no IAccessible)";
    }
    VARIANT self;
    VariantInit(&self);
    self.vt = VT_I4;
    self.lVal = CHILDID_SELF;
    BSTR text = nullptr;
    const HRESULT asked = description ? readable->get_accDescription(self, &text) : readable->get_accName(self, &text);
    readable->Release();
    std::wstring out = SUCCEEDED(asked) && text ? std::wstring(text, SysStringLen(text)) : std::wstring();
    SysFreeString(text);
    return out;
}

// Whether this system's screen reader side reads the descriptions given to
// a window (Wine's answers none), tried on a label of its own.
bool descriptionsAreRead() {
    HWND label = CreateWindowExW(0, L"STATIC", L"label", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr,
                                 GetModuleHandleW(nullptr), nullptr);
    describeForAccessibility(label, L"described");
    const bool read = accessibleText(label, true) == L"described";
    DestroyWindow(label);
    return read;
}

// Each control of the bar names its keys in its tooltip and to screen
// readers (a label, whose name is its text, in its description); the play
// button's tooltip says what a press does now.
TEST(PlayerWindow, EachControlOfTheBarNamesItsKeys) {
    CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
    const bool described = descriptionsAreRead();
    if (!described) std::printf("note: this system reads no descriptions; the labels' are not checked\n");
    const auto w = open({1.5, 1, true});
    const TransportBar& bar = w->bar();
    const struct Control {
        const char* name;
        HWND h;
        bool described;  // a label: its keys in its description
        std::wstring accessible;
        std::wstring tip;
    } controls[] = {
        {"play", bar.play(), false, L"Play or pause (Space, K)", L"Play (Space, K)"},
        {"position", bar.position(), false, L"Position (Left, Right, J, L, Home, End)",
         L"Position (Left, Right, J, L, Home, End)"},
        {"time", bar.time(), true, L"Time (Comma, Full stop)", L"Time (Comma, Full stop)"},
        {"speed", bar.speed(), true, L"Speed ([, ])", L"Speed ([, ])"},
        {"check", bar.verdict(), true, L"Closing check", L"matches"},
        {"take over", bar.takeOver(), false, L"Take over (T)", L"Take over (T)"},
        {"export", bar.exportButton(), false, L"Export\u2026 (Ctrl+E, Shift+Ctrl+E)", L"Export\u2026 (Ctrl+E, Shift+Ctrl+E)"},
    };
    for (const Control& c : controls) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(tipOf(bar, c.h), c.tip);
        // Named for screen readers once the window has settled in after its first paint.
        if (c.described && !described) continue;
        // The export button's name is an annotation only: a system that
        // reads none (Wine) hears its words.
        const std::wstring heard = c.h == bar.exportButton() && !described ? L"Export\u2026" : c.accessible;
        std::wstring said;
        EXPECT_TRUE(pumpUntil("the control's name for screen readers", [&] {
            said = accessibleText(c.h, c.described);
            return said == heard;
        })) << narrow(said);
        // The export button shows its word alone; its chords are in its name.
        if (c.h == bar.exportButton()) {
            EXPECT_EQ(textOf(c.h), L"Export\u2026");
        } else if (!c.described) {
            EXPECT_EQ(textOf(c.h), c.accessible) << "the window text, for tools that read that";
        }
    }
    SendMessageW(w->hwnd(), WM_CHAR, L' ', 1);
    EXPECT_TRUE(w->playback().playing());
    EXPECT_EQ(tipOf(bar, bar.play()), L"Pause (Space, K)");
    SendMessageW(w->hwnd(), WM_CHAR, L'k', 1);
    EXPECT_EQ(tipOf(bar, bar.play()), L"Play (Space, K)");
    EXPECT_EQ(accessibleText(bar.play(), false), L"Play or pause (Space, K)");
    CoUninitialize();
}

// One key and the state it must leave. The type has the same name as one in window_test.cpp; the
// unnamed namespace around each keeps them apart when both are linked into one program.
struct KeyRow {
    const char* name;
    UINT message;  // WM_KEYDOWN with a virtual key, or WM_CHAR with a character
    WPARAM key;
    bool shift;
    // In ticks of one millisecond, so 2000 is the 2 s the window opens at.
    std::uint64_t time;
    bool playing;
    double speed;
    // False for the key that closes the window; the time, playing and speed of such a row are then
    // not looked at.
    bool open = true;
};

class Keys : public ::testing::TestWithParam<KeyRow> {};

// From 2 s, paused, at speed 1; the events nearest are at 1.2 s and 3 s.
TEST_P(Keys, LeadToTheirTimeStateAndSpeed) {
    const KeyRow& row = GetParam();
    const auto w = open({2, 1, true});
    BYTE keys[256] = {};
    GetKeyboardState(keys);
    keys[VK_SHIFT] = row.shift ? 0x80 : 0;
    SetKeyboardState(keys);
    // To a control of the bar, as after a click on it: the keys are the window's all the same.
    SendMessageW(w->bar().position(), row.message, row.key, 1);
    keys[VK_SHIFT] = 0;
    SetKeyboardState(keys);
    EXPECT_EQ(w->isOpen(), row.open);
    if (!row.open) return;
    EXPECT_EQ(w->position().ticks, row.time);
    EXPECT_EQ(w->playback().playing(), row.playing);
    EXPECT_EQ(w->playback().speed(), row.speed);
    EXPECT_EQ(narrow(w->bar().shownTime()), player::formatTime(row.time) + " / 0:05.000");
}

// All rows start from 2000 ms of a 5000 ms recording. Ten seconds back would be -8000 and is held
// at 0, ten seconds on would be 12000 and is held at 5000. A digit is a tenth of the length: 7
// gives 5000 * 7 / 10 = 3500. The brackets go one speed down or up from 1, to 0.5 or 2.
INSTANTIATE_TEST_SUITE_P(
    Player, Keys,
    ::testing::Values(KeyRow{"SpacePlays", WM_CHAR, L' ', false, 2000, true, 1},
                      KeyRow{"KPlays", WM_CHAR, L'k', false, 2000, true, 1},
                      KeyRow{"ShiftKPlays", WM_CHAR, L'K', true, 2000, true, 1},
                      KeyRow{"LeftASecondBack", WM_KEYDOWN, VK_LEFT, false, 1000, false, 1},
                      KeyRow{"RightASecondOn", WM_KEYDOWN, VK_RIGHT, false, 3000, false, 1},
                      KeyRow{"ShiftLeftATickBack", WM_KEYDOWN, VK_LEFT, true, 1999, false, 1},
                      KeyRow{"ShiftRightATickOn", WM_KEYDOWN, VK_RIGHT, true, 2001, false, 1},
                      KeyRow{"JTenSecondsBackNotBeforeTheStart", WM_CHAR, L'j', false, 0, false, 1},
                      KeyRow{"LTenSecondsOnNotPastTheEnd", WM_CHAR, L'l', false, 5000, false, 1},
                      KeyRow{"CommaToThePreviousEvent", WM_CHAR, L',', false, 1200, false, 1},
                      KeyRow{"PeriodToTheNextEvent", WM_CHAR, L'.', false, 3000, false, 1},
                      KeyRow{"BracketLeftSlower", WM_CHAR, L'[', false, 2000, false, 0.5},
                      KeyRow{"BracketRightFaster", WM_CHAR, L']', false, 2000, false, 2},
                      KeyRow{"HomeToTheStart", WM_KEYDOWN, VK_HOME, false, 0, false, 1},
                      KeyRow{"EndToTheEnd", WM_KEYDOWN, VK_END, false, 5000, false, 1},
                      KeyRow{"ZeroToTheStart", WM_CHAR, L'0', false, 0, false, 1},
                      KeyRow{"SevenTo70Percent", WM_CHAR, L'7', false, 3500, false, 1},
                      KeyRow{"EscapeCloses", WM_KEYDOWN, VK_ESCAPE, false, 0, false, 1, false},
                      KeyRow{"AnyOtherKeyDoesNothing", WM_CHAR, L'x', false, 2000, false, 1}),
    [](const auto& row) { return std::string(row.param.name); });

TEST(PlayerWindow, EscapeCallsOnClosedOnce) {
    const auto w = open({0, 1, true});
    // A count and not a flag, so that a second call during the teardown would show.
    int closed = 0;
    w->setOnClosed([&closed] { ++closed; });
    // SendMessageW returns only after the window has handled the key, so the checks below need no
    // message loop in between.
    SendMessageW(w->hwnd(), WM_KEYDOWN, VK_ESCAPE, 1);
    EXPECT_FALSE(IsWindow(w->hwnd()));
    EXPECT_EQ(closed, 1);
}

// F1 in a player, from its position bar as from the window, shows the
// game's help; Ctrl+W closes the help and leaves the player open.
TEST(PlayerWindow, F1ShowsTheHelp) {
    const auto w = open({0, 1, true});
    const HWND position = FindWindowExW(w->hwnd(), nullptr, TRACKBAR_CLASSW, nullptr);
    ASSERT_NE(position, nullptr);
    SendMessageW(position, WM_KEYDOWN, VK_F1, 1);
    HWND help = nullptr;
    ASSERT_TRUE(pumpUntil("the help to open", [&] { return (help = helpWindow()) != nullptr; }));
    checkHelp(help);
    escapeClosesHelp(help);
    EXPECT_TRUE(IsWindow(w->hwnd()));
    SendMessageW(w->hwnd(), WM_KEYDOWN, VK_F1, 1);
    ASSERT_TRUE(pumpUntil("the help to open again", [&] { return (help = helpWindow()) != nullptr; }));
    BYTE keys[256] = {};
    GetKeyboardState(keys);
    keys[VK_CONTROL] = 0x80;
    SetKeyboardState(keys);
    // The help's thread reads the keyboard's state of its own input.
    AttachThreadInput(GetCurrentThreadId(), GetWindowThreadProcessId(help, nullptr), TRUE);
    SetKeyboardState(keys);
    SendMessageW(help, WM_KEYDOWN, 'W', 1);
    keys[VK_CONTROL] = 0;
    SetKeyboardState(keys);
    AttachThreadInput(GetCurrentThreadId(), GetWindowThreadProcessId(help, nullptr), FALSE);
    EXPECT_TRUE(pumpUntil("Ctrl+W to close the help", [&] { return !IsWindow(help); }));
    EXPECT_TRUE(IsWindow(w->hwnd()));
}

// The child's rectangle in the parent's client coordinates. GetWindowRect answers in screen
// coordinates, and a RECT is laid out as two POINTs, which is why MapWindowPoints is given a count
// of 2.
RECT placeIn(HWND parent, HWND child) {
    RECT r{};
    GetWindowRect(child, &r);
    MapWindowPoints(nullptr, parent, reinterpret_cast<POINT*>(&r), 2);
    return r;
}

// The text a label shows, measured in its font: what it needs at its width.
SIZE needOf(HWND label, bool wraps) {
    const std::wstring text = textOf(label);
    HDC dc = GetDC(label);
    // A DC from GetDC starts with the system font, not the label's, and measuring with that would
    // give the wrong size.
    const HGDIOBJ old = SelectObject(dc, reinterpret_cast<HGDIOBJ>(SendMessageW(label, WM_GETFONT, 0, 0)));
    RECT have{};
    GetClientRect(label, &have);
    // For a wrapping label the width is given and DrawTextW finds the height; for a single line it
    // finds both, starting from zero.
    RECT r{0, 0, wraps ? have.right : 0, 0};
    // DT_CALCRECT measures without drawing. DT_NOPREFIX counts an ampersand as a character instead
    // of an underline mark. A word wider than the given width still widens the rectangle, so
    // wrapped text can also turn out too wide.
    DrawTextW(dc, text.c_str(), static_cast<int>(text.size()), &r,
              DT_CALCRECT | DT_NOPREFIX | (wraps ? DT_WORDBREAK : DT_SINGLELINE));
    // The old font goes back in before the DC is released, as the label's font is only borrowed
    // here.
    SelectObject(dc, old);
    ReleaseDC(label, dc);
    return {r.right - r.left, r.bottom - r.top};
}

// The parameter is the client width in pixels at 96 DPI.
class BarWidths : public ::testing::TestWithParam<int> {};

// Every part of the bar whole, inside the window, below the view and clear
// of the others, with a long closing check as well as a short one.
TEST_P(BarWidths, ShowEveryPartWhole) {
    for (const char* closing : {static_cast<const char*>(nullptr),
                                "expect {\"SpeedX\": 3, \"SpeedY\": 3, \"Value\": 41, \"Ball\": [1, 2, 3, 4]}\n"}) {
        SCOPED_TRACE(closing ? "a long closing check" : "matches");
        const auto w = open({0, 1, true}, closing ? recordedSession(closing) : recordedSession());
        const int width = MulDiv(GetParam(), static_cast<int>(w->dpi()), 96);
        // Asked for no more height than the view's: the bar must be kept whole all the same.
        RECT outer{0, 0, width, w->view().size().cy};
        AdjustWindowRectExForDpi(&outer, WS_OVERLAPPEDWINDOW, FALSE, 0, w->dpi());
        SetWindowPos(w->hwnd(), nullptr, 0, 0, outer.right - outer.left, outer.bottom - outer.top,
                     SWP_NOMOVE | SWP_NOZORDER);
        RECT client{};
        GetClientRect(w->hwnd(), &client);
        EXPECT_GE(client.bottom, w->view().size().cy + w->bar().heightFor(width)) << "as soon as it is resized";
        ASSERT_TRUE(painted(*w)) << "at the new width";
        GetClientRect(w->hwnd(), &client);
        ASSERT_EQ(client.right, width);
        const RECT view = placeIn(w->hwnd(), w->view().hwnd());
        const struct Part {
            const char* name;
            HWND h;
        } parts[] = {{"play", w->bar().play()}, {"position", w->bar().position()}, {"time", w->bar().time()},
                     {"speed", w->bar().speed()}, {"verdict", w->bar().verdict()},
                     {"take over", w->bar().takeOver()}, {"export", w->bar().exportButton()}};
        for (std::size_t i = 0; i < std::size(parts); ++i) {
            const RECT r = placeIn(w->hwnd(), parts[i].h);
            SCOPED_TRACE(parts[i].name);
            EXPECT_GT(r.right - r.left, 0);
            EXPECT_GE(r.left, 0);
            EXPECT_LE(r.right, client.right);
            EXPECT_GE(r.top, view.bottom);
            EXPECT_LE(r.bottom, client.bottom);
            for (std::size_t j = i + 1; j < std::size(parts); ++j) {
                RECT other = placeIn(w->hwnd(), parts[j].h), both{};
                EXPECT_FALSE(IntersectRect(&both, &r, &other)) << "overlaps " << parts[j].name;
            }
        }
        for (HWND label :
             {w->bar().time(), w->bar().speed(), w->bar().verdict(), w->bar().takeOver(), w->bar().exportButton()}) {
            RECT have{};
            GetClientRect(label, &have);
            const SIZE need = needOf(label, label == w->bar().verdict());
            EXPECT_LE(need.cx, have.right) << narrow(textOf(label));
            EXPECT_LE(need.cy, have.bottom) << narrow(textOf(label));
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Player, BarWidths, ::testing::Values(320, 330, 390, 554),
                         [](const auto& row) { return std::to_string(row.param) + "px"; });

// It opens as wide as the view, or the bar's least width: a long closing
// check goes on a row below rather than widen the window.
TEST(PlayerWindow, OpensAsWideAsTheViewWhateverTheClosingCheck) {
    for (const char* closing : {static_cast<const char*>(nullptr),
                                "expect {\"SpeedX\": 3, \"SpeedY\": 3, \"Value\": 41, \"Ball\": [1, 2, 3, 4]}\n"}) {
        SCOPED_TRACE(closing ? "a long closing check" : "matches");
        const auto w = open({0, 1, true}, closing ? recordedSession(closing) : recordedSession());
        RECT client{};
        GetClientRect(w->hwnd(), &client);
        EXPECT_EQ(client.right, std::max(static_cast<int>(w->view().size().cx),
                                         MulDiv(player::PlayerLeastWidth, static_cast<int>(w->dpi()), 96)));
        EXPECT_EQ(client.bottom, w->view().size().cy + w->bar().heightFor(client.right));
    }
}

struct StartRow {
    const char* name;
    double atSeconds;
    bool paused;
    bool playing;
    std::wstring time;  // a second after the start
};

class Start : public ::testing::TestWithParam<StartRow> {};

// How it starts: where --at puts it, playing unless --paused; at or past
// the end it shows the end and stands there, however many frames come.
TEST_P(Start, WhereAndHowTheCommandLineSays) {
    const StartRow& row = GetParam();
    Nanoseconds now = std::chrono::seconds(1);
    PlayerWindow w(load(recordedSession()), L"session.replay", {row.atSeconds, 1, row.paused}, [&now] { return now; });
    w.show(SW_SHOWNORMAL);
    EXPECT_EQ(w.playback().playing(), row.playing);
    now += std::chrono::seconds(1);
    // Two frames after the clock moved: the first may have been asked for before.
    const std::uint64_t frames = w.counters().frames;
    ASSERT_TRUE(pumpUntil("two frames after the clock moved", [&] { return w.counters().frames >= frames + 2; }));
    EXPECT_EQ(w.bar().shownTime(), row.time);
    EXPECT_EQ(w.playback().playing(), row.playing);
}

INSTANTIATE_TEST_SUITE_P(
    Player, Start,
    ::testing::Values(StartRow{"FromTheStart", 0, false, true, L"0:01.000 / 0:05.000"},
                      StartRow{"FromInside", 2.5, false, true, L"0:03.500 / 0:05.000"},
                      StartRow{"PausedInside", 2.5, true, false, L"0:02.500 / 0:05.000"},
                      StartRow{"AtExactlyTheEnd", 5, false, false, L"0:05.000 / 0:05.000"},
                      StartRow{"PastTheEnd", 30, false, false, L"0:05.000 / 0:05.000"},
                      StartRow{"FarPastTheEnd", 99999, false, false, L"0:05.000 / 0:05.000"},
                      StartRow{"PausedPastTheEnd", 99999, true, false, L"0:05.000 / 0:05.000"}),
    [](const auto& row) { return std::string(row.param.name); });

// Minimised, playing or not, it wakes at most three times a second and
// paints nothing.
TEST(PlayerWindow, MinimisedWakesRarelyAndPaintsNothing) {
    const auto w = open({0, 1, false});
    EXPECT_TRUE(pumpUntil("frames while playing", [&] { return w->counters().frames > 3; }))
        << "playing, it wakes every frame";
    ShowWindow(w->hwnd(), SW_MINIMIZE);
    // The frame already asked for may still come; the first wake-up that
    // finds it minimised asks for the next a while later.
    const std::uint64_t idles = w->counters().idles;
    ASSERT_TRUE(pumpUntil("a wake-up while minimised", [&] { return w->counters().idles > idles; }));
    const PlayerCounters before = w->counters();
    const std::uint64_t paints = w->view().paints();
    pumpFor(2000);  // the stretch over which its wake-ups are counted
    const std::uint64_t wakeups = w->counters().frames + w->counters().idles - before.frames - before.idles;
    EXPECT_LE(wakeups, 6u);
    EXPECT_GE(wakeups, 1u) << "it still keeps an eye on the clock";
    EXPECT_EQ(w->counters().frames, before.frames);
    EXPECT_EQ(w->view().paints(), paints);
    ShowWindow(w->hwnd(), SW_RESTORE);
    EXPECT_TRUE(pumpUntil("a frame after the restore", [&] { return w->counters().frames > before.frames; }))
        << "shown again, it plays on";
}

// A whole paint of `scene` by the game window's painter over grey, where
// the recorded client area is `client`.
std::vector<std::uint32_t> paintOf(const drawing::Scene& scene, const RECT& client, SIZE size, double ratio) {
    return pixelsDrawnOverGrey(size, [&](HDC memory, const RECT& all) {
        RECT inside{};
        IntersectRect(&inside, &all, &client);
        ScenePainter painter;
        painter.paint(memory, inside, scene, ratio);
    });
}

class ViewAt : public ::testing::TestWithParam<double> {};

// The view at a time is the game window's whole paint of the state there,
// away from the slider and the pointer drawn over it; beyond the recorded
// client area it is grey.
TEST_P(ViewAt, IsTheGamesPaintOfTheStateThere) {
    const auto w = open({GetParam(), 1, true});
    ASSERT_TRUE(painted(*w));
    const PlayerView& view = w->view();
    const SIZE size = view.size();
    const Playfield& pf = w->player().state(w->position());
    ASSERT_EQ(view.shown().scene, drawing::Scene::of(pf));
    const auto shown = screenOf(view.hwnd(), size);
    const auto want = paintOf(drawing::Scene::of(pf), view.clientArea(view.shown()), size, view.ratio());
    const RECT slider = view.sliderPlace();
    const RECT pointer = view.pointerArea(view.shown());
    int differing = 0;
    std::string first;
    for (int y = 0; y < size.cy; ++y) {
        for (int x = 0; x < size.cx; ++x) {
            const POINT p{x, y};
            if (PtInRect(&slider, p) || PtInRect(&pointer, p)) continue;
            const std::size_t i = static_cast<std::size_t>(y * size.cx + x);
            if (shown[i] == want[i]) continue;
            if (++differing == 1) {
                std::ostringstream s;
                s << "first at " << x << "," << y << ": " << std::hex << shown[i] << " instead of " << want[i];
                first = s.str();
            }
        }
    }
    EXPECT_EQ(differing, 0) << first;
}

INSTANTIATE_TEST_SUITE_P(Player, ViewAt, ::testing::Values(0.5, 1.15, 2.5, 3.5, 4.2),
                         [](const auto& row) { return std::to_string(static_cast<int>(row.param * 1000)) + "ms"; });

// A recording that does not play gives the replay tool's very message.
TEST(Recording, ThatDoesNotPlaySaysWhyAsTheReplayToolDoes) {
    // The folder's name has a letter outside ASCII, so the paths and the messages that quote them
    // are tested with one too.
    const std::filesystem::path folder = std::filesystem::temp_directory_path() / L"kullerfeld-player-\u00e9";
    std::filesystem::create_directories(folder);
    const std::wstring malformed = (folder / L"bad.replay").wstring();
    // The unnamed stream is closed at the end of this statement, so the file is complete before it
    // is loaded. Its second line is the one that cannot be run.
    std::ofstream(folder / L"bad.replay") << "tick 3\nbogus 1\n";
    const std::wstring missing = (folder / L"missing.replay").wstring();
    const std::wstring directory = folder.wstring();

    EXPECT_EQ(loadRecording(missing).error, L"kullerfeld-replay: cannot open \"" + missing + L"\"\n");
    EXPECT_EQ(loadRecording(directory).error,
              L"kullerfeld-replay: cannot read \"" + directory + L"\": it is a directory\n");
    const LoadedRecording bad = loadRecording(malformed);
    EXPECT_FALSE(bad.player);
    // rfind from position 0 asks whether the text starts so. The reason after the line number is
    // left open.
    EXPECT_EQ(bad.error.rfind(L"kullerfeld-replay: line 2: ", 0), 0u) << narrow(bad.error);

    std::ofstream(folder / L"good.replay") << recordedSession();
    const LoadedRecording good = loadRecording((folder / L"good.replay").wstring());
    // The player is dereferenced next, so a failed load has to stop the test here.
    ASSERT_TRUE(good.player) << narrow(good.error);
    EXPECT_EQ(good.player->duration(), 5000u);
    std::filesystem::remove_all(folder);
    EXPECT_EQ(fileNameOf(L"C:\\recordings\\s\u00e9ance.replay"), L"s\u00e9ance.replay");
}

}  // namespace
}  // namespace kullerfeld::win32
