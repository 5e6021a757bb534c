// The table of player key sequences (tests/player/key_sequences.txt)
// through the Win32 player window's own messages: each key as the keyboard
// gives it, a WM_KEYDOWN and a WM_KEYUP posted to the window with Shift
// held where the row says, which the thread's loop translates into the
// WM_CHAR of a key that types one, on the keyboard layout in use; the
// clock stands still, and a frame follows each key. Each row
// ends at the table's time, speed and state of play, as the bar shows it.

#include <gtest/gtest.h>
#include <windows.h>

#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "console.h"
#include "player/key_sequence_table.h"
#include "player_window_support.h"

namespace kullerfeld::win32 {
namespace {

using kullerfeld::testing::KeySequence;

const kullerfeld::testing::KeySequenceTable& table() {
    static const auto t = kullerfeld::testing::readKeySequences(KULLERFELD_KEY_SEQUENCES);
    return t;
}

struct Keystroke {
    UINT virtualKey = 0;
    bool shift = false;
};

// The messages the keyboard gives for a key the table names.
Keystroke keystrokeFor(const std::string& name) {
    const player::KeyPress press = kullerfeld::testing::keyPressNamed(name);
    Keystroke k;
    k.shift = press.shift;
    const std::string bare = press.shift ? name.substr(6) : name;
    const struct {
        const char* name;
        UINT virtualKey;
    } named[] = {{"ArrowLeft", VK_LEFT}, {"ArrowRight", VK_RIGHT}, {"Home", VK_HOME},
                 {"End", VK_END},        {"Escape", VK_ESCAPE},    {"Enter", VK_RETURN}};
    for (const auto& n : named) {
        if (bare == n.name) {
            k.virtualKey = n.virtualKey;
            return k;
        }
    }
    // The key of the layout in use that types the character.
    k.virtualKey = LOBYTE(VkKeyScanW(static_cast<wchar_t>(press.character)));
    return k;
}

void holdShift(bool held) {
    BYTE keys[256] = {};
    GetKeyboardState(keys);
    keys[VK_SHIFT] = held ? 0x80 : 0;
    SetKeyboardState(keys);
}

class KeySequences : public ::testing::TestWithParam<KeySequence> {};

TEST_P(KeySequences, LeadToTheTablesTimeSpeedAndStateOfPlay) {
    const KeySequence& row = GetParam();
    const Nanoseconds now = std::chrono::seconds(1);
    PlayerWindow w(load(table().script), L"keys.replay", {static_cast<double>(row.from) / 1000, 1, !row.fromPlaying},
                   [now] { return now; });
    ASSERT_EQ(w.playback().duration(), 5000u);
    w.show(SW_SHOWNORMAL);
    SetForegroundWindow(w.hwnd());
    ASSERT_TRUE(painted(w));
    for (const std::string& name : row.keys) {
        SCOPED_TRACE(name);
        const Keystroke k = keystrokeFor(name);
        ASSERT_NE(k.virtualKey, 0u);
        holdShift(k.shift);
        const UINT scan = MapVirtualKeyW(k.virtualKey, MAPVK_VK_TO_VSC);
        const LPARAM down = 1 | static_cast<LPARAM>(scan) << 16;
        PostMessageW(w.hwnd(), WM_KEYDOWN, k.virtualKey, down);
        PostMessageW(w.hwnd(), WM_KEYUP, k.virtualKey, down | LPARAM{1} << 30 | LPARAM{1} << 31);
        const std::uint64_t frames = w.counters().frames;
        const bool done = pumpUntil("the key taken and a frame after it",
                                    [&] { return !w.isOpen() || w.counters().frames > frames; });
        holdShift(false);
        ASSERT_TRUE(done);
        if (!w.isOpen()) break;
    }
    ASSERT_EQ(!w.isOpen(), row.closed);
    if (row.closed) return;
    EXPECT_EQ(w.position().ticks, row.time);
    EXPECT_EQ(w.playback().time(now), row.time);
    EXPECT_EQ(w.playback().speed(), row.speed);
    EXPECT_EQ(w.playback().playing(), row.playing);
    EXPECT_EQ(w.bar().showsPlaying(), row.playing);
    EXPECT_EQ(toUtf8(w.bar().shownTime()), player::formatTime(row.time) + " / 0:05.000");
}

INSTANTIATE_TEST_SUITE_P(Table, KeySequences, ::testing::ValuesIn(table().rows),
                         [](const auto& row) { return row.param.name; });

void holdControl(bool held) {
    BYTE keys[256] = {};
    GetKeyboardState(keys);
    keys[VK_CONTROL] = held ? 0x80 : 0;
    SetKeyboardState(keys);
}

// Ctrl and a letter, as the keyboard gives them to the window with the focus.
void pressWithControl(HWND window, WPARAM letter) {
    holdControl(true);
    const LPARAM down = 1 | static_cast<LPARAM>(MapVirtualKeyW(static_cast<UINT>(letter), MAPVK_VK_TO_VSC)) << 16;
    PostMessageW(window, WM_KEYDOWN, letter, down);
    PostMessageW(window, WM_KEYUP, letter, down | LPARAM{1} << 30 | LPARAM{1} << 31);
}

// Ctrl+W closes the player it is pressed in, from the window or from a
// control of its bar; Ctrl+Q every window.
TEST(WindowKeys, CtrlWClosesItsPlayerAndCtrlQEveryWindow) {
    const Nanoseconds now = std::chrono::seconds(1);
    std::vector<std::unique_ptr<PlayerWindow>> players;
    for (int i = 0; i < 3; ++i) {
        players.push_back(std::make_unique<PlayerWindow>(load(table().script), L"keys.replay",
                                                         player::PlayerStart{2, 1, true}, [now] { return now; }));
        players.back()->show(SW_SHOWNORMAL);
        ASSERT_TRUE(painted(*players.back()));
    }
    pressWithControl(players[0]->hwnd(), 'W');
    const bool first = pumpUntil("the first player closed", [&] { return !players[0]->isOpen(); });
    holdControl(false);
    ASSERT_TRUE(first);
    EXPECT_TRUE(players[1]->isOpen() && players[2]->isOpen());
    pressWithControl(players[1]->bar().position(), 'Q');
    const bool all = pumpUntil("every player closed", [&] { return !players[1]->isOpen() && !players[2]->isOpen(); });
    holdControl(false);
    ASSERT_TRUE(all);
}

}  // namespace
}  // namespace kullerfeld::win32
