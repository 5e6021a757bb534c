/*
 * Checks a playfield against a JSON object that may name just some of its fields. ObjectReader
 * splits the text into keys and number texts, store reads those into a copy of the playfield, and
 * the given keys are then compared between copy and original. Malformed input throws LineError
 * before any comparison; a mismatch is either listed by differingKeys or thrown by expect.
 */
#include "script/expect.h"

#include <array>
#include <string>
#include <vector>

#include "script/fields.h"
#include "script/line_error.h"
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

    struct Member {
        DumpKey key;
        // Views into the text handed to the reader, so that text must outlive the members.
        std::vector<std::string_view> numbers;
        bool array = false;
    };

    std::vector<Member> read() {
        std::vector<Member> members;
        take('{');
        // An empty object is accepted; it gives no key, so nothing can differ.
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

    // Skips blanks and tabs but leaves the character itself unread; callers step over it by
    // raising at_. The end of the text shows as '\0', which matches no expected character and so
    // ends in an error.
    char peek() {
        while (at_ < text_.size() && (text_[at_] == ' ' || text_[at_] == '\t')) ++at_;
        return at_ < text_.size() ? text_[at_] : '\0';
    }

    void take(char c) {
        if (peek() != c) fail(std::string("\"") + c + "\" expected");
        ++at_;
    }

    Member member(const std::vector<Member>& before) {
        take('"');
        // The key runs to the very next quote; backslash escapes are not interpreted.
        const std::size_t end = text_.find('"', at_);
        if (end == std::string_view::npos) fail("unterminated key");
        const std::string_view name = text_.substr(at_, end - at_);
        at_ = end + 1;
        Member m{};
        const auto key = fieldNamed(name);
        if (!key) fail("unknown key " + quoted(name));
        m.key = *key;
        // Refusing a repeated key keeps a later value from silently replacing an earlier one.
        for (const Member& other : before) {
            if (other.key == m.key) fail("key " + quoted(name) + " given twice");
        }
        take(':');
        if (peek() == '[') {
            ++at_;
            m.array = true;
            for (;;) {
                // A number is required right after the bracket, so an empty array fails here.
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

    // Takes everything up to a blank, tab, comma or closing bracket without checking that it is
    // numeric; that is left to the field's reading in store.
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

// Stores a member's values into the playfield, read as `set` reads them.
void store(Playfield& pf, const ObjectReader::Member& m) {
    const std::string name = DumpKeys[static_cast<std::size_t>(m.key)];
    const std::size_t n = valueCount(m.key);
    // Count and form must both fit: Ball needs an array of four, and SpeedX given as [10] is
    // refused although it holds one number. The check comes before readField, which receives only
    // a pointer to the texts and no count.
    if (m.numbers.size() != n || m.array != (n > 1)) {
        throw LineError{"expect: " + name + ": " +
                        (n > 1 ? "an array of " + std::to_string(n) + " numbers" : std::string("one number")) +
                        " expected"};
    }
    readField(pf, m.key, m.numbers.data(), "expect: " + name);
}

}  // namespace

namespace {

// The state with the object's values stored over it, and which keys it gives.
struct Expected {
    Playfield state;
    std::array<bool, DumpKeys.size()> given{};
};

Expected readExpected(const Playfield& pf, std::string_view json) {
    const auto members = ObjectReader(json).read();
    // Starting from a copy leaves the fields that are not named equal to the playfield's own.
    Expected e{pf, {}};
    for (const auto& m : members) {
        store(e.state, m);
        e.given[static_cast<std::size_t>(m.key)] = true;
    }
    return e;
}

// The text was read into the field's own type first, so the comparison is between stored values
// and not between spellings: 10 and 10.0 can agree.
bool differs(const Expected& e, const Playfield& pf, std::size_t k) {
    return e.given[k] && !script::sameValue(e.state, pf, static_cast<DumpKey>(k));
}

}  // namespace

std::vector<DumpKey> differingKeys(const Playfield& pf, std::string_view json) {
    const Expected e = readExpected(pf, json);
    std::vector<DumpKey> keys;
    for (std::size_t k = 0; k < DumpKeys.size(); ++k) {
        if (differs(e, pf, k)) keys.push_back(static_cast<DumpKey>(k));
    }
    return keys;
}

// Stops at the first difference in dump order, whatever the order in the object. With SpeedX at 10
// and {"SpeedX":12} given, the message is "SpeedX is 10, expected 12".
void expect(const Playfield& pf, std::string_view json) {
    const Expected e = readExpected(pf, json);
    for (std::size_t k = 0; k < DumpKeys.size(); ++k) {
        if (!differs(e, pf, k)) continue;
        const auto key = static_cast<DumpKey>(k);
        std::string what = std::string(DumpKeys[k]) + " is ";
        script::appendValue(what, pf, key);
        what += ", expected ";
        script::appendValue(what, e.state, key);
        throw ExpectationFailed{what};
    }
}

}  // namespace kullerfeld::replay
