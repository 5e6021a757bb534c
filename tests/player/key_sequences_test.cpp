// The player's keys in sequences from one table that every shell's player
// is run through too (key_sequences.txt): each sequence, from its start,
// leads to one time, speed and state of play through the player session,
// with a frame after each key, as every shell runs them.

#include <gtest/gtest.h>

#include <string>

#include "player/key_sequences.h"
#include "player/session.h"

namespace kullerfeld {
namespace {

using player::KeyPress;
using player::NamedKey;
using player::Nanoseconds;

using Sequence = testing::KeySequence;

const testing::KeySequenceTable& table() {
    static const testing::KeySequenceTable t = testing::readKeySequences(KULLERFELD_KEY_SEQUENCES);
    return t;
}

// A key as the browser names it (Shift+ before a key held with Shift), as
// the shells hand it to commandFor: by name, or by the character on it.
KeyPress keyPress(const std::string& named) {
    KeyPress key;
    const auto [name, shift] = testing::tableKey(named);
    key.shift = shift;
    const struct {
        const char* name;
        NamedKey named;
        char32_t character;
    } keys[] = {
        {"ArrowLeft", NamedKey::Left, 0},   {"ArrowRight", NamedKey::Right, 0}, {"Home", NamedKey::Home, 0},
        {"End", NamedKey::End, 0},          {"Escape", NamedKey::Escape, 0},    {"Enter", NamedKey::None, 0},
        {"Space", NamedKey::None, U' '},    {"Comma", NamedKey::None, U','},    {"Period", NamedKey::None, U'.'},
        {"BracketLeft", NamedKey::None, U'['}, {"BracketRight", NamedKey::None, U']'},
    };
    for (const auto& k : keys) {
        if (name == k.name) {
            key.named = k.named;
            key.character = k.character;
            return key;
        }
    }
    if (name.size() != 1) throw std::runtime_error("no such key in the table: " + name);
    key.character = static_cast<unsigned char>(name[0]);
    return key;
}

class KeySequences : public ::testing::TestWithParam<Sequence> {};

TEST_P(KeySequences, LeadToTheTimeSpeedAndStateOfPlayOfTheTable) {
    const Sequence& row = GetParam();
    auto loaded = player::Player::load(table().script);
    ASSERT_TRUE(loaded.player) << loaded.error;
    ASSERT_EQ(loaded.player->duration(), 5000u);
    // As a player window starts at the row's start, playing or paused.
    const Nanoseconds now{1'000'000'000};
    player::Session session(std::move(*loaded.player),
                            {static_cast<double>(row.from) / 1000, 1, !row.fromPlaying}, now);

    bool closed = false;
    for (const std::string& name : row.keys) {
        const player::Outcome outcome = session.key(keyPress(name), now);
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

INSTANTIATE_TEST_SUITE_P(Table, KeySequences, ::testing::ValuesIn(table().sequences),
                         [](const auto& row) { return row.param.name; });

}  // namespace
}  // namespace kullerfeld
