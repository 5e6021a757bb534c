// What the bar's items tell of themselves: their names and tooltips with
// their keys, and that each key named does that item's thing to a player.

#include <gtest/gtest.h>

#include <chrono>
#include <stdexcept>
#include <string>

#include "player/bar_keys.h"
#include "player/session.h"
#include "support/fields.h"

namespace kullerfeld::player {
namespace {

using namespace std::chrono_literals;

struct TextRow {
    const char* name;
    BarItem item;
    bool playing;
    const char* accessible;
    const char* tip;
};

const TextRow TextRows[] = {
    {"PlayPaused", BarItem::Play, false, "Play or pause (Space, K)", "Play (Space, K)"},
    {"PlayPlaying", BarItem::Play, true, "Play or pause (Space, K)", "Pause (Space, K)"},
    {"Position", BarItem::Position, false, "Position (Left, Right, J, L, Home, End)",
     "Position (Left, Right, J, L, Home, End)"},
    {"Time", BarItem::Time, false, "Time (Comma, Full stop)", "Time (Comma, Full stop)"},
    {"Speed", BarItem::Speed, true, "Speed ([, ])", "Speed ([, ])"},
    {"CheckHasNoKeys", BarItem::Check, false, "Closing check", "Closing check"},
    {"TakeOver", BarItem::TakeOver, true, "Take over (T)", "Take over (T)"},
    {"ExportHasNoPlayerKeys", BarItem::Export, false, "Export", "Export"},
};

class BarItemTexts : public ::testing::TestWithParam<TextRow> {};

TEST_P(BarItemTexts, NameTheirKeys) {
    const TextRow& row = GetParam();
    EXPECT_EQ(barItemName(row.item), row.accessible);
    EXPECT_EQ(barItemTip(row.item, row.playing), row.tip);
}

INSTANTIATE_TEST_SUITE_P(Bar, BarItemTexts, ::testing::ValuesIn(TextRows), testing::RowName{});

// Five seconds: a move at 1 s, a press and its release in the one tick of 1.5 s.
constexpr const char* Script =
    "window 8310 7290 8430 7800\ntick 1000\nmove 3600 3300 0 0\ntick 500\ndown 3600 3300 1 0\n"
    "up 3600 3300 1 0\ntick 3500\n";

// A key by the name a tooltip gives it, read back as a user would press
// it: not through the names' own table.
KeyPress pressNamed(const std::string& name) {
    if (name == "Left") return {NamedKey::Left, 0, false};
    if (name == "Right") return {NamedKey::Right, 0, false};
    if (name == "Home") return {NamedKey::Home, 0, false};
    if (name == "End") return {NamedKey::End, 0, false};
    if (name == "Space") return {NamedKey::None, U' ', false};
    if (name == "Comma") return {NamedKey::None, U',', false};
    if (name == "Full stop") return {NamedKey::None, U'.', false};
    if (name.size() == 1) return {NamedKey::None, static_cast<char32_t>(name[0]), false};
    throw std::invalid_argument("no key is called " + name);
}

// Each key an item names, pressed at 1.2 s paused at speed 1, does what the
// item does and nothing else an item of the bar shows: the play button
// plays, the position and the time move the point shown (the time to an
// event's), the speed changes the speed.
TEST(BarItemKeys, EachDoesItsItemsThing) {
    for (const BarItem item : {BarItem::Play, BarItem::Position, BarItem::Time, BarItem::Speed, BarItem::TakeOver}) {
        const std::vector<NamedPress> keys = barItemKeys(item);
        EXPECT_FALSE(keys.empty()) << barItemName(item);
        for (const NamedPress& key : keys) {
            SCOPED_TRACE(barItemName(item) + ": " + key.name);
            auto loaded = Player::load(Script);
            ASSERT_TRUE(loaded.player) << loaded.error;
            Session s(std::move(*loaded.player), {1.2, 1, true}, 1s);
            const KeyPress press = pressNamed(key.name);
            EXPECT_EQ(commandFor(press), commandFor(key.press)) << "the key a shell hands in is the one named";
            const Outcome outcome = s.key(press, 1s);
            EXPECT_TRUE(outcome.handled);
            EXPECT_FALSE(outcome.close);
            EXPECT_EQ(outcome.takeOver, item == BarItem::TakeOver);
            const bool moved = s.position().ticks != 1200;
            switch (item) {
                case BarItem::Play:
                    EXPECT_TRUE(s.playing());
                    EXPECT_FALSE(moved);
                    break;
                case BarItem::TakeOver:
                    EXPECT_FALSE(s.playing());
                    EXPECT_FALSE(moved);
                    break;
                case BarItem::Position:
                case BarItem::Time:
                    EXPECT_FALSE(s.playing());
                    EXPECT_TRUE(moved);
                    EXPECT_EQ(s.playback().speed(), 1);
                    break;
                default:
                    EXPECT_NE(s.playback().speed(), 1);
                    EXPECT_FALSE(moved);
                    break;
            }
            if (item == BarItem::Time) {
                // To the point right after an event: the move before, or the press after.
                EXPECT_TRUE(s.position().ticks == 1000 || s.position().ticks == 1500) << s.position().ticks;
            }
        }
    }
}

}  // namespace
}  // namespace kullerfeld::player
