/*
 * Runs a replay script against one playfield, line by line. run reads the lines and passes them to
 * a Session, which keeps the playfield between them, skips blank lines and comments, and gives
 * each remaining line to a fresh Interpreter. Most commands check their arguments and hand an
 * Event to script::run; set writes fields directly, while dump and expect just read the state.
 * Errors travel as exceptions up to Session::line, which turns them into a message with the line
 * number and an exit status, and the first status other than Completed ends the run.
 */
#include "script.h"

#include <array>
#include <istream>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "expect.h"
#include "fields.h"
#include "line_error.h"
#include "number.h"
#include "playfield/layout.h"
#include "playfield/single.h"
#include "script/dump.h"
#include "script/event.h"

namespace kullerfeld::replay {

namespace {

// The words are views into the line, so the line must outlive them. Runs of blanks give no empty
// words: "tick  5 " becomes "tick" and "5".
std::vector<std::string_view> splitWords(std::string_view line) {
    std::vector<std::string_view> words;
    std::size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && (line[i] == ' ' || line[i] == '\t')) ++i;
        const std::size_t start = i;
        while (i < line.size() && line[i] != ' ' && line[i] != '\t') ++i;
        if (i > start) words.push_back(line.substr(start, i - start));
    }
    return words;
}

using script::Event;

// Runs the lines of one session on its playfield.
class Interpreter {
public:
    Interpreter(Playfield& pf, std::ostream& out, const Options& options) : pf_(pf), out_(out), options_(options) {}

    // Throws LineError for a line that cannot be read, ExpectationFailed
    // for an `expect` that does not hold.
    void execute(std::string_view line, const std::vector<std::string_view>& words) {
        // The argument helpers below read through this pointer, so it has to be set before any
        // command runs.
        words_ = &words;
        const std::string_view command = words[0];
        // expect gets the rest of the raw line, since its JSON may contain blanks that the split
        // into words would break up. Just blanks can precede the command, so the first "expect"
        // found is the command itself, and 6 is its length.
        if (command == "expect") return expect(pf_, line.substr(line.find("expect") + 6));
        if (command == "tick") return tick();
        if (command == "slider") return slider();
        if (command == "window") return window();
        if (command == "set") return set();
        if (command == "dump") return dump();
        if (command == "down") return pointer(Event::Kind::Down);
        if (command == "move") return pointer(Event::Kind::Move);
        if (command == "up") return pointer(Event::Kind::Up);
        if (command == "dblclick") {
            expectArgs(0);
            return script::run(pf_, Event::dblClick());
        }
        throw LineError{"unknown command \"" + std::string(command) + "\""};
    }

private:
    // Arguments are counted without the command: in "set Value 5" there are two, and arg(0) is
    // "Value".
    std::size_t argCount() const { return words_->size() - 1; }
    std::string_view arg(std::size_t i) const { return (*words_)[i + 1]; }

    // Too many arguments are reported by the first one in excess: "slider 5 6" complains about
    // "6".
    void expectArgs(std::size_t count) const {
        if (argCount() < count) throw LineError{std::string((*words_)[0]) + ": missing value"};
        if (argCount() > count) {
            throw LineError{std::string((*words_)[0]) + ": unexpected \"" + std::string(arg(count)) + "\""};
        }
    }

    template <typename T>
    static T take(Parsed<T> parsed, std::string_view word) {
        if (!parsed) throw LineError{std::string(parsed.error) + ": \"" + std::string(word) + "\""};
        return parsed.value;
    }

    float single(std::size_t i) const { return take(parseSingle(arg(i)), arg(i)); }
    std::int64_t whole(std::size_t i, std::int64_t low, std::int64_t high) const {
        return take(parseWhole(arg(i), low, high), arg(i));
    }
    template <typename Int>
    Int whole(std::size_t i) const {
        return static_cast<Int>(whole(i, std::numeric_limits<Int>::min(), std::numeric_limits<Int>::max()));
    }

    void tick() {
        if (argCount() == 0) return script::run(pf_, Event::tickBatch(1));
        expectArgs(1);
        // Two limits apply: a count outside 0 to 10^12 fails as a number, and one within it may
        // still exceed this run's own limit. A count of 0 is accepted.
        const auto count = static_cast<std::uint64_t>(whole(0, 0, 1'000'000'000'000));
        if (count > options_.maxTicks) throw LineError{"tick: count above this run's limit"};
        script::run(pf_, Event::tickBatch(count));
    }

