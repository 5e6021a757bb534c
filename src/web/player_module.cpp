// The page's player in WebAssembly: the same player core and playback clock
// as `kullerfeld --play`, over one script at a time. The page's script hands
// in the script's text and performance.now(), and draws what comes back;
// the game's page keeps its own driver, untouched by anything here.

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <emscripten/emscripten.h>
#include <optional>
#include <string>

#include "player/playback.h"
#include "player/player.h"
#include "script/dump.h"
#include "web/module_values.h"

namespace {

using kullerfeld::player::Playback;
using kullerfeld::player::Player;
using kullerfeld::player::Position;
using kullerfeld::web::at;
using kullerfeld::web::put;

// What a frame shows, in one record that the page reads after one call a
// frame: client width and height (twips), the scene (Ball, Hind1 .. Hind5),
// the slider's rectangle and value, the pointer (known, x, y, buttons,
// shape), whether a double-click is marked, then the time shown (ms),
// whether it plays and the speed; after them, the time as the bar writes it.
struct Shown {
    double values[40] = {};
    char time[16] = {};
};
constexpr std::size_t TimeShown = 37, PlayingShown = 38, SpeedShown = 39;
static_assert(offsetof(Shown, time) == sizeof Shown::values, "the page reads the time's text right after the values");

struct Watch {
    // The script's bytes, written here by the page; null where no room
    // could be had for them.
    char* input = nullptr;
    std::size_t inputSize = 0;
    std::optional<Player> player;
    Playback playback{0};
    Position position;
    std::string text;   // the last text handed out
    Shown shown;
    float largest[2] = {};  // the largest client width and height (twips)
};

void show(Watch& w, Position p) {
    w.position = p;
    double* const shown = w.shown.values;
    const kullerfeld::Playfield& pf = w.player->state(p);
    shown[0] = static_cast<double>(pf.ClientWidth);
    shown[1] = static_cast<double>(pf.ClientHeight);
    put(shown + 2, pf.Ball);
    for (int k = 1; k <= 5; ++k) put(shown + 2 + 4 * k, pf.hind(k));
    put(shown + 26, pf.Slid);
    shown[30] = pf.Value;
    const kullerfeld::player::Pointer pointer = w.player->pointer(p);
    shown[31] = pointer.known ? 1 : 0;
    shown[32] = static_cast<double>(pointer.x);
    shown[33] = static_cast<double>(pointer.y);
    shown[34] = pointer.buttons;
    shown[35] = static_cast<int>(pointer.shape);
    shown[36] = w.player->doubleClickMarked(p) ? 1 : 0;
    shown[TimeShown] = static_cast<double>(p.ticks);
    const std::string time = kullerfeld::player::formatTime(p.ticks);
    *std::copy_n(time.data(), std::min(time.size(), sizeof w.shown.time - 1), w.shown.time) = '\0';
}

void goTo(Watch& w, double now) { show(w, w.player->positionAt(w.playback.time(at(now)))); }

// What the page says of a file too large for its memory.
constexpr char tooLarge[] = "too large to play in the page";

}  // namespace

