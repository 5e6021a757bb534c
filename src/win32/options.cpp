/*
 * Turns the words of the command line into one Options value, or into one that tells the caller to
 * print a message and end. A single pass over the words gathers flags, raw values and file names;
 * an unknown option or a missing value ends it at once. Checks that need the whole line, such as
 * options that exclude each other, come after the pass, and numbers are converted last. A result
 * with exitNow false therefore holds a recording path or paths to play, or neither, but not both.
 */
#include "options.h"

#include <algorithm>
#include <cmath>
#include <cwchar>
#include <cwctype>

#include "player/playback.h"

#ifndef KULLERFELD_VERSION
// Stands in when the build defines no version, so that --version still has a text to print.
#define KULLERFELD_VERSION "unknown"
#endif

namespace kullerfeld::win32 {

namespace {

// Two steps are needed: an operand of ## is not expanded, so the outer macro first turns
// KULLERFELD_VERSION into its string and the inner one then puts the L before it. In one step the
// result would be the unknown name LKULLERFELD_VERSION.
#define KULLERFELD_WIDEN2(text) L##text
#define KULLERFELD_WIDEN(text) KULLERFELD_WIDEN2(text)

// Laid out as the Linux program's help is: option names in one column,
// descriptions wrapped before the 80th column.
constexpr wchar_t Help[] =
    L"Usage: kullerfeld [options] [FILE...]\n"
    L"A ball flies across the window and bounces off its edges, five obstacles and the speed slider.\n"
    L"Drag the obstacles, resize the yellow one by its edges and corners, and double-click to put\n"
    L"the ball where the pointer is.\n"
    L"\n"
    L"Options:\n"
    L"  -h, --help       Show this help.\n"
    L"  -v, --version    Show the version.\n"
    L"  --record <FILE>  Record the session into FILE (replaced if it exists), as a\n"
    L"                   script that kullerfeld-replay FILE plays back exactly.\n"
    L"  --play <FILE>    Play the recording FILE in a player window.\n"
    L"  --at <SECONDS>   With --play: start at SECONDS into it.\n"
    L"  --speed <X>      With --play: play at X times its speed (0.25, 0.5, 1, 2, 4,\n"
    L"                   8 or 16).\n"
    L"  --paused         With --play: start paused.\n"
    L"\n"
    L"Arguments:\n"
    L"  FILE             Recordings to play, each in a player window of its own, as\n"
    L"                   --play FILE plays one. Put -- before a FILE whose name starts\n"
    L"                   with -.\n";

Options failure(const std::wstring& what) {
    Options options;
    options.exitNow = true;
    options.status = 2;
    options.message = L"kullerfeld: " + what + L"\nTry 'kullerfeld --help'.\n";
    return options;
}

// Leaves status at 0, which sends the message to standard output rather than standard error.
Options exitWith(const std::wstring& message) {
    Options options;
    options.exitNow = true;
    options.message = message;
    return options;
}

// A number as the Linux program reads one: decimal, with an exponent if
// need be, spaces around it allowed; nothing else in the word.
bool readNumber(const std::wstring& word, double& value) {
    std::size_t begin = 0, end = word.size();
    while (begin < end && std::iswspace(word[begin])) ++begin;
    while (end > begin && std::iswspace(word[end - 1])) --end;
    const std::wstring body = word.substr(begin, end - begin);
    // Without this filter wcstod would also take "inf", "nan" and hexadecimal such as "0x10".
    if (body.empty() || body.find_first_not_of(L"0123456789.eE+-") != std::wstring::npos) return false;
    wchar_t* stop = nullptr;
    value = std::wcstod(body.c_str(), &stop);
    // The whole word must be used up: "1e" parses as 1 and stops at the e, so it is refused. An
    // overflow such as "1e999" passes as infinity, and value is written even when the result is
    // false.
    return stop == body.c_str() + body.size();
}

}  // namespace

Options readOptions(const std::vector<std::wstring>& arguments) {
    bool help = false;
    bool version = false;
    bool record = false;
    bool play = false;
    std::wstring recordPath;
    std::vector<std::wstring> playPaths;
    // playPaths holds these too, in the order given; this second list lets --record tell a bare
    // FILE from --play in its message.
    std::vector<std::wstring> files;  // given without --play
    std::wstring at, speed;
    bool atGiven = false, speedGiven = false, paused = false;
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        const std::wstring& a = arguments[i];
        if (a == L"--") {
            for (std::size_t j = i + 1; j < arguments.size(); ++j) {
                files.push_back(arguments[j]);
                playPaths.push_back(arguments[j]);
            }
            break;
        }
        // An empty word or a lone "-" counts as a file name, which also keeps a[1] below within
        // the word.
        if (a.size() < 2 || a[0] != L'-') {
            files.push_back(a);
            playPaths.push_back(a);
            continue;
        }
        // Long options take one dash or two, and a value after "=" or as the next word.
        const std::wstring body = a.substr(a[1] == L'-' ? 2 : 1);
        // For "--speed=2" the body is "speed=2", equals is 5, the name "speed" and the value "2".
        // Without "=", equals is npos and substr takes the whole body as the name.
        const std::size_t equals = body.find(L'=');
        const std::wstring name = body.substr(0, equals);
        const auto value = [&](std::wstring& into) {
            if (equals != std::wstring::npos) {
                into = body.substr(equals + 1);
            } else if (i + 1 < arguments.size()) {
                // Moves the outer loop on, so the value is not read again as an option. It is
                // taken even if it starts with a dash: "--record --paused" records into a file
                // called "--paused".
                into = arguments[++i];
            } else {
                return false;
            }
            return true;
        };
        const bool flag = name == L"h" || name == L"help" || name == L"?" || name == L"v" || name == L"version" ||
                          name == L"paused";
        if (flag && equals != std::wstring::npos) return failure(L"Unexpected value after '" + a.substr(0, a.find(L'=')) + L"'.");
        if (name == L"h" || name == L"help" || name == L"?") {
            help = true;
        } else if (name == L"v" || name == L"version") {
            version = true;
        } else if (name == L"paused") {
            paused = true;
        } else if (name == L"record" || name == L"play" || name == L"at" || name == L"speed") {
            std::wstring v;
            if (!value(v)) return failure(L"Missing value after '" + a + L"'.");
            if (name == L"record") {
                record = true;
                // A repeated --record, --at or --speed replaces the earlier value, while each
                // --play adds a path.
                recordPath = v;
            } else if (name == L"play") {
                if (v.empty()) return failure(L"--play needs a file name");
                play = true;
                playPaths.push_back(v);
            } else if (name == L"at") {
                atGiven = true;
                at = v;
            } else {
                speedGiven = true;
                speed = v;
            }
        } else {
            return failure(L"Unknown option '" + name + L"'.");
        }
    }
    // Asked only after the pass, so an unknown option anywhere on the line wins over --help, and
    // --help wins over --version and over the conflicts checked below.
    if (help) return exitWith(Help);
    if (version) return exitWith(L"kullerfeld " KULLERFELD_WIDEN(KULLERFELD_VERSION) L"\n");
    Options options;
    if (record) {
        if (recordPath.empty()) return failure(L"--record needs a file name");
        if (play) return failure(L"--play and --record cannot go together");
        if (!files.empty()) return failure(L"--record cannot go with a recording to play");
        options.recordPath = recordPath;
    }
    if (playPaths.empty()) {
        if (atGiven) return failure(L"--at goes with --play or a FILE");
        if (speedGiven) return failure(L"--speed goes with --play or a FILE");
        if (paused) return failure(L"--paused goes with --play or a FILE");
    }
    // The comparison refuses "-1" and isinf refuses "1e999". Without --at nothing is converted and
    // atSeconds stays 0.
    if (atGiven && (!readNumber(at, options.atSeconds) || !(options.atSeconds >= 0) || std::isinf(options.atSeconds))) {
        return failure(L"--at takes seconds of 0 or more, not '" + at + L"'");
    }
    if (speedGiven) {
        const auto& speeds = player::Playback::Speeds;
        // Exact comparison works because the speeds are powers of two, which a double holds
        // exactly; "2.0" and "2e0" match 2 as well.
        if (!readNumber(speed, options.speed) ||
            std::find(speeds.begin(), speeds.end(), options.speed) == speeds.end()) {
            return failure(L"--speed takes 0.25, 0.5, 1, 2, 4, 8 or 16, not '" + speed + L"'");
        }
    }
    options.playPaths = std::move(playPaths);
    options.paused = paused;
    return options;
}

}  // namespace kullerfeld::win32
