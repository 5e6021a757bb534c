/*
 * Splits a script line into words, reads it into a Line and runs that against a Playfield, ending
 * a script at the first line that fails. Reading does not touch the playfield; the values of a
 * `set` are parsed only as it runs, so runLine needs the same text that readLine was given.
 * Failures travel as exceptions up to Session::line, which turns them into a message and an exit
 * status. Words and Line hold views into the caller's text, which must outlive them.
 */
#include "script/script.h"

#include <array>
#include <istream>
#include <limits>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "playfield/layout.h"
#include "playfield/single.h"
#include "script/dump.h"
#include "script/expect.h"
#include "script/fields.h"
#include "script/line_error.h"
#include "script/number.h"

namespace kullerfeld::replay {

namespace {

std::vector<std::string_view> splitWords(std::string_view line) {
    std::vector<std::string_view> words;
    // Room for the longest event line at once: growing word by word took
    // four allocations a line, most of a long recording's reading.
    words.reserve(8);
    std::size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && (line[i] == ' ' || line[i] == '\t')) ++i;
        const std::size_t start = i;
        while (i < line.size() && line[i] != ' ' && line[i] != '\t') ++i;
        // Blanks at the end of a line leave start at its end, and no empty word is added: "tick 5
        // " gives two words, a blank line none.
        if (i > start) words.push_back(line.substr(start, i - start));
    }
    return words;
}

using script::Event;

// The words of one line and how its numbers are read.
class Words {
public:
    explicit Words(const std::vector<std::string_view>& words) : words_(words) {}

    std::string_view command() const { return words_[0]; }
    // Needs at least the command word: with none, the subtraction would wrap around to a huge
    // count. readLine returns on a blank line before it builds a Words.
    std::size_t argCount() const { return words_.size() - 1; }
    std::string_view arg(std::size_t i) const { return words_[i + 1]; }
    // Argument `from` must exist, so the count is checked first; the arguments after it follow in
    // memory.
    const std::string_view* args(std::size_t from) const { return &words_[from + 1]; }

    void expectArgs(std::size_t count) const {
        if (argCount() < count) throw LineError{std::string(command()) + ": missing value"};
        if (argCount() > count) {
            throw LineError{std::string(command()) + ": unexpected " + quoted(arg(count))};
        }
    }

    float single(std::size_t i) const { return take(parseSingle(arg(i)), arg(i)); }
    std::int64_t whole(std::size_t i, std::int64_t low, std::int64_t high) const {
        return take(parseWhole(arg(i), low, high), arg(i));
    }
    template <typename Int>
    Int whole(std::size_t i) const {
        // The type's own limits are the bounds, so the cast loses nothing: 40000 for a
        // std::int16_t is reported as out of range instead of wrapping to -25536.
        return static_cast<Int>(whole(i, std::numeric_limits<Int>::min(), std::numeric_limits<Int>::max()));
    }

    // W H, or W H OW OH from argument `first` on, each 0 or more.
    std::array<float, 4> sizes(std::size_t first, std::string_view context) const {
        std::array<float, 4> size{};
        // Runs over all the arguments left and has only four places to fill, so callers check the
        // count beforehand. When two are given, the last two places stay 0.
        for (std::size_t i = 0; first + i < argCount(); ++i) size[i] = readSize(arg(first + i), context);
        return size;
    }

private:
    template <typename T>
    static T take(Parsed<T> parsed, std::string_view word) {
        if (!parsed) throw LineError{std::string(parsed.error) + ": " + quoted(word)};
        return parsed.value;
    }

    const std::vector<std::string_view>& words_;
};

Event tick(const Words& w, const Options& options) {
    if (w.argCount() == 0) return Event::tickBatch(1);
    w.expectArgs(1);
    // The grammar is that of parseWhole, so "1e3" is a thousand ticks, and 0 is accepted. A run's
    // own limit is checked separately, with its own message.
    const auto count = static_cast<std::uint64_t>(w.whole(0, 0, 1'000'000'000'000));
    if (count > options.maxTicks) throw LineError{"tick: count above this run's limit"};
    return Event::tickBatch(count);
}

// X Y [BUTTON SHIFT]: the left button, no modifier keys, unless given.
Event pointer(const Words& w, Event::Kind kind) {
    // Two or four arguments pass; none, one or three are a missing value, and with five or more
    // the fifth is reported as unexpected.
    if (w.argCount() != 2) w.expectArgs(4);
    const float x = w.single(0);
    const float y = w.single(1);
    std::int16_t button = 1;
    std::int16_t shift = 0;
    if (w.argCount() == 4) {
        button = w.whole<std::int16_t>(2);
        shift = w.whole<std::int16_t>(3);
    }
    return Event::pointer(kind, button, shift, x, y);
}

Event slider(const Words& w) {
    w.expectArgs(1);
    return Event::slider(static_cast<std::int32_t>(w.whole(0, design::SlidMin, design::SlidMax)));
}

Event window(const Words& w) {
    if (w.argCount() != 2) w.expectArgs(4);
    const std::array<float, 4> size = w.sizes(0, "window");
    return Event::window(w.argCount() == 2 ? withDesignFrame(size[0], size[1])
                                           : WindowSizes{size[0], size[1], size[2], size[3]});
}

Line eventLine(const Event& event) {
    Line line;
    line.kind = Line::Kind::Event;
    line.event = event;
    return line;
}

Line commandLine(Line::Kind kind) {
    Line line;
    line.kind = kind;
    return line;
}

}  // namespace

