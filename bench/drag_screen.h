#pragma once

// The X server as the drag-latency tool sees it from outside: the
// top-level windows of a process, the screen's pixels, the pointer driven
// through XTest, and the screen's damage as the cue to look again.

#include <sys/types.h>
#include <xcb/damage.h>
#include <xcb/xcb.h>

#include <chrono>
#include <cstdint>
#include <optional>
#include <vector>

namespace drag {

using Clock = std::chrono::steady_clock;  // CLOCK_MONOTONIC

struct Point {
    int x = 0;
    int y = 0;
};

struct Area {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
};

// Pixels as 0xRRGGBB, row by row.
struct Image {
    Area area;
    std::vector<std::uint32_t> pixels;
    std::uint32_t at(int x, int y) const { return pixels[static_cast<std::size_t>(y * area.width + x)]; }
};

class Screen {
public:
    // Connects to $DISPLAY; throws std::runtime_error when XTest or DAMAGE
    // is missing.
    Screen();
    ~Screen();
    Screen(const Screen&) = delete;
    Screen& operator=(const Screen&) = delete;

    // The window manager's client windows whose _NET_WM_PID is PID or a
    // process started below it (a launcher that forks keeps the same
    // answer), in root coordinates; empty while there is none.
    std::vector<Area> windowsOf(pid_t pid);

    Image image(Area area);  // clipped to the screen
    std::uint32_t pixel(Point at);

    void moveTo(Point at);  // each sent and flushed at once
    void press(Point at);
    void release(Point at);

    // Damage on the root window: under Xvfb, with no compositor, every
    // drawing into any window is drawing onto the screen and reported
    // there (each run counts the samples that changed with no notify, so
    // a server where that fails shows itself). waitDamage returns whether a notify came before the deadline,
    // having subtracted it, so that the next drawing notifies again.
    void watchDamage();
    bool waitDamage(Clock::time_point deadline);
    void dropDamage();  // every notify already here, each subtracted

private:
    bool takeEvents(bool block, Clock::time_point deadline);

    xcb_connection_t* connection_ = nullptr;
    xcb_window_t root_ = 0;
    int width_ = 0;
    int height_ = 0;
    std::uint8_t damageEvent_ = 0;
    xcb_damage_damage_t damage_ = 0;
    xcb_atom_t clientList_ = 0;
    xcb_atom_t wmPid_ = 0;
};

}  // namespace drag
