#include "script/number.h"

#include <fast_float/fast_float.h>
#include <limits>
#include <string>
#include <system_error>

namespace kullerfeld::replay {

namespace {

bool isDigit(char c) { return c >= '0' && c <= '9'; }

// A word split along the number grammar.
struct Decimal {
    bool negative = false;
    std::string_view integer;   // digits before the point, at least one
    std::string_view fraction;  // digits after the point, possibly none
    std::int64_t exponent = 0;  // saturated far beyond any float's reach
    std::string_view unsigned_text;  // the word without its sign
};

constexpr std::int64_t ExponentCap = 1'000'000'000;

bool scan(std::string_view word, Decimal& d) {
    std::size_t i = 0;
    if (i < word.size() && (word[i] == '+' || word[i] == '-')) {
        d.negative = word[i] == '-';
        ++i;
    }
    d.unsigned_text = word.substr(i);
    const std::size_t intStart = i;
    while (i < word.size() && isDigit(word[i])) ++i;
    if (i == intStart) return false;
    d.integer = word.substr(intStart, i - intStart);
    if (i < word.size() && word[i] == '.') {
        const std::size_t fracStart = ++i;
        while (i < word.size() && isDigit(word[i])) ++i;
        if (i == fracStart) return false;
        d.fraction = word.substr(fracStart, i - fracStart);
    }
    if (i < word.size() && (word[i] == 'e' || word[i] == 'E')) {
        ++i;
        bool negativeExponent = false;
        if (i < word.size() && (word[i] == '+' || word[i] == '-')) {
            negativeExponent = word[i] == '-';
            ++i;
        }
        const std::size_t expStart = i;
        std::int64_t exponent = 0;
        while (i < word.size() && isDigit(word[i])) {
            exponent = std::min<std::int64_t>(ExponentCap, exponent * 10 + (word[i] - '0'));
            ++i;
        }
        if (i == expStart) return false;
        d.exponent = negativeExponent ? -exponent : exponent;
    }
    return i == word.size();
}

template <typename T>
Parsed<T> parseFloating(std::string_view word) {
    Decimal d;
    if (!scan(word, d)) return {{}, "not a number"};
    // The magnitude, correctly rounded (fast_float, the same in every build
    // of the program); the sign is put back below. A decimal too small for
    // the type rounds to zero, one too large to infinity.
    T magnitude{};
    const char* first = d.unsigned_text.data();
    const char* last = first + d.unsigned_text.size();
    const auto [ptr, ec] = fast_float::from_chars(first, last, magnitude);
    if (ec != std::errc{} || ptr != last) return {{}, "not a number"};
    if (magnitude > std::numeric_limits<T>::max()) return {{}, "number too large"};
    return {d.negative ? -magnitude : magnitude, nullptr};
}

}  // namespace

Parsed<float> parseSingle(std::string_view word) { return parseFloating<float>(word); }

Parsed<double> parseDouble(std::string_view word) { return parseFloating<double>(word); }

Parsed<std::int64_t> parseWhole(std::string_view word, std::int64_t low, std::int64_t high) {
    Decimal d;
    if (!scan(word, d)) return {0, "not a number"};

    // The value is digits x 10^power, with the digits free of leading and
    // trailing zeros.
    std::string digits{d.integer};
    digits.append(d.fraction);
    std::int64_t power = d.exponent - static_cast<std::int64_t>(d.fraction.size());
    const auto first = digits.find_first_not_of('0');
    if (first == std::string::npos) {
        if (low <= 0 && 0 <= high) return {0, nullptr};
        return {0, "out of range"};
    }
    digits.erase(0, first);
    const auto last = digits.find_last_not_of('0');
    power += static_cast<std::int64_t>(digits.size() - last - 1);
    digits.erase(last + 1);

    if (power < 0) return {0, "not a whole number"};
    // 19 digits fit in 64 bits; anything longer is outside every field.
    if (static_cast<std::int64_t>(digits.size()) + power > 18) return {0, "out of range"};
    std::int64_t magnitude = 0;
    for (char c : digits) magnitude = magnitude * 10 + (c - '0');
    for (std::int64_t p = 0; p < power; ++p) magnitude *= 10;
    const std::int64_t value = d.negative ? -magnitude : magnitude;
    if (value < low || value > high) return {0, "out of range"};
    return {value, nullptr};
}

}  // namespace kullerfeld::replay