std::string_view withoutCarriageReturn(std::string_view text) {
    if (!text.empty() && text.back() == '\r') text.remove_suffix(1);
    return text;
}

Line readLine(std::string_view text, const Options& options) {
    const auto words = splitWords(text);
    // A word is at least one character long, so front() has something to read. '#' starts a
    // comment only at the first word: in "tick 5 # x" it is an unexpected argument.
    if (words.empty() || words[0].front() == '#') return {};
    const Words w(words);
    const std::string_view command = w.command();
    if (command == "expect") {
        Line line = commandLine(Line::Kind::Expect);
        // Only blanks can stand before the command, so the first "expect" found is the command
        // itself, and 6 is its length. The object is cut from the text and not from the words
        // because it may contain blanks.
        line.json = text.substr(text.find("expect") + 6);
        return line;
    }
    if (command == "tick") return eventLine(tick(w, options));
    if (command == "slider") return eventLine(slider(w));
    if (command == "window") return eventLine(window(w));
    if (command == "set") return commandLine(Line::Kind::Set);
    if (command == "dump") {
        w.expectArgs(0);
        return commandLine(Line::Kind::Dump);
    }
    if (command == "down") return eventLine(pointer(w, Event::Kind::Down));
    if (command == "move") return eventLine(pointer(w, Event::Kind::Move));
    if (command == "up") return eventLine(pointer(w, Event::Kind::Up));
    if (command == "dblclick") {
        w.expectArgs(0);
        return eventLine(Event::dblClick());
    }
    throw LineError{"unknown command " + quoted(command)};
}

void runSet(Playfield& pf, std::string_view text) {
    const auto words = splitWords(text);
    const Words w(words);
    if (w.argCount() == 0) throw LineError{"set: missing name"};
    const std::string_view name = w.arg(0);
    const std::string context = "set " + std::string(name);
    if (name == "DragX" || name == "DragY") {
        // One obstacle's value: its number 1..5, then the number.
        w.expectArgs(3);
        const auto k = static_cast<int>(w.whole(1, 1, design::ObstacleCount));
        (name == "DragX" ? pf.dragX(k) : pf.dragY(k)) = w.single(2);
    } else if (name == "Window") {
        w.expectArgs(5);
        // All four sizes are read before any is stored, so a bad last one leaves the playfield as
        // it was.
        const std::array<float, 4> size = w.sizes(1, context);
        WindowSizes{size[0], size[1], size[2], size[3]}.storeIn(pf);
    } else {
        // Every other field of the dump but the window's sizes, which are
        // set together.
        const auto key = fieldNamed(name);
        // Relies on the order of DumpKey: every key up to and including OuterHeight is refused
        // here, so a settable field has to come after it.
        if (!key || *key <= script::DumpKey::OuterHeight) {
            throw LineError{"set: unknown name " + quoted(name)};
        }
        // The name counts as an argument too: a field of two values needs three. This check also
        // ensures that the words readField is pointed at exist.
        w.expectArgs(1 + valueCount(*key));
        readField(pf, *key, w.args(1), context);
    }
}

void runLine(Playfield& pf, const Line& line, std::string_view text, std::ostream& out) {
    switch (line.kind) {
        case Line::Kind::Blank: return;
        case Line::Kind::Event: return script::run(pf, line.event);
        case Line::Kind::Set: return runSet(pf, text);
        case Line::Kind::Dump: out << script::dumpJson(pf) << '\n'; return;
        case Line::Kind::Expect: return expect(pf, line.json);
    }
}

std::string badLineMessage(std::uint64_t number, std::string_view what) {
    return std::string(ToolName) + "line " + std::to_string(number) + ": " + std::string(what);
}

std::string failedExpectMessage(std::uint64_t number, std::string_view what) {
    return badLineMessage(number, "expect: " + std::string(what));
}

std::string overflowMessage(std::uint64_t number) {
    return badLineMessage(number, "a sum leaves the range of single precision; the run stops here");
}

// A Recorder without a given start takes its first sizes from startedPlayfield() as well, so its
// recording needs no `set Window` until the sizes differ from these.
Session::Session(const Options& options) : pf_(startedPlayfield()), options_(options) {}

ExitStatus Session::line(std::string_view text, std::uint64_t number, std::ostream& out, std::ostream& err) {
    // Must come before reading: splitWords breaks only at spaces and tabs, so a carriage return
    // left on "dump" would make it an unknown command.
    text = withoutCarriageReturn(text);
    try {
        runLine(pf_, readLine(text, options_), text, out);
    } catch (const LineError& e) {
        err << badLineMessage(number, e.what) << '\n';
        return BadInput;
    } catch (const ExpectationFailed& e) {
        err << failedExpectMessage(number, e.what) << '\n';
        return ExpectFailed;
    } catch (const SingleOverflow&) {
        err << overflowMessage(number) << '\n';
        return OutOfRange;
    }
    return Completed;
}

ExitStatus run(std::istream& script, std::ostream& out, std::ostream& err, const Options& options) {
    Session session(options);
    std::string line;
    // Blank lines and comments are counted too, so the number in a message is the line's place in
    // the script. An empty script ends as Completed.
    for (std::uint64_t number = 1; std::getline(script, line); ++number) {
        const ExitStatus status = session.line(line, number, out, err);
        if (status != Completed) return status;
    }
    return Completed;
}

}  // namespace kullerfeld::replay
