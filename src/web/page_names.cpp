// Writes the names the page's script reads the module by, as JavaScript
// constants: the places of the records' fields (web/records.h), the numbers
// of the keys and commands the module takes, the pointer's shapes, and the
// design values the page draws and lays out with. Built with the page and
// run by the build, so that the page's script counts nothing by hand: each
// number here is the C++ side's own.
//   node kullerfeld-page-names.js > page_names.js

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <initializer_list>
#include <string>
#include <string_view>

#include "drawing/focus_outline.h"
#include "keyboard/key_bindings.h"
#include "keyboard/window_keys.h"
#include "player/bar_keys.h"
#include "player/bar_layout.h"
#include "player/export_plan.h"
#include "player/keys.h"
#include "playfield/design.h"
#include "playfield/pointer_shape.h"
#include "keyboard/hint_place.h"
#include "web/records.h"

namespace {

using kullerfeld::PointerShape;
using kullerfeld::keyboard::KeyCode;
using kullerfeld::player::NamedKey;
using kullerfeld::web::BarChange;
using kullerfeld::web::KeyAnswer;
using kullerfeld::web::PointerKind;

// Each enumerator's name, by a switch without a default: an enumerator
// added later and left out here is a warning (an error where warnings are).
const char* nameOf(KeyCode code) {
    switch (code) {
        case KeyCode::Other: return "Other";
        case KeyCode::Left: return "Left";
        case KeyCode::Right: return "Right";
        case KeyCode::Up: return "Up";
        case KeyCode::Down: return "Down";
        case KeyCode::Space: return "Space";
        case KeyCode::Escape: return "Escape";
        case KeyCode::Enter: return "Enter";
        case KeyCode::Digit1: return "Digit1";
        case KeyCode::Digit2: return "Digit2";
        case KeyCode::Digit3: return "Digit3";
        case KeyCode::Digit4: return "Digit4";
        case KeyCode::Digit5: return "Digit5";
    }
    return nullptr;
}

const char* nameOf(NamedKey key) {
    switch (key) {
        case NamedKey::None: return "None";
        case NamedKey::Left: return "Left";
        case NamedKey::Right: return "Right";
        case NamedKey::Home: return "Home";
        case NamedKey::End: return "End";
        case NamedKey::Escape: return "Escape";
    }
    return nullptr;
}

const char* nameOf(PointerKind kind) {
    switch (kind) {
        case PointerKind::Down: return "Down";
        case PointerKind::Move: return "Move";
        case PointerKind::Up: return "Up";
    }
    return nullptr;
}

const char* nameOf(BarChange change) {
    switch (change) {
        case BarChange::Playing: return "Playing";
        case BarChange::Speed: return "Speed";
        case BarChange::Spoken: return "Spoken";
    }
    return nullptr;
}

const char* nameOf(KeyAnswer answer) {
    switch (answer) {
        case KeyAnswer::None: return "None";
        case KeyAnswer::Done: return "Done";
        case KeyAnswer::Close: return "Close";
        case KeyAnswer::TakeOver: return "TakeOver";
    }
    return nullptr;
}

const char* nameOf(kullerfeld::keyboard::WindowCommand command) {
    using kullerfeld::keyboard::WindowCommand;
    switch (command) {
        case WindowCommand::None: return "None";
        case WindowCommand::Save: return "Save";
        case WindowCommand::Open: return "Open";
        case WindowCommand::Help: return "Help";
        case WindowCommand::Close: return "Close";
        case WindowCommand::Quit: return "Quit";
        case WindowCommand::Export: return "Export";
        case WindowCommand::ExportOnward: return "ExportOnward";
    }
    return nullptr;
}

const char* nameOf(kullerfeld::player::ExportFormat format) {
    using kullerfeld::player::ExportFormat;
    switch (format) {
        case ExportFormat::Gif: return "Gif";
        case ExportFormat::Mp4: return "Mp4";
        case ExportFormat::Webm: return "Webm";
        case ExportFormat::Webp: return "Webp";
        case ExportFormat::Apng: return "Apng";
    }
    return nullptr;
}

const char* nameOf(kullerfeld::keyboard::WindowKind kind) {
    switch (kind) {
        case kullerfeld::keyboard::WindowKind::Game: return "Game";
        case kullerfeld::keyboard::WindowKind::Player: return "Player";
    }
    return nullptr;
}

const char* nameOf(kullerfeld::keyboard::KeyHost host) {
    switch (host) {
        case kullerfeld::keyboard::KeyHost::Desktop: return "Desktop";
        case kullerfeld::keyboard::KeyHost::Page: return "Page";
        case kullerfeld::keyboard::KeyHost::PageOnMac: return "PageOnMac";
    }
    return nullptr;
}

const char* nameOf(PointerShape shape) {
    switch (shape) {
        case PointerShape::Default: return "Default";
        case PointerShape::SizeNESW: return "SizeNESW";
        case PointerShape::SizeNS: return "SizeNS";
        case PointerShape::SizeNWSE: return "SizeNWSE";
        case PointerShape::SizeWE: return "SizeWE";
        case PointerShape::SizeAll: return "SizeAll";
    }
    return nullptr;
}

std::string out;

void number(long long value) { out += std::to_string(value); }

// `const Name = {A: 0, B: 4, ...};` of the enumerators from 0 to `last`
// that have a name.
template <class Enum>
void enumeration(const char* name, Enum last) {
    out += "const ";
    out += name;
    out += " = {";
    const char* comma = "";
    for (long long v = 0; v <= static_cast<long long>(last); ++v) {
        const char* member = nameOf(static_cast<Enum>(v));
        if (!member) continue;
        out += comma;
        out += member;
        out += ": ";
        number(v);
        comma = ", ";
    }
    out += "};\n";
}

// A record's fields, each by its place, and how many numbers the record
// holds: `const Name = {Ball: 0, Hind1: 4, ..., Count: 24};`.
void field(const char* name, std::size_t at) {
    out += name;
    out += ": ";
    number(static_cast<long long>(at));
    out += ", ";
}
#define KULLERFELD_NAME(name, size) field(#name, Fields::name);
#define KULLERFELD_RECORD(Record, FIELDS) \
    {                                     \
        using Fields = Record;            \
        out += "const " #Record " = {";   \
        FIELDS(KULLERFELD_NAME)           \
        out += "Count: ";                 \
        number(static_cast<long long>(Fields::Count)); \
        out += "};\n";                    \
    }

// A colour of the design, 0x00BBGGRR, as CSS writes it: #rrggbb.
std::string colour(std::uint32_t bgr) {
    static const char digits[] = "0123456789abcdef";
    std::string css = "'#";
    for (const int shift : {0, 8, 16}) {
        const auto byte = (bgr >> shift) & 0xFFu;
        css += digits[byte >> 4];
        css += digits[byte & 0xFu];
    }
    return css + "'";
}

// A text as a JavaScript string, in single quotes.
std::string quoted(std::string_view text) {
    std::string js = "'";
    for (const char c : text) {
        if (c == '\'' || c == '\\') js += '\\';
        js += c;
    }
    return js + "'";
}

void constant(const char* name, const std::string& value) {
    out += "const ";
    out += name;
    out += " = ";
    out += value;
    out += ";\n";
}

}  // namespace

