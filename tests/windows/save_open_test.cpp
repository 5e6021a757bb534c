// Ctrl+S and Ctrl+O in the game window, in-process under Wine with a
// display: the test answers the system's file dialogs as a user would,
// through their controls. A save holds the session up to the key, closed
// with the check of the state then, and replays to it; a later one over it
// holds more of the same session; Cancel writes nothing; a file that cannot
// be written is told. Recordings chosen to open open as a drop opens them.

#include <gtest/gtest.h>
#include <windows.h>

#include <commdlg.h>
#include <dlgs.h>
#include <knownfolders.h>
#include <shlobj.h>

#include <algorithm>
#include <regex>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "command_line/recording.h"
#include "console.h"
#include "dialog_fields.h"
#include "dropped_files.h"
#include "file_dialogs.h"
#include "form1.h"
#include "message_pump.h"
#include "window_support.h"

namespace kullerfeld::win32 {
namespace {

// The names an open dialog gives back, and what they name in full.
struct ChosenRow {
    const char* name;
    std::wstring list;  // with its NULs, the last one the string's own
    std::vector<std::wstring> paths;
};

TEST(ChosenFiles, AreTheFolderAndEachNameInItOrOneFullName) {
    const std::vector<ChosenRow> rows{
        {"Many", std::wstring(L"C:\\d e\0a.replay\0b c.replay\0", 27), {L"C:\\d e\\a.replay", L"C:\\d e\\b c.replay"}},
        {"ManyAtTheTopOfADrive", std::wstring(L"C:\\\0a.replay\0b.replay\0", 22), {L"C:\\a.replay", L"C:\\b.replay"}},
        {"One", std::wstring(L"C:\\d\\a.replay\0", 14), {L"C:\\d\\a.replay"}},
        {"None", std::wstring(), {}},
    };
    for (const ChosenRow& row : rows) {
        EXPECT_EQ(chosenFiles(row.list.c_str()), row.paths) << row.name;
    }
}

std::string readFile(const std::wstring& path) {
    std::string text;
    HANDLE file = CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
    if (file == INVALID_HANDLE_VALUE) return text;
    char chunk[4096];
    for (DWORD got = 0; ReadFile(file, chunk, sizeof chunk, &got, nullptr) && got > 0;) text.append(chunk, got);
    CloseHandle(file);
    return text;
}

bool exists(const std::wstring& path) { return GetFileAttributesW(path.c_str()) != INVALID_FILE_ATTRIBUTES; }

std::wstring textOf(HWND window) {
    wchar_t text[1024] = {};
    GetWindowTextW(window, text, 1024);
    return text;
}

// The folder the dialog shows.
std::wstring folderOf(HWND dialog) {
    wchar_t path[MAX_PATH] = {};
    SendMessageW(dialog, CDM_GETFOLDERPATH, MAX_PATH, reinterpret_cast<LPARAM>(path));
    return path;
}

std::wstring documents() {
    wchar_t* path = nullptr;
    std::wstring folder;
    if (SUCCEEDED(SHGetKnownFolderPath(FOLDERID_Documents, 0, nullptr, &path))) folder = path;
    CoTaskMemFree(path);
    return folder;
}

// A folder of the test's own in the temporary folder, named with a space
// and a letter outside ASCII.
std::wstring testFolder() {
    wchar_t temp[MAX_PATH] = {};
    GetTempPathW(MAX_PATH, temp);
    return std::wstring(temp) + L"kullerfeld save \u00fc " + std::to_wstring(GetCurrentProcessId());
}

// The game as the program wires it: every session recorded in memory, its
// drops and Ctrl+O opening players beside it.
class SaveAndOpen : public ::testing::Test {
protected:
    void SetUp() override {
        CreateDirectoryW(folder.c_str(), nullptr);
        SetCursorPos(2000, 2000);
        form.setRecording(&recording);
        const auto open = [this](std::vector<std::wstring> paths) { dropped.open(paths); };
        form.setOnFilesDropped(open);
        dropped.setOnOpen(open);
        form.show(SW_SHOWNORMAL);
        SetForegroundWindow(form.hwnd());
        ASSERT_TRUE(settledIn(form));
    }
    void TearDown() override {
        form.setRecording(nullptr);
        for (const wchar_t* name : {L"first.replay", L"cancelled.replay", L"a.replay",
                                    L"b \u00fc.replay", L"kaputt.replay", L"locked.replay"}) {
            DeleteFileW((folder + L"\\" + name).c_str());
        }
        RemoveDirectoryW((folder + L"\\locked.replay.saving").c_str());
        RemoveDirectoryW(folder.c_str());
    }

