// Kullerfeld: reads its options, creates the window and runs the event loop.

#include <QApplication>
#include <QFileInfo>
#include <cstdio>
#include <memory>

#include "file_sink.h"
#include "form1.h"
#include "options.h"
#include "player_window.h"
#include "quit_on_signal.h"
#include "script_file.h"
#include "toolkit.h"

namespace {

// kullerfeld --play FILE: the player instead of the game. A file that is
// not a script it can play ends the program before any window shows.
int play(int argc, char** argv, const kullerfeld::shell::Options& options) {
    using namespace kullerfeld;
    shell::LoadedScript script = shell::loadScriptFile(options.playPath.toStdString());
    if (!script.player) {
        std::fputs(script.error.c_str(), stderr);
        return 2;
    }
    shell::prepareToolkit();
    QApplication app(argc, argv);
    shell::PlayerWindow window(std::move(*script.player), QFileInfo(options.playPath).fileName(),
                               {options.atSeconds, options.speed, options.paused});
    shell::closeOnTerminationSignals(&window);
    window.show();
    return QApplication::exec();
}

}  // namespace

int main(int argc, char** argv) {
    using namespace kullerfeld;
    const shell::Options options = shell::readOptions(argc, argv);
    if (options.exitNow) {
        std::fputs(options.message.toLocal8Bit().constData(), options.status == 0 ? stdout : stderr);
        return options.status;
    }

    if (!options.playPath.isEmpty()) return play(argc, argv, options);

    // The recording's file is made before any window shows.
    std::unique_ptr<shell::FileSink> file;
    std::unique_ptr<script::Recorder> recorder;
    if (!options.recordPath.isEmpty()) {
        file = std::make_unique<shell::FileSink>(options.recordPath.toStdString());
        if (!file->ok()) {
            std::fprintf(stderr, "kullerfeld: cannot create the recording \"%s\": %s\n",
                         options.recordPath.toLocal8Bit().constData(), file->error().c_str());
            return 2;
        }
        recorder = std::make_unique<script::Recorder>(*file);
    }

    shell::prepareToolkit();
    QApplication app(argc, argv);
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
                         options.recordPath.toLocal8Bit().constData(), file->error().c_str());
            return 1;
        }
    }
    return status;
}
