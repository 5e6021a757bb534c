/*
 * Keeps at most one pending wake-up per client, and hands due ones to the loop. requestFrame and
 * requestAt overwrite a client's request, next finds the earliest to sleep until, and takeDue
 * clears what it returns, so a client must ask again to be woken again. The shared grid is
 * refitted whenever a client or its rate changes.
 */
#include "pacing/wake_schedule.h"

#include <algorithm>

namespace kullerfeld::pacing {

WakeSchedule::Client WakeSchedule::add() {
    entries_.push_back({nextClient_, FrameClock::FallbackHz, std::nullopt, false});
    fitGrid();
    return nextClient_++;
}

void WakeSchedule::remove(Client client) {
    std::erase_if(entries_, [client](const Entry& e) { return e.client == client; });
    fitGrid();
}

// The pointer goes into entries_, so it holds only until a client is added or removed.
WakeSchedule::Entry* WakeSchedule::find(Client client) {
    const auto it = std::find_if(entries_.begin(), entries_.end(), [client](const Entry& e) { return e.client == client; });
    return it == entries_.end() ? nullptr : &*it;
}

void WakeSchedule::setRefreshRate(Client client, double refreshHz) {
    if (Entry* e = find(client)) e->refreshHz = refreshHz;
    fitGrid();
}

void WakeSchedule::fitGrid() {
    double fastest = 0;
    for (const Entry& e : entries_) fastest = std::max(fastest, e.refreshHz);
    // With no client, or no positive rate, the grid falls back to FallbackHz.
    grid_.setRefreshRate(fastest > 0 ? fastest : FrameClock::FallbackHz);
}

Nanoseconds WakeSchedule::requestFrame(Client client, Nanoseconds now) {
    Entry* self = find(client);
    if (!self) return now;
    // A frame already waited for within the coming frame is this one's too.
    std::optional<Nanoseconds> shared;
    for (const Entry& e : entries_) {
        if (&e == self || !e.frame || !e.due) continue;
        // A frame due exactly at `now` is not joined, one a full period ahead is; the earliest
        // wins.
        if (*e.due > now && *e.due <= now + grid_.period()) shared = shared ? std::min(*shared, *e.due) : *e.due;
    }
    self->due = shared ? *shared : grid_.nextFrame(now);
    self->frame = true;
    return *self->due;
}

void WakeSchedule::requestAt(Client client, Nanoseconds at) {
    if (Entry* e = find(client)) {
        e->due = at;
        e->frame = false;
    }
}

void WakeSchedule::cancel(Client client) {
    if (Entry* e = find(client)) {
        e->due.reset();
        e->frame = false;
    }
}

std::optional<WakeSchedule::Next> WakeSchedule::next() const {
    std::optional<Next> earliest;
    for (const Entry& e : entries_) {
        if (e.due && (!earliest || *e.due < earliest->at)) earliest = Next{*e.due, e.frame};
    }
    return earliest;
}

std::vector<WakeSchedule::Client> WakeSchedule::takeDue(Nanoseconds now, bool blank) {
    std::vector<Client> due;
    for (Entry& e : entries_) {
        // A blank serves frame requests however far ahead they are due, but timed ones still wait:
        // without a blank, 0.4 ms ahead is served and 0.6 ms is not.
        if (!e.due || !((blank && e.frame) || *e.due <= now + Slack)) continue;
        due.push_back(e.client);
        e.due.reset();
        e.frame = false;
    }
    return due;
}

}  // namespace kullerfeld::pacing
