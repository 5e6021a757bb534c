// Kullerfeld: reads its options, creates the window and runs the event loop.

#include <QApplication>
#include <cstdio>
#include <cstring>
#include <memory>
#include <vector>

#include "argument_bytes.h"
#include "file_sink.h"
#include "form1.h"
#include "options.h"
#include "player_window.h"
#include "quit_on_signal.h"
#include "script_file.h"
#include "toolkit.h"

namespace {

// Qt's own options come before a --; what follows it is file names only,
// which the application object must not take for options of its own.
int toolkitArgumentCount(int argc, char** argv) {
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--") == 0) return i;
    }
    return argc;
}

// kullerfeld --play FILE / kullerfeld FILE...: players instead of the game,
// one window each. Every file is read before any window shows, and one
// that is not a script the player can play ends the program.
int play(int argc, char** argv, const kullerfeld::shell::Options& options) {
    using namespace kullerfeld;
    std::vector<player::Player> players;
    for (const std::string& path : options.playPaths) {
        shell::LoadedScript script = shell::loadScriptFile(path);
        if (!script.player) {
            std::fputs(script.error.c_str(), stderr);
            return 2;
        }
        players.push_back(std::move(*script.player));
    }
    shell::prepareToolkit();
    int toolkitArgc = toolkitArgumentCount(argc, argv);
    QApplication app(toolkitArgc, argv);
    std::vector<std::unique_ptr<shell::PlayerWindow>> windows;
    for (std::size_t i = 0; i < players.size(); ++i) {
        windows.push_back(std::make_unique<shell::PlayerWindow>(
            std::move(players[i]), shell::displayedFileName(options.playPaths[i]),
            shell::PlayerOptions{options.atSeconds, options.speed, options.paused}));
    }
    shell::closeOnTerminationSignals(&app, [] { QApplication::closeAllWindows(); });
    for (const auto& window : windows) window->show();
    return QApplication::exec();
}

}  // namespace

int main(int argc, char** argv) {
    using namespace kullerfeld;
    const shell::Options options = shell::readOptions(argc, argv);
    if (options.exitNow) {
        std::fputs(shell::argumentBytes(options.message).c_str(), options.status == 0 ? stdout : stderr);
        return options.status;
    }

    if (!options.playPaths.empty()) return play(argc, argv, options);

    // The recording's file is made before any window shows.
    std::unique_ptr<shell::FileSink> file;
    std::unique_ptr<script::Recorder> recorder;
    if (!options.recordPath.empty()) {
        file = std::make_unique<shell::FileSink>(options.recordPath);
        if (!file->ok()) {
            std::fprintf(stderr, "kullerfeld: cannot create the recording \"%s\": %s\n", options.recordPath.c_str(),
                         file->error().c_str());
            return 2;
        }
        recorder = std::make_unique<script::Recorder>(*file);
    }

    shell::prepareToolkit();
    int toolkitArgc = toolkitArgumentCount(argc, argv);
    QApplication app(toolkitArgc, argv);
    shell::Form1 form1;
    form1.setRecorder(recorder.get());
    shell::closeOnTerminationSignals(&form1);
    form1.show();
    const int status = QApplication::exec();

    if (recorder) {
        // Closed normally or by SIGINT or SIGTERM: the state at the end.
        recorder->finish(form1.playfield());
        form1.setRecorder(nullptr);
        if (!recorder->ok()) {
            std::fprintf(stderr, "kullerfeld: the recording \"%s\" could not be written whole: %s\n",
                         options.recordPath.c_str(), file->error().c_str());
            return 1;
        }
    }
    return status;
}