    // X Y [BUTTON SHIFT]: the left button, no modifier keys, unless given.
    void pointer(Event::Kind kind) {
        // Two arguments pass, and any other count is measured against four, so "down 10 20 1"
        // fails with a missing value.
        if (argCount() != 2) expectArgs(4);
        const float x = single(0);
        const float y = single(1);
        std::int16_t button = 1;
        std::int16_t shift = 0;
        if (argCount() == 4) {
            button = whole<std::int16_t>(2);
            shift = whole<std::int16_t>(3);
        }
        script::run(pf_, Event::pointer(kind, button, shift, x, y));
    }

    void slider() {
        expectArgs(1);
        script::run(pf_, Event::slider(static_cast<std::int32_t>(whole(0, design::SlidMin, design::SlidMax))));
    }

    // W H, or W H OW OH from word `first` on, each 0 or more.
    std::array<float, 4> sizes(std::size_t first, std::string_view context) const {
        // The caller must have checked the argument count, because at most four words may remain
        // from `first` on. Places without a word stay 0: "window 300 200" gives 300, 200, 0, 0.
        std::array<float, 4> size{};
        for (std::size_t i = 0; first + i < argCount(); ++i) size[i] = readSize(arg(first + i), context);
        return size;
    }

    void window() {
        if (argCount() != 2) expectArgs(4);
        const std::array<float, 4> size = sizes(0, "window");
        script::run(pf_, Event::window(argCount() == 2 ? withDesignFrame(size[0], size[1])
                                                       : WindowSizes{size[0], size[1], size[2], size[3]}));
    }

    void set() {
        if (argCount() == 0) throw LineError{"set: missing name"};
        const std::string_view name = arg(0);
        const std::string context = "set " + std::string(name);
        if (name == "DragX" || name == "DragY") {
            // One obstacle's value: its number 1..5, then the number.
            expectArgs(3);
            const auto k = static_cast<int>(whole(1, 1, design::ObstacleCount));
            (name == "DragX" ? pf_.dragX(k) : pf_.dragY(k)) = single(2);
        } else if (name == "Window") {
            // The name counts as an argument too, hence five for four sizes, which start at
            // argument 1.
            expectArgs(5);
            const std::array<float, 4> size = sizes(1, context);
            WindowSizes{size[0], size[1], size[2], size[3]}.storeIn(pf_);
        } else {
            // Every other field of the dump but the window's sizes, which
            // are set together.
            const auto key = fieldNamed(name);
            // Relies on the window's sizes coming first in DumpKey, up to OuterHeight: any key
            // placed before that one would be refused here as unknown.
            if (!key || *key <= script::DumpKey::OuterHeight) {
                throw LineError{"set: unknown name \"" + std::string(name) + "\""};
            }
            expectArgs(1 + valueCount(*key));
            // Word 0 is "set" and word 1 the name, so the values start at word 2. readField gets a
            // bare pointer without a length, so the count must be checked first.
            readField(pf_, *key, &(*words_)[2], context);
        }
    }

    void dump() {
        expectArgs(0);
        out_ << script::dumpJson(pf_) << '\n';
    }

    Playfield& pf_;
    std::ostream& out_;
    const Options& options_;
    const std::vector<std::string_view>* words_ = nullptr;
};

}  // namespace

Session::Session(const Options& options) : pf_(startedPlayfield()), options_(options) {}

ExitStatus Session::line(std::string_view text, std::uint64_t number, std::ostream& out, std::ostream& err) {
    // Lets a script with Windows line ends run unchanged; otherwise the '\r' would stick to the
    // last word.
    if (!text.empty() && text.back() == '\r') text.remove_suffix(1);
    const auto words = splitWords(text);
    // "#" marks a comment only at the start of the first word. After a command it is an ordinary
    // argument, so "tick 5 # five" is an error.
    if (words.empty() || words[0].front() == '#') return Completed;
    try {
        Interpreter(pf_, out, options_).execute(text, words);
    } catch (const LineError& e) {
        err << "kullerfeld-replay: line " << number << ": " << e.what << '\n';
        return BadInput;
    } catch (const ExpectationFailed& e) {
        err << "kullerfeld-replay: line " << number << ": expect: " << e.what << '\n';
        return ExpectFailed;
    } catch (const SingleOverflow&) {
        // Ends the run with a status of its own, apart from bad input and a failed expect.
        err << "kullerfeld-replay: line " << number
            << ": a sum leaves the range of single precision; the run stops here\n";
        return OutOfRange;
    }
    return Completed;
}

ExitStatus run(std::istream& script, std::ostream& out, std::ostream& err, const Options& options) {
    Session session(options);
    std::string line;
    // Blank lines and comments are counted too, so the number in a message is the line's place in
    // the script.
    for (std::uint64_t number = 1; std::getline(script, line); ++number) {
        const ExitStatus status = session.line(line, number, out, err);
        if (status != Completed) return status;
    }
    return Completed;
}

}  // namespace kullerfeld::replay
