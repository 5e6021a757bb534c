#pragma once

// The table of the player's key sequences (key_sequences.txt), as every
// shell's test reads it: the script, then one row a sequence, its start,
// its keys as the browser names them and where it leads.

#include <cstdint>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

namespace kullerfeld::testing {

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
    std::vector<KeySequence> sequences;
};

inline std::vector<std::string> tableWords(const std::string& text) {
    std::istringstream in(text);
    std::vector<std::string> out;
    for (std::string w; in >> w;) out.push_back(w);
    return out;
}

inline KeySequenceTable readKeySequences(const std::string& path) {
    KeySequenceTable table;
    std::ifstream in(path);
    if (!in) throw std::runtime_error("cannot read the key sequences' table " + path);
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
        KeySequence s;
        s.name = tableWords(parts[0]).at(0);
        const auto start = tableWords(parts[1]);
        s.from = std::stoull(start.at(0));
        s.fromPlaying = start.at(1) == "playing";
        s.keys = tableWords(parts[2]);
        const auto end = tableWords(parts[3]);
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

// A key's name without its "Shift+", and whether it had one.
struct TableKey {
    std::string name;
    bool shift = false;
};

inline TableKey tableKey(const std::string& name) {
    if (name.rfind("Shift+", 0) == 0) return {name.substr(6), true};
    return {name, false};
}

}  // namespace kullerfeld::testing