extern "C" {

EMSCRIPTEN_KEEPALIVE Watch* kf_watch_create() { return new Watch; }

// Room for a script of `bytes` bytes, for the page to write it into. Null
// where the page's memory cannot grow to hold it (a file dropped by mistake
// can be any size): then nothing is written, and opening it says so.
EMSCRIPTEN_KEEPALIVE char* kf_watch_input(Watch* w, double bytes) {
    std::free(w->input);
    w->input = nullptr;
    if (!(bytes >= 0 && bytes < SIZE_MAX && bytes == std::floor(bytes))) return nullptr;
    w->inputSize = static_cast<std::size_t>(bytes);
    w->input = static_cast<char*>(std::malloc(w->inputSize + 1));  // + 1: some room even for none
    return w->input;
}

// Reads the script written in. Returns null when it plays, else the replay
// tool's message, or `tooLarge` where the script does not fit in the page's
// memory; a script that does not load leaves a loaded one as it was.
EMSCRIPTEN_KEEPALIVE const char* kf_watch_open(Watch* w, double now) {
    if (!w->input) return tooLarge;
    Player::Loaded loaded = Player::load({w->input, w->inputSize});
    std::free(w->input);
    w->input = nullptr;
    if (!loaded.player) {
        w->text = loaded.error;
        return w->text.c_str();
    }
    w->player.emplace(std::move(*loaded.player));
    w->playback = Playback(w->player->duration());
    w->playback.play(at(now));
    goTo(*w, now);
    return nullptr;
}

EMSCRIPTEN_KEEPALIVE void kf_watch_close(Watch* w) {
    w->player.reset();
    w->playback = Playback(0);
}

// A frame: the time at `now`, what it shows, and the bar's state.
EMSCRIPTEN_KEEPALIVE const double* kf_watch_frame(Watch* w, double now) {
    if (w->playback.frame(at(now))) goTo(*w, now);
    w->shown.values[PlayingShown] = w->playback.playing() ? 1 : 0;
    w->shown.values[SpeedShown] = w->playback.speed();
    return w->shown.values;
}

// The view's size: the largest client area of the script.
EMSCRIPTEN_KEEPALIVE const float* kf_watch_largest(Watch* w) {
    const kullerfeld::WindowSizes largest = w->player->largestClient();
    w->largest[0] = largest.ClientWidth;
    w->largest[1] = largest.ClientHeight;
    return w->largest;
}

EMSCRIPTEN_KEEPALIVE double kf_watch_time(Watch* w) { return static_cast<double>(w->position.ticks); }
EMSCRIPTEN_KEEPALIVE double kf_watch_duration(Watch* w) { return static_cast<double>(w->playback.duration()); }
EMSCRIPTEN_KEEPALIVE int kf_watch_playing(Watch* w) { return w->playback.playing() ? 1 : 0; }

// Any number a tool hands in.
EMSCRIPTEN_KEEPALIVE void kf_watch_seek(Watch* w, double ms, double now) {
    w->playback.seek(w->playback.within(ms), at(now));
    goTo(*w, now);
}
EMSCRIPTEN_KEEPALIVE void kf_watch_seek_by(Watch* w, double ms, double now) {
    w->playback.seekBy(static_cast<std::int64_t>(ms), at(now));
    goTo(*w, now);
}
EMSCRIPTEN_KEEPALIVE void kf_watch_toggle(Watch* w, double now) { w->playback.toggle(at(now)); }
EMSCRIPTEN_KEEPALIVE void kf_watch_speed_step(Watch* w, int step, double now) {
    step > 0 ? w->playback.faster(at(now)) : w->playback.slower(at(now));
}

// To the point right after the next (step > 0) or previous event, paused.
EMSCRIPTEN_KEEPALIVE void kf_watch_step_event(Watch* w, int step, double now) {
    const auto to = step > 0 ? w->player->nextEvent(w->position) : w->player->previousEvent(w->position);
    if (!to) return;
    w->playback.pause(at(now));
    w->playback.seek(to->ticks, at(now));
    show(*w, *to);
}

// The state shown, as the replay tool dumps it; the closing check; a time
// and the speed as the bar shows them.
EMSCRIPTEN_KEEPALIVE const char* kf_watch_state(Watch* w) {
    w->text = kullerfeld::script::dumpJson(w->player->state(w->position));
    return w->text.c_str();
}
EMSCRIPTEN_KEEPALIVE const char* kf_watch_verdict(Watch* w) {
    w->text = w->player->verdict();
    return w->text.c_str();
}
EMSCRIPTEN_KEEPALIVE const char* kf_watch_time_text(Watch* w, double ms) {
    w->text = kullerfeld::player::formatTime(static_cast<std::uint64_t>(ms));
    return w->text.c_str();
}
EMSCRIPTEN_KEEPALIVE const char* kf_watch_speed_text(Watch* w) {
    w->text = kullerfeld::player::formatSpeed(w->playback.speed());
    return w->text.c_str();
}

}  // extern "C"
