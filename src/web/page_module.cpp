// The browser shell's side in WebAssembly: one Page holds the driver (the
// playfield and its clock) and what the last frame showed. The page's
// script calls these functions with the time of performance.now() and CSS
// pixels, and draws what they hand back; no rule of the game is written in
// JavaScript.

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <emscripten/emscripten.h>
#include <memory>
#include <optional>
#include <string>

#include "pacing/driver.h"
#include "pacing/frame_clock.h"
#include "pacing/input_paints.h"
#include "keyboard/hint_place.h"
#include "keyboard/keyboard_help.h"
#include "keyboard/window_keys.h"
#include "drawing/focus_outline.h"
#include "drawing/scene.h"
#include "playfield/design.h"
#include "playfield/layout.h"
#include "player/take_over.h"
#include "script/dump.h"
#include "script/kept_lines.h"
#include "script/recorder.h"
#include "web/module_values.h"
#include "web/records.h"

namespace {

using kullerfeld::Playfield;
using kullerfeld::script::Event;
using kullerfeld::web::at;
using kullerfeld::web::ControlField;
using kullerfeld::web::HintField;
using kullerfeld::web::OutlineField;
using kullerfeld::web::PointerKind;
using kullerfeld::web::put;
using kullerfeld::web::SceneField;

struct Page {
    kullerfeld::pacing::Driver driver;
    // Kept whole from load on, or from the start of the recording a game
    // was taken over from; the recorder writes into it.
    kullerfeld::script::KeptLines recording;
    std::optional<kullerfeld::script::Recorder> recorder;
    // The scene of the last frame, and what shows besides it after a
    // handler, as floats for the script to read (web/records.h).
    float scene[SceneField::Count] = {};
    float controls[ControlField::Count] = {};
    float outline[OutlineField::Count] = {};
    float hint[HintField::Count] = {};
    std::string text;
    kullerfeld::pacing::InputPaints inputPaints;
};

// Twips to a CSS pixel as to a Qt pixel on the desktop.
float twips(double cssPixels) { return static_cast<float>(cssPixels * static_cast<double>(kullerfeld::design::TwipsPerPixel)); }

// The viewport is the client area; the outer size is the design frame
// around it, as the replay's `window W H` has it.
void readViewport(Page& page, double width, double height) {
    page.driver.setWindowSizes(kullerfeld::withDesignFrame(twips(width), twips(height)));
}

Event::Kind eventKind(PointerKind kind) {
    switch (kind) {
        case PointerKind::Down: return Event::Kind::Down;
        case PointerKind::Move: return Event::Kind::Move;
        case PointerKind::Up: return Event::Kind::Up;
    }
    return Event::Kind::Move;
}

void takeScene(Page& page) { put(page.scene, kullerfeld::drawing::Scene::of(page.driver.playfield())); }

// Whether a pointer event's change to the scene is drawn at once, as the
// desktops draw it (pacing/input_paints.h), rather than at the next
// animation frame; if so the scene is taken, for the script to draw.
int drawAtOnce(Page& page, Event::Kind kind, double now) {
    float next[SceneField::Count];
    put(next, kullerfeld::drawing::Scene::of(page.driver.playfield()));
    if (std::equal(std::begin(next), std::end(next), std::begin(page.scene))) return 0;
    // The page is not told the display's rate: its paints keep the gap of
    // the usual 60 Hz.
    if (!page.inputPaints.paintAt(kind, at(now), kullerfeld::pacing::FrameClock().period())) return 0;
    std::copy(std::begin(next), std::end(next), std::begin(page.scene));
    return 1;
}

}  // namespace

