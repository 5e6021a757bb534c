/*
 * Writes the whole playfield state as one line of JSON. dumpJson opens a JsonLine on its string
 * and passes it one field after another, and that sequence of calls fixes the order of the keys.
 * The constructor and destructor of JsonLine write the braces, so the object is complete only once
 * the writer is gone.
 */
#include "dump.h"

#include <charconv>

namespace kullerfeld::replay {

namespace {

// Not copyable, since a second destructor would append a second closing brace. Keys go out
// unescaped, so they must hold no quote or backslash.
class JsonLine {
public:
    explicit JsonLine(std::string& out) : out_(out) { out_ += '{'; }
    ~JsonLine() { out_ += '}'; }
    JsonLine(const JsonLine&) = delete;
    JsonLine& operator=(const JsonLine&) = delete;

    template <typename T>
    void field(const char* key, T value) {
        key_(key);
        number(value);
    }

    void field(const char* key, const Rect& r) {
        key_(key);
        array(std::array<float, 4>{r.Left, r.Top, r.Width, r.Height});
    }

    void field(const char* key, const std::array<float, 5>& values) {
        key_(key);
        array(values);
    }

private:
    void key_(const char* key) {
        // The comma goes in front of every key but the first, so none trails before the closing
        // brace.
        if (!first_) out_ += ',';
        first_ = false;
        out_ += '"';
        out_ += key;
        out_ += "\":";
    }

    template <typename T>
    void number(T value) {
        // Shortest form that reads back to the same value of the same type.
        char buffer[32];
        // The type matters: 0.1f comes out as 0.1, but widened to double it would be
        // 0.10000000149011612.
        const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
        out_.append(buffer, result.ptr);
    }

    template <typename Values>
    void array(const Values& values) {
        out_ += '[';
        bool firstItem = true;
        for (float v : values) {
            if (!firstItem) out_ += ',';
            firstItem = false;
            number(v);
        }
        out_ += ']';
    }

    std::string& out_;
    bool first_ = true;
};

}  // namespace

std::string dumpJson(const Playfield& pf) {
    std::string out;
    {
        // The inner block ends the writer before the return; otherwise the closing brace could be
        // added after the string had been moved out.
        JsonLine j(out);
        j.field("ClientWidth", pf.ClientWidth);
        j.field("ClientHeight", pf.ClientHeight);
        j.field("OuterWidth", pf.OuterWidth);
        j.field("OuterHeight", pf.OuterHeight);
        j.field("Ball", pf.Ball);
        j.field("Hind1", pf.hind(1));
        j.field("Hind2", pf.hind(2));
        j.field("Hind3", pf.hind(3));
        j.field("Hind4", pf.hind(4));
        j.field("Hind5", pf.hind(5));
        j.field("Slid", pf.Slid);
        j.field("Value", pf.Value);
        j.field("Pointer", static_cast<int>(pf.Pointer));
        j.field("SpeedX", pf.SpeedX);
        j.field("SpeedY", pf.SpeedY);
        j.field("DragIndex", pf.DragIndex);
        j.field("SizeMode", pf.SizeMode);
        j.field("SizeX", pf.SizeX);
        j.field("SizeY", pf.SizeY);
        j.field("DragX", pf.DragX);
        j.field("DragY", pf.DragY);
        j.field("PointerX", pf.PointerX);
        j.field("PointerY", pf.PointerY);
    }
    return out;
}

}  // namespace kullerfeld::replay
