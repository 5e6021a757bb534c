/*
 * Reads the command line in two stages. A loop first sorts the words into flags, raw value strings
 * and paths, stopping at once at a word it cannot read; only then are combinations checked and
 * numbers converted, so the order in which options are given does not affect those checks. The
 * first problem found becomes the `exit` of an otherwise default result. The checks build on each
 * other: the export checks run before --at is read, because --at is compared with the end they
 * have stored.
 */
#include "options.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>

#include "messages.h"
#include "player/export_plan.h"

namespace kullerfeld::command_line {

namespace {

// Toolkit stands for whatever the shell's own lists name; such an option is accepted but changes
// nothing in the result.
enum class Option { Help, Version, Record, Play, TakeOver, At, Speed, Paused, Export, Fps, Until, Scale, Toolkit };

struct Known {
    std::string_view name;
    Option option;
    bool takesValue;
};

// The count has to match the rows: a spare entry would have an empty name and mean Help, and
// lookUp() would find it for a word such as "--=x".
constexpr std::array<Known, 14> Table{{
    {"h", Option::Help, false},
    {"help", Option::Help, false},
    {"v", Option::Version, false},
    {"version", Option::Version, false},
    {"record", Option::Record, true},
    {"play", Option::Play, true},
    {"take-over", Option::TakeOver, true},
    {"at", Option::At, true},
    {"speed", Option::Speed, true},
    {"paused", Option::Paused, false},
    {"export", Option::Export, true},
    {"fps", Option::Fps, true},
    {"until", Option::Until, true},
    {"scale", Option::Scale, true},
}};

// The program's own names come first, so a toolkit option of the same name is never reached. For a
// toolkit option the result's name is a view of the caller's word, valid only as long as that word
// is.
std::optional<Known> lookUp(std::string_view name, const ToolkitOptions& toolkit) {
    for (const Known& known : Table) {
        if (known.name == name) return known;
    }
    const auto among = [&](const std::vector<std::string_view>& names) {
        return std::find(names.begin(), names.end(), name) != names.end();
    };
    if (among(toolkit.withValue)) return Known{name, Option::Toolkit, true};
    if (among(toolkit.flags)) return Known{name, Option::Toolkit, false};
    return std::nullopt;
}

// A number written in decimal, with an exponent if need be, spaces around
// it allowed and nothing else in the word.
std::optional<double> number(std::string_view word) {
    // Compared character by character, so that the result depends neither on the locale nor on
    // whether char is signed.
    const auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v'; };
    while (!word.empty() && blank(word.front())) word.remove_prefix(1);
    while (!word.empty() && blank(word.back())) word.remove_suffix(1);
    // std::from_chars takes no leading plus, so one is dropped here. "+-5" keeps its plus and is
    // therefore refused instead of being read as -5.
    if (word.size() > 1 && word.front() == '+' && word[1] != '-') word.remove_prefix(1);
    double value = 0;
    const auto [end, error] = std::from_chars(word.data(), word.data() + word.size(), value);
    // The whole word must be used up: "2x" stops at the x and is refused, and "1e999" fails as out
    // of range. "inf" and "nan" do parse, so callers have to rule them out themselves.
    if (word.empty() || error != std::errc() || end != word.data() + word.size()) return std::nullopt;
    return value;
}

// Skips one-letter names so that messages show the long form. An option without a row in the table
// gives an empty string.
std::string named(Option option) {
    for (const Known& known : Table) {
        if (known.option == option && known.name.size() > 1) return "--" + std::string(known.name);
    }
    return {};
}

// --export OUT and its own options: a file to export and nothing to play,
// record or take over besides; a name of a known format; a rate that
// format takes; a scale and an end that can be drawn.
std::optional<Said> readExport(Options& options, bool record, bool takeOver, bool paused,
                               const std::optional<std::string>& fps, const std::optional<std::string>& until,
                               const std::optional<std::string>& scale) {
    if (options.exportPath.empty()) return unreadable("--export needs a file name");
    if (record) return unreadable("--export cannot go with --record");
    if (takeOver) return unreadable("--export cannot go with --take-over");
    if (paused) return unreadable("--export cannot go with --paused");
    // Counts --play values and bare FILE words together, since both end up in playPaths.
    if (options.playPaths.size() != 1) return unreadable("--export takes one recording to export");
    const std::optional<player::ExportFormat> format = player::exportFormatOf(options.exportPath);
    if (!format) {
        return unreadable("--export makes a file whose name ends in " + std::string(player::exportExtensions()) +
                          ", not '" + options.exportPath + "'");
    }
    options.exportFormat = *format;
    // The format's default rate stands unless --fps replaces it below.
    options.exportRate = player::defaultExportRate(*format);
    if (fps) {
        const std::optional<double> rate = number(*fps);
        // These tests must precede the cast to int, which is undefined for values out of range.
        // NaN differs from its own floor and is caught by the second test; infinity equals its
        // floor and is caught by the limit.
        if (!rate || *rate != std::floor(*rate) || std::abs(*rate) > 1e6) {
            return unreadable("--fps takes whole frames a second, not '" + *fps + "'");
        }
        options.exportRate = static_cast<int>(*rate);
        if (const auto problem = player::rateProblem(*format, options.exportRate)) return unreadable(*problem);
    }
    if (scale) {
        const std::optional<double> times = number(*scale);
        if (!times || player::scaleProblem(*times)) return unreadable("--scale takes 0.25 to 8, not '" + *scale + "'");
        options.exportScale = *times;
    }
    if (until) {
        const std::optional<double> seconds = number(*until);
        // Written as a negated >= so that NaN, for which every such comparison is false, is
        // refused too.
        if (!seconds || !(*seconds >= 0) || std::isinf(*seconds)) {
            return unreadable("--until takes seconds of 0 or more, not '" + *until + "'");
        }
        options.exportUntilSeconds = *seconds;
    }
    return std::nullopt;
}

// Starts from fresh Options, so nothing read before the problem reaches the caller.
Options ending(Said said) {
    Options options;
    options.exit = std::move(said);
    return options;
}

}  // namespace

// When an option with a value is repeated, the last one wins, except for --play, which adds a
// recording each time. An unreadable word ends the reading even when --help came before it.
Options readOptions(const std::vector<std::string>& arguments, const ToolkitOptions& toolkit) {
    bool help = false, version = false, record = false, play = false, files = false, paused = false;
    std::optional<std::string> at, speed, fps, until, scale;
    bool exporting = false;
    bool emptyPlay = false, takeOver = false;
    Options options;
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        const std::string& word = arguments[i];
        if (word == "--") {
            options.playPaths.insert(options.playPaths.end(), arguments.begin() + static_cast<std::ptrdiff_t>(i) + 1,
                                     arguments.end());
            // A closing "--" with nothing after it names no file, so it does not clash with
            // --record or --take-over.
            files = files || i + 1 < arguments.size();
            break;
        }
        // A lone "-" is a name, as any word that is not an option.
        if (word.size() < 2 || word[0] != '-') {
            options.playPaths.push_back(word);
            files = true;
            continue;
        }
        // For "--speed=2" the body is "speed=2" and the name ends at index 5. Only the first "="
        // separates, so "--record=a=b" names the file "a=b".
        const std::string_view body = std::string_view(word).substr(word[1] == '-' ? 2 : 1);
        const std::size_t equals = body.find('=');
        const std::optional<Known> known = lookUp(body.substr(0, equals), toolkit);
        if (!known) return ending(unreadable("Unknown option '" + std::string(body.substr(0, equals)) + "'."));
        std::string value;
        if (!known->takesValue) {
            if (equals != std::string_view::npos) {
                return ending(unreadable("Unexpected value after '" + word.substr(0, word.find('=')) + "'."));
            }
        } else if (equals != std::string_view::npos) {
            value = std::string(body.substr(equals + 1));
        } else if (i + 1 < arguments.size()) {
            // Takes the next word whatever it looks like, even one starting with a dash, and steps
            // past it so that it is not read again.
            value = arguments[++i];
        } else {
            return ending(unreadable("Missing value after '" + word + "'."));
        }
        switch (known->option) {
            case Option::Help: help = true; break;
            case Option::Version: version = true; break;
            case Option::Record:
                record = true;
                options.recordPath = value;
                break;
            case Option::Play:
                play = true;
                // Remembers an empty name even if a later --play gives a proper one.
                emptyPlay = emptyPlay || value.empty();
                options.playPaths.push_back(value);
                break;
            case Option::TakeOver:
                takeOver = true;
                options.takeOverPath = value;
                break;
            case Option::At: at = value; break;
            case Option::Speed: speed = value; break;
            case Option::Paused: paused = true; break;
            case Option::Export:
                exporting = true;
                options.exportPath = value;
                break;
            case Option::Fps: fps = value; break;
            case Option::Until: until = value; break;
            case Option::Scale: scale = value; break;
            // Its value has already been consumed above, which keeps it from being taken for a
            // FILE.
            case Option::Toolkit: break;
        }
    }