int main() {
    using namespace kullerfeld::web;
    out += "// Written by the build (src/web/page_names.cpp) from the module's C++: the\n"
           "// places of the fields of the records the module hands out, the numbers of\n"
           "// what it takes, and the design values the page uses.\n";
    KULLERFELD_RECORD(SceneField, KULLERFELD_SCENE_FIELDS)
    KULLERFELD_RECORD(ControlField, KULLERFELD_CONTROL_FIELDS)
    KULLERFELD_RECORD(WatchField, KULLERFELD_WATCH_FIELDS)
    KULLERFELD_RECORD(WatchText, KULLERFELD_WATCH_TEXTS)
    KULLERFELD_RECORD(BarField, KULLERFELD_BAR_FIELDS)
    KULLERFELD_RECORD(OutlineField, KULLERFELD_OUTLINE_FIELDS)
    KULLERFELD_RECORD(HintField, KULLERFELD_HINT_FIELDS)
    enumeration("BarChange", BarChange::Spoken);
    enumeration("PointerKind", PointerKind::Up);
    enumeration("KeyCode", KeyCode::Digit5);
    {
        using namespace kullerfeld::keyboard;
        constant("KeyModifier", "{Shift: " + std::to_string(ShiftKey) + ", Control: " + std::to_string(ControlKey) +
                                    ", Alt: " + std::to_string(AltKey) + ", Meta: " + std::to_string(MetaKey) + "}");
    }
    enumeration("PlayerKey", NamedKey::Escape);
    enumeration("KeyAnswer", KeyAnswer::TakeOver);
    enumeration("WindowCommand", kullerfeld::keyboard::WindowCommand::ExportOnward);
    enumeration("WindowKind", kullerfeld::keyboard::WindowKind::Player);
    enumeration("ExportFormat", kullerfeld::player::ExportFormat::Apng);
    enumeration("KeyHost", kullerfeld::keyboard::KeyHost::PageOnMac);
    enumeration("PointerShape", PointerShape::SizeAll);

    namespace design = kullerfeld::design;
    static_assert(design::TwipsPerPixel == static_cast<float>(static_cast<int>(design::TwipsPerPixel)));
    constant("HintLongestMs",
             std::to_string(std::chrono::milliseconds(kullerfeld::keyboard::HintLongest).count()));
    constant("HintColour", colour(kullerfeld::keyboard::HintColour));
    constant("TwipsPerPixel", std::to_string(static_cast<int>(design::TwipsPerPixel)));
    constant("BackColor", colour(design::BackColor));
    constant("BallFill", colour(design::BallFill));
    constant("BallOutline", colour(design::BallOutline));
    // The focus outline's bands' colours, in the order its record holds them.
    std::string bands = "[";
    for (const auto& band : kullerfeld::drawing::focusOutline({0, 0, 8, 8}, 1)) {
        bands += (bands.size() > 1 ? ", " : "") + colour(band.colour);
    }
    constant("OutlineColours", bands + "]");
    std::string hinds = "[";
    for (const std::uint32_t fill : design::HindFill) hinds += (hinds.size() > 1 ? ", " : "") + colour(fill);
    constant("HindFill", hinds + "]");
    constant("SlidMin", std::to_string(design::SlidMin));
    constant("SlidMax", std::to_string(design::SlidMax));
    constant("SlidSmallChange", std::to_string(design::SlidSmallChange));
    constant("SlidLargeChange", std::to_string(design::SlidLargeChange));
    // The player's bar: from the window's sides to its items (logical pixels).
    constant("BarSideMargin", std::to_string(kullerfeld::player::BarSideMargin));
    constant("BarGap", std::to_string(kullerfeld::player::BarGap));
    constant("PositionLeast", std::to_string(kullerfeld::player::PositionLeast));
    // What the bar and its items are called for screen readers and in
    // their tooltips, with their keys; the play button's word and tooltip,
    // paused and playing.
    constant("BarName", quoted(kullerfeld::player::BarName));
    std::string labels = "[", tips = "[";
    for (std::size_t i = 0; i < static_cast<std::size_t>(kullerfeld::player::BarItem::Count); ++i) {
        const auto item = static_cast<kullerfeld::player::BarItem>(i);
        labels += (i ? ", " : "") + quoted(kullerfeld::player::barItemName(item));
        tips += (i ? ", " : "") + quoted(kullerfeld::player::barItemTip(item, false));
    }
    constant("BarItemLabels", labels + "]");
    constant("BarItemTips", tips + "]");
    // The export button's word, and its chords as a Mac's page names them.
    constant("ExportAction", quoted(kullerfeld::player::BarItemNames[static_cast<std::size_t>(
                                 kullerfeld::player::BarItem::Export)]));
    constant("ExportNameOnMac", quoted(kullerfeld::player::barItemName(kullerfeld::player::BarItem::Export,
                                                                       kullerfeld::keyboard::KeyHost::PageOnMac)));
    constant("PlayActions", "[" + quoted(kullerfeld::player::playAction(false)) + ", " +
                                quoted(kullerfeld::player::playAction(true)) + "]");
    constant("PlayTips", "[" + quoted(kullerfeld::player::barItemTip(kullerfeld::player::BarItem::Play, false)) + ", " +
                             quoted(kullerfeld::player::barItemTip(kullerfeld::player::BarItem::Play, true)) + "]");
    // The take-over button's word: the item's name, without its key.
    constant("TakeOverAction",
             quoted(kullerfeld::player::BarItemNames[static_cast<std::size_t>(kullerfeld::player::BarItem::TakeOver)]));
    // The slider's value from load on, which the page shows before its module starts.
    constant("StartSpeedX", std::to_string(design::StartSpeedX));
    return std::fputs(out.c_str(), stdout) >= 0 ? 0 : 1;
}
