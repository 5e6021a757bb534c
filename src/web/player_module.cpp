// The page's player in WebAssembly: the same player core and playback clock
// as `kullerfeld --play`, over one script at a time. The page's script hands
// in the script's text and performance.now(), and draws what comes back;
// the game's page keeps its own driver, untouched by anything here.

#include <cstdint>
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

struct Watch {
    std::string input;  // the script's text, written here by the page
    std::optional<Player> player;
    Playback playback{0};
    Position position;
    std::string text;   // the last text handed out
    // What a frame shows, as floats: client width and height (twips), the
    // scene (Ball, Hind1 .. Hind5), the slider's rectangle and value, the
    // pointer (known, x, y, buttons, shape), and whether a double-click is
    // marked.
    float shown[37] = {};
    float largest[2] = {};  // the largest client width and height (twips)
};

void show(Watch& w, Position p) {
    w.position = p;
    const kullerfeld::Playfield& pf = w.player->state(p);
    w.shown[0] = pf.ClientWidth;
    w.shown[1] = pf.ClientHeight;
    put(w.shown + 2, pf.Ball);
    for (int k = 1; k <= 5; ++k) put(w.shown + 2 + 4 * k, pf.hind(k));
    put(w.shown + 26, pf.Slid);
    w.shown[30] = static_cast<float>(pf.Value);
    const kullerfeld::player::Pointer pointer = w.player->pointer(p);
    w.shown[31] = pointer.known ? 1 : 0;
    w.shown[32] = pointer.x;
    w.shown[33] = pointer.y;
    w.shown[34] = pointer.buttons;
    w.shown[35] = static_cast<float>(static_cast<int>(pointer.shape));
    w.shown[36] = w.player->doubleClickMarked(p) ? 1 : 0;
}

void goTo(Watch& w, double now) { show(w, w.player->positionAt(w.playback.time(at(now)))); }

}  // namespace

extern "C" {

EMSCRIPTEN_KEEPALIVE Watch* kf_watch_create() { return new Watch; }

// Room for a script of `bytes` bytes, for the page to write it into.
EMSCRIPTEN_KEEPALIVE char* kf_watch_input(Watch* w, int bytes) {
    w->input.assign(static_cast<std::size_t>(bytes), '\0');
    return w->input.data();
}

// Reads the script written in. Returns null when it plays, else the replay
// tool's message; a script that does not load leaves a loaded one as it was.
EMSCRIPTEN_KEEPALIVE const char* kf_watch_open(Watch* w, double now) {
    Player::Loaded loaded = Player::load(w->input);
    w->input = std::string();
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

// A frame: the time at `now`, and what it shows.
EMSCRIPTEN_KEEPALIVE const float* kf_watch_frame(Watch* w, double now) {
    w->playback.reachedEnd(at(now));
    goTo(*w, now);
    return w->shown;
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
EMSCRIPTEN_KEEPALIVE double kf_watch_speed(Watch* w) { return w->playback.speed(); }

EMSCRIPTEN_KEEPALIVE void kf_watch_seek(Watch* w, double ms, double now) {
    w->playback.seek(ms <= 0 ? 0 : static_cast<std::uint64_t>(ms), at(now));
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
