#include "script/dump.h"

#include <cmath>
#include <fmt/compile.h>
#include <fmt/format.h>
#include <iterator>

namespace kullerfeld::script {

namespace {

// fmt's shortest form: every build of the program, native or WebAssembly,
// prints a number the same way. The format is compiled, so that no locale
// and no format-string reader come along.
// Formatted on the stack and appended in one piece: the recorder writes
// two of these for every pointer move.
template <typename T>
void appendShortest(std::string& out, T value) {
    char digits[32];  // the longest double, -2.2250738585072014e-308, is 24
    const char* end = fmt::format_to(digits, FMT_COMPILE("{}"), value);
    out.append(digits, static_cast<std::size_t>(end - digits));
}

// A field's numbers, as the dump lists them: a rectangle as four, DragX and
// DragY as five, everything else as one.
struct Numbers {
    // Five places hold the longest fields, DragX and DragY. Singles and 32-bit integers both fit a
    // double exactly, so nothing is lost by gathering them here.
    std::array<double, 5> value{};
    std::size_t count = 0;
    bool single = true;  // held in single precision, printed as such

    void add(double v) { value[count++] = v; }
    void add(float v) { add(static_cast<double>(v)); }
};

Numbers numbersOf(const Playfield& pf, DumpKey key) {
    Numbers n;
    const auto rect = [&](const Rect& r) {
        for (float v : {r.Left, r.Top, r.Width, r.Height}) n.add(v);
    };
    // Marks the field as not single precision. SpeedY comes this way too although it can hold a
    // fraction, which is why appendValue treats it apart.
    const auto whole = [&](double v) {
        n.single = false;
        n.add(v);
    };
    // Each key needs a case: without one the count stays 0, so the field would print as [] and
    // compare equal in every state.
    switch (key) {
        case DumpKey::ClientWidth: n.add(pf.ClientWidth); break;
        case DumpKey::ClientHeight: n.add(pf.ClientHeight); break;
        case DumpKey::OuterWidth: n.add(pf.OuterWidth); break;
        case DumpKey::OuterHeight: n.add(pf.OuterHeight); break;
        case DumpKey::Ball: rect(pf.Ball); break;
        case DumpKey::Hind1: rect(pf.hind(1)); break;
        case DumpKey::Hind2: rect(pf.hind(2)); break;
        case DumpKey::Hind3: rect(pf.hind(3)); break;
        case DumpKey::Hind4: rect(pf.hind(4)); break;
        case DumpKey::Hind5: rect(pf.hind(5)); break;
        case DumpKey::Slid: rect(pf.Slid); break;
        case DumpKey::Value: whole(pf.Value); break;
        case DumpKey::Pointer: whole(static_cast<int>(pf.Pointer)); break;
        case DumpKey::SpeedX: whole(pf.SpeedX); break;
        case DumpKey::SpeedY: whole(pf.SpeedY); break;
        case DumpKey::DragIndex: whole(pf.DragIndex); break;
        case DumpKey::SizeMode: whole(pf.SizeMode); break;
        case DumpKey::SizeX: n.add(pf.SizeX); break;
        case DumpKey::SizeY: n.add(pf.SizeY); break;
        case DumpKey::DragX:
            for (float v : pf.DragX) n.add(v);
            break;
        case DumpKey::DragY:
            for (float v : pf.DragY) n.add(v);
            break;
        case DumpKey::PointerX: n.add(pf.PointerX); break;
        case DumpKey::PointerY: n.add(pf.PointerY); break;
    }
    return n;
}

}  // namespace

bool printsAsInteger(float value) {
    return std::abs(value) <= 1e7F && value == std::trunc(value) && !(value == 0 && std::signbit(value));
}

void appendNumber(std::string& out, float value) {
    if (printsAsInteger(value)) return appendShortest(out, static_cast<std::int64_t>(value));
    appendShortest(out, value);
}
void appendNumber(std::string& out, double value) { appendShortest(out, value); }
void appendNumber(std::string& out, std::int64_t value) { appendShortest(out, value); }

void appendValue(std::string& out, const Playfield& pf, DumpKey key) {
    const Numbers n = numbersOf(pf, key);
    // This has to come before the integer branch, whose cast would cut a speed of 16.5 down to 16.
    if (key == DumpKey::SpeedY) return appendNumber(out, pf.SpeedY);
    if (!n.single) return appendNumber(out, static_cast<std::int64_t>(n.value[0]));
    // Narrowed back to float so that the shortest text is that of a single: 0.1 held as a single
    // prints as 0.1, where its widened double would need many more digits.
    if (n.count == 1) return appendNumber(out, static_cast<float>(n.value[0]));
    out += '[';
    for (std::size_t i = 0; i < n.count; ++i) {
        if (i > 0) out += ',';
        appendNumber(out, static_cast<float>(n.value[i]));
    }
    out += ']';
}

bool sameValue(const Playfield& a, const Playfield& b, DumpKey key) {
    // Compared as numbers: a stored -0 equals 0.
    const Numbers x = numbersOf(a, key);
    const Numbers y = numbersOf(b, key);
    // Both sides were gathered for the same key, so one count serves for both.
    for (std::size_t i = 0; i < x.count; ++i) {
        if (!(x.value[i] == y.value[i])) return false;
    }
    return true;
}

std::string dumpJson(const Playfield& pf) {
    std::string out;
    out.reserve(512);
    out += '{';
    for (std::size_t k = 0; k < DumpKeys.size(); ++k) {
        if (k > 0) out += ',';
        out += '"';
        out += DumpKeys[k];
        out += "\":";
        // The index doubles as the enum value, so DumpKeys and DumpKey must keep the same order;
        // otherwise a name would stand before another field's value.
        appendValue(out, pf, static_cast<DumpKey>(k));
    }
    out += '}';
    return out;
}

}  // namespace kullerfeld::script
