#pragma once

// Writes a session as a replay script, line by line as it runs, so that the
// replay tool reproduces it exactly. Lines are kept in memory and handed to
// the sink whole, at least once a second and at the end, so that writing
// never holds up a frame and a recording cut short is still a valid script.

#include <chrono>
#include <string>
#include <string_view>

#include "playfield/playfield.h"
#include "script/event.h"

namespace kullerfeld::script {

class LineSink {
public:
    virtual ~LineSink() = default;
    // Takes whole lines; false when they could not be written.
    virtual bool write(std::string_view lines) = 0;
};

// The check that closes a recording: one `expect` line stating the whole
// state, as the end of a session writes it and as a save of a session that
// goes on ends its copy.
void appendClosingCheck(std::string& out, const Playfield& pf);

class Recorder {
public:
    static constexpr std::chrono::nanoseconds FlushPeriod = std::chrono::seconds(1);

    explicit Recorder(LineSink& sink);
    // A session that goes on from a recording: `start`, whole lines, stands
    // where the heading would, and `sizes` are the window's sizes after it.
    Recorder(LineSink& sink, std::string_view start, const WindowSizes& sizes);

    // Called with the playfield as the event will see it, right before the
    // event runs. Writes `set Window` first where the sizes differ from
    // those after the line before; a run of ticks is merged into one line.
    void record(const Playfield& pf, const Event& event);

    // Hands everything written so far to the sink, the ticks pending too,
    // when the last hand-over is FlushPeriod or longer ago.
    void flushIfDue(std::chrono::nanoseconds now);
    void flush();

    // The end of the session: the pending ticks, then a check of the whole
    // state, and everything handed to the sink.
    void finish(const Playfield& pf);

    // False once the sink failed to take lines.
    [[nodiscard]] bool ok() const { return ok_; }

private:
    void endLine();
    void writePendingTicks();

    LineSink& sink_;
    std::string buffer_;
    std::uint64_t pendingTicks_ = 0;
    WindowSizes sizes_;  // those after the last line
    std::chrono::nanoseconds lastFlush_{};
    bool ok_ = true;
};

}  // namespace kullerfeld::script
