#pragma once

// The records the page's script reads out of the module's memory, each a
// row of numbers: one list a record, a field a line, with how many numbers
// it takes (a rectangle four, L T W H). The module writes each field by its
// name here, and the build writes the same names with their places into the
// page's script (page_names.cpp), so that no place is counted by hand on
// either side: a field moved here moves for both.

#include <cstddef>

// A frame of the game: the scene, Ball and Hind1 .. Hind5.
#define KULLERFELD_SCENE_FIELDS(FIELD) \
    FIELD(Ball, 4)                     \
    FIELD(Hind1, 4)                    \
    FIELD(Hind2, 4)                    \
    FIELD(Hind3, 4)                    \
    FIELD(Hind4, 4)                    \
    FIELD(Hind5, 4)

// What the game's page shows besides the scene, after any handler: the
// slider's rectangle and value, the pointer's shape, and where the keys
// hold the pointer (twips) and whether they hold a button down.
#define KULLERFELD_CONTROL_FIELDS(FIELD) \
    FIELD(Slid, 4)                       \
    FIELD(Value, 1)                      \
    FIELD(PointerShape, 1)               \
    FIELD(KeysX, 1)                      \
    FIELD(KeysY, 1)                      \
    FIELD(ButtonHeld, 1)

// A frame of the player: the client area's sizes (twips), the scene (laid
// out as a game frame's), the slider's rectangle and value, the recorded
// pointer (whether a pointer line has run, x, y, buttons, shape), whether a
// double-click is marked; then the time shown (ms), whether it plays and
// the speed; last the view's size, the script's largest client area
// (twips). The time as the bar writes it follows the numbers. The view
// compares a frame with the one it drew in runs from one field up to
// another: the sizes, the ball, the obstacles, the slider with its value,
// the pointer with the double-click mark; each run's fields stay together.
#define KULLERFELD_WATCH_FIELDS(FIELD) \
    FIELD(ClientWidth, 1)              \
    FIELD(ClientHeight, 1)             \
    FIELD(Scene, kullerfeld::web::SceneField::Count) \
    FIELD(Slid, 4)                     \
    FIELD(Value, 1)                    \
    FIELD(PointerKnown, 1)             \
    FIELD(PointerX, 1)                 \
    FIELD(PointerY, 1)                 \
    FIELD(PointerButtons, 1)           \
    FIELD(PointerShape, 1)             \
    FIELD(DoubleClick, 1)              \
    FIELD(Time, 1)                     \
    FIELD(Playing, 1)                  \
    FIELD(Speed, 1)                    \
    FIELD(LargestWidth, 1)             \
    FIELD(LargestHeight, 1)

// Each field's place: its name counts on from the field before, and a name
// of its own marks the last number it takes.
#define KULLERFELD_PLACE(name, size) name, name##Last_ = name + (size) - 1,

namespace kullerfeld::web {

struct SceneField {
    enum : std::size_t { KULLERFELD_SCENE_FIELDS(KULLERFELD_PLACE) Count };
};
struct ControlField {
    enum : std::size_t { KULLERFELD_CONTROL_FIELDS(KULLERFELD_PLACE) Count };
};
struct WatchField {
    enum : std::size_t { KULLERFELD_WATCH_FIELDS(KULLERFELD_PLACE) Count };
};

// What kf_pointer's `kind` says of a pointer event.
enum class PointerKind { Down, Move, Up };

// What kf_watch_key answers: not one of the player's keys, done (the next
// frame shows what changed), or the player is to close.
enum class KeyAnswer { None, Done, Close };

// The characters of the time as the bar writes it, ended by a zero.
inline constexpr std::size_t TimeChars = 16;

}  // namespace kullerfeld::web
