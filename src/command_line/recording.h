#pragma once

// The recording of a game window's session, for every shell. Every session
// is kept in memory from its start, so that it can be saved so far at any
// moment (Ctrl+S). With --record FILE the file is made before any window
// shows and the session is written into it as it runs too, and when the
// game ends (its window closed, SIGINT or SIGTERM, the end of the Windows
// session) the recording is closed with the check of the whole state,
// once, however many of those ends arrive.

#include <memory>
#include <optional>
#include <string>

#include "messages.h"
#include "player/take_over.h"
#include "playfield/layout.h"
#include "playfield/playfield.h"
#include "script/kept_lines.h"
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
    // Where it starts: a new session, or the lines of a recording that a
    // game taken over goes on from, with the window's sizes after them.
    struct GoingOn {
        std::string_view lines;
        WindowSizes sizes;
        // A game taken over goes on from the recording's lines up to its
        // point, with the window's sizes there.
        static GoingOn from(const player::TakeOver& t) { return {t.recording, WindowSizes::of(t.state)}; }
    };

    // Kept in memory only.
    explicit Recording(std::optional<GoingOn> from = std::nullopt);
    // Written to `file` as well; `path` as the command line gave it, to
    // name the file in messages.
    Recording(std::string path, std::unique_ptr<RecordingFile> file, std::optional<GoingOn> from = std::nullopt);
    Recording(const Recording&) = delete;
    Recording& operator=(const Recording&) = delete;

    // What to say and end with when the file could not be made.
    [[nodiscard]] std::optional<Said> failedToOpen() const;

    // The recorder to give the game; with a file, only when it was made.
    [[nodiscard]] script::Recorder& recorder() { return *recorder_; }

    // What Ctrl+S saves: the session so far, closed with the check of
    // `pf`'s state now. Recording goes on.
    [[nodiscard]] std::string sessionSoFar(const Playfield& pf) { return script::sessionSoFar(*recorder_, kept_, pf); }
    [[nodiscard]] const script::KeptLines& kept() const { return kept_; }

    // The end of the session: the check of `pf`'s state, written once.
    void finish(const Playfield& pf);
    [[nodiscard]] bool finished() const { return finished_; }

    // What to say and end with when the recording was not written whole.
    [[nodiscard]] std::optional<Said> failedToWrite() const;

private:
    // Every line goes to memory; to the file as well until it fails once,
    // which ends the file's recording but never the one in memory.
    class Lines final : public script::LineSink {
    public:
        Lines(script::KeptLines& kept, RecordingFile* file) : kept_(kept), file_(file) {}
        bool write(std::string_view lines) override;
        [[nodiscard]] bool fileFailed() const { return fileFailed_; }

    private:
        script::KeptLines& kept_;
        RecordingFile* file_;
        bool fileFailed_ = false;
    };

    void start(const std::optional<GoingOn>& from);

    std::string path_;
    std::unique_ptr<RecordingFile> file_;
    script::KeptLines kept_;
    Lines lines_{kept_, nullptr};
    std::optional<script::Recorder> recorder_;
    bool finished_ = false;
};

}  // namespace kullerfeld::command_line
