// Kullerfeld: reads its options, creates the window and runs the event loop.

#include <QApplication>
#include <QFile>
#include <cstdio>
#include <cstring>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "argument_bytes.h"
#include "command_line/messages.h"
#include "command_line/options.h"
#include "command_line/recording.h"
#include "export_run.h"
#include "file_sink.h"
#include "form1.h"
#include "player/take_over.h"
#include "player_window.h"
#include "quit_on_signal.h"
#include "recording_drops.h"
#include "script_file.h"
#include "toolkit.h"

namespace {

using namespace kullerfeld;

int say(const command_line::Said& said) {
    std::fputs(said.text.c_str(), said.onStandardOutput() ? stdout : stderr);
    return said.status;
}

// Qt's own options come before a --; what follows it is file names only,
// which the application object must not take for options of its own.
int toolkitArgumentCount(int argc, char** argv) {
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--") == 0) return i;
    }
    return argc;
}

// A recording to play or to take over from; where it does not play, none,
// and `failed` the status the program ends with, having said why.
std::optional<player::Player> readRecording(const std::string& path, int& failed) {
    qt::LoadedScript script = qt::loadScriptFile(path);
    if (!script.player) failed = say(command_line::cannotPlay(path, script.error));
    return std::move(script.player);
}

// kullerfeld --play FILE / kullerfeld FILE...: players instead of the game,
// one window each. Every file is read before any window shows, and one
// that is not a script the player can play ends the program, named.
int play(int argc, char** argv, const command_line::Options& options) {
    std::vector<player::Player> players;
    for (const std::string& path : options.playPaths) {
        int failed = 0;
        std::optional<player::Player> player = readRecording(path, failed);
        if (!player) return failed;
        players.push_back(std::move(*player));
    }
    qt::prepareToolkit();
    int toolkitArgc = toolkitArgumentCount(argc, argv);
    QApplication app(toolkitArgc, argv);
    std::vector<std::unique_ptr<qt::PlayerWindow>> windows;
    for (std::size_t i = 0; i < players.size(); ++i) {
        windows.push_back(std::make_unique<qt::PlayerWindow>(
            std::move(players[i]), qt::displayedFileName(options.playPaths[i]), options.start));
        windows.back()->setRecordingPath(QFile::decodeName(options.playPaths[i].c_str()));
    }
    // Ctrl+O in any of them opens more, beside the first.
    auto* more = new qt::RecordingDrops(windows.front().get());
    for (const auto& window : windows) {
        window->setOpen([more, player = window.get()] { more->chooseAndOpen(player); });
    }
    qt::closeOnTerminationSignals(&app, [] { QApplication::closeAllWindows(); });
    for (const auto& window : windows) window->show();
    return QApplication::exec();
}

// The game's one window until it closes (normally, or by SIGINT or
// SIGTERM); then the recording ends with the state at the end.
int runGame(qt::Form1& form1, command_line::Recording& recording) {
    qt::closeOnTerminationSignals(&form1);
    form1.show();
    const int status = QApplication::exec();
    recording.finish(form1.playfield());
    if (const auto failed = recording.failedToWrite()) return say(*failed);
    return status;
}

}  // namespace

int main(int argc, char** argv) {
    const command_line::Options options =
        command_line::readOptions({argv + 1, argv + argc}, qt::toolkitOptions());
    if (options.exit) return say(*options.exit);
    if (!options.exportPath.empty()) {
#ifdef KULLERFELD_ENCODING
        return qt::runExport(toolkitArgumentCount(argc, argv), argv, options);
#else
        return say(command_line::unreadable("--export is not in this build: it was made without FFmpeg"));
#endif
    }
    if (!options.playPaths.empty()) return play(argc, argv, options);

    // --take-over FILE: a live game that goes on from the recording, read
    // as --play reads it, before anything else is made.
    std::optional<player::TakeOver> from;
    if (!options.takeOverPath.empty()) {
        int failed = 0;
        std::optional<player::Player> player = readRecording(options.takeOverPath, failed);
        if (!player) return failed;
        from = player::takeOver(*player, player::takeOverPoint(*player, options.takeOverAtSeconds));
    }
    std::optional<command_line::Recording::GoingOn> goingOn;
    if (from) goingOn = command_line::Recording::GoingOn::from(*from);

    // Every session is kept, for Ctrl+S; with --record it goes to its file
    // as well.
    std::unique_ptr<command_line::Recording> recording;
    if (options.recordPath.empty()) {
        recording = std::make_unique<command_line::Recording>(goingOn);
    } else {
        recording = std::make_unique<command_line::Recording>(
            options.recordPath, std::make_unique<qt::FileSink>(options.recordPath), goingOn);
        if (const auto failed = recording->failedToOpen()) return say(*failed);
    }

    qt::prepareToolkit();
    int toolkitArgc = toolkitArgumentCount(argc, argv);
    QApplication app(toolkitArgc, argv);
    if (from) {
        command_line::Recording& kept = *recording;
        qt::Form1 form1(*from, std::move(recording));
        return runGame(form1, kept);
    }
    qt::Form1 form1;
    form1.setRecording(recording.get());
    const int status = runGame(form1, *recording);
    form1.setRecording(nullptr);
    return status;
}
