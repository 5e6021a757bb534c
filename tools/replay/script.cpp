#include "script.h"

#include <istream>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "dump.h"
#include "editing/pointer.h"
#include "number.h"
#include "motion/speed.h"
#include "motion/tick.h"
#include "playfield/layout.h"
#include "playfield/single.h"

namespace kullerfeld::replay {

namespace {

// What is wrong with a line; thrown out of a command, reported with its number.
struct LineError {
    std::string what;
};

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

class Interpreter {
public:
    Interpreter(std::ostream& out, const Options& options)
        : pf_(startedPlayfield()), out_(out), options_(options) {}

    void execute(const std::vector<std::string_view>& words) {
        words_ = &words;
        const std::string_view command = words[0];
        if (command == "tick") return tick();
        if (command == "slider") return slider();
        if (command == "window") return window();
        if (command == "set") return set();
        if (command == "dump") return dump();
        if (command == "down") return pointer(Form_MouseDown);
        if (command == "move") return pointer(Form_MouseMove);
        if (command == "up") return pointer(Form_MouseUp);
        if (command == "dblclick") {
            expectArgs(0);
            return Form_DblClick(pf_);
        }
        throw LineError{"unknown command \"" + std::string(command) + "\""};
    }

private:
    std::size_t argCount() const { return words_->size() - 1; }
    std::string_view arg(std::size_t i) const { return (*words_)[i + 1]; }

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
    double real(std::size_t i) const { return take(parseDouble(arg(i)), arg(i)); }
    std::int64_t whole(std::size_t i, std::int64_t low, std::int64_t high) const {
        return take(parseWhole(arg(i), low, high), arg(i));
    }
    template <typename Int>
    Int whole(std::size_t i) const {
        return static_cast<Int>(whole(i, std::numeric_limits<Int>::min(), std::numeric_limits<Int>::max()));
    }

    void tick() {
        if (argCount() == 0) return Timer1_Timer(pf_);
        expectArgs(1);
        const auto count = static_cast<std::uint64_t>(whole(0, 0, 1'000'000'000'000));
        if (count > options_.maxTicks) throw LineError{"tick: count above this run's limit"};
        for (std::uint64_t n = 0; n < count; ++n) Timer1_Timer(pf_);
    }

    using PointerHandler = void (*)(Playfield&, std::int16_t, std::int16_t, float, float);

    // X Y [BUTTON SHIFT]: the left button, no modifier keys, unless given.
    void pointer(PointerHandler handler) {
        if (argCount() != 2) expectArgs(4);
        const float x = single(0);
        const float y = single(1);
        std::int16_t button = 1;
        std::int16_t shift = 0;
        if (argCount() == 4) {
            button = whole<std::int16_t>(2);
            shift = whole<std::int16_t>(3);
        }
        handler(pf_, button, shift, x, y);
    }

    void slider() {
        expectArgs(1);
        const auto value = static_cast<std::int32_t>(whole(0, design::SlidMin, design::SlidMax));
        if (value == pf_.Value) return;
        pf_.Value = value;
        Slid_Change(pf_);
    }

    void window() {
        if (argCount() != 2) expectArgs(4);
        float size[4] = {};
        for (std::size_t i = 0; i < argCount(); ++i) {
            size[i] = single(i);
            if (size[i] < 0) throw LineError{"window: size below 0: \"" + std::string(arg(i)) + "\""};
        }
        pf_.ClientWidth = size[0];
        pf_.ClientHeight = size[1];
        if (argCount() == 2) {
            useDesignFrame(pf_);
        } else {
            pf_.OuterWidth = size[2];
            pf_.OuterHeight = size[3];
        }
        Form_Resize(pf_);
    }

    Rect rect() const {
        expectArgs(5);
        return {single(1), single(2), single(3), single(4)};
    }

    void set() {
        if (argCount() == 0) throw LineError{"set: missing name"};
        const std::string_view name = arg(0);
        if (name == "Ball") {
            pf_.Ball = rect();
        } else if (name.size() == 5 && name.substr(0, 4) == "Hind" && name[4] >= '1' && name[4] <= '5') {
            pf_.hind(name[4] - '0') = rect();
        } else if (name == "Slid") {
            pf_.Slid = rect();
        } else if (name == "SpeedX") {
            expectArgs(2);
            pf_.SpeedX = static_cast<std::int32_t>(whole(1, -2147483647, 2147483647));
        } else if (name == "SpeedY") {
            expectArgs(2);
            pf_.SpeedY = real(1);
        } else if (name == "DragIndex") {
            expectArgs(2);
            pf_.DragIndex = whole<std::int16_t>(1);
        } else if (name == "SizeMode") {
            expectArgs(2);
            pf_.SizeMode = whole<std::int16_t>(1);
        } else if (name == "SizeX" || name == "SizeY" || name == "PointerX" || name == "PointerY") {
            expectArgs(2);
            float& field = name == "SizeX" ? pf_.SizeX : name == "SizeY" ? pf_.SizeY
                         : name == "PointerX" ? pf_.PointerX : pf_.PointerY;
            field = single(1);
        } else if (name == "DragX" || name == "DragY") {
            expectArgs(3);
            const auto k = static_cast<int>(whole(1, 1, design::ObstacleCount));
            (name == "DragX" ? pf_.dragX(k) : pf_.dragY(k)) = single(2);
        } else if (name == "Pointer") {
            expectArgs(2);
            const auto code = whole(1, 0, 15);
            if (!isPointerShapeCode(code)) throw LineError{"set Pointer: not a pointer-shape code: \"" + std::string(arg(1)) + "\""};
            pf_.Pointer = static_cast<PointerShape>(code);
        } else if (name == "Value") {
            expectArgs(2);
            pf_.Value = static_cast<std::int32_t>(whole(1, design::SlidMin, design::SlidMax));
        } else {
            throw LineError{"set: unknown name \"" + std::string(name) + "\""};
        }
    }

    void dump() {
        expectArgs(0);
        out_ << dumpJson(pf_) << '\n';
    }

    Playfield pf_;
    std::ostream& out_;
    const Options& options_;
    const std::vector<std::string_view>* words_ = nullptr;
};

}  // namespace

ExitStatus run(std::istream& script, std::ostream& out, std::ostream& err, const Options& options) {
    Interpreter interpreter(out, options);
    std::string line;
    for (std::uint64_t number = 1; std::getline(script, line); ++number) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        const auto words = splitWords(line);
        if (words.empty() || words[0].front() == '#') continue;
        try {
            interpreter.execute(words);
        } catch (const LineError& e) {
            err << "kullerfeld-replay: line " << number << ": " << e.what << '\n';
            return BadInput;
        } catch (const SingleOverflow&) {
            err << "kullerfeld-replay: line " << number
                << ": a sum leaves the range of single precision; the run stops here\n";
            return OutOfRange;
        }
    }
    return Completed;
}

}  // namespace kullerfeld::replay