    // A key with Ctrl held, to the window `to`, as Windows hands it over.
    static void ctrl(HWND to, WPARAM key) {
        BYTE keys[256] = {};
        GetKeyboardState(keys);
        keys[VK_CONTROL] = 0x80;
        SetKeyboardState(keys);
        SendMessageW(to, WM_KEYDOWN, key, 1);
        SendMessageW(to, WM_KEYUP, key, 0xC0000001);
        keys[VK_CONTROL] = 0;
        SetKeyboardState(keys);
    }
    HWND awaitDialog(const wchar_t* title) {
        HWND dialog = nullptr;
        EXPECT_TRUE(pumpUntil("the file dialog to show", [&] { return (dialog = dialogTitled(title)) != nullptr; }));
        return dialog;
    }
    // Saves with Ctrl+S on the slider over the file `path`, answering the
    // dialog with it and Yes to its question whether to replace it: the
    // state at the key.
    Playfield saveOver(const std::wstring& path) {
        ctrl(form.slider(), 'S');
        const Playfield atKey = form.playfield();
        HWND dialog = awaitDialog(SaveTitle);
        if (!dialog) return atKey;
        const std::string before = readFile(path);
        answer(dialog, path);
        bool asked = false;
        EXPECT_TRUE(pumpUntil("the file saved over", [&] {
            if (HWND box = questionBox()) {
                asked = true;
                PostMessageW(box, WM_COMMAND, MAKEWPARAM(IDYES, BN_CLICKED), 0);
            }
            return !IsWindow(dialog) && readFile(path) != before;
        }));
        EXPECT_TRUE(asked) << "whether to replace it";
        return atKey;
    }
    // A box of this process with a Yes button, shown; null while none is.
    static HWND questionBox() {
        HWND found = nullptr;
        EnumWindows(
            [](HWND window, LPARAM into) -> BOOL {
                DWORD process = 0;
                GetWindowThreadProcessId(window, &process);
                if (process == GetCurrentProcessId() && IsWindowVisible(window) && GetDlgItem(window, IDYES)) {
                    *reinterpret_cast<HWND*>(into) = window;
                    return FALSE;
                }
                return TRUE;
            },
            reinterpret_cast<LPARAM>(&found));
        return found;
    }

