#pragma once

// The playfield played from the keyboard: a pointer the keys move, press
// and double-click with, making exactly the pointer events a mouse would
// make there, so that the game, its recordings and its players see no
// difference. Every shell forwards its keys here and draws the pointer
// where it says; what a key does is written once, here.
//
// Positions are twips in client coordinates. The pointer goes on from
// wherever the game's pointer last was (moved by the mouse or by keys); a
// game whose pointer never moved starts it in the middle of the area above
// the slider. When the playfield takes the focus, the pointer starts where
// it can be seen: never under the slider, which would hide it.

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>

#include "playfield/playfield.h"
#include "script/event.h"

namespace kullerfeld::keyboard {

enum class PlayfieldKey : std::uint8_t {
    Left,
    Right,
    Up,
    Down,
    Press,        // Space: a press of the left button, or its release while held
    Release,      // Escape: the release of a held button
    DoubleClick,  // Enter
    Hind1,        // 1 to 5: to the middle of that obstacle
    Hind2,
    Hind3,
    Hind4,
    Hind5,
};

struct PointerPlace {
    float x = 0;
    float y = 0;
    friend bool operator==(const PointerPlace&, const PointerPlace&) = default;
};

// The events one key makes, in the order they run.
struct KeyEvents {
    std::array<script::Event, 6> events{};
    std::size_t count = 0;

    void add(const script::Event& e) { events[count++] = e; }
    [[nodiscard]] const script::Event* begin() const { return events.data(); }
    [[nodiscard]] const script::Event* end() const { return events.data() + count; }
};

class KeyboardPointer {
public:
    // Every event the game runs, from any source, so that the keys go on
    // from where the mouse left the pointer.
    void saw(const script::Event& event);

    // The playfield takes the keys: until the pointer next moves, it is
    // held inside the client area above the slider (`twipsPerPixel` its
    // last pixel). A held button keeps it where it holds.
    void takeFocus(float twipsPerPixel);

    // Where the keyboard holds the pointer in `pf`.
    [[nodiscard]] PointerPlace place(const Playfield& pf) const;
    [[nodiscard]] bool holding() const { return holding_; }

    // The events `key` makes on `pf`; `fine` (Shift) steps a pixel rather
    // than ten. `twipsPerPixel` is the window's logical pixel in twips.
    // Run them in order, each through saw() as well.
    [[nodiscard]] KeyEvents press(const Playfield& pf, PlayfieldKey key, bool fine, float twipsPerPixel) const;

private:
    bool seen_ = false;     // the game's pointer has a place
    bool holding_ = false;  // a button is down
    float abovePixel_ = 0;  // while above the slider: a pixel in twips, else 0
};

// What a screen reader says of the playfield after a key: where the
// pointer is, in logical pixels, and what it is over, holds or would do.
// `placedBall`: the key just placed the ball.
[[nodiscard]] std::string describePointer(const Playfield& pf, PointerPlace at, float twipsPerPixel, bool placedBall);

}  // namespace kullerfeld::keyboard
