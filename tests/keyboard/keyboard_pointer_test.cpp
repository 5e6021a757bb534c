// The playfield from the keyboard: each key makes the pointer events a
// mouse would, so that a gesture made with keys leaves the state the same
// gesture made with the mouse leaves, and the description says what the
// pointer is over, holds or would do.

#include "keyboard/keyboard_pointer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <sstream>
#include <string>
#include <vector>

#include "pacing/driver.h"
#include "playfield/layout.h"
#include "script/memory_sink.h"
#include "script/script.h"

namespace kullerfeld::keyboard {

using pacing::Driver;
using pacing::Nanoseconds;
namespace {

using script::Event;
using Kind = Event::Kind;
// Plays a started game through KeyboardPointer and checks three results: the pointer events a key
// makes, the playfield they leave, and the sentence describing the pointer. In the fixture, key()
// asks the pointer for a key's events, and run() shows them one by one to the pointer, applies
// them to the playfield and appends them to a list. Tests hand mouse events to the same run(), so
// keys and mouse share one pointer place. The last test goes through Driver instead and replays
// its recorded text on a fresh playfield.
constexpr float Pixel = design::TwipsPerPixel;

// A game started as every shell starts it, played with keys and mouse.
class Keys : public ::testing::Test {
protected:
    // The next press is asked for only after the events of the one before have run, so repeated
    // steps add up from the place already reached.
    void key(PlayfieldKey k, int times = 1, bool fine = false) {
        for (int i = 0; i < times; ++i) {
            for (const Event& e : pointer.press(pf, k, fine, Pixel)) run(e);
        }
    }
    // Takes mouse events as well as the keys' own. The pointer must see them all, or a later key
    // would step from an outdated place.
    void run(const Event& e) {
        pointer.saw(e);
        script::run(pf, e);
        events.push_back(e);
    }
    [[nodiscard]] PointerPlace at() const { return pointer.place(pf); }
    // The caller has to say that a ball was just placed; the default describes only the pointer
    // and what it is over or holds.
    [[nodiscard]] std::string said(bool placedBall = false) const {
        return describePointer(pf, at(), Pixel, placedBall);
    }
    // The same places pressed, moved and released with the mouse.
    [[nodiscard]] static Playfield byMouse(const std::vector<Event>& gesture) {
        // Begins from the same start as the fixture's playfield, so the two can be compared whole
        // after the gesture.
        Playfield mouse = startedPlayfield();
        for (const Event& e : gesture) script::run(mouse, e);
        return mouse;
    }
    // Rounds the half size down, so a width of 25 adds 12. An obstacle key has to land on exactly
    // this place for the event lists to be equal.
    [[nodiscard]] static PointerPlace middleOf(const Rect& r) {
        return {r.Left + std::floor(r.Width / 2), r.Top + std::floor(r.Height / 2)};
    }

