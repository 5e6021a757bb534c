#pragma once

// Numbers in a replay script: an optional sign, digits, an optional fraction
// and an optional exponent. A word is first checked against that grammar and
// only then converted, so forms that a library parser would also take
// ("inf", "5.", "0x1p3") stay bad input.

#include <cstdint>
#include <string_view>

namespace kullerfeld::replay {

template <typename T>
struct Parsed {
    T value{};
    const char* error = nullptr;  // why the word is not a valid value, or null
    explicit operator bool() const { return error == nullptr; }
};

// The nearest single-precision value; a decimal too small for the type reads
// as (signed) zero, one whose nearest value is infinite is an error.
Parsed<float> parseSingle(std::string_view word);

// The nearest double, with the same rules.
Parsed<double> parseDouble(std::string_view word);

// A number whose exact decimal value is whole and lies in [low, high]:
// "10", "1e1" and "10.0" are all ten; "10.5" and "1e-1" are not whole.
Parsed<std::int64_t> parseWhole(std::string_view word, std::int64_t low, std::int64_t high);

}  // namespace kullerfeld::replay
