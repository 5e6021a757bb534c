#pragma once

// The playfield and its clock, driven the way every shell drives them: the
// ticks that have come due run before each event and each frame, and every
// change after load passes through run(), where a recorder sees it first.
// A shell adds only what its toolkit knows: the window's sizes, its events,
// its frames and its drawing.

#include <cstdint>
#include <optional>
#include <string>

#include "keyboard/key_bindings.h"
#include "keyboard/keyboard_pointer.h"
#include "pacing/tick_clock.h"
#include "playfield/playfield.h"
#include "script/event.h"
#include "script/recorder.h"

namespace kullerfeld::pacing {

class Driver {
public:
    // The playfield after load, where a recording starts.
    Driver();
    // A game that goes on from `pf`, a recording's state at some point:
    // no load runs, and the ticks follow the clock from the first frame.
    explicit Driver(const Playfield& pf) : pf_(pf) {}

    [[nodiscard]] const Playfield& playfield() const { return pf_; }
    [[nodiscard]] std::uint64_t ticksRun() const { return ticksRun_; }

    // The sizes the window has now; the next event or tick sees them.
    void setWindowSizes(const WindowSizes& sizes) { sizes.storeIn(pf_); }

    // A frame or a wake-up while nothing shows: the first starts the clock;
    // the ticks due run, and a recording is handed on once a second.
    void frame(Nanoseconds now);

    // The one way anything changes the playfield: recorded, then run.
    void run(const script::Event& event);

    // The ticks due at `now`, then the event.
    void handle(const script::Event& event, Nanoseconds now) {
        runDueTicks(now);
        run(event);
    }

    // The ticks due at `now`, then the resize handler with the sizes set last.
    void resized(Nanoseconds now) { handle(script::Event::window(WindowSizes::of(pf_)), now); }

    // A key of the playfield: the ticks due at `now`, then each pointer
    // event the key makes, recorded and run as a mouse's would be. Returns
    // what a screen reader is to be told of the pointer now. `fine`: Shift
    // held; `twipsPerPixel`: the window's logical pixel.
    std::string key(keyboard::PlayfieldKey key, bool fine, float twipsPerPixel, Nanoseconds now);
    // A key as a shell names it (key_bindings.h): run as above when it is
    // one of the playfield's, none when it is not, for the shell to pass on.
    std::optional<std::string> key(keyboard::KeyCode code, unsigned modifiers, float twipsPerPixel, Nanoseconds now);

    // Where the keyboard holds the pointer, and what a screen reader is told
    // of it when the playfield takes the focus.
    [[nodiscard]] keyboard::PointerPlace keyboardPointer() const { return keys_.place(pf_); }
    // A button is down, pressed by a key or the mouse.
    [[nodiscard]] bool buttonHeld() const { return keys_.holding(); }
    [[nodiscard]] std::string describeKeyboardPointer(float twipsPerPixel) const {
        return keyboard::describePointer(pf_, keyboardPointer(), twipsPerPixel, false);
    }
    // The playfield takes the focus: the keys' pointer starts where it can
    // be seen, above the slider; returns what a screen reader is told.
    std::string focusPlayfield(float twipsPerPixel) {
        keys_.takeFocus(twipsPerPixel);
        return describeKeyboardPointer(twipsPerPixel);
    }

    void setRecorder(script::Recorder* recorder) { recorder_ = recorder; }

private:
    void runDueTicks(Nanoseconds now);

    Playfield pf_;
    TickClock ticks_;
    std::uint64_t ticksRun_ = 0;
    keyboard::KeyboardPointer keys_;  // sees every event, so keys go on from the mouse
    script::Recorder* recorder_ = nullptr;
};

}  // namespace kullerfeld::pacing
