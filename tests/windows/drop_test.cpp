// Recordings dropped on the game window, in-process under Wine with a
// display: the players open, apart, and the user is told of the rest in
// one message naming each file, and the game goes on meanwhile. Which
// message and where each player goes are the player core's own tables.

#include <gtest/gtest.h>
#include <windows.h>

#include <shlobj.h>

#include <algorithm>
#include <string>
#include <vector>

#include "dropped_files.h"
#include "form1.h"
#include "window_support.h"

namespace kullerfeld::win32 {
namespace {

// A drop as the shell hands one over: DROPFILES, then the names in UTF-16,
// the list closed by an empty name.
HDROP dropOf(const std::vector<std::wstring>& paths) {
    // The 1 is for the closing empty name; each path adds its length and a terminator, so L"a" and
    // L"bc" take 1 + 2 + 3 = 6 characters.
    std::size_t chars = 1;
    for (const auto& path : paths) chars += path.size() + 1;
    HGLOBAL memory = GlobalAlloc(GHND, sizeof(DROPFILES) + chars * sizeof(wchar_t));
    auto* drop = static_cast<DROPFILES*>(GlobalLock(memory));
    // A byte offset from the start of the block to the first name, not a pointer.
    drop->pFiles = sizeof(DROPFILES);
    drop->fWide = TRUE;
    auto* name = reinterpret_cast<wchar_t*>(reinterpret_cast<char*>(drop) + sizeof(DROPFILES));
    for (const auto& path : paths) {
        name = std::copy(path.begin(), path.end(), name);
        *name++ = L'\0';
    }
    *name = L'\0';
    // Unlocked but not freed: the handle travels in the message, and the receiver of WM_DROPFILES
    // has to release it.
    GlobalUnlock(memory);
    return static_cast<HDROP>(memory);
}

std::wstring captionOf(HWND hwnd) {
    wchar_t caption[128] = {};
    GetWindowTextW(hwnd, caption, 128);
    return caption;
}

// A folder of the test's own in the temporary folder, named with a space
// and a letter outside ASCII.
std::wstring dropFolder() {
    // GetTempPathW ends its result with a backslash, so the name follows directly. The process id
    // keeps simultaneous runs apart.
    wchar_t temp[MAX_PATH] = {};
    GetTempPathW(MAX_PATH, temp);
    return std::wstring(temp) + L"kullerfeld drop \u00fc " + std::to_wstring(GetCurrentProcessId());
}

// The game with its drops wired as the program wires them, and files to
// drop: a recording that plays, and three that do not.
class Drop : public ::testing::Test {
protected:
    void SetUp() override {
        CreateDirectoryW(folder.c_str(), nullptr);
        CreateDirectoryW(directory.c_str(), nullptr);
        writeFile(good, "window 8310 7290 8430 7800\ntick 3000\n");
        writeFile(malformed, "tick 10\nmove 1 2 3\n");
        form.setOnFilesDropped([this](std::vector<std::wstring> paths) { dropped.open(paths); });
        form.show(SW_SHOWNORMAL);
        ASSERT_TRUE(settledIn(form));
    }
    void TearDown() override {
        DeleteFileW(good.c_str());
        DeleteFileW(malformed.c_str());
        RemoveDirectoryW(directory.c_str());
        RemoveDirectoryW(folder.c_str());
    }
    void drop(const std::vector<std::wstring>& paths) {
        PostMessageW(form.hwnd(), WM_DROPFILES, reinterpret_cast<WPARAM>(dropOf(paths)), 0);
    }

    // Declaration order matters from here on: the paths build on `folder`, and `dropped` needs the
    // form's window and `told`. Destruction runs backwards, so the players go before the game's
    // window.
    const std::wstring folder = dropFolder();
    const std::wstring good = folder + L"\\Sitzung \u00fc.replay";
    const std::wstring missing = folder + L"\\fehlt.replay";
    const std::wstring directory = folder + L"\\Ordner";
    const std::wstring malformed = folder + L"\\kaputt.replay";
    std::vector<std::wstring> told;
    Form1 form{GetModuleHandleW(nullptr)};
    DroppedPlayers dropped{form.hwnd(), [this](const std::wstring& message) { told.push_back(message); }};
};

TEST_F(Drop, OpensAPlayerForEachThatPlaysAndTellsTheRestOnce) {
    const std::uint64_t ticksBefore = form.ticksRun();
    const DWORD droppedAt = GetTickCount();
    drop({good, missing, directory, malformed, good});
    ASSERT_TRUE(pumpUntil("two players open and playing past 50 ms", [&] {
        return dropped.players().size() >= 2 &&
               std::all_of(dropped.players().begin(), dropped.players().end(),
                           [](const auto& p) { return p->position().ticks > 50; });
    }));
    const DWORD elapsed = GetTickCount() - droppedAt;

    ASSERT_EQ(dropped.players().size(), 2u);
    for (const auto& p : dropped.players()) {
        EXPECT_EQ(captionOf(p->hwnd()), L"Kullerfeld \u2013 Sitzung \u00fc.replay");
        EXPECT_TRUE(IsWindowVisible(p->hwnd()));
        EXPECT_TRUE(p->playback().playing()) << "from its start";
        EXPECT_EQ(p->playback().speed(), 1.0);
        EXPECT_GT(p->position().ticks, 50u);
        EXPECT_LE(p->position().ticks, elapsed + 20);
    }
    RECT first{}, second{};
    GetWindowRect(dropped.players()[0]->hwnd(), &first);
    GetWindowRect(dropped.players()[1]->hwnd(), &second);
    EXPECT_FALSE(first.left == second.left && first.top == second.top) << "the second does not hide the first";

    ASSERT_EQ(told.size(), 1u) << "one message for every file that does not play";
    EXPECT_EQ(told[0], L"cannot open \"" + missing + L"\"\n\n" + L"cannot read \"" + directory +
                           L"\": it is a directory\n\n" + L"cannot play \"kaputt.replay\": line 2: move: missing value");
    // One tick a millisecond all along, caught up by the last frame (a
    // few frames' slack for a busy machine).
    EXPECT_GE(form.ticksRun() - ticksBefore + 100, elapsed) << "the game's ticks go on";
}

TEST_F(Drop, ClosedPlayersGoAndTheRestCloseWithTheGame) {
    drop({good, good});
    ASSERT_TRUE(pumpUntil("the drop to open its players", [&] { return !dropped.players().empty(); }));
    ASSERT_EQ(dropped.players().size(), 2u);
    const HWND kept = dropped.players()[1]->hwnd();
    SendMessageW(dropped.players()[0]->hwnd(), WM_CLOSE, 0, 0);
    // The loop goes on serving with a closed player among those listed.
    const std::uint64_t frames = form.counters().frames;
    ASSERT_TRUE(pumpUntil("a frame of the game after the close", [&] { return form.counters().frames > frames + 1; }));
    drop({good});
    // The closed one stays listed until the next drop, which replaces it.
    ASSERT_TRUE(pumpUntil("the second drop to open its player",
                          [&] { return dropped.players().size() != 2u || dropped.players()[0]->hwnd() == kept; }));
    ASSERT_EQ(dropped.players().size(), 2u);
    EXPECT_EQ(dropped.players()[0]->hwnd(), kept);
    EXPECT_TRUE(told.empty());

    std::vector<HWND> open;
    for (const auto& p : dropped.players()) open.push_back(p->hwnd());
    {
        DroppedPlayers gone = std::move(dropped);
    }
    for (HWND hwnd : open) EXPECT_FALSE(IsWindow(hwnd));
}

}  // namespace
}  // namespace kullerfeld::win32
