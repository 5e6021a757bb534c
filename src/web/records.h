#pragma once

// The records the page's script reads out of the module's memory, each a
// row of numbers: one list a record, a field a line, with how many numbers
// it takes (a rectangle four, L T W H). The module writes each field by its
// name here, and the build writes the same names with their places into the
// page's script (page_names.cpp), so that no place is counted by hand on
// either side: a field moved here moves for both.

#include <cstddef>
#include <tuple>

#include "drawing/focus_outline.h"
#include "player/view_geometry.h"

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
// hold the pointer (twips) and whether they hold a button down; last the
// client area's width and height in CSS pixels, which the canvas takes.
#define KULLERFELD_CONTROL_FIELDS(FIELD) \
    FIELD(Slid, 4)                       \
    FIELD(Value, 1)                      \
    FIELD(PointerShape, 1)               \
    FIELD(KeysX, 1)                      \
    FIELD(KeysY, 1)                      \
    FIELD(ButtonHeld, 1)                 \
    FIELD(Client, 2)

// A frame of the player, after its one call a frame: the scene (twips,
// laid out as a game frame's), the recorded slider's rectangle (twips) and
// value; then where the view draws (device pixels, boxes x1 y1 x2 y2, as
// the player core's view geometry maps them): the client area, the ball
// with its smoothed edge, the slider, and the recorded pointer (whether a
// pointer line has run, its hot spot, buttons, shape, whether a
// double-click is marked, and the box its picture covers); then what of
// the view to paint again since the last frame (the whole view, or
// PartCount boxes of Parts); last the bar: the time shown (ms), whether it
// plays, where the position's handle stands (0 to 1), and which of its
// texts changed (BarChange bits). The texts follow the numbers (WatchText).
#define KULLERFELD_WATCH_FIELDS(FIELD) \
    FIELD(Scene, kullerfeld::web::SceneField::Count) \
    FIELD(Slid, 4)                     \
    FIELD(Value, 1)                    \
    FIELD(Client, 4)                   \
    FIELD(BallBox, 4)                  \
    FIELD(SlidBox, 4)                  \
    FIELD(PointerKnown, 1)             \
    FIELD(PointerX, 1)                 \
    FIELD(PointerY, 1)                 \
    FIELD(PointerButtons, 1)           \
    FIELD(PointerShape, 1)             \
    FIELD(DoubleClick, 1)              \
    FIELD(PointerBox, 4)               \
    FIELD(Whole, 1)                    \
    FIELD(PartCount, 1)                \
    FIELD(Parts, 4 * kullerfeld::player::ViewParts::Most) \
    FIELD(Time, 1)                     \
    FIELD(Playing, 1)                  \
    FIELD(Share, 1)                    \
    FIELD(BarChanges, 1)

// The bar's texts after a frame's numbers, in bytes, each ended by a zero:
// the time as it shows every frame, the speed, and the time as screen
// readers are told it.
#define KULLERFELD_WATCH_TEXTS(FIELD) \
    FIELD(Time, 32)                   \
    FIELD(Speed, 16)                  \
    FIELD(Spoken, 32)

// The bar's items, in the order the player core lays them out: each its
// place in the bar, L T W H (CSS pixels, from the bar's top left), and its
// row. The page writes each item's natural width and height into W and H,
// and the layout writes the places over them; then the bar's height and
// the view's device pixels per CSS pixel (the ratio, less any shrink).
#define KULLERFELD_BAR_FIELDS(FIELD) \
    FIELD(Play, 5)                   \
    FIELD(Position, 5)               \
    FIELD(Time, 5)                   \
    FIELD(Speed, 5)                  \
    FIELD(Check, 5)                  \
    FIELD(TakeOver, 5)               \
    FIELD(Export, 5)                 \
    FIELD(Height, 1)                 \
    FIELD(Scale, 1)

// The playfield's focus outline: its bands, each a box x1 y1 x2 y2 of
// device pixels (drawing::focusOutline's order and colours).
#define KULLERFELD_OUTLINE_FIELDS(FIELD) FIELD(Bands, 4 * std::tuple_size_v<kullerfeld::drawing::FocusOutline>)

// The first-start hint's line: the page writes its texts' widths and the
// line's height (CSS pixels), the module which text shows (-1 for none)
// and where, a box x1 y1 x2 y2 of CSS pixels (keyboard/hint_place.h).
#define KULLERFELD_HINT_FIELDS(FIELD) \
    FIELD(Widths, 3)                  \
    FIELD(Height, 1)                  \
    FIELD(Text, 1)                    \
    FIELD(Box, 4)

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
struct WatchText {
    enum : std::size_t { KULLERFELD_WATCH_TEXTS(KULLERFELD_PLACE) Count };
};
struct BarField {
    enum : std::size_t { KULLERFELD_BAR_FIELDS(KULLERFELD_PLACE) Count };
};
struct OutlineField {
    enum : std::size_t { KULLERFELD_OUTLINE_FIELDS(KULLERFELD_PLACE) Count };
};
struct HintField {
    enum : std::size_t { KULLERFELD_HINT_FIELDS(KULLERFELD_PLACE) Count };
};

// Which of the bar's texts a frame changed.
enum class BarChange : unsigned { Playing = 1, Speed = 2, Spoken = 4 };

// What kf_pointer's `kind` says of a pointer event.
enum class PointerKind { Down, Move, Up };

// What kf_watch_key and kf_watch_take_over_button answer: not one of the
// player's keys, done (the next frame shows what changed), the player is
// to close, or a live game is to go on from the point shown.
enum class KeyAnswer { None, Done, Close, TakeOver };


}  // namespace kullerfeld::web
