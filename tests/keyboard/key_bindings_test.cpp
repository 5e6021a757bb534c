// Which key does what on the playfield, as every shell binds it: the
// shells only name their keys, and this table is the one place a key is
// bound.

#include "keyboard/key_bindings.h"

#include <gtest/gtest.h>

#include <optional>
#include <set>
#include <string>

#include "pacing/driver.h"

namespace kullerfeld::keyboard {

using pacing::Driver;
using pacing::Nanoseconds;
namespace {

using K = PlayfieldKey;

struct BindingRow {
    std::string name;
    KeyCode code;
    unsigned modifiers;
    std::optional<PlayfieldBinding> bound;
};

void PrintTo(const BindingRow& row, std::ostream* os) { *os << row.name; }

class Bindings : public ::testing::TestWithParam<BindingRow> {};

TEST_P(Bindings, BindEachKeyOnce) {
    const BindingRow& row = GetParam();
    EXPECT_EQ(playfieldBinding(row.code, row.modifiers), row.bound);
}

INSTANTIATE_TEST_SUITE_P(
    Keys, Bindings,
    ::testing::Values(
        BindingRow{"LeftStepsTen", KeyCode::Left, 0, PlayfieldBinding{K::Left, false}},
        BindingRow{"ShiftRightStepsOne", KeyCode::Right, ShiftKey, PlayfieldBinding{K::Right, true}},
        BindingRow{"Up", KeyCode::Up, 0, PlayfieldBinding{K::Up, false}},
        BindingRow{"ShiftDown", KeyCode::Down, ShiftKey, PlayfieldBinding{K::Down, true}},
        BindingRow{"SpacePresses", KeyCode::Space, 0, PlayfieldBinding{K::Press, false}},
        BindingRow{"EscapeReleases", KeyCode::Escape, 0, PlayfieldBinding{K::Release, false}},
        BindingRow{"EnterDoubleClicks", KeyCode::Enter, 0, PlayfieldBinding{K::DoubleClick, false}},
        BindingRow{"OneToHind1", KeyCode::Digit1, 0, PlayfieldBinding{K::Hind1, false}},
        BindingRow{"TwoToHind2", KeyCode::Digit2, 0, PlayfieldBinding{K::Hind2, false}},
        BindingRow{"ThreeToHind3", KeyCode::Digit3, 0, PlayfieldBinding{K::Hind3, false}},
        BindingRow{"FourToHind4", KeyCode::Digit4, 0, PlayfieldBinding{K::Hind4, false}},
        BindingRow{"FiveToHind5", KeyCode::Digit5, 0, PlayfieldBinding{K::Hind5, false}},
        // Keyboards whose digits are typed with Shift still reach the obstacles.
        BindingRow{"ShiftedDigitStillAnObstacle", KeyCode::Digit3, ShiftKey, PlayfieldBinding{K::Hind3, true}},
        BindingRow{"OtherKeyIsNotThePlayfields", KeyCode::Other, 0, std::nullopt},
        BindingRow{"OtherKeyWithShift", KeyCode::Other, ShiftKey, std::nullopt},
        // Held with Ctrl, Alt or Meta a key is the window's or the system's:
        // Ctrl+S on the page, Alt+Space's system menu, Meta+Left's snapping.
        BindingRow{"CtrlArrowIsNot", KeyCode::Left, ControlKey, std::nullopt},
        BindingRow{"AltSpaceIsNot", KeyCode::Space, AltKey, std::nullopt},
        BindingRow{"MetaLeftIsNot", KeyCode::Left, MetaKey, std::nullopt},
        BindingRow{"CtrlShiftDigitIsNot", KeyCode::Digit1, ControlKey | ShiftKey, std::nullopt}),
    [](const ::testing::TestParamInfo<BindingRow>& row) { return row.param.name; });

TEST(Bindings, ReachEveryPlayfieldKeyByOneKeyAlone) {
    std::set<K> reached;
    for (int c = 0; c <= static_cast<int>(KeyCode::Digit5); ++c) {
        if (const auto bound = playfieldBinding(static_cast<KeyCode>(c), 0)) {
            EXPECT_TRUE(reached.insert(bound->key).second) << "bound twice: " << static_cast<int>(bound->key);
        }
    }
    EXPECT_EQ(reached.size(), static_cast<std::size_t>(K::Hind5) + 1);
}

// Through the driver: a key that is not the playfield's is left to the
// shell and runs nothing, not even the ticks due.
TEST(DriverKeyCodes, RunTheBoundKeyAndLeaveTheRestToTheShell) {
    Driver driver;
    driver.frame(Nanoseconds{0});  // the clock starts
    const Playfield before = driver.playfield();
    constexpr Nanoseconds Later{5'000'000};
    EXPECT_EQ(driver.key(KeyCode::Other, 0, 15, Later), std::nullopt);
    EXPECT_EQ(driver.key(KeyCode::Left, ControlKey, 15, Later), std::nullopt);
    EXPECT_EQ(driver.playfield(), before);
    EXPECT_EQ(driver.ticksRun(), 0u);

    const std::optional<std::string> said = driver.key(KeyCode::Digit3, 0, 15, Later);
    EXPECT_EQ(driver.ticksRun(), 5u) << "the ticks due, then the key";
    ASSERT_TRUE(said.has_value());
    EXPECT_NE(said->find("Over the blue obstacle."), std::string::npos) << *said;
    const PointerPlace at = driver.keyboardPointer();
    (void)driver.key(KeyCode::Right, ShiftKey, 15, Later);
    EXPECT_EQ(driver.keyboardPointer(), (PointerPlace{at.x + 15, at.y})) << "Shift steps one pixel";
}

}  // namespace
}  // namespace kullerfeld::keyboard
