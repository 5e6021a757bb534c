/*
 * Sends due ticks and outside events through run(), so that the recorder, the keyboard's pointer
 * and the playfield meet them in one order. A frame or a bound key first runs the due ticks as one
 * batch. The frame then lets the recorder flush, while the key adds its pointer events.
 */
#include "pacing/driver.h"

#include "playfield/layout.h"

namespace kullerfeld::pacing {

Driver::Driver() {
    // Setting the slider's value here is not a change by the user: no
    // change handler runs.
    Form_Load(pf_);
}

void Driver::frame(Nanoseconds now) {
    ticks_.start(now);
    runDueTicks(now);
    if (recorder_) recorder_->flushIfDue(now);
}

void Driver::runDueTicks(Nanoseconds now) {
    const auto due = static_cast<std::uint64_t>(ticks_.due(now));
    if (due == 0) return;
    run(script::Event::tickBatch(due));
    ticksRun_ += due;
}

void Driver::run(const script::Event& event) {
    // Comes before script::run, so the recorder is handed the playfield as it was ahead of the
    // event.
    if (recorder_) recorder_->record(pf_, event);
    keys_.saw(event);
    script::run(pf_, event);
}

std::string Driver::key(keyboard::PlayfieldKey key, bool fine, float twipsPerPixel, Nanoseconds now) {
    runDueTicks(now);
    // The key's events are all formed from the state after the ticks, before the first of them
    // runs.
    for (const script::Event& event : keys_.press(pf_, key, fine, twipsPerPixel)) run(event);
    return keyboard::describePointer(pf_, keyboardPointer(), twipsPerPixel, key == keyboard::PlayfieldKey::DoubleClick);
}

std::optional<std::string> Driver::key(keyboard::KeyCode code, unsigned modifiers, float twipsPerPixel, Nanoseconds now) {
    const std::optional<keyboard::PlayfieldBinding> bound = keyboard::playfieldBinding(code, modifiers);
    if (!bound) return std::nullopt;
    return key(bound->key, bound->fine, twipsPerPixel, now);
}

}  // namespace kullerfeld::pacing
