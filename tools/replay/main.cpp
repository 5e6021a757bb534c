// kullerfeld-replay [FILE]: runs a script of ticks, slider moves, window
// sizes and pointer gestures against the playfield, without a window.

#include <filesystem>
#include <fstream>
#include <iostream>
#include <string_view>

#include "script.h"

int main(int argc, char** argv) {
    using namespace kullerfeld::replay;
    if (argc > 2) {
        std::cerr << "usage: kullerfeld-replay [FILE]   (standard input when FILE is absent or \"-\")\n";
        return BadInput;
    }
    std::ios::sync_with_stdio(false);
    const std::string_view path = argc == 2 ? argv[1] : "-";
    if (path == "-") return run(std::cin, std::cout, std::cerr);
    std::error_code error;
    if (std::filesystem::is_directory(path, error)) {
        std::cerr << "kullerfeld-replay: cannot read \"" << path << "\": it is a directory\n";
        return BadInput;
    }
    std::ifstream file{std::string(path), std::ios::binary};
    if (!file) {
        std::cerr << "kullerfeld-replay: cannot open \"" << path << "\"\n";
        return BadInput;
    }
    return run(file, std::cout, std::cerr);
}
