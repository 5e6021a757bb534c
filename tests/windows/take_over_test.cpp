// Taking over from the Win32 player, in-process under Wine with a display:
// T and the bar's button open a live game window that stands where the
// player stood (a held button let go), the player left open and paused;
// the game's recording starts with the script's own lines up to there,
// replays whole across the join, and is finished when the window closes.

#include <gtest/gtest.h>
#include <windows.h>

#include <commctrl.h>

#include <string>

#include "form1.h"
#include "live_games.h"
#include "message_pump.h"
#include "playfield/design.h"
#include "player_window_support.h"
#include "script/script.h"
#include "support/recorded_session.h"
#include "window_support.h"

namespace kullerfeld::win32 {
namespace {

using testing::recordedSession;

enum class Asked { KeyT, ShiftT, Button };

struct TakeOverRow {
    const char* name;
    double atSeconds;  // where the player stands, paused
    Asked asked;
    // The script's lines up to there, the tick that spans it cut.
    std::string prefix;
    // A button held there, let go where the pointer is: (x, y) in twips.
    bool held;
    float x = 0, y = 0;
    std::wstring announcement;
};

class TakeOver : public ::testing::TestWithParam<TakeOverRow> {};

TEST_P(TakeOver, OpensALiveGameWhereThePlayerStands) {
    const TakeOverRow& row = GetParam();
    // The real pointer away from the windows: only the events of the
    // recording and the test reach the game.
    SetCursorPos(2000, 2000);
    const auto w = open({row.atSeconds, 1, true});
    LiveGames games(GetModuleHandleW(nullptr));
    w->setOnTakeOver([&games](const player::TakeOver& from) { games.open(from); });
    // What the owner sees as it is told of a close: for the program to end
    // with its last window, the game is closed by then.
    int closings = 0;
    bool openWhenClosed = true;
    games.setOnClosed([&] {
        ++closings;
        openWhenClosed = games.anyOpen();
    });

    switch (row.asked) {
        case Asked::KeyT: SendMessageW(w->hwnd(), WM_CHAR, L't', 1); break;
        case Asked::ShiftT: SendMessageW(w->hwnd(), WM_CHAR, L'T', 1); break;
        case Asked::Button: SendMessageW(w->bar().takeOver(), BM_CLICK, 0, 0); break;
    }
    ASSERT_EQ(games.games().size(), 1u);
    Form1& game = *games.games()[0].window;
    command_line::Recording& recording = *games.games()[0].recording;
    EXPECT_TRUE(IsWindowVisible(game.hwnd()));
    EXPECT_TRUE(w->isOpen());
    EXPECT_FALSE(w->playback().playing());
    EXPECT_EQ(game.hint(), nullptr) << "no first-start hint";

    // As it opens, before its first frame: the player's state there, at
    // the client size recorded there, a held button let go.
    const std::uint64_t time = static_cast<std::uint64_t>(row.atSeconds * 1000 + 0.5);
    player::Player recorded = load(recordedSession());
    Playfield expected = recorded.stateAt(time);
    ASSERT_EQ(expected.DragIndex != design::NoDrag, row.held) << "the row's moment";
    if (row.held) script::run(expected, script::Event::pointer(script::Event::Kind::Up, 1, 0, row.x, row.y));
    const Playfield atOpen = game.playfield();
    EXPECT_EQ(game.ticksRun(), 0u);
    EXPECT_EQ(atOpen.ClientWidth, expected.ClientWidth);
    EXPECT_EQ(atOpen.ClientHeight, expected.ClientHeight);
    EXPECT_EQ(atOpen.DragIndex, design::NoDrag) << "not dragging";
    // The frame round the client area is the window manager's here.
    WindowSizes::of(atOpen).storeIn(expected);
    EXPECT_EQ(atOpen, expected);
    EXPECT_EQ(SendMessageW(game.slider(), TBM_GETPOS, 0, 0), expected.Value);

    // Told once, as an alert screen readers read.
    EXPECT_EQ(game.announcement(), row.announcement);
    EXPECT_NE(FindWindowExW(game.hwnd(), nullptr, L"Static", row.announcement.c_str()), nullptr);

    // It goes on live; what Ctrl+S would save replays whole to its state.
    const std::uint64_t ticks = game.ticksRun();
    ASSERT_TRUE(pumpUntil("the live game's ticks", [&] { return game.ticksRun() > ticks + 100; }));
    const std::string saved = recording.sessionSoFar(game.playfield());
    EXPECT_EQ(saved.rfind(row.prefix, 0), 0u) << saved;
    EXPECT_EQ(saved.find("expect "), saved.rfind("expect ")) << "one check, at its end, none of the old end";
    expectReplayOf(saved, game.playfield());
    // And stands at the time taken over where it left the player.
    player::Player again = load(saved);
    EXPECT_EQ(again.stateAt(time), atOpen);
    EXPECT_FALSE(w->playback().playing()) << "the player stays paused";

    // Closed, its recording is finished, and the player stays open.
    PostMessageW(game.hwnd(), WM_CLOSE, 0, 0);
    ASSERT_TRUE(pumpUntil("the game to close", [&] { return !game.isOpen(); }));
    EXPECT_TRUE(recording.finished());
    EXPECT_EQ(closings, 1);
    EXPECT_FALSE(openWhenClosed);
    EXPECT_TRUE(w->isOpen());
    expectReplayOf(recording.kept().text(), game.playfield());
}

INSTANTIATE_TEST_SUITE_P(
    Player, TakeOver,
    ::testing::Values(
        TakeOverRow{"MidStretchByT", 1.5, Asked::KeyT,
                    "window 8310 7290 8430 7800\ntick 800\nmove 3600 3300 0 0\ntick 200\ndown 3600 3300 1 0\n"
                    "tick 100\nmove 4200 3600 1 0\ntick 100\nup 4200 3600 1 0\ntick 300\n",
                    false, 0, 0, L"The game goes on from the recording at 0:01.500."},
        TakeOverRow{"DuringAHeldButtonByTheButton", 1.05, Asked::Button,
                    "window 8310 7290 8430 7800\ntick 800\nmove 3600 3300 0 0\ntick 200\ndown 3600 3300 1 0\n"
                    "tick 50\n",
                    true, 3600, 3300, L"The game goes on from the recording at 0:01.050."},
        TakeOverRow{"AfterTheResizeByShiftT", 4.0, Asked::ShiftT,
                    "window 8310 7290 8430 7800\ntick 800\nmove 3600 3300 0 0\ntick 200\ndown 3600 3300 1 0\n"
                    "tick 100\nmove 4200 3600 1 0\ntick 100\nup 4200 3600 1 0\ntick 800\nslider 40\ntick 1000\n"
                    "window 6000 4500 6120 5010\ntick 500\nmove 1500 1500 0 0\ntick 10\ndown 1500 1500 1 0\n"
                    "up 1500 1500 1 0\ntick 40\ndblclick\nup 1500 1500 1 0\ntick 450\n",
                    false, 0, 0, L"The game goes on from the recording at 0:04.000."}),
    [](const auto& row) { return std::string(row.param.name); });

// Without a taker the keys and the button only pause: nothing opens, and
// the player stays where it was.
TEST(TakeOverUnset, OnlyPauses) {
    const auto w = open({1.5, 1, false});
    ASSERT_TRUE(w->playback().playing());
    SendMessageW(w->hwnd(), WM_CHAR, L't', 1);
    EXPECT_FALSE(w->playback().playing());
    EXPECT_TRUE(w->isOpen());
    SendMessageW(w->hwnd(), WM_CHAR, L' ', 1);
    ASSERT_TRUE(w->playback().playing());
    SendMessageW(w->bar().takeOver(), BM_CLICK, 0, 0);
    EXPECT_FALSE(w->playback().playing());
}

}  // namespace
}  // namespace kullerfeld::win32
