/*
 * Carries a playfield from one point of a loaded script to a later one, and maps points to
 * equivalent earlier ones. A Position counts ticks and events run, since several events can share
 * a tick. Stepping alternates stretches of ticks with single events, and the folds let whole
 * periods of repeating motion be left out.
 */
#include "player/timeline.h"

#include <algorithm>

#include "script/script.h"

namespace kullerfeld::player::detail {

namespace {

// Compares the event count alone, so a lower_bound lands on the first fold of that count and the
// callers walk on from there.
bool byEventsThenStart(const Fold& f, std::size_t events) { return f.events < events; }

void plainTicks(Playfield& pf, std::uint64_t count) {
    if (count > 0) script::run(pf, script::Event::tickBatch(count));
}

}  // namespace

Position Timeline::normalized(Position at) const {
    at.ticks = std::min(at.ticks, duration);
    const auto timeBefore = [](const Event& e, std::uint64_t t) { return e.time < t; };
    const auto timeAfter = [](std::uint64_t t, const Event& e) { return t < e.time; };
    const auto ran = static_cast<std::size_t>(
        std::lower_bound(events.begin(), events.end(), at.ticks, timeBefore) - events.begin());
    const auto ranOrAt = static_cast<std::size_t>(
        std::upper_bound(events.begin(), events.end(), at.ticks, timeAfter) - events.begin());
    // With events at ticks 5, 10, 10 and 20, tick 10 gives ran 1 and ranOrAt 3: a count of 0
    // becomes 1, a count of 4 becomes 3.
    at.events = std::clamp(at.events, ran, ranOrAt);
    return at;
}

Position Timeline::folded(Position at) const {
    auto f = std::lower_bound(folds.begin(), folds.end(), at.events, byEventsThenStart);
    for (; f != folds.end() && f->events == at.events; ++f) {
        // A point within the first period is already the earliest. With from 100, period 30 and
        // end 400, tick 265 becomes 100 + 165 % 30 = 115.
        if (at.ticks < f->from + f->period || at.ticks > f->end) continue;
        at.ticks = f->from + (at.ticks - f->from) % f->period;
        break;
    }
    return at;
}

const Checkpoint& Timeline::checkpointAtOrBefore(Position at) const {
    const auto after = std::upper_bound(checkpoints.begin(), checkpoints.end(), at,
                                        [](Position p, const Checkpoint& c) { return before(p, c.at); });
    // The first checkpoint is the start, at or before every point.
    return *(after - 1);
}

void Timeline::advance(Playfield& pf, Position from, Position to) const {
    while (from.events < to.events) {
        const std::size_t k = from.events;
        runTicks(pf, k, from.ticks, events[k].time);
        runStep(pf, k);
        // The event now counts as run, so the next stretch looks up the folds of k + 1.
        from = {events[k].time, k + 1};
    }
    runTicks(pf, to.events, from.ticks, to.ticks);
}

// The ticks before event `events` from tick `from` to tick `to`; where the
// run repeats, only as many as bring the motion to the same state.
void Timeline::runTicks(Playfield& pf, std::size_t eventsRun, std::uint64_t from, std::uint64_t to) const {
    auto f = std::lower_bound(folds.begin(), folds.end(), eventsRun, byEventsThenStart);
    for (; f != folds.end() && f->events == eventsRun && f->from < to; ++f) {
        if (f->end <= from) continue;
        if (from < f->from) {
            plainTicks(pf, f->from - from);
            from = f->from;
        }
        const std::uint64_t stop = std::min(to, f->end);
        // With from 100 and period 30, going from tick 100 to 265 runs 165 % 30 = 15 ticks; whole
        // periods would only return to the same state.
        plainTicks(pf, (stop - from) % f->period);
        from = stop;
    }
    plainTicks(pf, to - from);
}

void Timeline::runStep(Playfield& pf, std::size_t event) const {
    const Step& step = steps[event];
    switch (step.kind) {
        case Step::Kind::Record: return script::run(pf, step.record);
        case Step::Kind::Set: return replay::runSet(pf, events[event].text);
        case Step::Kind::Inert: return;
    }
}

}  // namespace kullerfeld::player::detail
