/*
 * Checks a playfield against a JSON object that may name just some of its fields. ObjectReader
 * splits the text into members, whose numbers stay text until store converts them by the rules of
 * the field they belong to. expect stores them into a copy of the playfield and then compares the
 * given keys between copy and original. A text that cannot be read throws LineError, a differing
 * value ExpectationFailed; the playfield itself is never changed.
 */
#include "expect.h"

#include <array>
#include <limits>
#include <string>
#include <vector>

#include "line_error.h"
#include "number.h"
#include "playfield/pointer_shape.h"
#include "script/dump.h"

namespace kullerfeld::replay {

namespace {

using script::DumpKey;
using script::DumpKeys;

// A JSON object of numbers and arrays of numbers, read token by token; the
// numbers are kept as text for the field's own reading.
class ObjectReader {
public:
    explicit ObjectReader(std::string_view text) : text_(text) {}

    // The numbers are views into the text given to the reader: they may outlive the reader, but
    // not that text.
    struct Member {
        DumpKey key;
        std::vector<std::string_view> numbers;
        bool array = false;
    };

    // An empty object gives no members, so an expectation of {} holds for any state. After a comma
    // another member must follow, so {"SpeedX":1,} fails where the next key's quote is due.
    std::vector<Member> read() {
        std::vector<Member> members;
        take('{');
        if (peek() == '}') {
            ++at_;
        } else {
            for (;;) {
                members.push_back(member(members));
                const char next = peek();
                ++at_;
                if (next == '}') break;
                if (next != ',') fail("\",\" or \"}\" expected");
            }
        }
        if (peek() != '\0') fail("text after the object");
        return members;
    }

private:
    [[noreturn]] void fail(const std::string& what) const { throw LineError{"expect: " + what}; }

    // Skips blanks without consuming the character it returns. The end of the text reads as '\0',
    // which matches none of the expected marks, so an object that is cut short ends in an error
    // and not in a read past the end.
    char peek() {
        while (at_ < text_.size() && (text_[at_] == ' ' || text_[at_] == '\t')) ++at_;
        return at_ < text_.size() ? text_[at_] : '\0';
    }

    void take(char c) {
        if (peek() != c) fail(std::string("\"") + c + "\" expected");
        ++at_;
    }

    // Gets the members read so far, to refuse a key given twice.
    Member member(const std::vector<Member>& before) {
        take('"');
        const std::size_t end = text_.find('"', at_);
        if (end == std::string_view::npos) fail("unterminated key");
        const std::string_view name = text_.substr(at_, end - at_);
        at_ = end + 1;
        Member m{};
        std::size_t k = 0;
        while (k < DumpKeys.size() && name != DumpKeys[k]) ++k;
        if (k == DumpKeys.size()) fail("unknown key \"" + std::string(name) + "\"");
        // The index of the name in DumpKeys is taken as the enum value, so DumpKey and DumpKeys
        // must keep the same order.
        m.key = static_cast<DumpKey>(k);
        for (const Member& other : before) {
            if (other.key == m.key) fail("key \"" + std::string(name) + "\" given twice");
        }
        take(':');
        if (peek() == '[') {
            ++at_;
            m.array = true;
            // At least one number is read before "]" is looked for, so an empty array is refused
            // with "number expected".
            for (;;) {
                m.numbers.push_back(number());
                const char next = peek();
                ++at_;
                if (next == ']') break;
                if (next != ',') fail("\",\" or \"]\" expected");
            }
        } else {
            m.numbers.push_back(number());
        }
        return m;
    }

    // Takes everything up to a blank, comma or closing bracket without looking at the characters;
    // whether the word is a number is decided later, in store.
    std::string_view number() {
        peek();
        const std::size_t start = at_;
        while (at_ < text_.size() && std::string_view(" \t,]}").find(text_[at_]) == std::string_view::npos) ++at_;
        if (at_ == start) fail("number expected");
        return text_.substr(start, at_ - start);
    }

