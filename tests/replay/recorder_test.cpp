// The recorder's lines: merged ticks, `set Window` where the sizes changed,
// whole lines handed over at most once a second, and the closing check,
// which the replay holds.

#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "playfield/layout.h"
#include "script/script.h"
#include "script/recorder.h"

namespace kullerfeld::script {
namespace {

using namespace std::chrono_literals;

class MemorySink final : public LineSink {
public:
    bool write(std::string_view lines) override {
        ++writes;
        if (failing) return false;
        text.append(lines);
        return true;
    }
    std::string text;
    int writes = 0;
    bool failing = false;
};

// A recorder beside the playfield it records, running each event as the
// window does: recorded first, then run.
struct Recording {
    MemorySink sink;
    Recorder recorder{sink};
    Playfield pf = startedPlayfield();

    void event(const Event& e) {
        recorder.record(pf, e);
        run(pf, e);
    }
    void sizes(float w, float h, float ow, float oh) {
        pf.ClientWidth = w;
        pf.ClientHeight = h;
        pf.OuterWidth = ow;
        pf.OuterHeight = oh;
    }
    std::string lines() {
        recorder.flush();
        return sink.text.substr(sink.text.find('\n') + 1);  // after the heading comment
    }
};

TEST(Recorder, MergesTicksBetweenTwoOtherLines) {
    Recording r;
    r.event(Event::tickBatch(3));
    r.event(Event::tickBatch(0));
    r.event(Event::tickBatch(4));
    r.event(Event::pointer(Event::Kind::Move, 0, 0, 0.1f, -0.0f));
    r.event(Event::tickBatch(1));
    r.event(Event::dblClick());
    r.event(Event::slider(42));
    r.event(Event::pointer(Event::Kind::Down, 2, 5, 1e-3f, 16777216.0f));
    EXPECT_EQ(r.lines(), "tick 7\nmove 0.1 -0 0 0\ntick 1\ndblclick\nslider 42\ndown 0.001 16777216 2 5\n");
}

TEST(Recorder, WritesSetWindowBeforeTheFirstLineThatSawOtherSizes) {
    Recording r;
    r.event(Event::tickBatch(2));
    r.sizes(6000, 4500, 6120, 5010);  // the window changed; ticks came due before its resize handler
    r.event(Event::tickBatch(3));
    r.event(Event::window(6000, 4500, 6120, 5010));
    r.event(Event::tickBatch(1));
    r.event(Event::window(900, 4500, 1020, 5010));  // a resize line carries its own sizes
    EXPECT_EQ(r.lines(),
              "tick 2\nset Window 6000 4500 6120 5010\ntick 3\nwindow 6000 4500 6120 5010\ntick 1\n"
              "window 900 4500 1020 5010\n");
}

TEST(Recorder, HandsOverWholeLinesAtMostOnceASecondWithThePendingTicks) {
    Recording r;
    r.recorder.flushIfDue(1s);  // the first chance hands over the heading
    EXPECT_EQ(r.sink.writes, 1);
    r.event(Event::tickBatch(5));
    r.event(Event::slider(3));
    r.event(Event::tickBatch(9));
    r.recorder.flushIfDue(1s + 999ms);
    EXPECT_EQ(r.sink.writes, 1);
    r.recorder.flushIfDue(2s);
    EXPECT_EQ(r.sink.writes, 2);
    EXPECT_EQ(r.sink.text.substr(r.sink.text.find('\n') + 1), "tick 5\nslider 3\ntick 9\n");
    EXPECT_EQ(r.sink.text.back(), '\n');
}

TEST(Recorder, EndsWithACheckOfTheWholeStateThatTheReplayHolds) {
    Recording r;
    r.event(Event::window(8310, 7290, 8430, 7800));
    r.event(Event::tickBatch(1234));
    r.event(Event::slider(77));
    r.event(Event::pointer(Event::Kind::Move, 0, 0, 3500, 3200));
    r.event(Event::pointer(Event::Kind::Down, 1, 0, 3500, 3200));
    r.event(Event::tickBatch(50));
    r.recorder.finish(r.pf);
    const std::string& text = r.sink.text;
    EXPECT_NE(text.find("tick 50\nexpect {\"ClientWidth\":8310,"), std::string::npos);

    std::istringstream in(text);
    std::ostringstream out, err;
    EXPECT_EQ(replay::run(in, out, err), replay::Completed) << err.str();
    // And a state that differs from the recorded one fails it.
    std::istringstream changed(text.substr(0, text.rfind("expect")) + "tick\n" + text.substr(text.rfind("expect")));
    EXPECT_EQ(replay::run(changed, out, err), replay::ExpectFailed);
}

TEST(Recorder, RemembersASinkThatFailed) {
    Recording r;
    r.sink.failing = true;
    r.event(Event::dblClick());
    r.recorder.flush();
    EXPECT_FALSE(r.recorder.ok());
}

}  // namespace
}  // namespace kullerfeld::script
