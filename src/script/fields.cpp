/*
 * Turns the words of a script line into one field of a Playfield. fieldNamed maps a name to its
 * DumpKey, valueCount says how many numbers that key needs, and readField parses and stores them.
 * The caller must check the count in between, because readField indexes the words without knowing
 * how many there are. A word that does not parse leaves as a LineError that starts with the
 * caller's context.
 */
#include "script/fields.h"

#include <limits>
#include <string>

#include "script/line_error.h"
#include "script/number.h"
#include "playfield/pointer_shape.h"

namespace kullerfeld::replay {

namespace {

using script::DumpKey;

[[noreturn]] void fail(std::string_view context, std::string_view what, std::string_view word) {
    throw LineError{std::string(context) + ": " + std::string(what) + ": " + quoted(word)};
}

// Turns an error returned by a parser into the exception that ends the line, so the readers below
// can use the value directly.
template <typename T>
T take(Parsed<T> parsed, std::string_view word, std::string_view context) {
    if (!parsed) fail(context, parsed.error, word);
    return parsed.value;
}

}  // namespace

// The index is cast straight to the enum, so DumpKeys must list the names in the order of the
// enumerators.
std::optional<DumpKey> fieldNamed(std::string_view name) {
    for (std::size_t k = 0; k < script::DumpKeys.size(); ++k) {
        if (name == script::DumpKeys[k]) return static_cast<DumpKey>(k);
    }
    return std::nullopt;
}

// A key that holds several numbers must be listed here: the default of 1 would let too few words
// through to readField.
std::size_t valueCount(DumpKey key) {
    switch (key) {
        case DumpKey::Ball:
        case DumpKey::Hind1:
        case DumpKey::Hind2:
        case DumpKey::Hind3:
        case DumpKey::Hind4:
        case DumpKey::Hind5:
        case DumpKey::Slid: return 4;
        case DumpKey::DragX:
        case DumpKey::DragY: return 5;
        default: return 1;
    }
}

float readSize(std::string_view word, std::string_view context) {
    const float size = take(parseSingle(word), word, context);
    // "-0" passes, since negative zero is not below 0.
    if (size < 0) fail(context, "size below 0", word);
    return size;
}

void readField(Playfield& pf, DumpKey key, const std::string_view* n, std::string_view context) {
    const auto single = [&](std::size_t i) { return take(parseSingle(n[i]), n[i], context); };
    const auto whole = [&](std::int64_t low, std::int64_t high) {
        return take(parseWhole(n[0], low, high), n[0], context);
    };
    // Braces evaluate left to right, so the first bad word is the one reported, and the rectangle
    // is assigned after all four have parsed.
    const auto rect = [&] { return Rect{single(0), single(1), single(2), single(3)}; };
    // Stores each number as it is read: if the third is bad, the first two are already in the
    // field.
    const auto five = [&](std::array<float, 5>& values) {
        for (std::size_t i = 0; i < values.size(); ++i) values[i] = single(i);
    };
    constexpr std::int64_t i16min = std::numeric_limits<std::int16_t>::min();
    constexpr std::int64_t i16max = std::numeric_limits<std::int16_t>::max();
    switch (key) {
        case DumpKey::ClientWidth: pf.ClientWidth = readSize(n[0], context); break;
        case DumpKey::ClientHeight: pf.ClientHeight = readSize(n[0], context); break;
        case DumpKey::OuterWidth: pf.OuterWidth = readSize(n[0], context); break;
        case DumpKey::OuterHeight: pf.OuterHeight = readSize(n[0], context); break;
        case DumpKey::Ball: pf.Ball = rect(); break;
        case DumpKey::Hind1: pf.hind(1) = rect(); break;
        case DumpKey::Hind2: pf.hind(2) = rect(); break;
        case DumpKey::Hind3: pf.hind(3) = rect(); break;
        case DumpKey::Hind4: pf.hind(4) = rect(); break;
        case DumpKey::Hind5: pf.hind(5) = rect(); break;
        case DumpKey::Slid: pf.Slid = rect(); break;
        case DumpKey::Value: pf.Value = static_cast<std::int32_t>(whole(design::SlidMin, design::SlidMax)); break;
        case DumpKey::Pointer: {
            // 16 fails here as out of range; a number within 0 to 15 that is no shape's code fails
            // at the next check.
            const std::int64_t code = whole(0, 15);
            if (!isPointerShapeCode(code)) fail(context, "not a pointer-shape code", n[0]);
            pf.Pointer = static_cast<PointerShape>(code);
            break;
        }
        // Whole numbers whose negation cannot overflow.
        case DumpKey::SpeedX: pf.SpeedX = static_cast<std::int32_t>(whole(-2147483647, 2147483647)); break;
        case DumpKey::SpeedY: pf.SpeedY = take(parseDouble(n[0]), n[0], context); break;
        case DumpKey::DragIndex: pf.DragIndex = static_cast<std::int16_t>(whole(i16min, i16max)); break;
        case DumpKey::SizeMode: pf.SizeMode = static_cast<std::int16_t>(whole(i16min, i16max)); break;
        case DumpKey::SizeX: pf.SizeX = single(0); break;
        case DumpKey::SizeY: pf.SizeY = single(0); break;
        case DumpKey::DragX: five(pf.DragX); break;
        case DumpKey::DragY: five(pf.DragY); break;
        case DumpKey::PointerX: pf.PointerX = single(0); break;
        case DumpKey::PointerY: pf.PointerY = single(0); break;
    }
}

}  // namespace kullerfeld::replay
