// The page's player in WebAssembly: one player::Session, as the desktop
// players hold one, over one script at a time. The page's script hands in
// the script's text, performance.now(), its keys and its bar's measures,
// and draws what comes back; what a key, the play button or the position
// does, what the bar says, where its items go, how far the view shrinks
// and what of it to paint again are the session's and the core's to say.
// The game's page keeps its own driver, untouched by anything here.

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <emscripten/emscripten.h>
#include <optional>
#include <string>
#include <variant>

#include "player/bar_layout.h"
#include "player/dropped_recordings.h"
#include "player/export_plan.h"
#include "player/frame.h"
#include "player/session.h"
#include "player/view_geometry.h"
#include "script/dump.h"
#include "web/module_values.h"
#include "web/records.h"

namespace {

namespace player = kullerfeld::player;
using kullerfeld::drawing::PixelRect;
using kullerfeld::web::at;
using kullerfeld::web::BarChange;
using kullerfeld::web::BarField;
using kullerfeld::web::KeyAnswer;
using kullerfeld::web::put;
using kullerfeld::web::WatchField;
using kullerfeld::web::WatchText;

// What a frame shows, in one record that the page reads after one call a
// frame (web/records.h); the bar's texts right after its numbers.
struct Shown {
    double values[WatchField::Count] = {};
    char texts[WatchText::Count] = {};
};
static_assert(offsetof(Shown, texts) == sizeof Shown::values, "the page reads the texts right after the values");

struct Watch {
    // The script's bytes (or a refusal's words), written here by the page;
    // null where no room could be had for them.
    char* input = nullptr;
    std::size_t inputSize = 0;
    std::optional<player::Session> session;
    // The frame the page's canvas holds, and whether it is to be drawn whole
    // (opened, or laid out anew).
    player::Frame drawn;
    bool whole = true;
    player::BarState said;  // the bar as the page was last told it
    player::ViewGeometry geometry = player::ViewGeometry::of(1, 1, {}, 2);
    PixelRect view;
    std::string text;  // the last text handed out
    Shown shown;
    double bar[BarField::Count] = {};
    // An export: its frames, and the one drawn last, at the recording's
    // pixels, as large as its largest client area.
    player::FramePlan plan;
    player::ViewGeometry exportGeometry = player::ViewGeometry::of(1, 1, {}, 2);
    PixelRect exportView;
    Shown exported;
};

void putBox(double* to, const PixelRect& r) {
    to[0] = r.left;
    to[1] = r.top;
    to[2] = r.right;
    to[3] = r.bottom;
}

void putText(char* to, std::size_t room, const std::string& text) {
    *std::copy_n(text.data(), std::min(text.size(), room - 1), to) = '\0';
}

// What a frame shows, where a view of geometry `g` draws it.
void putFrame(double* v, const player::Frame& f, const player::ViewGeometry& g) {
    put(v + WatchField::Scene, f.scene);
    put(v + WatchField::Slid, f.slider);
    v[WatchField::Value] = f.value;
    putBox(v + WatchField::Client, g.client(f));
    putBox(v + WatchField::BallBox, g.around(f.scene.Ball));
    putBox(v + WatchField::SlidBox, g.slider(f));
    v[WatchField::PointerKnown] = f.pointer.known ? 1 : 0;
    v[WatchField::PointerX] = g.pointerX(f);
    v[WatchField::PointerY] = g.pointerY(f);
    v[WatchField::PointerButtons] = f.pointer.buttons;
    v[WatchField::PointerShape] = static_cast<int>(f.pointer.shape);
    v[WatchField::DoubleClick] = f.doubleClick ? 1 : 0;
    putBox(v + WatchField::PointerBox, g.pointer(f));
}

// The record of the frame the session shows, with what of the view to
// paint again since the one drawn before it.
void show(Watch& w) {
    double* const v = w.shown.values;
    const player::Frame& f = w.session->shown();
    const player::ViewGeometry& g = w.geometry;
    putFrame(v, f, g);

    const player::ViewParts parts = w.whole ? player::ViewParts::wholeOf(w.view) : player::changedParts(w.drawn, f, g, w.view);
    w.drawn = f;
    w.whole = false;
    v[WatchField::Whole] = parts.whole ? 1 : 0;
    v[WatchField::PartCount] = static_cast<double>(parts.count);
    for (std::size_t i = 0; i < parts.parts.size(); ++i) {
        putBox(v + WatchField::Parts + 4 * i, i < parts.count ? parts.parts[i] : PixelRect{});
    }

    const player::BarState& bar = w.session->bar();
    v[WatchField::Time] = static_cast<double>(w.session->position().ticks);
    v[WatchField::Playing] = bar.playing ? 1 : 0;
    v[WatchField::Share] = bar.share;
    // The time every frame; the rest only when it changed, which the page
    // reads by the change's bit.
    char* const texts = w.shown.texts;
    putText(texts + WatchText::Time, WatchText::TimeLast_ - WatchText::Time + 1, bar.time);
    unsigned changes = 0;
    if (bar.playing != w.said.playing) {
        w.said.playing = bar.playing;
        changes |= static_cast<unsigned>(BarChange::Playing);
    }
    if (bar.speed != w.said.speed) {
        w.said.speed = bar.speed;
        putText(texts + WatchText::Speed, WatchText::SpeedLast_ - WatchText::Speed + 1, bar.speed);
        changes |= static_cast<unsigned>(BarChange::Speed);
    }
    if (bar.spokenTime != w.said.spokenTime) {
        w.said.spokenTime = bar.spokenTime;
        putText(texts + WatchText::Spoken, WatchText::SpokenLast_ - WatchText::Spoken + 1, bar.spokenTime);
        changes |= static_cast<unsigned>(BarChange::Spoken);
    }
    v[WatchField::BarChanges] = changes;
}

KeyAnswer answer(const player::Outcome& o) {
    if (!o.handled) return KeyAnswer::None;
    return o.close ? KeyAnswer::Close : o.takeOver ? KeyAnswer::TakeOver : KeyAnswer::Done;
}

// What the page says of a file too large for its memory.
constexpr char tooLarge[] = "too large to play in the page";

int rounded(double d) { return static_cast<int>(std::lround(d)); }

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

// Reads the script written in, and starts it as every player starts by
// default: from 0:00, playing. Returns null when it plays, else the replay
// tool's message, or `tooLarge` where the script does not fit in the page's
// memory; a script that does not load leaves a loaded one as it was.
EMSCRIPTEN_KEEPALIVE const char* kf_watch_open(Watch* w, double now) {
    if (!w->input) return tooLarge;
    player::Player::Loaded loaded = player::Player::load({w->input, w->inputSize});
    std::free(w->input);
    w->input = nullptr;
    if (!loaded.player) {
        w->text = loaded.error;
        return w->text.c_str();
    }
    w->session.emplace(std::move(*loaded.player), player::PlayerStart{}, at(now));
    // The page has told nothing of this one yet: every text of the bar is
    // new to it, the play button's word too.
    w->said = {};
    w->said.playing = !w->session->playing();
    w->whole = true;
    return nullptr;
}

// What the page tells of a file that does not play: the input holds its
// name (`nameBytes` bytes) and then the message.
EMSCRIPTEN_KEEPALIVE const char* kf_watch_refusal(Watch* w, double nameBytes) {
    const std::string words = w->input ? std::string(w->input, w->inputSize) : std::string();
    const std::size_t split = std::min(words.size(), static_cast<std::size_t>(nameBytes));
    w->text = player::refusal(words.substr(0, split), words.substr(split));
    return w->text.c_str();
}

EMSCRIPTEN_KEEPALIVE void kf_watch_close(Watch* w) { w->session.reset(); }

// The bar's record, for the page to write its items' natural sizes into
// before it lays the bar out.
EMSCRIPTEN_KEEPALIVE double* kf_watch_bar(Watch* w) { return w->bar; }

// What a bar `width` CSS pixels wide leaves its items, for the page to
// wrap the closing check to.
EMSCRIPTEN_KEEPALIVE int kf_watch_bar_room(Watch*, double width) { return player::barRoom(rounded(width), 1); }

// Lays the bar and the view out for a window `width` x `height` CSS
// pixels, whose canvas is `canvasWidth` x `canvasHeight` device pixels at
// `ratio` device pixels to a CSS pixel: the bar's items at their natural
// sizes (in the bar's record), the closing check `checkWrapped` high when
// it wraps to the bar's room; the recorded pointer's picture reaches
// `pointerReach` device pixels around its hot spot. The view shrinks by
// the players' one policy where the recording's largest client area does
// not fit above the bar, and the next frame draws it whole.
EMSCRIPTEN_KEEPALIVE const double* kf_watch_lay_out(Watch* w, double ratio, double width, double height,
                                                     double canvasWidth, double canvasHeight, double checkWrapped,
                                                     double pointerReach) {
    double* const b = w->bar;
    constexpr std::size_t items[] = {BarField::Play, BarField::Position, BarField::Time, BarField::Speed,
                                     BarField::Check, BarField::TakeOver, BarField::Export};
    static_assert(std::size(items) == static_cast<std::size_t>(player::BarItem::Count));
    static_assert(items[static_cast<std::size_t>(player::BarItem::TakeOver)] == BarField::TakeOver);
    player::BarMeasures measures;
    for (std::size_t i = 0; i < std::size(items); ++i) {
        measures.sizes[i] = {rounded(b[items[i] + 2]), rounded(b[items[i] + 3])};
    }
    measures.checkWrapped = rounded(checkWrapped);
    const player::BarLayout layout = player::layOutBar(measures, rounded(width));
    for (std::size_t i = 0; i < std::size(items); ++i) {
        const player::BarPlace& p = layout.places[i];
        double* const to = b + items[i];
        to[0] = p.x;
        to[1] = p.y;
        to[2] = p.width;
        to[3] = p.height;
        to[4] = p.row;
    }
    b[BarField::Height] = layout.height;

    const double barTop = height - layout.height;
    const kullerfeld::WindowSizes largest = w->session->player().largestClient();
    const double perTwip = kullerfeld::drawing::deviceScale(ratio);
    const double shrink = player::shrinkFor(static_cast<double>(largest.ClientWidth) * perTwip,
                                            static_cast<double>(largest.ClientHeight) * perTwip, width * ratio,
                                            barTop * ratio);
    const int reach = rounded(pointerReach);
    w->geometry = player::ViewGeometry::of(ratio, shrink, {-reach, -reach, reach, reach}, 2);
    b[BarField::Scale] = ratio / shrink;
    w->view = {0, 0, rounded(canvasWidth), std::min(rounded(canvasHeight), rounded(barTop * ratio))};
    w->whole = true;
    return b;
}

// A frame: the time at `now`, what it shows, what of the view changed, and
// the bar's state.
EMSCRIPTEN_KEEPALIVE const double* kf_watch_frame(Watch* w, double now) {
    w->session->frame(at(now));
    show(*w);
    return w->shown.values;
}

EMSCRIPTEN_KEEPALIVE double kf_watch_time(Watch* w) { return static_cast<double>(w->session->position().ticks); }
EMSCRIPTEN_KEEPALIVE double kf_watch_duration(Watch* w) {
    return static_cast<double>(w->session->playback().duration());
}
EMSCRIPTEN_KEEPALIVE int kf_watch_playing(Watch* w) { return w->session->playing() ? 1 : 0; }

// Any number a tool hands in (ms); playing on if it was.
EMSCRIPTEN_KEEPALIVE void kf_watch_seek(Watch* w, double ms, double now) { w->session->seekTo(ms, at(now)); }

// The position's handle dragged to a share of its way.
EMSCRIPTEN_KEEPALIVE void kf_watch_seek_share(Watch* w, double share, double now) {
    w->session->seekToShare(share, at(now));
}

EMSCRIPTEN_KEEPALIVE void kf_watch_play_button(Watch* w, double now) { w->session->playButton(at(now)); }

// The bar's take-over button: pauses, and answers a KeyAnswer as the key T does.
EMSCRIPTEN_KEEPALIVE int kf_watch_take_over_button(Watch* w, double now) {
    return static_cast<int>(answer(w->session->takeOverButton(at(now))));
}

// The live game to go on from the point shown, for the game's page to take
// (kf_take_over, which owns it from then on). Opaque to the script, which
// only hands it across; made before the player closes.
EMSCRIPTEN_KEEPALIVE player::TakeOver* kf_watch_take_over(Watch* w) { return new player::TakeOver(w->session->takeOver()); }

// A key of the player, as the desktop players take it: a NamedKey, or
// with None the character on it, Shift held or not. Answers a KeyAnswer:
// whether it was one of the player's keys, and whether it closes the player.
EMSCRIPTEN_KEEPALIVE int kf_watch_key(Watch* w, int named, int character, int shift, double now) {
    const player::KeyPress key{static_cast<player::NamedKey>(named), static_cast<char32_t>(character), shift != 0};
    return static_cast<int>(answer(w->session->key(key, at(now))));
}

// The state shown, as the replay tool dumps it; the closing check in words; the
// widest time the bar shows, which its time field takes the room of.
EMSCRIPTEN_KEEPALIVE const char* kf_watch_state(Watch* w) {
    w->text = kullerfeld::script::dumpJson(w->session->player().state(w->session->position()));
    return w->text.c_str();
}
EMSCRIPTEN_KEEPALIVE const char* kf_watch_verdict(Watch* w) { return w->session->verdict().c_str(); }
// The closing check naming the differing fields as the dump does: its tooltip.
EMSCRIPTEN_KEEPALIVE const char* kf_watch_verdict_fields(Watch* w) { return w->session->verdictFields().c_str(); }
EMSCRIPTEN_KEEPALIVE const char* kf_watch_widest_time(Watch* w) {
    w->text = w->session->widestTime();
    return w->text.c_str();
}

// An export of what the player shows, from `fromMs` to the end, at the
// speed it plays at and the rate the format (an ExportFormat) takes
// unasked; drawn at the recording's pixels with the recorded pointer's
// picture reaching `pointerReach` pixels around its hot spot. Answers the
// number of frames, or 0 with the message kf_watch_export_problem hands out.
EMSCRIPTEN_KEEPALIVE double kf_watch_export_plan(Watch* w, double fromMs, int format, double pointerReach) {
    const auto exportFormat = static_cast<player::ExportFormat>(format);
    const auto from = static_cast<std::uint64_t>(std::max(fromMs, 0.0));
    auto planned = player::planFrames(w->session->playback().duration(), from, std::nullopt,
                                      w->session->playback().speed(), player::defaultExportRate(exportFormat));
    if (const auto* problem = std::get_if<std::string>(&planned)) {
        w->text = *problem;
        return 0;
    }
    w->plan = std::get<player::FramePlan>(planned);
    const int reach = rounded(pointerReach);
    w->exportGeometry = player::ViewGeometry::of(1, 1, {-reach, -reach, reach, reach}, 2);
    const kullerfeld::WindowSizes largest = w->session->player().largestClient();
    const double perTwip = kullerfeld::drawing::deviceScale(1);
    w->exportView = {0, 0, rounded(static_cast<double>(largest.ClientWidth) * perTwip),
                     rounded(static_cast<double>(largest.ClientHeight) * perTwip)};
    return static_cast<double>(w->plan.count());
}
EMSCRIPTEN_KEEPALIVE const char* kf_watch_export_problem(Watch* w) { return w->text.c_str(); }

// Frame k of the export: the millisecond it shows, and when it shows in
// the video (whole microseconds from the first frame, as WebCodecs counts).
EMSCRIPTEN_KEEPALIVE double kf_watch_export_time(Watch* w, double k) {
    return static_cast<double>(w->plan.timeOf(static_cast<std::uint64_t>(k)));
}
EMSCRIPTEN_KEEPALIVE double kf_watch_export_stamp(Watch* w, double k) {
    return static_cast<double>((w->plan.presentedAtNs(static_cast<std::uint64_t>(k)) + 500) / 1000);
}
// The export's frames a second.
EMSCRIPTEN_KEEPALIVE int kf_watch_export_rate(Watch* w) { return w->plan.rate; }
// Frame k's delay in a GIF, in hundredths of a second.
EMSCRIPTEN_KEEPALIVE int kf_watch_export_delay(Watch* w, double k) {
    return player::gifDelay(static_cast<std::uint64_t>(k), w->plan.rate);
}
// How far the export has come, in words.
EMSCRIPTEN_KEEPALIVE const char* kf_watch_export_progress(Watch* w, double done, double elapsedSeconds) {
    w->text = player::progressLine(static_cast<std::uint64_t>(done), w->plan.count(), elapsedSeconds);
    return w->text.c_str();
}
// The extension a file of the format gets: ".gif", ".webm".
EMSCRIPTEN_KEEPALIVE const char* kf_watch_export_extension(Watch* w, int format) {
    w->text = player::exportExtension(static_cast<player::ExportFormat>(format));
    return w->text.c_str();
}

// Frame k's record, as a frame of the player's (WatchField), for the page
// to draw whole: its one part is the whole picture, whose size it gives.
// The player's own frames go on meanwhile, each from its own position.
EMSCRIPTEN_KEEPALIVE const double* kf_watch_export_frame(Watch* w, double k) {
    player::Player& p = w->session->player();
    const player::Frame f =
        player::Frame::at(p, p.positionAt(w->plan.timeOf(static_cast<std::uint64_t>(k))));
    double* const v = w->exported.values;
    putFrame(v, f, w->exportGeometry);
    v[WatchField::Whole] = 1;
    v[WatchField::PartCount] = 1;
    putBox(v + WatchField::Parts, w->exportView);
    return v;
}

}  // extern "C"
