/*
 * Applies one input event to the playfield, and writes the same event as a line of script text.
 * Both run and appendLine switch on the event's kind and use just the fields that belong to it, so
 * a change to a kind's fields has to be made in both. Numbers go out in dump.h's shortest form, so
 * that a line reads back to the values that were run.
 */
#include "script/event.h"

#include <fmt/compile.h>
#include <fmt/format.h>
#include <string>

#include "editing/pointer.h"
#include "motion/speed.h"
#include "motion/tick.h"
#include "playfield/layout.h"
#include "script/dump.h"

namespace kullerfeld::script {

void run(Playfield& pf, const Event& e) {
    switch (e.kind) {
        case Event::Kind::Ticks:
            return Timer1_Ticks(pf, e.ticks);
        case Event::Kind::Window:
            // Stored first: the resize handler is handed only the playfield.
            e.sizes.storeIn(pf);
            return Form_Resize(pf);
        case Event::Kind::Down: return Form_MouseDown(pf, e.button, e.shift, e.x, e.y);
        case Event::Kind::Move: return Form_MouseMove(pf, e.button, e.shift, e.x, e.y);
        case Event::Kind::Up: return Form_MouseUp(pf, e.button, e.shift, e.x, e.y);
        case Event::Kind::DblClick: return Form_DblClick(pf);
        case Event::Kind::Slider:
            // With Value already at 5, an event of 5 ends here and the change handler does not
            // run.
            if (e.value == pf.Value) return;
            pf.Value = e.value;
            return Slid_Change(pf);
    }
}

namespace {

void appendWords(std::string& out, std::initializer_list<float> numbers) {
    for (float n : numbers) {
        out += ' ';
        appendNumber(out, n);
    }
}

void appendSizes(std::string& out, const WindowSizes& s) {
    appendWords(out, {s.ClientWidth, s.ClientHeight, s.OuterWidth, s.OuterHeight});
}

}  // namespace

void appendLine(std::string& out, const Event& e) {
    const auto pointer = [&](const char* command) {
        // The recorder writes one of these for every move: where x and y
        // are whole, the line is formatted on the stack in one piece.
        if (printsAsInteger(e.x) && printsAsInteger(e.y)) {
            char line[64];  // "down -10000000 -10000000 -32768 -32768" is 38
            const char* end = fmt::format_to(line, FMT_COMPILE("{} {} {} {} {}"), command, static_cast<std::int64_t>(e.x),
                                             static_cast<std::int64_t>(e.y), e.button, e.shift);
            out.append(line, static_cast<std::size_t>(end - line));
            return;
        }
        // One coordinate that does not print as an integer is enough to come here: x 1500, y 22.5,
        // button 1 and shift 0 give "move 1500 22.5 1 0".
        out += command;
        appendWords(out, {e.x, e.y});
        out += ' ';
        // Widened explicitly: a 16-bit integer converts equally well to float, double and int64,
        // so the plain call would be ambiguous.
        appendNumber(out, std::int64_t{e.button});
        out += ' ';
        appendNumber(out, std::int64_t{e.shift});
    };
    switch (e.kind) {
        case Event::Kind::Ticks:
            out += "tick ";
            appendNumber(out, static_cast<std::int64_t>(e.ticks));
            return;
        case Event::Kind::Window:
            out += "window";
            appendSizes(out, e.sizes);
            return;
        case Event::Kind::Down: return pointer("down");
        case Event::Kind::Move: return pointer("move");
        case Event::Kind::Up: return pointer("up");
        case Event::Kind::DblClick: out += "dblclick"; return;
        case Event::Kind::Slider:
            out += "slider ";
            appendNumber(out, std::int64_t{e.value});
            return;
    }
}

void appendSetWindow(std::string& out, const WindowSizes& sizes) {
    out += "set Window";
    appendSizes(out, sizes);
}

}  // namespace kullerfeld::script
