// Where the keys' pointer starts when the playfield takes the focus: where
// the mouse left the game's pointer, but never under the slider, which
// would hide it, nor outside a window made smaller since.

#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include "pacing/driver.h"
#include "keyboard/keyboard_pointer.h"
#include "playfield/layout.h"
#include "script/script.h"

namespace kullerfeld::keyboard {

using pacing::Driver;
using pacing::Nanoseconds;
namespace {

using script::Event;
using Kind = Event::Kind;
constexpr float Pixel = design::TwipsPerPixel;

const Playfield Started = startedPlayfield();
const float AboveSlider = Started.Slid.Top - Pixel;  // the last row the slider leaves open
const float LastColumn = Started.ClientWidth - Pixel;

struct StartRow {
    std::string name;
    std::vector<Event> before;  // the mouse's events, run before the focus comes
    PointerPlace start;
};

void PrintTo(const StartRow& row, std::ostream* os) { *os << row.name; }

Event move(float x, float y, std::int16_t button = 0) { return Event::pointer(Kind::Move, button, 0, x, y); }

class PointerStart : public ::testing::TestWithParam<StartRow> {
protected:
    void run(const Event& e) {
        keys.saw(e);
        script::run(pf, e);
    }
    Playfield pf = startedPlayfield();
    KeyboardPointer keys;
};

TEST_P(PointerStart, IsWhereTheMouseLeftItAboveTheSlider) {
    for (const Event& e : GetParam().before) run(e);
    keys.takeFocus(Pixel);
    EXPECT_EQ(keys.place(pf), GetParam().start);
}

INSTANTIATE_TEST_SUITE_P(
    MousePlaces, PointerStart,
    ::testing::Values(
        StartRow{"NeverMovedTheMiddleAboveTheSlider", {},
                 {std::floor(Started.ClientWidth / 2), std::floor(Started.Slid.Top / 2)}},
        StartRow{"AboveTheSliderWhereItWas", {move(3000, 1500)}, {3000, 1500}},
        StartRow{"OnTheLastRowAboveItWhereItWas", {move(3000, AboveSlider)}, {3000, AboveSlider}},
        StartRow{"OnTheSlidersTopRowJustAbove", {move(3000, Started.Slid.Top)}, {3000, AboveSlider}},
        StartRow{"OverTheSliderJustAbove", {move(3000, Started.Slid.Top + 200)}, {3000, AboveSlider}},
        StartRow{"BeyondTheWindowInside", {move(Started.ClientWidth + 300, Started.ClientHeight + 300)},
                 {LastColumn, AboveSlider}},
        StartRow{"LeftOfAndAboveTheWindowInside", {move(-45, -30)}, {0, 0}},
        // A button held: the pointer stays on what it holds.
        StartRow{"HoldingOverTheSliderStaysThere",
                 {move(3000, 1500), Event::pointer(Kind::Down, 1, 0, 3000, 1500), move(3000, Started.Slid.Top + 90, 1)},
                 {3000, Started.Slid.Top + 90}}),
    [](const ::testing::TestParamInfo<StartRow>& row) { return row.param.name; });

// From the place it starts at, the keys go on as from any other: the first
// key's move is the start's, and the mouse's next move is followed again.
TEST_F(PointerStart, KeysGoOnFromTheStartAndTheMouseTakesItBack) {
    run(move(3000, Started.Slid.Top + 200));
    keys.takeFocus(Pixel);
    const KeyEvents pressed = keys.press(pf, PlayfieldKey::Press, false, Pixel);
    ASSERT_EQ(pressed.count, 2u);
    EXPECT_EQ(pressed.events[0], move(3000, AboveSlider)) << "moved first to where it is drawn";
    EXPECT_EQ(pressed.events[1], Event::pointer(Kind::Down, 1, 0, 3000, AboveSlider));

    const KeyEvents stepped = keys.press(pf, PlayfieldKey::Up, false, Pixel);
    ASSERT_EQ(stepped.count, 1u);
    EXPECT_EQ(stepped.events[0], move(3000, AboveSlider - 10 * Pixel)) << "ten pixels up from the start";

    run(move(3000, Started.Slid.Top + 100));
    EXPECT_EQ(keys.place(pf), (PointerPlace{3000, Started.Slid.Top + 100})) << "the mouse's place once it moved";
}

// Through the driver every shell uses: focusing tells where the pointer
// starts.
TEST(DriverFocus, TellsWhereThePointerStarts) {
    Driver driver;
    driver.resized(Nanoseconds{0});  // the slider laid out, as at show
    driver.handle(move(3000, Started.Slid.Top + 200), Nanoseconds{0});
    const std::string said = driver.focusPlayfield(Pixel);
    EXPECT_EQ(said.rfind("Pointer at 200, " + std::to_string(std::lround(AboveSlider / Pixel)) + ".", 0), 0u) << said;
    EXPECT_EQ(driver.keyboardPointer(), (PointerPlace{3000, AboveSlider}));
}

}  // namespace
}  // namespace kullerfeld::keyboard