    const std::wstring folder = testFolder();
    std::vector<std::wstring> told;
    command_line::Recording recording;
    Form1 form{GetModuleHandleW(nullptr)};
    DroppedPlayers dropped{form.hwnd(), [this](const std::wstring& message) { told.push_back(message); }};
};

TEST_F(SaveAndOpen, CtrlSSavesTheSessionSoFarAndALaterOneMoreOverIt) {
    // Something of the user's in it: the ball put where the pointer is.
    for (const auto& [message, keys] : {std::pair<UINT, WPARAM>{WM_MOUSEMOVE, 0}, {WM_LBUTTONDBLCLK, MK_LBUTTON},
                                        {WM_LBUTTONUP, 0}}) {
        const int at = 150 * static_cast<int>(form.dpi()) / 96;
        SendMessageW(form.hwnd(), message, keys, MAKELPARAM(at, at));
    }

    ctrl(form.slider(), 'S');
    const Playfield atFirst = form.playfield();
    HWND dialog = awaitDialog(SaveTitle);
    ASSERT_TRUE(dialog);
    // Offered under the time's name, in the user's documents.
    const std::string offered = toUtf8(textOf(nameField(dialog)));
    EXPECT_TRUE(std::regex_match(offered, std::regex(R"(kullerfeld-\d{4}-\d\d-\d\d-\d{6}\.replay)"))) << offered;
    EXPECT_EQ(folderOf(dialog), documents());
    // The game goes on while the dialog waits.
    const std::uint64_t ticks = form.ticksRun();
    EXPECT_TRUE(pumpUntil("the ticks to go on behind the dialog", [&] { return form.ticksRun() > ticks + 100; }));
    const std::wstring first = folder + L"\\first";  // the dialog adds .replay
    answer(dialog, first);
    ASSERT_TRUE(pumpUntil("the saved file", [&] { return !IsWindow(dialog) && exists(first + L".replay"); }));
    const std::string firstText = readFile(first + L".replay");
    expectReplayOf(firstText, atFirst);
    EXPECT_NE(firstText.find("\ndblclick"), std::string::npos) << firstText;

    const std::uint64_t ticksAtFirst = form.ticksRun();
    ASSERT_TRUE(pumpUntil("more of the session", [&] { return form.ticksRun() > ticksAtFirst + 200; }));
    // Over the first: the longer session replaces it whole.
    const Playfield atSecond = saveOver(first + L".replay");
    const std::string secondText = readFile(first + L".replay");
    expectReplayOf(secondText, atSecond);
    EXPECT_FALSE(exists(first + L".replay.saving"));
    // The same session from its start, its first check left out: the
    // recording went on after the first save, and no key of it is in it.
    const std::string before = firstText.substr(0, firstText.rfind("expect "));
    EXPECT_EQ(secondText.rfind(before, 0), 0u) << "the second begins as the first";
    EXPECT_GT(secondText.size(), firstText.size());
    EXPECT_EQ(secondText.find("expect "), secondText.rfind("expect ")) << "one check, at its end";
}

TEST_F(SaveAndOpen, CancelSavesNothing) {
    ctrl(form.slider(), 'S');
    HWND dialog = awaitDialog(SaveTitle);
    ASSERT_TRUE(dialog);
    // Another Ctrl+S meanwhile opens no second dialog.
    ctrl(form.slider(), 'S');
    const std::wstring cancelled = folder + L"\\cancelled.replay";
    answer(dialog, cancelled, IDCANCEL);
    ASSERT_TRUE(pumpUntil("the dialog to close", [&] { return !IsWindow(dialog); }));
    // Nothing to wait for but a stretch of time in which a file or a
    // second dialog would have come.
    pumpFor(500);
    EXPECT_FALSE(dialogTitled(SaveTitle));
    EXPECT_FALSE(exists(cancelled));
    EXPECT_FALSE(exists(cancelled + L".saving"));
}

TEST_F(SaveAndOpen, AFileThatCannotBeWrittenIsToldAndNothingIsLeftBeside) {
    // Where the file is first written stands a folder.
    const std::wstring locked = folder + L"\\locked.replay";
    ASSERT_TRUE(CreateDirectoryW((locked + L".saving").c_str(), nullptr));
    ctrl(form.slider(), 'S');
    HWND dialog = awaitDialog(SaveTitle);
    ASSERT_TRUE(dialog);
    answer(dialog, locked);
    HWND box = nullptr;
    ASSERT_TRUE(pumpUntil("the message that it was not saved", [&] { return (box = dialogTitled(L"Kullerfeld")); }));
    wchar_t text[1024] = {};
    GetDlgItemTextW(box, 0xFFFF, text, 1024);  // a message box's text
    const std::wstring said = text;
    const std::wstring start = L"cannot save the session as \"" + locked + L"\": ";
    EXPECT_EQ(said.rfind(start, 0), 0u) << toUtf8(said);
    EXPECT_GT(said.size(), start.size() + 1) << "with the system's reason";
    EXPECT_FALSE(exists(locked));
    PostMessageW(box, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
    EXPECT_TRUE(pumpUntil("the message to close", [&] { return !IsWindow(box); }));
}

TEST_F(SaveAndOpen, CtrlOOpensTheChosenAsADropInTheGameAndInItsPlayers) {
    const std::wstring a = folder + L"\\a.replay", b = folder + L"\\b \u00fc.replay",
                       broken = folder + L"\\kaputt.replay";
    writeFile(a, "window 8310 7290 8430 7800\ntick 3000\n");
    writeFile(b, "window 8310 7290 8430 7800\ntick 3000\n");
    writeFile(broken, "tick 10\nmove 1 2 3\n");

    ctrl(form.slider(), 'O');
    HWND dialog = awaitDialog(OpenTitle);
    ASSERT_TRUE(dialog);
    answer(dialog, folder);  // to the folder first
    ASSERT_TRUE(pumpUntil("the dialog to show the folder", [&] { return folderOf(dialog) == folder; }));
    answer(dialog, L"\"a.replay\" \"b \u00fc.replay\" \"kaputt.replay\"");
    ASSERT_TRUE(pumpUntil("two players", [&] { return dropped.players().size() >= 2 && !told.empty(); }));
    ASSERT_EQ(dropped.players().size(), 2u);
    std::vector<std::wstring> captions;
    for (const auto& p : dropped.players()) {
        EXPECT_TRUE(IsWindowVisible(p->hwnd()));
        EXPECT_TRUE(p->playback().playing()) << "from its start";
        captions.push_back(textOf(p->hwnd()));
    }
    std::sort(captions.begin(), captions.end());
    EXPECT_EQ(captions, (std::vector<std::wstring>{L"Kullerfeld \u2013 a.replay", L"Kullerfeld \u2013 b \u00fc.replay"}));
    ASSERT_EQ(told.size(), 1u);
    EXPECT_EQ(told[0], L"cannot play \"kaputt.replay\": line 2: move: missing value");

    // In a player, one file named in full opens beside the game as well.
    ctrl(dropped.players()[0]->hwnd(), 'O');
    dialog = awaitDialog(OpenTitle);
    ASSERT_TRUE(dialog);
    answer(dialog, a);
    ASSERT_TRUE(pumpUntil("a third player", [&] { return dropped.players().size() >= 3; }));
    EXPECT_EQ(textOf(dropped.players()[2]->hwnd()), L"Kullerfeld \u2013 a.replay");
    EXPECT_EQ(told.size(), 1u);
}

}  // namespace
}  // namespace kullerfeld::win32
