#pragma once

// When one thread's loop wakes for all the windows it serves. Each window
// asks for its next frame or for a wake-up at a time; the loop sleeps until
// the earliest of them and then serves every window that is due. Frames
// share one grid, so that windows playing side by side wake the thread
// once per display frame together, not each on a grid of its own.

#include <cstdint>
#include <optional>
#include <vector>

#include "pacing/frame_clock.h"

namespace kullerfeld::pacing {

class WakeSchedule {
public:
    using Client = std::uint32_t;
    // A wake-up this close ahead is served now: the timer counts in steps
    // coarser than this, and a second sleep for it would cost a wake-up.
    static constexpr Nanoseconds Slack = std::chrono::microseconds(500);

    Client add();
    void remove(Client client);

    // The client's display; the shared grid keeps to the fastest of them.
    void setRefreshRate(Client client, double refreshHz);
    [[nodiscard]] Nanoseconds period() const { return grid_.period(); }

    // The client's next frame: the one another client already waits for
    // if that comes within a frame, else the grid's next after `now`.
    Nanoseconds requestFrame(Client client, Nanoseconds now);
    // A wake-up at `at` (a time already past wakes at once).
    void requestAt(Client client, Nanoseconds at);
    // No wake-up for the client until it asks again.
    void cancel(Client client);

    struct Next {
        Nanoseconds at;
        bool frame;  // a frame, which the display's blank may pace instead
    };
    // The earliest wake-up asked for, if any.
    [[nodiscard]] std::optional<Next> next() const;

    // The clients due at `now` (every one waiting for a frame, too, where
    // the display's blank came), in the order they were added; their
    // requests are taken.
    std::vector<Client> takeDue(Nanoseconds now, bool blank = false);

private:
    struct Entry {
        Client client;
        double refreshHz = FrameClock::FallbackHz;
        std::optional<Nanoseconds> due;
        bool frame = false;
    };
    Entry* find(Client client);
    void fitGrid();

    std::vector<Entry> entries_;
    FrameClock grid_;
    Client nextClient_ = 0;
};

}  // namespace kullerfeld::pacing
