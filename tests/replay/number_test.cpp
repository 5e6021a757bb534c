// Reading numbers: the grammar first, then the exact conversion.

#include <gtest/gtest.h>

#include <bit>
#include <charconv>
#include <cmath>
#include <limits>

#include <fmt/format.h>
#include <string>

#include "script/dump.h"
#include "script/event.h"
#include "script/number.h"

namespace kullerfeld::replay {
namespace {

// In rows that are not valid the value is only a filler and is not compared.
struct SingleCase {
    const char* word;
    float value;  // expected bit pattern, when valid
    bool valid;
};

TEST(Number, SingleGrammarAndRounding) {
    // The smallest subnormal is about 1.4e-45. Half of it is about 7.006e-46, so 7.1e-46 lies just
    // above the midpoint and rounds up to it, while 1e-50 rounds to zero.
    const float tiny = std::numeric_limits<float>::denorm_min();
    // 16777217 is 2^24 + 1, midway between the singles 16777216 and 16777218, and the tie goes to
    // the even one. 3.40282356e38 lies above the largest single but below the midpoint to 2^128,
    // about 3.40282357e38, so it still rounds down to a finite value. The grammar wants digits on
    // both sides of a point and after an exponent sign.
    const SingleCase cases[] = {
        {"-12", -12, true},
        {"+4800.5", 4800.5f, true},
        {"1e3", 1000, true},
        {"2.5E-1", 0.25f, true},
        {"0.1", 0.1f, true},
        {"16777217", 16777216, true},             // nearest single, a tie to even
        {"3.40282356e38", 3.40282347e38f, true},  // still rounds to the largest single
        {"1e-40", 1e-40f, true},                  // subnormal
        {"7.1e-46", tiny, true},                  // rounds up to the smallest subnormal
        {"1e-50", 0.0f, true},                    // too small: zero
        {"-1e-50", -0.0f, true},                  // ...with its sign
        {"1e-99999999999999999999", 0.0f, true},  // exponent far out of any range
        {"3.5e38", 0, false},                     // nearest value infinite
        {"1e99999999999999999999", 0, false},
        {"5.", 0, false},
        {".5", 0, false},
        {"inf", 0, false},
        {"nan", 0, false},
        {"-", 0, false},
        {"1e", 0, false},
        {"1e+", 0, false},
        {"0x10", 0, false},
        {"1,5", 0, false},
        {"--1", 0, false},
        {"1e3.5", 0, false},
        {"", 0, false},
    };
    for (const SingleCase& c : cases) {
        SCOPED_TRACE(c.word);
        const auto parsed = parseSingle(c.word);
        // The error text is null when there is none, and a null char pointer must not be streamed,
        // so an empty string takes its place.
        EXPECT_EQ(static_cast<bool>(parsed), c.valid) << (parsed.error ? parsed.error : "");
        if (c.valid) {
            // Comparing bits tells -0 from 0, which == would treat as equal, so the sign kept by
            // -1e-50 is really checked.
            EXPECT_EQ(std::bit_cast<std::uint32_t>(parsed.value), std::bit_cast<std::uint32_t>(c.value));
        }
    }
}

// 1e300 is too large for a single and 1e-320 too small, yet both are finite, nonzero doubles.
// Beyond the double range the same rule holds as for singles: too small gives zero, too large is
// refused.
TEST(Number, DoubleKeepsWhatASingleWouldLose) {
    EXPECT_EQ(parseDouble("0.1").value, 0.1);
    EXPECT_EQ(parseDouble("1e-320").value, 1e-320);
    EXPECT_EQ(parseDouble("1e300").value, 1e300);
    EXPECT_EQ(parseDouble("1e-400").value, 0.0);
    EXPECT_FALSE(parseDouble("1e400"));
    EXPECT_FALSE(parseDouble("infinity"));
}

// Both bounds belong to the range: 1e12 passes with a high of 1e12.
struct WholeCase {
    const char* word;
    std::int64_t low, high;
    std::int64_t value;
    bool valid;
};

TEST(Number, WholeNumbersByTheirExactDecimalValue) {
    // The value counts, not the spelling: 100e-1 is 10 and passes, 10.5 and 1e-1 are not whole.
    // Zero stays zero under any exponent, as in 0.000e999. 1e19 is beyond 64 bits, so it must be
    // refused rather than wrapped into the range.
    const WholeCase cases[] = {
        {"10", 0, 100, 10, true},
        {"1e1", 0, 100, 10, true},
        {"10.0", 0, 100, 10, true},
        {"100e-1", 0, 100, 10, true},
        {"+7", 0, 100, 7, true},
        {"-0", 0, 100, 0, true},
        {"0.000e999", 0, 100, 0, true},
        {"-2147483647", -2147483647, 2147483647, -2147483647, true},
        {"1e12", 0, 1'000'000'000'000, 1'000'000'000'000, true},
        {"10.5", 0, 100, 0, false},
        {"1e-1", 0, 100, 0, false},
        {"101", 0, 100, 0, false},
        {"-1", 0, 100, 0, false},
        {"-2147483648", -2147483647, 2147483647, 0, false},
        {"1e19", 0, 100, 0, false},
        {"99999999999999999999999", 0, 100, 0, false},
        {"1e999999999999", 0, 100, 0, false},
        {"5.", 0, 100, 0, false},
    };
    for (const WholeCase& c : cases) {
        SCOPED_TRACE(c.word);
        const auto parsed = parseWhole(c.word, c.low, c.high);
        EXPECT_EQ(static_cast<bool>(parsed), c.valid);
        if (c.valid) {
            EXPECT_EQ(parsed.value, c.value);
        }
    }
}

TEST(Number, PrintedSinglesReadBackToTheSameValue) {
    const float values[] = {0.1f, -0.0f, 1e-45f, 1.17549435e-38f, 3.40282347e38f, 16777216.0f,
                            4800.5f, -1234.5678f, 1e-7f, std::nextafter(1.0f, 2.0f)};
    for (float v : values) {
        char text[32];
        // Without a format, to_chars writes the shortest text that reads back to the same float.
        // It adds no closing zero, so the word's length comes from the returned end.
        const auto end = std::to_chars(text, text + sizeof text, v).ptr;
        const std::string_view word(text, static_cast<std::size_t>(end - text));
        SCOPED_TRACE(word);
        const auto parsed = parseSingle(word);
        // A refused word has no value worth comparing, so the test ends here instead of going on
        // to the bits.
        ASSERT_TRUE(parsed);
        EXPECT_EQ(std::bit_cast<std::uint32_t>(parsed.value), std::bit_cast<std::uint32_t>(v));
    }
}

// Whole singles take a shorter way to their text; it must be the text of
// the single's own shortest form, the way every other number is printed,
// on both sides of where that way ends.
TEST(Number, WholeSinglesPrintAsTheirShortestForm) {
    const float values[] = {0.0f, -0.0f, 1.0f, -15.0f, 4005.0f, 9999999.0f, 1e7f, -1e7f, 10000001.0f,
                            16777216.0f, 1e20f, 0.5f, -7.25f, 4294967296.0f};
    for (float v : values) {
        SCOPED_TRACE(v);
        std::string printed;
        script::appendNumber(printed, v);
        EXPECT_EQ(printed, fmt::format("{}", v));
        // And in a pointer line, which prints whole ones in one piece.
        std::string line;
        script::appendLine(line, script::Event::pointer(script::Event::Kind::Move, 1, -3, v, 15.0f));
        EXPECT_EQ(line, "move " + fmt::format("{}", v) + " 15 1 -3");
    }
}

}  // namespace
}  // namespace kullerfeld::replay
