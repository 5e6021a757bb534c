// The player's keys in sequences from one table that every shell's player
// is run through too (key_sequences.txt): each sequence, from its start,
// leads to one time, speed and state of play through the player session,
// with a frame after each key, as every shell runs them.

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "player/session.h"

namespace kullerfeld {
namespace {

using player::KeyPress;
using player::NamedKey;
using player::Nanoseconds;

struct Sequence {
    std::string name;
    std::uint64_t from = 0;
    bool fromPlaying = false;
    std::vector<std::string> keys;
    bool closed = false;
    std::uint64_t time = 0;
    double speed = 1;
    bool playing = false;
};

struct Table {
    std::string script;
    std::vector<Sequence> sequences;
};

std::vector<std::string> words(const std::string& text) {
    std::istringstream in(text);
    std::vector<std::string> out;
    for (std::string w; in >> w;) out.push_back(w);
    return out;
}

Table readTable() {
    Table table;
    std::ifstream in(KULLERFELD_KEY_SEQUENCES);
    for (std::string line; std::getline(in, line);) {
        if (line.empty() || line[0] == '#') continue;
        if (line.rfind("script ", 0) == 0) {
            table.script += line.substr(7) + '\n';
            continue;
        }
        std::vector<std::string> parts;
        std::istringstream columns(line);
        for (std::string part; std::getline(columns, part, '|');) parts.push_back(part);
        if (parts.size() != 4) throw std::runtime_error("not a row of four columns: " + line);
        Sequence s;
        s.name = words(parts[0]).at(0);
        const auto start = words(parts[1]);
        s.from = std::stoull(start.at(0));
        s.fromPlaying = start.at(1) == "playing";
        s.keys = words(parts[2]);
        const auto end = words(parts[3]);
        s.closed = end.at(0) == "closed";
        if (!s.closed) {
            s.time = std::stoull(end.at(0));
            s.speed = std::stod(end.at(1));
            s.playing = end.at(2) == "playing";
        }
        table.sequences.push_back(s);
    }
    return table;
}

const Table& table() {
    static const Table t = readTable();
    return t;
}

// A key as the browser names it (Shift+ before a key held with Shift), as
// the shells hand it to commandFor: by name, or by the character on it.
KeyPress keyPress(std::string name) {
    KeyPress key;
    if (name.rfind("Shift+", 0) == 0) {
        key.shift = true;
        name = name.substr(6);
    }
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
