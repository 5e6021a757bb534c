// Script lines: words, comments, bad input and how a run ends.

#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "script/script.h"

namespace kullerfeld::replay {
namespace {

struct Outcome {
    ExitStatus status;
    std::string out, err;
};

// Keeps the printed dumps as well as the messages, because these tests also count how many dumps
// ran before a stop.
Outcome runText(const std::string& text) {
    std::istringstream in(text);
    std::ostringstream out, err;
    const ExitStatus status = run(in, out, err);
    return {status, out.str(), err.str()};
}

struct BadLine {
    const char* name;
    const char* line;
};

TEST(Script, EveryBadLineStopsTheRunWithItsNumber) {
    // Several rows sit one step outside a limit: slider 101 above 100, and 32768 above the largest
    // 16-bit number, 32767. SpeedX refuses -2147483648 because a turn negates the speed, and
    // 2147483648 does not fit in 32 bits.
    const BadLine lines[] = {
        {"UnknownCommand", "jump"},
        {"CommandIsCaseSensitive", "Dump"},
        {"ExtraWord", "dump now"},
        {"TickNotWhole", "tick 1.5"},
        {"TickNegative", "tick -1"},
        {"TickTooMany", "tick 1000000000001"},
        {"SliderAboveRange", "slider 101"},
        {"SliderMissingValue", "slider"},
        {"WindowThreeNumbers", "window 1 2 3"},
        {"WindowNegative", "window -1 100"},
        {"WindowInfinite", "window 1e39 100"},
        {"SetUnknownName", "set Speed 1"},
        {"SetNameIsCaseSensitive", "set speedx 1"},
        {"SetHind6", "set Hind6 1 2 3 4"},
        {"SetBallThreeNumbers", "set Ball 1 2 3"},
        {"SetSpeedXTurnsWithoutOverflow", "set SpeedX -2147483648"},
        {"SetDragIndexBeyond16Bits", "set DragIndex 32768"},
        {"SetPointerNotACode", "set Pointer 5"},
        {"SetDragXObstacleZero", "set DragX 0 10"},
        {"SetValueAboveRange", "set Value 101"},
        {"SetSpeedYNotANumber", "set SpeedY nan"},
        {"SetMissingName", "set"},
        {"DownThreeNumbers", "down 1 2 3"},
        {"MoveMissingY", "move 1"},
        {"UpFiveNumbers", "up 1 2 3 4 5"},
        {"ButtonBeyond16Bits", "down 1 2 32768 0"},
        {"ShiftNotWhole", "move 1 2 1 0.5"},
        {"DblclickTakesNoPosition", "dblclick 5 5"},
    };
    for (const BadLine& bad : lines) {
        SCOPED_TRACE(bad.name);
        // The dump, the comment and the blank line come first, so the bad line is the fourth:
        // lines that hold no command still count in the number reported.
        const Outcome o = runText("dump\n# a comment\n\n" + std::string(bad.line) + "\ndump\n");
        EXPECT_EQ(o.status, BadInput);
        EXPECT_NE(o.err.find("line 4:"), std::string::npos) << o.err;
        // The first dump stays printed; the one after the bad line never runs.
        EXPECT_EQ(std::count(o.out.begin(), o.out.end(), '\n'), 1);
    }
}

// A file opened by mistake can be one word of megabytes, or of bytes that
// a terminal acts on: every message that quotes a word quotes a long one by
// its start and its length, whole characters only, short ones whole, and
// control bytes written out.
TEST(Script, AMessageQuotesALongWordByItsStartAndLength) {
    const std::string x(100000, 'x');
    // One byte and 40 pairs make 81 bytes. The pairs start at odd offsets, so the one at 63 also
    // takes offset 64, and a cut after 64 bytes would split it; the quote has to end after 63.
    std::string accents = "x";  // then two-byte characters: byte 64 is inside one
    for (int i = 0; i < 40; ++i) accents += "\xC3\xA9";
    // With one more letter this makes exactly 64 bytes, the longest word still quoted whole and
    // without its length.
    const std::string x63 = std::string(63, 'x');
    struct Row {
        const char* name;
        std::string line, message;
    };
    // The Number row's word is the digit 1 and 100000 letters, so its quote holds the 1 and 63 of
    // them. The last row gives its length of 8 because the text contains a zero byte, where a
    // plain char pointer would end.
    const Row rows[] = {
        {"UnknownCommand", x, "unknown command \"" + x.substr(0, 64) + "\"... (100000 bytes)"},
        {"ExtraWord", "dump " + x, "dump: unexpected \"" + x.substr(0, 64) + "\"... (100000 bytes)"},
        {"Number", "tick 1" + x, "\"1" + x.substr(0, 63) + "\"... (100001 bytes)"},
        {"SetName", "set " + x + " 1", "set: unknown name \"" + x.substr(0, 64) + "\"... (100000 bytes)"},
        {"SetField", "set Ball 1 2 3 " + x, "\"" + x.substr(0, 64) + "\"... (100000 bytes)"},
        {"ExpectKey", "expect {\"" + x + "\":1}", "unknown key \"" + x.substr(0, 64) + "\"... (100000 bytes)"},
        {"CutBetweenCharacters", accents, "unknown command \"" + accents.substr(0, 63) + "\"... (81 bytes)"},
        {"SixtyFourBytesWhole", x63 + "y", "unknown command \"" + x63 + "y\""},
        {"ControlBytesWrittenOut", std::string("a\0b\x1B[2J\x7F", 8), "unknown command \"a\\x00b\\x1B[2J\\x7F\""},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const Outcome o = runText("dump\n" + row.line + "\n");
        EXPECT_EQ(o.status, BadInput);
        EXPECT_NE(o.err.find("line 2: "), std::string::npos) << o.err;
        EXPECT_NE(o.err.find(row.message), std::string::npos) << o.err;
        // Bounds the whole message, so a long word cannot come through in some part that the
        // search above does not look at.
        EXPECT_LT(o.err.size(), 200u);
    }
}

// Only the third line is a command, with a carriage return among its trailing blanks. The ball
// still at its starting place shows that the tick inside the comment did not run.
TEST(Script, BlanksCommentsAndCarriageReturnsAreNotCommands) {
    const Outcome o = runText("  \t\n   # tick 5\n\tdump\t \r\n#dump\r\n");
    EXPECT_EQ(o.status, Completed) << o.err;
    EXPECT_EQ(std::count(o.out.begin(), o.out.end(), '\n'), 1);
    EXPECT_NE(o.out.find("\"Ball\":[1440,2040,255,255]"), std::string::npos);
}

TEST(Script, AnOverflowingSumStopsWithStatusThree) {
    const Outcome o = runText("set Ball 3.4e38 0 3.4e38 255\ndump\ntick\ndump\n");
    EXPECT_EQ(o.status, OutOfRange);
    EXPECT_NE(o.err.find("line 3:"), std::string::npos) << o.err;
    EXPECT_EQ(std::count(o.out.begin(), o.out.end(), '\n'), 1);
    EXPECT_EQ(o.out.find("inf"), std::string::npos);
}

// The slider starts at 10, so moving it to 10 changes nothing and the 3 put into SpeedX survives.
// Moving it to 11 runs the handler, which replaces that 3 with 12.
TEST(Script, SliderToTheSameValueRunsNoHandler) {
    const Outcome o = runText("set SpeedX 3\nslider 10\ndump\nslider 11\ndump\n");
    EXPECT_EQ(o.status, Completed);
    // Each dump is one line, so the first newline separates the state before the handler from the
    // one after it.
    const auto second = o.out.find('\n') + 1;
    EXPECT_NE(o.out.substr(0, second).find("\"SpeedX\":3,"), std::string::npos);
    EXPECT_NE(o.out.substr(second).find("\"SpeedX\":12,\"SpeedY\":12.5,"), std::string::npos);
}

// The limit itself is allowed: tick 5 passes with a maximum of 5, and the error names the second
// line.
TEST(Script, TickCountAboveTheRunsLimitIsBadInput) {
    std::istringstream in("tick 5\ntick 6\n");
    std::ostringstream out, err;
    EXPECT_EQ(run(in, out, err, Options{.maxTicks = 5}), BadInput);
    EXPECT_NE(err.str().find("line 2:"), std::string::npos);
}

}  // namespace
}  // namespace kullerfeld::replay
