// Kullerfeld: reads its options, creates the window and runs the event loop.

#include <QApplication>
#include <cstdio>
#include <memory>

#include "file_sink.h"
#include "form1.h"
#include "options.h"
#include "quit_on_signal.h"
#include "toolkit.h"

int main(int argc, char** argv) {
    using namespace kullerfeld;
    const shell::Options options = shell::readOptions(argc, argv);
    if (options.exitNow) {
        std::fputs(options.message.toLocal8Bit().constData(), options.status == 0 ? stdout : stderr);
        return options.status;
    }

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