extern "C" {


// A frame: the first starts the clock; the ticks due run, and the scene is
// taken. Returns the scene.
// The windows' own keys (keyboard/window_keys.h): what a key the page
// gets does, as on the desktops, for the game or the player.
EMSCRIPTEN_KEEPALIVE int kf_window_command(int character, int f1, int modifiers, int kind, int host) {
    using namespace kullerfeld::keyboard;
    return static_cast<int>(windowCommand({static_cast<char32_t>(character), f1 != 0, static_cast<unsigned>(modifiers)},
                                          static_cast<WindowKind>(kind), static_cast<KeyHost>(host)));
}

// The name a saved session is offered under, for a local time.
EMSCRIPTEN_KEEPALIVE const char* kf_recording_name(Page* page, int year, int month, int day, int hour, int minute,
                                                   int second) {
    page->text = kullerfeld::keyboard::recordingFileName(year, month, day, hour, minute, second);
    return page->text.c_str();
}

EMSCRIPTEN_KEEPALIVE const float* kf_frame(Page* page, double now) {
    page->driver.frame(at(now));
    takeScene(*page);
    return page->scene;
}

// Pointer events, of a PointerKind; positions in CSS pixels. Each returns
// 1 where what it changed is to be drawn now: the scene is taken for it.
EMSCRIPTEN_KEEPALIVE int kf_pointer(Page* page, int kind, int button, int shift, double x, double y, double now) {
    const Event::Kind of = eventKind(static_cast<PointerKind>(kind));
    page->driver.handle(
        Event::pointer(of, static_cast<std::int16_t>(button), static_cast<std::int16_t>(shift), twips(x), twips(y)),
        at(now));
    return drawAtOnce(*page, of, now);
}

EMSCRIPTEN_KEEPALIVE int kf_dblclick(Page* page, double now) {
    page->driver.handle(Event::dblClick(), at(now));
    return drawAtOnce(*page, Event::Kind::DblClick, now);
}

EMSCRIPTEN_KEEPALIVE void kf_slider(Page* page, int value, double now) {
    page->driver.handle(Event::slider(value), at(now));
}

// As on the desktop: the new sizes go in, the ticks due run, then the
// resize handler with those sizes.
EMSCRIPTEN_KEEPALIVE void kf_resize(Page* page, double width, double height, double now) {
    readViewport(*page, width, height);
    page->driver.resized(at(now));
}

// Load, then the resize handler for the viewport, as when the window shows
// (the clock starts at the first frame, so no tick comes due here).
EMSCRIPTEN_KEEPALIVE Page* kf_create(double width, double height) {
    auto* page = new Page;
    page->recorder.emplace(page->recording);
    page->driver.setRecorder(&*page->recorder);  // the first layout is the recording's first line
    kf_resize(page, width, height, 0);
    takeScene(*page);
    return page;
}

// What the page shows besides the scene, after any handler: the slider's
// rectangle and value, and the pointer's shape.
EMSCRIPTEN_KEEPALIVE const float* kf_controls(Page* page) {
    const Playfield& pf = page->driver.playfield();
    float* const shown = page->controls;
    put(shown + ControlField::Slid, pf.Slid);
    shown[ControlField::Value] = static_cast<float>(pf.Value);
    shown[ControlField::PointerShape] = static_cast<float>(static_cast<int>(pf.Pointer));
    const kullerfeld::keyboard::PointerPlace keys = page->driver.keyboardPointer();
    shown[ControlField::KeysX] = keys.x;
    shown[ControlField::KeysY] = keys.y;
    shown[ControlField::ButtonHeld] = page->driver.buttonHeld() ? 1.0f : 0.0f;
    shown[ControlField::Client] = pf.ClientWidth / kullerfeld::design::TwipsPerPixel;
    shown[ControlField::Client + 1] = pf.ClientHeight / kullerfeld::design::TwipsPerPixel;
    return shown;
}

// A key on the playfield, as the core's KeyCode and KeyModifier bits: what
// it does is the core's key table's to say, and its pointer events run as
// the mouse's would. Returns what the live region says of the pointer now,
// or nothing (a null pointer) for a key that is not the playfield's, which
// the page then leaves to the browser.
EMSCRIPTEN_KEEPALIVE const char* kf_key(Page* page, int code, int modifiers, double now) {
    using kullerfeld::keyboard::KeyCode;
    if (code < 0 || code > static_cast<int>(KeyCode::Digit5)) return nullptr;
    std::optional<std::string> said =
        page->driver.key(static_cast<KeyCode>(code), static_cast<unsigned>(modifiers), twips(1), at(now));
    if (!said) return nullptr;
    page->text = std::move(*said);
    return page->text.c_str();
}

// What the live region says when the playfield takes the focus, where the
// keys' pointer then starts.
EMSCRIPTEN_KEEPALIVE const char* kf_focus(Page* page) {
    page->text = page->driver.focusPlayfield(twips(1));
    return page->text.c_str();
}

// The focused playfield's outline, as every shell draws it: along the
// canvas (`width` x `height` device pixels at `ratio` device pixels to a
// CSS pixel) down to the slider's top, its bands' boxes in drawing order.
EMSCRIPTEN_KEEPALIVE const float* kf_focus_outline(Page* page, int width, int height, double ratio) {
    namespace drawing = kullerfeld::drawing;
    const int sliderTop = drawing::roundToGrid(static_cast<double>(page->driver.playfield().Slid.Top) *
                                               drawing::deviceScale(ratio));
    const drawing::FocusOutline bands = drawing::focusOutline(drawing::playfieldArea(width, height, sliderTop), ratio);
    for (std::size_t i = 0; i < bands.size(); ++i) {
        const drawing::PixelRect& r = bands[i].pixels;
        float* const to = page->outline + OutlineField::Bands + 4 * i;
        to[0] = static_cast<float>(r.left);
        to[1] = static_cast<float>(r.top);
        to[2] = static_cast<float>(r.right);
        to[3] = static_cast<float>(r.bottom);
    }
    return page->outline;
}

// The first-start hint (keyboard/window_keys.h, hint_place.h): its texts
// as `host` names the keys, and the record the page writes their widths
// into; kf_hint_place writes which of them shows in a viewport of `width`
// x `height` CSS pixels, above the slider, and where.
EMSCRIPTEN_KEEPALIVE const char* kf_hint_text(int host, int i) {
    return kullerfeld::keyboard::hintTexts(static_cast<kullerfeld::keyboard::KeyHost>(host))
        .at(static_cast<std::size_t>(i))
        .data();
}
EMSCRIPTEN_KEEPALIVE float* kf_hint(Page* page) { return page->hint; }
EMSCRIPTEN_KEEPALIVE const float* kf_hint_place(Page* page, int width, int height) {
    namespace keyboard = kullerfeld::keyboard;
    float* const h = page->hint;
    const std::array<int, 3> widths{static_cast<int>(std::ceil(h[HintField::Widths])),
                                    static_cast<int>(std::ceil(h[HintField::Widths + 1])),
                                    static_cast<int>(std::ceil(h[HintField::Widths + 2]))};
    const int sliderTop = static_cast<int>(page->driver.playfield().Slid.Top / kullerfeld::design::TwipsPerPixel);
    const keyboard::HintPlace at = keyboard::hintPlace(widths, static_cast<int>(std::ceil(h[HintField::Height])), width,
                                                       height, sliderTop, keyboard::HintMargin);
    h[HintField::Text] = at.text ? static_cast<float>(*at.text) : -1.0f;
    h[HintField::Box] = static_cast<float>(at.box.left);
    h[HintField::Box + 1] = static_cast<float>(at.box.top);
    h[HintField::Box + 2] = static_cast<float>(at.box.right);
    h[HintField::Box + 3] = static_cast<float>(at.box.bottom);
    return h;
}

// The help as `host` names its keys, as JSON:
// {"title": title, "sections": [[heading, [line, ...]], ...]}.
EMSCRIPTEN_KEEPALIVE const char* kf_help(int host) {
    static std::string json;
    const auto quoted = [](const std::string& text) {
        std::string out = "\"";
        for (const char c : text) {
            if (c == '"' || c == '\\') out += '\\';
            out += c;
        }
        return out + '"';
    };
    json = "{\"title\":" + quoted(std::string(kullerfeld::keyboard::HelpTitle)) + ",\"sections\":[";
    const std::size_t first = json.size();
    for (const auto& section : kullerfeld::keyboard::helpSections(static_cast<kullerfeld::keyboard::KeyHost>(host))) {
        if (json.size() > first) json += ',';
        json += "[" + quoted(section.heading) + ",[";
        for (std::size_t i = 0; i < section.lines.size(); ++i) json += (i ? "," : "") + quoted(section.lines[i]);
        json += "]]";
    }
    json += "]}";
    return json.c_str();
}

// The whole state as the replay tool dumps it, and the ticks run so far.
EMSCRIPTEN_KEEPALIVE const char* kf_state(Page* page) {
    page->text = kullerfeld::script::dumpJson(page->driver.playfield());
    return page->text.c_str();
}
EMSCRIPTEN_KEEPALIVE double kf_ticks(Page* page) { return static_cast<double>(page->driver.ticksRun()); }

// What a save gives now: everything recorded since load, the ticks due
// run first, and a check of the state at this moment. The recording goes
// on; a later save holds all of this again.
EMSCRIPTEN_KEEPALIVE const char* kf_recording(Page* page, double now) {
    page->driver.frame(at(now));
    page->text = kullerfeld::script::sessionSoFar(*page->recorder, page->recording, page->driver.playfield());
    return page->text.c_str();
}

// The game taken over from the player (kf_watch_take_over, owned here from
// now on), in place of the one the page ran: it goes on from the state
// shown, any button held there let go first, and its recording starts with
// the recording's lines up to that point, so that a save replays across
// the join. The game keeps the recorded client area where the viewport
// (`width` x `height` CSS pixels) holds it, the canvas that size at the top
// left; where it does not, the game takes the viewport, as at a resize.
// Returns what screen readers are told.
EMSCRIPTEN_KEEPALIVE const char* kf_take_over(Page* page, kullerfeld::player::TakeOver* handed, double width,
                                              double height, double now) {
    const std::unique_ptr<kullerfeld::player::TakeOver> t(handed);
    const kullerfeld::WindowSizes recorded = kullerfeld::WindowSizes::of(t->state);
    page->recorder.reset();  // it writes into the lines about to go
    page->recording = kullerfeld::script::KeptLines{};
    page->driver = kullerfeld::pacing::Driver(t->state);
    page->recorder.emplace(page->recording, t->recording, recorded);
    page->driver.setRecorder(&*page->recorder);
    for (const Event& release : t->releases) page->driver.run(release);
    if (recorded.ClientWidth > twips(width) || recorded.ClientHeight > twips(height)) kf_resize(page, width, height, now);
    takeScene(*page);
    page->text = kullerfeld::player::takeOverAnnouncement(t->time);
    return page->text.c_str();
}

}  // extern "C"
