// The player's keys in sequences from one table that every shell's player
// is run through too (key_sequences.txt): each sequence, from its start,
// leads to one time, speed and state of play through the player session,
// with a frame after each key, as every shell runs them.

#include <gtest/gtest.h>

#include <string>

#include "player/key_sequence_table.h"
#include "player/session.h"

namespace kullerfeld {
namespace {

using player::Nanoseconds;
using testing::KeySequence;
using testing::keyPressNamed;

const testing::KeySequenceTable& table() {
    static const testing::KeySequenceTable t = testing::readKeySequences(KULLERFELD_KEY_SEQUENCES);
    return t;
}

class KeySequences : public ::testing::TestWithParam<KeySequence> {};

TEST_P(KeySequences, LeadToTheTimeSpeedAndStateOfPlayOfTheTable) {
    const KeySequence& row = GetParam();
    auto loaded = player::Player::load(table().script);
    ASSERT_TRUE(loaded.player) << loaded.error;
    ASSERT_EQ(loaded.player->duration(), 5000u);
    // As a player window starts at the row's start, playing or paused.
    const Nanoseconds now{1'000'000'000};
    player::Session session(std::move(*loaded.player),
                            {static_cast<double>(row.from) / 1000, 1, !row.fromPlaying}, now);

    bool closed = false;
    for (const std::string& name : row.keys) {
        const player::Outcome outcome = session.key(keyPressNamed(name), now);
        closed = outcome.close;
        if (closed) break;
        session.frame(now);
    }
    ASSERT_EQ(closed, row.closed);
    if (closed) return;
    EXPECT_EQ(session.position().ticks, row.time);
    EXPECT_EQ(session.shown(), player::Frame::at(session.player(), session.position()));
    EXPECT_EQ(session.playback().time(now), row.time);
    EXPECT_EQ(session.playback().speed(), row.speed);
    EXPECT_EQ(session.playing(), row.playing);
}

INSTANTIATE_TEST_SUITE_P(Table, KeySequences, ::testing::ValuesIn(table().rows),
                         [](const auto& row) { return row.param.name; });

}  // namespace
}  // namespace kullerfeld
