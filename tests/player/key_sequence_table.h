/*
 * Parses a text table of key presses and expected outcomes, and turns the key names in it into the
 * presses a player session takes. The reader goes line by line, gathers script lines into one
 * script and splits every other line it keeps into four columns of words. Key names are stored
 * unchecked, so an unknown one throws only once keyPressNamed is given it, not while the table is
 * read.
 */
#pragma once

// The table of player key sequences (key_sequences.txt) that every shell's
// player is run through: its script, and each row's start, keys (as the
// browser names them) and end.

#include <cstdint>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "player/keys.h"

namespace kullerfeld::testing {

// When closed is set, time, speed and playing keep their defaults and say nothing about the row.
struct KeySequence {
    std::string name;
    std::uint64_t from = 0;
    bool fromPlaying = false;
    std::vector<std::string> keys;
    bool closed = false;
    std::uint64_t time = 0;
    double speed = 1;
    bool playing = false;
};

struct KeySequenceTable {
    std::string script;
    std::vector<KeySequence> rows;
};

inline std::vector<std::string> wordsOf(const std::string& text) {
    std::istringstream in(text);
    std::vector<std::string> out;
    for (std::string w; in >> w;) out.push_back(w);
    return out;
}

inline KeySequenceTable readKeySequences(const std::string& path) {
    KeySequenceTable table;
    std::ifstream in(path);
    if (!in) throw std::runtime_error("cannot read " + path);
    for (std::string line; std::getline(in, line);) {
        // getline takes off only the newline, so with CRLF endings a blank line could otherwise
        // hold a carriage return and be refused as a row.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (line.empty() || line[0] == '#') continue;
        if (line.rfind("script ", 0) == 0) {
            table.script += line.substr(7) + '\n';
            continue;
        }
        std::vector<std::string> parts;
        std::istringstream columns(line);
        // A last column that is wholly empty yields no part: "a|0 paused|Home|" gives three and is
        // refused.
        for (std::string part; std::getline(columns, part, '|');) parts.push_back(part);
        if (parts.size() != 4) throw std::runtime_error("not a row of four columns: " + line);
        KeySequence s;
        s.name = wordsOf(parts[0]).at(0);
        const auto start = wordsOf(parts[1]);
        s.from = std::stoull(start.at(0));
        s.fromPlaying = start.at(1) == "playing";
        s.keys = wordsOf(parts[2]);
        const auto end = wordsOf(parts[3]);
        s.closed = end.at(0) == "closed";
        // A row that closes the player needs only that one word; any other needs three, and at()
        // throws if one is absent.
        if (!s.closed) {
            s.time = std::stoull(end.at(0));
            s.speed = std::stod(end.at(1));
            s.playing = end.at(2) == "playing";
        }
        table.rows.push_back(s);
    }
    return table;
}

// A key as the browser names it (Shift+ before a key held with Shift), as
// the shells hand it to commandFor: by name, or by the character on it.
inline player::KeyPress keyPressNamed(std::string name) {
    using player::NamedKey;
    player::KeyPress key;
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
    // Going through unsigned char keeps a byte of 0x80 or above from sign-extending into a huge
    // char32_t where char is signed.
    key.character = static_cast<unsigned char>(name[0]);
    return key;
}

}  // namespace kullerfeld::testing
