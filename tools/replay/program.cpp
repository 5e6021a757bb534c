#include "program.h"

#include <filesystem>
#include <fstream>
#include <istream>
#include <optional>
#include <ostream>
#include <system_error>

#include "script/line_error.h"
#include "script/script.h"

namespace kullerfeld::replay {

namespace {

// The path a UTF-8 argument names. On POSIX the bytes pass through as they
// are; on Windows they become UTF-16, so names outside the ANSI code page
// open too. A name that is not UTF-8 there cannot name a file: nullopt.
std::optional<std::filesystem::path> pathFromUtf8(const std::string& name) {
    try {
        return std::filesystem::path(std::u8string(name.begin(), name.end()));
    } catch (const std::system_error&) {
        return std::nullopt;
    }
}

constexpr const char* Usage =
    "Usage: kullerfeld-replay [FILE]\n"
    "Runs the replay script FILE (standard input when FILE is absent or \"-\"),\n"
    "printing the state as one JSON line at each dump.\n"
    "  -h, --help  Show this help.\n"
    "Exit status: 0 every line ran, 2 bad input or no such file, 3 a sum left\n"
    "single precision, 4 an expect did not hold.\n";

}  // namespace

int runProgram(const std::vector<std::string>& args, std::istream& in, std::ostream& out, std::ostream& err) {
    if (args.size() == 1 && (args[0] == "--help" || args[0] == "-h")) {
        out << Usage;
        return Completed;
    }
    if (args.size() > 1) {
        err << "usage: kullerfeld-replay [FILE]   (standard input when FILE is absent or \"-\")\n";
        return BadInput;
    }
    const std::string name = args.empty() ? "-" : args[0];
    if (name == "-") return run(in, out, err);
    const auto path = pathFromUtf8(name);
    std::error_code error;
    if (path && std::filesystem::is_directory(*path, error)) {
        err << isADirectory(name);
        return BadInput;
    }
    std::ifstream file;
    if (path) file.open(*path, std::ios::binary);
    if (!file.is_open()) {
        err << cannotOpen(name);
        return BadInput;
    }
    return run(file, out, err);
}

}  // namespace kullerfeld::replay
