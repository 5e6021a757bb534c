// Kullerfeld for Windows: reads its options, creates the window and runs
// the message loop; a recording ends with a check of the whole state however
// the session ends (the close button, Ctrl+C in the console that started
// it, or the end of the Windows session). Given recordings to play, it
// shows one player window for each instead, and ends when the last closes.

#include <windows.h>

#include <memory>
#include <string>
#include <vector>

#include "console.h"
#include "dropped_files.h"
#include "file_sink.h"
#include "form1.h"
#include "frame_loop.h"
#include "options.h"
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

// The words after the program's name. The shell's library splits them, and
// is loaded only when there are any: a start with none (the Start menu's)
// does not wait for it.
std::vector<std::wstring> arguments() {
    std::vector<std::wstring> out;
    const wchar_t* line = GetCommandLineW();
    if (!hasArguments(line)) return out;
    const auto split = win32::shellFunction<decltype(&CommandLineToArgvW)>("CommandLineToArgvW");
    int count = 0;
    LPWSTR* words = split ? split(line, &count) : nullptr;
    for (int i = 1; i < count; ++i) out.emplace_back(words[i]);
    if (words) LocalFree(words);
    return out;
}

// Every recording is read before any window shows: one that does not play
// ends the program with the replay tool's message.
int play(const win32::Options& options) {
    std::vector<std::pair<player::Player, std::wstring>> recordings;
    for (const std::wstring& path : options.playPaths) {
        win32::LoadedRecording loaded = win32::loadRecording(path);
        if (!loaded.player) {
            win32::tell(win32::Stream::Error, loaded.error);
            return 2;
        }
        recordings.emplace_back(std::move(*loaded.player), win32::fileNameOf(path));
    }
    const player::PlayerStart start{options.atSeconds, options.speed, options.paused};
    std::vector<std::unique_ptr<win32::PlayerWindow>> players;
    std::size_t open = 0;
    for (auto& [recording, name] : recordings) {
        players.push_back(std::make_unique<win32::PlayerWindow>(std::move(recording), name, start));
        players.back()->setOnClosed([&open] {
            if (--open == 0) PostQuitMessage(0);
        });
        ++open;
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
    using win32::Stream;
    const win32::Options options = win32::readOptions(arguments());
    if (options.exitNow) {
        win32::tell(options.status == 0 ? Stream::Output : Stream::Error, options.message);
        return options.status;
    }
    if (!options.playPaths.empty()) return play(options);

    // The recording's file is made before any window shows.
    std::unique_ptr<win32::FileSink> file;
    std::unique_ptr<script::Recorder> recorder;
    if (!options.recordPath.empty()) {
        file = std::make_unique<win32::FileSink>(options.recordPath);
        if (!file->ok()) {
            win32::tell(Stream::Error, L"kullerfeld: cannot create the recording \"" + options.recordPath +
                                           L"\": " + file->error() + L"\n");
            return 2;
        }
        recorder = std::make_unique<script::Recorder>(*file);
    }

    win32::Form1 form1(instance);
    form1.setRecorder(recorder.get());
    bool finished = false;
    const auto finish = [&] {
        if (finished || !recorder) return;
        finished = true;
        recorder->finish(form1.playfield());
        form1.setRecorder(nullptr);
        if (sessionSaved) SetEvent(sessionSaved);
    };
    form1.setOnSessionEnd(finish);
    // Recordings dropped on the game open beside it; they close with it.
    win32::DroppedPlayers dropped(form1.hwnd());
    form1.setOnFilesDropped([&dropped](std::vector<std::wstring> paths) { dropped.open(paths); });
    if (recorder) {
        sessionSaved = CreateEventW(nullptr, TRUE, FALSE, nullptr);
        closeTarget = form1.hwnd();
        win32::joinParentConsole();
        SetConsoleCtrlHandler(onConsoleEvent, TRUE);
    }

    const int status = form1.run(showCommand);
    closeTarget = nullptr;
    finish();
    if (recorder && !recorder->ok()) {
        win32::tell(Stream::Error, L"kullerfeld: the recording \"" + options.recordPath +
                                       L"\" could not be written whole: " + file->error() + L"\n");
        return 1;
    }
    return status;
}
