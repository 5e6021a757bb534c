// The player's keys, as every shell has them: each key, from a paused or a
// playing clock, leads to one time, state of play, speed and event.

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "player/keys.h"

namespace kullerfeld {
namespace {

using player::KeyPress;
using player::NamedKey;
using player::Nanoseconds;

// Five seconds with events at 1.2 s and 3 s.
constexpr const char* Script = "tick 1200\ndump\ntick 1800\ndump\ntick 2000\n";

// A row counts from one start, 2000 ms into a script of 5000 ms: the event at 1200 has run and the
// one at 3000 has not, so a key that leaves the time alone expects time 2000 and events 1.
struct KeyCase {
    const char* name;
    KeyPress key;
    bool startPlaying;    // from 2 s, at speed 1
    bool command;         // the key does anything at all
    std::uint64_t time;   // the point shown after it
    // An event at the point's own time counts as run: 1200 expects 1 and 3000 expects 2, while
    // 1999 and 2001 both expect 1.
    std::size_t events;   // events run at that point
    bool playing;
    double speed;
    bool close;
};

KeyPress named(NamedKey k, bool shift = false) { return {k, 0, shift}; }
// The shift flag does not change the character, so a capital letter needs both, as in typed(U'K',
// true).
KeyPress typed(char32_t c, bool shift = false) { return {NamedKey::None, c, shift}; }

// Right and the period both lead from 2000 to 3000, but Right leaves a playing clock playing and
// the period pauses it. J and L aim at -8000 and 12000 and stop at 0 and 5000; a digit takes its
// tenths of the duration, 5000 * 7 / 10 = 3500.
const KeyCase KeyCases[] = {
    {"SpacePlays", typed(U' '), false, true, 2000, 1, true, 1, false},
    {"SpacePauses", typed(U' '), true, true, 2000, 1, false, 1, false},
    {"KPlays", typed(U'k'), false, true, 2000, 1, true, 1, false},
    {"CapitalKPlaysToo", typed(U'K', true), false, true, 2000, 1, true, 1, false},
    {"LeftASecondBack", named(NamedKey::Left), false, true, 1000, 0, false, 1, false},
    {"RightASecondOn", named(NamedKey::Right), false, true, 3000, 2, false, 1, false},
    {"RightPlaysOn", named(NamedKey::Right), true, true, 3000, 2, true, 1, false},
    {"ShiftLeftATickBack", named(NamedKey::Left, true), false, true, 1999, 1, false, 1, false},
    {"ShiftRightATickOn", named(NamedKey::Right, true), false, true, 2001, 1, false, 1, false},
    {"JTenSecondsBackNotBeforeTheStart", typed(U'j'), false, true, 0, 0, false, 1, false},
    {"LTenSecondsOnNotPastTheEnd", typed(U'l'), false, true, 5000, 2, false, 1, false},
    {"CommaToThePreviousEvent", typed(U','), false, true, 1200, 1, false, 1, false},
    {"PeriodToTheNextEvent", typed(U'.'), false, true, 3000, 2, false, 1, false},
    {"PeriodPausesPlaying", typed(U'.'), true, true, 3000, 2, false, 1, false},
    {"BracketLeftSlower", typed(U'['), false, true, 2000, 1, false, 0.5, false},
    {"BracketRightFaster", typed(U']'), true, true, 2000, 1, true, 2, false},
    {"HomeToTheStart", named(NamedKey::Home), false, true, 0, 0, false, 1, false},
    {"EndToTheEnd", named(NamedKey::End), false, true, 5000, 2, false, 1, false},
    {"ZeroToTheStart", typed(U'0'), false, true, 0, 0, false, 1, false},
    {"SevenTo70Percent", typed(U'7'), false, true, 3500, 2, false, 1, false},
    {"NineTo90Percent", typed(U'9'), true, true, 4500, 2, true, 1, false},
    {"EscapeCloses", named(NamedKey::Escape), false, true, 2000, 1, false, 1, true},
    {"AnyOtherKeyDoesNothing", typed(U'x'), false, false, 2000, 1, false, 1, false},
};

class Keys : public ::testing::TestWithParam<KeyCase> {};

TEST_P(Keys, LeadToTheirTimeStateAndSpeed) {
    const KeyCase& row = GetParam();
    auto loaded = player::Player::load(Script);
    ASSERT_TRUE(loaded.player) << loaded.error;
    const player::Player& p = *loaded.player;
    ASSERT_EQ(p.duration(), 5000u);
    player::Playback playback(p.duration());
    // The same instant serves the seek, the play, the key and the reading, so no time passes
    // between them and a playing clock still reads a row's time exactly.
    const Nanoseconds now{1'000'000'000};
    playback.seek(2000, now);
    if (row.startPlaying) playback.play(now);
    const player::Position shown = p.positionAt(2000);

    const std::optional<player::Command> command = player::commandFor(row.key);
    ASSERT_EQ(command.has_value(), row.command);
    // A key without a command calls nothing: the outcome is just the point shown before, and the
    // checks below then prove that the clock was left alone.
    const player::CommandOutcome outcome =
        command ? player::apply(*command, p, playback, shown, now) : player::CommandOutcome{shown};
    // The returned point and the clock are separate results of a key. Each is held against the
    // row, so that one cannot move without the other.
    EXPECT_EQ(outcome.position, (player::Position{row.time, row.events}));
    EXPECT_EQ(playback.time(now), row.time);
    EXPECT_EQ(playback.playing(), row.playing);
    EXPECT_EQ(playback.speed(), row.speed);
    EXPECT_EQ(outcome.close, row.close);
}

INSTANTIATE_TEST_SUITE_P(Player, Keys, ::testing::ValuesIn(KeyCases),
                         [](const auto& row) { return std::string(row.param.name); });

// The speed keys stop at the ends of the speeds, and keep the time where it was.
TEST(KeysSpeeds, StopAtTheSlowestAndTheFastest) {
    auto loaded = player::Player::load(Script);
    ASSERT_TRUE(loaded.player);
    player::Playback playback(loaded.player->duration());
    const player::Position shown = loaded.player->positionAt(0);
    Nanoseconds now{0};
    playback.play(now);
    // Two steps lead from 1 through 0.5 to 0.25, and the presses left over must change nothing.
    // Only the clock is checked here, so the outcomes are dropped.
    for (int i = 0; i < 10; ++i) (void)player::apply(player::Command::Slower, *loaded.player, playback, shown, now);
    EXPECT_EQ(playback.speed(), 0.25);
    now += Nanoseconds(400'000'000);
    // 400 ms at a quarter of the speed are 100 ms of the script.
    EXPECT_EQ(playback.time(now), 100u);
    for (int i = 0; i < 10; ++i) (void)player::apply(player::Command::Faster, *loaded.player, playback, shown, now);
    EXPECT_EQ(playback.speed(), 16);
    // A new speed counts only from the moment it is set. Applied to the 400 ms already gone by, 16
    // would give 6400 instead of 100.
    EXPECT_EQ(playback.time(now), 100u);
    now += Nanoseconds(100'000'000);
    // The 100 ms before the change stay, and 100 ms at speed 16 add 1600.
    EXPECT_EQ(playback.time(now), 1700u);
}

// Tenths of a short duration: k tenths of its whole, not of its tens.
TEST(KeysTenths, OfADurationBelowTen) {
    auto loaded = player::Player::load("tick 7\n");
    ASSERT_TRUE(loaded.player);
    player::Playback playback(loaded.player->duration());
    // Multiplying must come before dividing: 7 / 10 * 5 in whole numbers would be 0.
    const auto outcome = player::apply(player::Command::Tenths5, *loaded.player, playback, {}, Nanoseconds{0});
    EXPECT_EQ(outcome.position.ticks, 3u);  // 7 * 5 / 10, rounded down
}

}  // namespace
}  // namespace kullerfeld
