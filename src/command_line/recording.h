#pragma once

// --record FILE for every shell: the file is made before any window shows,
// the session is recorded into it, and when the game ends (its window
// closed, SIGINT or SIGTERM, the end of the Windows session) the recording
// is closed with the check of the whole state, once, however many of those
// ends arrive.

#include <memory>
#include <optional>
#include <string>

#include "messages.h"
#include "playfield/playfield.h"
#include "script/recorder.h"

namespace kullerfeld::command_line {

// A shell's file of lines: made (or emptied) as it is created.
class RecordingFile : public script::LineSink {
public:
    // Whether the file was made.
    [[nodiscard]] virtual bool made() const = 0;
    // Why it could not be made or written, in the system's words (UTF-8).
    [[nodiscard]] virtual std::string error() const = 0;
};

class Recording {
public:
    // `path` as the command line gave it, to name the file in messages.
    Recording(std::string path, std::unique_ptr<RecordingFile> file);

    // What to say and end with when the file could not be made.
    [[nodiscard]] std::optional<Said> failedToOpen() const;

    // The recorder to give the game; only when the file was made.
    [[nodiscard]] script::Recorder& recorder() { return *recorder_; }

    // The end of the session: the check of `pf`'s state, written once.
    void finish(const Playfield& pf);
    [[nodiscard]] bool finished() const { return finished_; }

    // What to say and end with when the recording was not written whole.
    [[nodiscard]] std::optional<Said> failedToWrite() const;

private:
    std::string path_;
    std::unique_ptr<RecordingFile> file_;
    std::optional<script::Recorder> recorder_;
    bool finished_ = false;
};

}  // namespace kullerfeld::command_line