    Playfield pf = startedPlayfield();
    KeyboardPointer pointer;
    std::vector<Event> events;
};

TEST_F(Keys, StartInTheMiddleAboveTheSliderAndStayInsideTheWindow) {
    EXPECT_EQ(at(), (PointerPlace{std::floor(pf.ClientWidth / 2), std::floor(pf.Slid.Top / 2)}));
    EXPECT_TRUE(events.empty()) << "no key, no event";
    // At ten pixels a step, 200 steps are 2000 pixels, far more than the way to the edge, so the
    // place reached shows the clamping.
    key(PlayfieldKey::Left, 200);
    EXPECT_EQ(at().x, 0);
    key(PlayfieldKey::Down, 200);
    // ClientHeight itself already lies outside the window, so the lowest place is one pixel less.
    EXPECT_EQ(at().y, pf.ClientHeight - Pixel) << "the last pixel row at most";
    key(PlayfieldKey::Right, 1, true);
    EXPECT_EQ(at().x, Pixel) << "Shift steps one pixel";
    const std::size_t before = events.size();
    // The pointer stands one pixel from the left edge. The first of these four presses is cut
    // short at 0 and makes the one move counted; the other three change nothing.
    key(PlayfieldKey::Left, 3);
    key(PlayfieldKey::Left);
    EXPECT_EQ(events.size(), before + 1) << "a step against the edge makes no move";
}

TEST_F(Keys, GoOnFromWhereTheMouseLeftThePointer) {
    run(Event::pointer(Kind::Move, 0, 0, 1500, 1500));
    key(PlayfieldKey::Right);
    EXPECT_EQ(at(), (PointerPlace{1500 + 10 * Pixel, 1500}));
    EXPECT_EQ(events.back(), Event::pointer(Kind::Move, 0, 0, 1500 + 10 * Pixel, 1500));
}

TEST_F(Keys, DragAnObstacleAsTheMouseDoes) {
    const Rect hind3 = pf.hind(3);
    key(PlayfieldKey::Hind3);
    EXPECT_EQ(said(), "Pointer at " + std::to_string(std::lround(at().x / Pixel)) + ", " +
                          std::to_string(std::lround(at().y / Pixel)) + ". Over the blue obstacle.");
    key(PlayfieldKey::Press);
    EXPECT_TRUE(pointer.holding());
    // Six steps of ten pixels make the 60 pixels the obstacle must have moved by the second Press,
    // which lets go.
    key(PlayfieldKey::Right, 6);
    EXPECT_NE(said().find("Holding the blue obstacle."), std::string::npos) << said();
    key(PlayfieldKey::Press);
    EXPECT_FALSE(pointer.holding());
    EXPECT_EQ(pf.hind(3).Left, hind3.Left + 60 * Pixel);
    const PointerPlace from = middleOf(hind3);
    // The first move carries button 0, as nothing is held yet; the moves after Down carry button
    // 1, as a mouse drag's do.
    std::vector<Event> mouse{Event::pointer(Kind::Move, 0, 0, from.x, from.y),
                             Event::pointer(Kind::Down, 1, 0, from.x, from.y)};
    for (float i = 1; i <= 6; ++i) mouse.push_back(Event::pointer(Kind::Move, 1, 0, from.x + i * 10 * Pixel, from.y));
    mouse.push_back(Event::pointer(Kind::Up, 1, 0, from.x + 60 * Pixel, from.y));
    // Comparing the events as well as the playfields catches a different path that happens to end
    // in the same state.
    EXPECT_EQ(events, mouse);
    EXPECT_EQ(pf, byMouse(mouse));
}

TEST_F(Keys, ResizeTheFirstObstacleByItsTopEdge) {
    const Rect hind1 = pf.hind(1);
    key(PlayfieldKey::Hind1);
    // Goes up pixel by pixel, since a ten-pixel step could jump over the edge. The limit of 100
    // ends the search if the edge is never reported, and the assertion below then fails.
    for (int i = 0; i < 100 && said().find("top edge") == std::string::npos; ++i) key(PlayfieldKey::Up, 1, true);
    ASSERT_NE(said().find("On the yellow obstacle's top edge: Space to resize."), std::string::npos) << said();
    key(PlayfieldKey::Press);
    EXPECT_NE(said().find("Resizing the yellow obstacle."), std::string::npos) << said();
    key(PlayfieldKey::Up, 3);
    key(PlayfieldKey::Press);
    // Dragging the top edge up makes the obstacle taller: three steps of ten pixels add 30 to its
    // height.
    EXPECT_EQ(pf.hind(1).Height, hind1.Height + 30 * Pixel);
    EXPECT_EQ(pf.SizeMode, 0);
}

TEST_F(Keys, PlaceTheBallAndLetGoWithEscape) {
    key(PlayfieldKey::Left, 20);
    key(PlayfieldKey::Up, 5);
    const PointerPlace spot = at();
    key(PlayfieldKey::DoubleClick);
    // The ball's left top corner, not its middle, goes to the pointer's place.
    EXPECT_EQ(pf.Ball.Left, spot.x);
    EXPECT_EQ(pf.Ball.Top, spot.y);
    EXPECT_EQ(said(true), "Pointer at " + std::to_string(std::lround(spot.x / Pixel)) + ", " +
                              std::to_string(std::lround(spot.y / Pixel)) + ". Ball placed at " +
                              std::to_string(std::lround(spot.x / Pixel)) + ", " +
                              std::to_string(std::lround(spot.y / Pixel)) + ".");
    // The size is unsigned, so with fewer than four events the subtractions below would wrap round
    // to a huge index.
    ASSERT_GE(events.size(), 4u);
    EXPECT_EQ(events[events.size() - 4].kind, Kind::Down);
    EXPECT_EQ(events[events.size() - 2].kind, Kind::DblClick);
    EXPECT_EQ(events.back().kind, Kind::Up);
    EXPECT_FALSE(pointer.holding());

    key(PlayfieldKey::Hind5);
    key(PlayfieldKey::Press);
    EXPECT_EQ(pf.DragIndex, 5);
    // Escape lets go where the pointer stands, with the same Up event a second Press would give.
    key(PlayfieldKey::Release);
    EXPECT_EQ(events.back(), Event::pointer(Kind::Up, 1, 0, at().x, at().y));
    EXPECT_EQ(said().find("Holding"), std::string::npos) << said();
    EXPECT_FALSE(pointer.holding());
    const std::size_t before = events.size();
    key(PlayfieldKey::Release);
    EXPECT_EQ(events.size(), before) << "nothing held, nothing to let go of";
}

TEST_F(Keys, PressBeforeAnyMovePressesWhereThePointerIsDrawn) {
    // With no move so far, the pointer has a drawn place the playfield was never told of, so the
    // key sends a move there before the press.
    key(PlayfieldKey::Press);
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[0], Event::pointer(Kind::Move, 0, 0, at().x, at().y));
    EXPECT_EQ(events[1].kind, Kind::Down);
    EXPECT_EQ(pf.SizeMode, 0) << "the start's resize shape is gone once the pointer moved there";
}

// Through the driver every shell uses: the keys' events are recorded as the
// mouse's are, the pointer goes on from a mouse move the driver ran, and the
// recording replays to the state the keys left.
TEST(DriverKeys, AreRecordedAsPointerLinesThatReplayToTheSameState) {
    Driver driver;
    script::MemorySink sink;
    script::Recorder recorder(sink);
    driver.setRecorder(&recorder);
    // Puts the window's sizes at the head of the recording, ahead of the pointer events.
    driver.handle(Event::window(WindowSizes::of(driver.playfield())), Nanoseconds{0});
    driver.handle(Event::pointer(Kind::Move, 0, 0, 3000, 1500), Nanoseconds{0});
    // At 15 twips a pixel, 3000 and 1500 are pixel 200 and 100; one fine step down gives 101.
    EXPECT_EQ(driver.key(PlayfieldKey::Down, true, Pixel, Nanoseconds{0}), "Pointer at 200, 101.");
    (void)driver.key(PlayfieldKey::Hind2, false, Pixel, Nanoseconds{0});
    (void)driver.key(PlayfieldKey::Press, false, Pixel, Nanoseconds{0});
    (void)driver.key(PlayfieldKey::Up, false, Pixel, Nanoseconds{0});
    EXPECT_NE(driver.describeKeyboardPointer(Pixel).find("Holding the green obstacle."), std::string::npos);
    (void)driver.key(PlayfieldKey::Release, false, Pixel, Nanoseconds{0});
    EXPECT_NE(driver.key(PlayfieldKey::DoubleClick, false, Pixel, Nanoseconds{0}).find(". Ball placed at "), std::string::npos);
    // The sink's text is read from here on, so what the recorder still holds must be written out
    // first.
    recorder.flush();

    Playfield replayed = startedPlayfield();
    std::size_t lines = 0;
    // Relies on a newline after each line, the last included: from then ends up exactly at the
    // text's size and the loop stops.
    for (std::size_t from = 0; from < sink.text.size();) {
        const std::size_t end = sink.text.find('\n', from);
        const std::string_view text(sink.text.data() + from, end - from);
        std::ostringstream out;
        replay::runLine(replayed, replay::readLine(text), text, out);
        from = end + 1;
        ++lines;
    }
    // Two events handed in and six keys, the double-click sending several, come to at least ten
    // lines. A recording that lost some would fail here.
    EXPECT_GE(lines, 10u) << sink.text;
    EXPECT_EQ(replayed, driver.playfield()) << sink.text;
}

}  // namespace
}  // namespace kullerfeld::keyboard
