/*
 * Makes replay scripts in memory for the player's benchmarks, by two routes. One writes the
 * script's text line by line straight from a formula; the other feeds events to a real recorder
 * while running the same events on a playfield. Both derive positions, presses and ticks from the
 * frame number alone, so repeated calls replay the same session.
 */
#include "recordings.h"

#include <cmath>
#include <string_view>

#include "playfield/layout.h"
#include "script/event.h"
#include "script/recorder.h"

namespace kullerfeld::bench {

namespace {

class StringSink : public script::LineSink {
public:
    bool write(std::string_view lines) override {
        text.append(lines);
        return true;
    }
    std::string text;
};

}  // namespace

std::string tenMinuteRecording() {
    std::string script = "window 8310 7290 8430 7800\n";
    for (int frame = 0; frame < 10 * 60 * 60; ++frame) {
        const double angle = frame * 0.05;
        const int x = 3600 + static_cast<int>(900 * std::cos(angle));
        const int y = 3300 + static_cast<int>(900 * std::sin(angle));
        // Held for frames 300 to 419 of every 600. The press line goes before frame 300's move,
        // and the release line after frame 420's.
        const bool held = frame % 600 >= 300 && frame % 600 < 420;
        if (frame % 600 == 300) script += "down " + std::to_string(x) + " " + std::to_string(y) + " 1 0\n";
        script += "move " + std::to_string(x) + " " + std::to_string(y) + (held ? " 1 0\n" : " 0 0\n");
        if (frame % 600 == 420) script += "up " + std::to_string(x) + " " + std::to_string(y) + " 1 0\n";
        // 17 + 17 + 16 = 50 ticks over three frames, so 60 frames make exactly 1000 ticks.
        script += frame % 3 == 2 ? "tick 16\n" : "tick 17\n";
    }
    return script;
}

std::string recordedSession(int seconds) {
    StringSink sink;
    script::Recorder recorder(sink);
    Playfield pf = startedPlayfield();
    // The recorder gets the playfield as it stands before the event; running the event then
    // changes it. Every event must pass through here, or the script and the playfield drift apart.
    const auto feed = [&](const script::Event& e) {
        recorder.record(pf, e);
        script::run(pf, e);
    };
    feed(script::Event::window(WindowSizes::of(pf)));
    const int frames = seconds * 60;
    for (int f = 0; f < frames; ++f) {
        feed(script::Event::tickBatch(f % 3 == 2 ? 16 : 17));
        const int inMinute = f % 3600;
        const bool dragging = inMinute >= 600 && inMinute < 660;
        const double angle = f / 30.0;
        float x = static_cast<float>(4000 + 3000 * std::cos(angle));
        float y = static_cast<float>(3200 + 2500 * std::sin(angle));
        // Starts at x = 4000, where the press lands, and reaches 4590 at frame 659, the release.
        if (dragging) {
            x = static_cast<float>(4000 + 10 * (inMinute - 600));
            y = 2000;
        }
        if (inMinute == 600) feed(script::Event::pointer(script::Event::Kind::Down, 1, 0, 4000, 2000));
        feed(script::Event::pointer(script::Event::Kind::Move, dragging ? 1 : 0, 0, x, y));
        if (inMinute == 659) feed(script::Event::pointer(script::Event::Kind::Up, 1, 0, x, y));
    }
    recorder.finish(pf);
    return sink.text;
}

}  // namespace kullerfeld::bench
