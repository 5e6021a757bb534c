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

#include "player/frame.h"
#include "player/keys.h"
#include "player/playback.h"
#include "player/player.h"
#include "script/dump.h"
#include "web/module_values.h"
#include "web/records.h"

namespace {

using kullerfeld::player::Command;
using kullerfeld::player::CommandOutcome;
using kullerfeld::player::Frame;
using kullerfeld::player::KeyPress;
using kullerfeld::player::NamedKey;
using kullerfeld::player::Playback;
using kullerfeld::player::Player;
using kullerfeld::player::Position;
using kullerfeld::web::at;
using kullerfeld::web::KeyAnswer;
using kullerfeld::web::put;
using kullerfeld::web::WatchField;

// What a frame shows, in one record that the page reads after one call a
// frame (web/records.h); the time's text right after its numbers.
struct Shown {
    double values[WatchField::Count] = {};
    char time[kullerfeld::web::TimeChars] = {};
};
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
};

void show(Watch& w, Position p) {
    w.position = p;
    double* const shown = w.shown.values;
    const Frame f = Frame::at(*w.player, p);
    shown[WatchField::ClientWidth] = static_cast<double>(f.sizes.ClientWidth);
    shown[WatchField::ClientHeight] = static_cast<double>(f.sizes.ClientHeight);
    put(shown + WatchField::Scene, f.scene);
    put(shown + WatchField::Slid, f.slider);
    shown[WatchField::Value] = f.value;
    shown[WatchField::PointerKnown] = f.pointer.known ? 1 : 0;
    shown[WatchField::PointerX] = static_cast<double>(f.pointer.x);
    shown[WatchField::PointerY] = static_cast<double>(f.pointer.y);
    shown[WatchField::PointerButtons] = f.pointer.buttons;
    shown[WatchField::PointerShape] = static_cast<int>(f.pointer.shape);
    shown[WatchField::DoubleClick] = f.doubleClick ? 1 : 0;
    shown[WatchField::Time] = static_cast<double>(p.ticks);
    const std::string time = kullerfeld::player::formatTime(p.ticks);
    *std::copy_n(time.data(), std::min(time.size(), sizeof w.shown.time - 1), w.shown.time) = '\0';
}

void goTo(Watch& w, double now) { show(w, w.player->positionAt(w.playback.time(at(now)))); }

// A command as the desktop players give it: the clock and the point shown
// as `apply` leaves them, the frame after it showing the rest.
KeyAnswer run(Watch& w, Command command, double now) {
    const CommandOutcome outcome = apply(command, *w.player, w.playback, w.position, at(now));
    if (outcome.close) return KeyAnswer::Close;
    if (outcome.position != w.position) show(w, outcome.position);
    return KeyAnswer::Done;
}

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
    const kullerfeld::WindowSizes largest = w->player->largestClient();
    w->shown.values[WatchField::LargestWidth] = static_cast<double>(largest.ClientWidth);
    w->shown.values[WatchField::LargestHeight] = static_cast<double>(largest.ClientHeight);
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
    w->shown.values[WatchField::Playing] = w->playback.playing() ? 1 : 0;
    w->shown.values[WatchField::Speed] = w->playback.speed();
    return w->shown.values;
}

EMSCRIPTEN_KEEPALIVE double kf_watch_time(Watch* w) { return static_cast<double>(w->position.ticks); }
EMSCRIPTEN_KEEPALIVE double kf_watch_duration(Watch* w) { return static_cast<double>(w->playback.duration()); }
EMSCRIPTEN_KEEPALIVE int kf_watch_playing(Watch* w) { return w->playback.playing() ? 1 : 0; }

// Any number a tool hands in.
EMSCRIPTEN_KEEPALIVE void kf_watch_seek(Watch* w, double ms, double now) {
    w->playback.seek(w->playback.within(ms), at(now));
    goTo(*w, now);
}

// A key of the player, as the desktop players take it: a NamedKey, or
// with None the character on it, Shift held or not. Answers a KeyAnswer:
// whether it was one of the player's keys, and whether it closes the player.
EMSCRIPTEN_KEEPALIVE int kf_watch_key(Watch* w, int named, int character, int shift, double now) {
    const std::optional<Command> command = commandFor(
        KeyPress{static_cast<NamedKey>(named), static_cast<char32_t>(character), shift != 0});
    return static_cast<int>(command ? run(*w, *command, now) : KeyAnswer::None);
}

// A Command given other than by a key (the play button's).
EMSCRIPTEN_KEEPALIVE int kf_watch_command(Watch* w, int command, double now) {
    return static_cast<int>(run(*w, static_cast<Command>(command), now));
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