    std::string_view text_;
    std::size_t at_ = 0;
};

template <typename T>
T take(Parsed<T> parsed, DumpKey key, std::string_view word) {
    if (!parsed) {
        throw LineError{"expect: " + std::string(DumpKeys[static_cast<std::size_t>(key)]) + ": " + parsed.error +
                        ": \"" + std::string(word) + "\""};
    }
    return parsed.value;
}

// Stores a member's values into the playfield, read as `set` reads them.
void store(Playfield& pf, const ObjectReader::Member& m) {
    const std::string name = DumpKeys[static_cast<std::size_t>(m.key)];
    // Must run before any numbers are read by index. The form counts as well as the number of
    // values: "SpeedX":[5] holds one value but is refused, since a single value has to stand
    // without brackets.
    const auto count = [&](std::size_t n) {
        if (m.numbers.size() != n || m.array != (n > 1)) {
            throw LineError{"expect: " + name + ": " + (n > 1 ? "an array of " + std::to_string(n) + " numbers"
                                                             : std::string("one number")) + " expected"};
        }
    };
    const auto single = [&](std::size_t i) { return take(parseSingle(m.numbers[i]), m.key, m.numbers[i]); };
    const auto size = [&]() {
        count(1);
        const float v = single(0);
        if (v < 0) throw LineError{"expect: " + name + ": size below 0: \"" + std::string(m.numbers[0]) + "\""};
        return v;
    };
    const auto whole = [&](std::int64_t low, std::int64_t high) {
        count(1);
        return take(parseWhole(m.numbers[0], low, high), m.key, m.numbers[0]);
    };
    const auto rect = [&]() {
        count(4);
        // Braces evaluate their items from left to right, so of several bad numbers the first one
        // is reported.
        return Rect{single(0), single(1), single(2), single(3)};
    };
    const auto five = [&](std::array<float, 5>& values) {
        count(5);
        for (std::size_t i = 0; i < 5; ++i) values[i] = single(i);
    };
    constexpr auto i16min = std::numeric_limits<std::int16_t>::min();
    constexpr auto i16max = std::numeric_limits<std::int16_t>::max();
    switch (m.key) {
        case DumpKey::ClientWidth: pf.ClientWidth = size(); break;
        case DumpKey::ClientHeight: pf.ClientHeight = size(); break;
        case DumpKey::OuterWidth: pf.OuterWidth = size(); break;
        case DumpKey::OuterHeight: pf.OuterHeight = size(); break;
        case DumpKey::Ball: pf.Ball = rect(); break;
        case DumpKey::Hind1: pf.hind(1) = rect(); break;
        case DumpKey::Hind2: pf.hind(2) = rect(); break;
        case DumpKey::Hind3: pf.hind(3) = rect(); break;
        case DumpKey::Hind4: pf.hind(4) = rect(); break;
        case DumpKey::Hind5: pf.hind(5) = rect(); break;
        case DumpKey::Slid: pf.Slid = rect(); break;
        case DumpKey::Value: pf.Value = static_cast<std::int32_t>(whole(design::SlidMin, design::SlidMax)); break;
        case DumpKey::Pointer: {
            // The range check comes first, and isPointerShapeCode then decides whether a code
            // within it may be cast to the enum.
            const std::int64_t code = whole(0, 15);
            if (!isPointerShapeCode(code)) {
                throw LineError{"expect: Pointer: not a pointer-shape code: \"" + std::string(m.numbers[0]) + "\""};
            }
            pf.Pointer = static_cast<PointerShape>(code);
            break;
        }
        // The lowest 32-bit value, -2147483648, is refused, so any accepted speed can be negated
        // without overflow.
        case DumpKey::SpeedX: pf.SpeedX = static_cast<std::int32_t>(whole(-2147483647, 2147483647)); break;
        case DumpKey::SpeedY:
            count(1);
            // Read as a double, unlike the fields that use single, so the expected value is not
            // rounded to single precision before the comparison.
            pf.SpeedY = take(parseDouble(m.numbers[0]), m.key, m.numbers[0]);
            break;
        // whole has checked the 16-bit range by now, so the cast cannot cut anything off.
        case DumpKey::DragIndex: pf.DragIndex = static_cast<std::int16_t>(whole(i16min, i16max)); break;
        case DumpKey::SizeMode: pf.SizeMode = static_cast<std::int16_t>(whole(i16min, i16max)); break;
        case DumpKey::SizeX: count(1); pf.SizeX = single(0); break;
        case DumpKey::SizeY: count(1); pf.SizeY = single(0); break;
        case DumpKey::DragX: five(pf.DragX); break;
        case DumpKey::DragY: five(pf.DragY); break;
        case DumpKey::PointerX: count(1); pf.PointerX = single(0); break;
        case DumpKey::PointerY: count(1); pf.PointerY = single(0); break;
    }
}

}  // namespace

void expect(const Playfield& pf, std::string_view json) {
    const auto members = ObjectReader(json).read();
    // Starting from a copy lets the comparison and the message work on two complete playfields,
    // even when the object names one key.
    Playfield expected = pf;
    std::array<bool, DumpKeys.size()> given{};
    // All members are stored before the first comparison, so a bad value late in the object is
    // reported as a LineError even when an earlier key differs.
    for (const auto& m : members) {
        store(expected, m);
        given[static_cast<std::size_t>(m.key)] = true;
    }
    // Goes through the keys in the order of DumpKeys, not of the object, so the key named in the
    // message does not depend on how the object was written.
    for (std::size_t k = 0; k < DumpKeys.size(); ++k) {
        const auto key = static_cast<DumpKey>(k);
        if (!given[k] || script::sameValue(expected, pf, key)) continue;
        std::string what = std::string(DumpKeys[k]) + " is ";
        script::appendValue(what, pf, key);
        what += ", expected ";
        script::appendValue(what, expected, key);
        throw ExpectationFailed{what};
    }
}

}  // namespace kullerfeld::replay