    // Help comes before version, and both before the conflicts below, so "--help --play a --record
    // b" still shows the help.
    if (help) return ending(command_line::help());
    if (version) return ending(command_line::version());
    if (record && options.recordPath.empty()) return ending(unreadable("--record needs a file name"));
    if (record && play) return ending(unreadable("--play and --record cannot go together"));
    if (emptyPlay) return ending(unreadable("--play needs a file name"));
    if (record && files) return ending(unreadable("--record cannot go with a recording to play"));
    if (takeOver && options.takeOverPath.empty()) return ending(unreadable("--take-over needs a file name"));
    if (takeOver && (play || files)) return ending(unreadable("--take-over cannot go with a recording to play"));
    if (!exporting) {
        for (const auto& [given, option] : {std::pair{fps.has_value(), Option::Fps}, {until.has_value(), Option::Until},
                                            {scale.has_value(), Option::Scale}}) {
            if (given) return ending(unreadable(named(option) + " goes with --export"));
        }
    } else if (const std::optional<Said> wrong = readExport(options, record, takeOver, paused, fps, until, scale)) {
        return ending(*wrong);
    }
    // --at is exempt with --take-over, but --speed and --paused are not. An export always has its
    // one path by now and skips this.
    if (options.playPaths.empty()) {
        for (const auto& [given, option] :
             {std::pair{at.has_value() && !takeOver, Option::At}, {speed.has_value(), Option::Speed}, {paused, Option::Paused}}) {
            if (given) {
                return ending(unreadable(named(option) + (option == Option::At ? " goes with --play, a FILE or --take-over"
                                                                                : " goes with --play or a FILE")));
            }
        }
    }
    if (at) {
        const std::optional<double> seconds = number(*at);
        if (!seconds || !(*seconds >= 0) || std::isinf(*seconds)) {
            return ending(unreadable("--at takes seconds of 0 or more, not '" + *at + "'"));
        }
        options.start.atSeconds = *seconds;
        if (takeOver) options.takeOverAtSeconds = *seconds;
        // Equal times pass: only an end before the start is refused. `until` is certain to hold a
        // value here, as exportUntilSeconds is set from nothing else.
        if (options.exportUntilSeconds && *options.exportUntilSeconds < *seconds) {
            return ending(unreadable("--until " + *until + " is before --at " + *at));
        }
    }
    if (speed) {
        const std::optional<double> times = number(*speed);
        const auto& speeds = player::Playback::Speeds;
        // Values are compared, not spellings, so "2", "2.0" and "2e0" are treated alike. NaN
        // equals no entry and is refused.
        if (!times || std::find(speeds.begin(), speeds.end(), *times) == speeds.end()) {
            return ending(unreadable("--speed takes 0.25, 0.5, 1, 2, 4, 8 or 16, not '" + *speed + "'"));
        }
        options.start.speed = *times;
    }
    options.start.paused = paused;
    return options;
}

}  // namespace kullerfeld::command_line
