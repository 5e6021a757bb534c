/*
 * Turns the events of a running session into script lines collected in one buffer, which a flush
 * hands to the sink and then empties. Ticks are only counted at first; their line is written
 * before the next other line or at a flush, which keeps the lines in the order the events ran. The
 * sizes remembered from the last line tell when a `set Window` has to come first.
 */
#include "script/recorder.h"

#include <algorithm>

#include "playfield/layout.h"
#include "script/dump.h"

namespace kullerfeld::script {

Recorder::Recorder(LineSink& sink) : sink_(sink), sizes_(WindowSizes::of(startedPlayfield())) {
    // A second's worth of pointer moves without growing.
    buffer_.reserve(64 * 1024);
    buffer_ += "# Kullerfeld session; replay with: kullerfeld-replay FILE\n";
}

Recorder::Recorder(LineSink& sink, std::string_view start, const WindowSizes& sizes) : sink_(sink), sizes_(sizes) {
    buffer_.reserve(std::max<std::size_t>(64 * 1024, start.size()));
    buffer_ += start;
}

void Recorder::record(const Playfield& pf, const Event& event) {
    if (event.kind == Event::Kind::Ticks && event.ticks == 0) return;
    if (event.kind != Event::Kind::Window && !(WindowSizes::of(pf) == sizes_)) {
        // The ticks counted so far ran under the old sizes, so their line goes ahead of the new
        // ones.
        writePendingTicks();
        sizes_ = WindowSizes::of(pf);
        appendSetWindow(buffer_, sizes_);
        endLine();
    }
    if (event.kind == Event::Kind::Ticks) {
        pendingTicks_ += event.ticks;
        return;
    }
    writePendingTicks();
    appendLine(buffer_, event);
    endLine();
    if (event.kind == Event::Kind::Window) sizes_ = event.sizes;
}

void Recorder::endLine() { buffer_ += '\n'; }

void Recorder::writePendingTicks() {
    if (pendingTicks_ == 0) return;
    appendLine(buffer_, Event::tickBatch(pendingTicks_));
    endLine();
    pendingTicks_ = 0;
}

void Recorder::flushIfDue(std::chrono::nanoseconds now) {
    if (now - lastFlush_ < FlushPeriod) return;
    lastFlush_ = now;
    flush();
}

void Recorder::flush() {
    writePendingTicks();
    if (buffer_.empty()) return;
    // After one failed write the sink gets nothing more, but the buffer is still emptied.
    if (ok_ && !sink_.write(buffer_)) ok_ = false;
    buffer_.clear();
}

void appendClosingCheck(std::string& out, const Playfield& pf) {
    out += "expect ";
    out += dumpJson(pf);
    out += '\n';
}

void Recorder::finish(const Playfield& pf) {
    writePendingTicks();
    appendClosingCheck(buffer_, pf);
    flush();
}

}  // namespace kullerfeld::script
