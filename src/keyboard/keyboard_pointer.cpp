/*
 * Turns keys into the pointer events a mouse would make, and puts the pointer's state into words.
 * press() works out events from the playfield and the state kept here but applies none of them;
 * saw() is told of events and keeps that state: whether there was a pointer event yet, and whether
 * the button is down. So the events press() returns must reach saw() before the next key, or that
 * key starts from an old state. takeFocus() sets a limit that place() keeps to until the next
 * pointer event.
 */
#include "keyboard/keyboard_pointer.h"

#include <algorithm>
#include <cmath>

#include "editing/pointer.h"
#include "editing/resize_zones.h"
#include "keyboard/obstacle_colours.h"
#include "script/dump.h"

namespace kullerfeld::keyboard {

namespace {

using script::Event;

// In pixels, while places are in twips: press() multiplies by twipsPerPixel.
constexpr int StepPixels = 10;  // an arrow's step; with Shift, one pixel

constexpr const char* zoneName(Zone zone) {
    switch (zone) {
        case Zone::TopEdge: return "top edge";
        case Zone::BottomEdge: return "bottom edge";
        case Zone::LeftEdge: return "left edge";
        case Zone::RightEdge: return "right edge";
        case Zone::TopLeftCorner: return "top-left corner";
        case Zone::BottomRightCorner: return "bottom-right corner";
        case Zone::BottomLeftCorner: return "bottom-left corner";
        case Zone::TopRightCorner: return "top-right corner";
    }
    return "edge";
}

// "X, Y" in whole logical pixels, written as the recorder writes numbers.
void appendPixels(std::string& out, PointerPlace at, float twipsPerPixel) {
    // Rounded to the nearest pixel: at 15 twips a pixel, 1510 is 100.67 and is written as 101.
    script::appendNumber(out, static_cast<std::int64_t>(std::lround(at.x / twipsPerPixel)));
    out += ", ";
    script::appendNumber(out, static_cast<std::int64_t>(std::lround(at.y / twipsPerPixel)));
}

}  // namespace

// Other kinds of event change nothing, so a double-click leaves the button as the Down and Up
// around it say.
void KeyboardPointer::saw(const Event& event) {
    const bool pointerEvent = event.kind == Event::Kind::Down || event.kind == Event::Kind::Move ||
                              event.kind == Event::Kind::Up;
    if (pointerEvent) abovePixel_ = 0;  // the game's pointer is where it is shown again
    switch (event.kind) {
        case Event::Kind::Down:
            seen_ = true;
            holding_ = true;
            break;
        case Event::Kind::Move: seen_ = true; break;
        case Event::Kind::Up:
            seen_ = true;
            holding_ = false;
            break;
        default: break;
    }
}

void KeyboardPointer::takeFocus(float twipsPerPixel) {
    // One pixel in twips, or 0 for no limit. With the button held there is none, so that taking
    // the focus does not shift the place of a drag.
    abovePixel_ = holding_ ? 0 : twipsPerPixel;
}

PointerPlace KeyboardPointer::place(const Playfield& pf) const {
    // No pointer yet: the middle of the area above the slider, in whole twips. A width of 4005
    // gives 2002.
    if (!seen_) return {std::floor(pf.ClientWidth / 2), std::floor(std::max(pf.Slid.Top, 0.0f) / 2)};
    if (abovePixel_ == 0) return {pf.PointerX, pf.PointerY};
    // The mouse may have left the pointer over the slider or beyond a
    // window made smaller since: its last pixel above the slider at most.
    const float right = std::max(pf.ClientWidth - abovePixel_, 0.0f);
    // With the slider at 6000 and a pixel of 15, a pointer at 6200 is held at 5985. The floor of 0
    // matters in a tiny window: clamp is undefined when its upper bound lies below its lower one.
    const float bottom = std::max(pf.Slid.Top - abovePixel_, 0.0f);
    return {std::clamp(pf.PointerX, 0.0f, right), std::clamp(pf.PointerY, 0.0f, bottom)};
}

KeyEvents KeyboardPointer::press(const Playfield& pf, PlayfieldKey key, bool fine, float twipsPerPixel) const {
    KeyEvents out;
    const PointerPlace at = place(pf);
    // Moves carry the button's state, so that arrows pressed while it is held drag as a mouse
    // would.
    const auto button = static_cast<std::int16_t>(holding_ ? 1 : 0);
    const auto moveTo = [&](PointerPlace p) {
        // Before the first pointer event a move is made even to the same coordinates: saw() needs
        // it to learn that there is a pointer.
        if (seen_ && p == PointerPlace{pf.PointerX, pf.PointerY}) return;  // nowhere new: no event
        out.add(Event::pointer(Event::Kind::Move, button, 0, p.x, p.y));
    };
    const auto step = [&](float dx, float dy) {
        // Inside the client area: its last pixel at most.
        const float d = static_cast<float>(fine ? 1 : StepPixels) * twipsPerPixel;
        const float right = std::max(pf.ClientWidth - twipsPerPixel, 0.0f);
        // The client's bottom, not the slider's top as in place(): arrows can go down over the
        // slider's rows. Ten pixels of 15 twips are 150, so Left from x = 100 stops at 0 rather
        // than at -50.
        const float bottom = std::max(pf.ClientHeight - twipsPerPixel, 0.0f);
        moveTo({std::clamp(at.x + dx * d, 0.0f, right), std::clamp(at.y + dy * d, 0.0f, bottom)});
    };
    const auto button1 = [&](Event::Kind kind) { out.add(Event::pointer(kind, 1, 0, at.x, at.y)); };
    switch (key) {
        case PlayfieldKey::Left: step(-1, 0); break;
        case PlayfieldKey::Right: step(1, 0); break;
        case PlayfieldKey::Up: step(0, -1); break;
        case PlayfieldKey::Down: step(0, 1); break;
        case PlayfieldKey::Press:
            // A pointer that never moved is first put where the keys hold it,
            // so that the press acts where it is drawn.
            moveTo(at);
            // Space is a toggle, by the state saw() last left.
            button1(holding_ ? Event::Kind::Up : Event::Kind::Down);
            break;
        case PlayfieldKey::Release:
            if (holding_) button1(Event::Kind::Up);
            break;
        case PlayfieldKey::DoubleClick:
            moveTo(at);
            // A held button is let go first, so that the sequence starts from one that is up. No
            // move comes before this release: the Down that set holding_ also cleared abovePixel_,
            // and place() is then the game's own pointer.
            if (holding_) button1(Event::Kind::Up);
            // What a mouse's double-click makes: press, release, the
            // double-click (the second press), release.
            button1(Event::Kind::Down);
            button1(Event::Kind::Up);
            out.add(Event::dblClick());
            button1(Event::Kind::Up);
            break;
        case PlayfieldKey::Hind1:
        case PlayfieldKey::Hind2:
        case PlayfieldKey::Hind3:
        case PlayfieldKey::Hind4:
        case PlayfieldKey::Hind5: {
            // Relies on Hind1 to Hind5 being consecutive: Hind3 gives 2 + 1, obstacle 3.
            const Rect& r = pf.hind(static_cast<int>(key) - static_cast<int>(PlayfieldKey::Hind1) + 1);
            // Whole twips again: a Left of 300 and a Width of 1005 give 802.
            moveTo({r.Left + std::floor(r.Width / 2), r.Top + std::floor(r.Height / 2)});
            break;
        }
    }
    return out;
}

// The first case that holds is the only one told, so the order is a ranking: a ball just placed,
// then a resize or drag under way, then what merely lies under the pointer.
std::string describePointer(const Playfield& pf, PointerPlace at, float twipsPerPixel, bool placedBall) {
    std::string text = "Pointer at ";
    appendPixels(text, at, twipsPerPixel);
    text += '.';
    // k counts from 0, while DragIndex and obstacleUnder() count from 1; hence the - 1 at the
    // calls.
    const auto obstacle = [&](const char* before, std::size_t k) { ((text += before) += ObstacleColours[k]) += " obstacle."; };
    if (placedBall) {
        text += " Ball placed at ";
        appendPixels(text, at, twipsPerPixel);
        text += '.';
    } else if (pf.SizeMode == 1) {
        obstacle(" Resizing the ", 0);
    } else if (pf.DragIndex >= 1 && pf.DragIndex <= 5) {
        // The range check also keeps the index into ObstacleColours within 0 to 4.
        obstacle(" Holding the ", static_cast<std::size_t>(pf.DragIndex - 1));
    } else if (const Zone* zone = zoneAt(pf.hind(1), at.x, at.y)) {
        ((text += " On the yellow obstacle's ") += zoneName(*zone)) += ": Space to resize.";
    } else if (const int k = obstacleUnder(pf, at.x, at.y)) {
        obstacle(" Over the ", static_cast<std::size_t>(k - 1));
    }
    return text;
}

}  // namespace kullerfeld::keyboard
