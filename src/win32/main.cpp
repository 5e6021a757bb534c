// Kullerfeld for Windows: reads its options, creates the window and runs
// the message loop; a recording ends with a check of the whole state however
// the session ends (the close button, Ctrl+C in the console that started
// it, or the end of the Windows session). Given recordings to play, it
// shows one player window for each instead, and ends when the last window
// of all closes (a live game taken over from a player among them). Given a
// recording to take over, the game goes on from a point of it.

#include <windows.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "command_line/messages.h"
#include "command_line/options.h"
#include "command_line/recording.h"
#include "console.h"
#include "dropped_files.h"
#include "export_run.h"
#include "file_sink.h"
#include "form1.h"
#include "frame_loop.h"
#include "live_games.h"
#include "player_window.h"
#include "recording_file.h"
#include "shell_library.h"

namespace {

using namespace kullerfeld;

HWND closeTarget = nullptr;
HANDLE sessionSaved = nullptr;

// Runs on a thread of the console's own: the window is asked to close as
// by its close button. When the console itself goes away the process ends
// as soon as this returns, so it waits for the recording to be saved.
BOOL WINAPI onConsoleEvent(DWORD event) {
    if (closeTarget) PostMessageW(closeTarget, WM_CLOSE, 0, 0);
    if (event == CTRL_CLOSE_EVENT || event == CTRL_LOGOFF_EVENT || event == CTRL_SHUTDOWN_EVENT) {
        WaitForSingleObject(sessionSaved, 4000);
    }
    return TRUE;
}

// Whether the command line has anything after the program's name, which
// is read as CommandLineToArgvW reads it: up to the next quote when it
// starts with one, else up to the first space or tab.
bool hasArguments(const wchar_t* line) {
    if (*line == L'"') {
        for (++line; *line && *line != L'"'; ++line) {
        }
        if (*line) ++line;
    } else {
        for (; *line && *line != L' ' && *line != L'\t'; ++line) {
        }
    }
    for (; *line == L' ' || *line == L'\t'; ++line) {
    }
    return *line != L'\0';
}

int say(const command_line::Said& said) {
    win32::tell(said.onStandardOutput() ? win32::Stream::Output : win32::Stream::Error, win32::fromUtf8(said.text));
    return said.status;
}

// The words after the program's name, in UTF-8 as the command line reads
// them. The shell's library splits them, and is loaded only when there are
// any: a start with none (the Start menu's) does not wait for it.
std::vector<std::string> arguments() {
    std::vector<std::string> out;
    const wchar_t* line = GetCommandLineW();
    if (!hasArguments(line)) return out;
    const auto split = win32::shellFunction<decltype(&CommandLineToArgvW)>("CommandLineToArgvW");
    int count = 0;
    LPWSTR* words = split ? split(line, &count) : nullptr;
    for (int i = 1; i < count; ++i) out.push_back(win32::toUtf8(words[i]));
    if (words) LocalFree(words);
    return out;
}

// A recording named on the command line, read whole; one that does not
// play is told, naming it, and gives the status to end with.
struct Named {
    std::optional<player::Player> player;
    int status = 0;
};

Named loadNamed(const std::string& name) {
    win32::LoadedRecording loaded = win32::loadRecording(win32::fromUtf8(name));
    if (!loaded.player) return {std::nullopt, say(command_line::cannotPlay(name, win32::toUtf8(loaded.error)))};
    return {std::move(loaded.player)};
}

// Every recording is read before any window shows: one that does not play
// ends the program with a message naming it.
int play(HINSTANCE instance, const command_line::Options& options) {
    std::vector<std::pair<player::Player, std::wstring>> recordings;
    for (const std::string& name : options.playPaths) {
        Named loaded = loadNamed(name);
        if (!loaded.player) return loaded.status;
        recordings.emplace_back(std::move(*loaded.player), win32::fileNameOf(win32::fromUtf8(name)));
    }
    std::vector<std::unique_ptr<win32::PlayerWindow>> players;
    for (auto& [recording, name] : recordings) {
        players.push_back(std::make_unique<win32::PlayerWindow>(std::move(recording), name, options.start));
    }
    // What Ctrl+O opens in any of them opens beside the first, as a drop
    // on the game would; the program ends with the last window of all.
    win32::DroppedPlayers more(players.front()->hwnd());
    // Live games taken over from any of them; their drops open beside the
    // first player too.
    win32::LiveGames games(instance);
    const auto open = [&](const std::vector<std::unique_ptr<win32::PlayerWindow>>& windows) {
        return std::any_of(windows.begin(), windows.end(), [](const auto& p) { return p->isOpen(); });
    };
    const auto closed = [&] {
        if (!open(players) && !open(more.players()) && !games.anyOpen()) PostQuitMessage(0);
    };
    const auto openMore = [&more](std::vector<std::wstring> paths) { more.open(paths); };
    const auto takeOver = [&games](const player::TakeOver& from) { games.open(from); };
    more.setOnOpen(openMore);
    more.setOnClosed(closed);
    more.setOnTakeOver(takeOver);
    games.setOnFilesDropped(openMore);
    games.setOnClosed(closed);
    for (auto& p : players) {
        p->setOnOpen(openMore);
        p->setOnClosed(closed);
        p->setOnTakeOver(takeOver);
    }
    for (auto& p : players) p->show(SW_SHOWNORMAL);
    // The players' own loop: one wait on this thread for all their frames.
    win32::FrameLoop& loop = win32::FrameLoop::ofThisThread();
    int quit = 0;
    while (loop.pumpOnce(quit)) {
    }
    return 0;
}

}  // namespace

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, PWSTR, int showCommand) {
    const command_line::Options options = command_line::readOptions(arguments());
    if (options.exit) return say(*options.exit);
    if (!options.exportPath.empty()) return win32::runExport(options);
    if (!options.playPaths.empty()) return play(instance, options);

    // --take-over: the recording read before anything else, as --play reads
    // it, and the point to go on from found in it: --at's seconds to the
    // nearest millisecond, as a player starts there, and the end past it or
    // with none.
    std::optional<player::TakeOver> from;
    if (!options.takeOverPath.empty()) {
        Named loaded = loadNamed(options.takeOverPath);
        if (!loaded.player) return loaded.status;
        player::Player& recorded = *loaded.player;
        from = player::takeOver(recorded, player::takeOverPoint(recorded, options.takeOverAtSeconds));
    }

    // Every session is kept, for Ctrl+S; with --record it is written to
    // the file as well. A game taken over starts with the recording's lines.
    std::optional<command_line::Recording::GoingOn> goingOn;
    if (from) goingOn = command_line::Recording::GoingOn::from(*from);
    const bool toFile = !options.recordPath.empty();
    const auto recording = toFile ? std::make_unique<command_line::Recording>(
                                        options.recordPath,
                                        std::make_unique<win32::FileSink>(win32::fromUtf8(options.recordPath)), goingOn)
                                  : std::make_unique<command_line::Recording>(goingOn);
    if (const auto failed = recording->failedToOpen()) return say(*failed);

    // The end-to-end tests compare the first paint with the scene, pixel
    // for pixel: they start the window without the first-start hint.
    const bool hint = GetEnvironmentVariableW(L"KULLERFELD_NO_FIRST_HINT", nullptr, 0) == 0;
    const auto made = from ? std::make_unique<win32::Form1>(instance, *from, *recording)
                           : std::make_unique<win32::Form1>(instance, hint ? win32::Form1::Hint::Shown
                                                                           : win32::Form1::Hint::None);
    win32::Form1& form1 = *made;
    form1.setRecording(recording.get());
    const auto finish = [&] {
        if (recording->finished()) return;
        recording->finish(form1.playfield());
        form1.setRecording(nullptr);
        if (sessionSaved) SetEvent(sessionSaved);
    };
    form1.setOnSessionEnd(finish);
    // Recordings dropped on the game, or chosen with Ctrl+O in it or in one
    // of their players, open beside it; they close with it.
    // Live games taken over in those players close with it too; what is
    // dropped on them opens beside it as well.
    win32::DroppedPlayers dropped(form1.hwnd());
    win32::LiveGames games(instance);
    const auto openDropped = [&dropped](std::vector<std::wstring> paths) { dropped.open(paths); };
    form1.setOnFilesDropped(openDropped);
    dropped.setOnOpen(openDropped);
    dropped.setOnTakeOver([&games](const player::TakeOver& t) { games.open(t); });
    games.setOnFilesDropped(openDropped);
    if (toFile) {
        sessionSaved = CreateEventW(nullptr, TRUE, FALSE, nullptr);
        closeTarget = form1.hwnd();
        win32::joinParentConsole();
        SetConsoleCtrlHandler(onConsoleEvent, TRUE);
    }

    const int status = form1.run(showCommand);
    closeTarget = nullptr;
    finish();
    if (const auto failed = recording->failedToWrite()) return say(*failed);
    return status;
}
