// `expect` and `set Window`: checking a state against a JSON object, and
// storing the window's sizes without the resize handler.

#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "script/script.h"

namespace kullerfeld::replay {
namespace {

struct Outcome {
    ExitStatus status;
    std::string err;
};

// Runs a whole script in memory. Printed dumps are dropped, as these tests judge by the status and
// the message.
Outcome runText(const std::string& text) {
    std::istringstream in(text);
    std::ostringstream out, err;
    const ExitStatus status = run(in, out, err);
    return {status, err.str()};
}

// One row of the table below. Rows that hold leave the message empty.
struct Case {
    const char* name;
    const char* script;  // the last line is the one that decides
    ExitStatus status;
    const char* message;  // part of the message, for failing rows
};

// Three ticks from the start: the ball at 1470, 2085; a press at (-0, 0)
// leaves PointerX alone, a move stores -0.
constexpr const char* Start = "tick 3\nmove -0 7.5\n";

const Case Cases[] = {
    // Holding: each kind of field, any order, blanks between tokens.
    {"AllKindsHold",
     "expect {\"SpeedY\":15,\"Ball\":[1470,2085,255,255],\"SpeedX\":10,\"Value\":10,\"Pointer\":0,"
     "\"DragIndex\":-100,\"SizeMode\":0,\"DragX\":[0,0,0,0,0],\"ClientWidth\":8310,\"PointerY\":7.5}",
     Completed, ""},
    {"BlanksBetweenTokens", "expect\t{ \"SpeedX\" :\t10 , \"Slid\" : [ 0 , 6915 , 8310 , 375 ] }", Completed, ""},
    {"EmptyObjectHolds", "expect {}", Completed, ""},
    {"MinusZeroEqualsZero", "expect {\"PointerX\":0}", Completed, ""},
    {"ZeroEqualsStoredMinusZero", "expect {\"PointerX\":-0}", Completed, ""},
    {"WholeInAnyForm", "expect {\"SpeedX\":1e1,\"Value\":10.0}", Completed, ""},
    {"NearestSingleOfADecimal", "expect {\"PointerY\":7.50000001}", Completed, ""},
    // Not holding: status 4, the first differing key in dump order.
    {"RectDiffers", "expect {\"Ball\":[1470,2085,255,256]}", ExpectFailed,
     "line 3: expect: Ball is [1470,2085,255,255], expected [1470,2085,255,256]"},
    {"FirstKeyInDumpOrder", "expect {\"SpeedX\":11,\"Ball\":[0,0,0,0]}", ExpectFailed, "Ball is"},
    {"SpeedYAsDouble", "expect {\"SpeedY\":15.000000000000002}", ExpectFailed, "SpeedY is 15, expected"},
    {"WholeDiffers", "expect {\"DragIndex\":3}", ExpectFailed, "DragIndex is -100, expected 3"},
    {"FiveDiffer", "expect {\"DragY\":[0,0,0,0,1]}", ExpectFailed, "DragY is [0,0,0,0,0], expected [0,0,0,0,1]"},
    {"SizeDiffers", "expect {\"OuterHeight\":7801}", ExpectFailed, "OuterHeight is 7800, expected 7801"},
    // Unreadable: bad input, status 2.
    {"NotJson", "expect Ball", BadInput, "line 3: expect:"},
    {"NothingAfterExpect", "expect", BadInput, "expect:"},
    {"UnknownKey", "expect {\"Speed\":10}", BadInput, "unknown key"},
    {"KeyIsCaseSensitive", "expect {\"speedx\":10}", BadInput, "unknown key"},
    {"RepeatedKey", "expect {\"SpeedX\":10,\"SpeedX\":10}", BadInput, "given twice"},
    {"RectWithThree", "expect {\"Ball\":[1470,2085,255]}", BadInput, "an array of 4 numbers"},
    {"FiveWithFour", "expect {\"DragX\":[0,0,0,0]}", BadInput, "an array of 5 numbers"},
    {"NumberAsArray", "expect {\"SpeedX\":[10]}", BadInput, "one number"},
    {"NumberOutsideGrammar", "expect {\"SpeedX\":0x10}", BadInput, "SpeedX"},
    {"FractionForAWholeField", "expect {\"SpeedX\":10.5}", BadInput, "SpeedX"},
    {"InfiniteSingle", "expect {\"PointerX\":1e39}", BadInput, "PointerX"},
    {"PointerNotACode", "expect {\"Pointer\":5}", BadInput, "not a pointer-shape code"},
    {"ValueOutOfRange", "expect {\"Value\":101}", BadInput, "Value"},
    {"NegativeSize", "expect {\"ClientWidth\":-1}", BadInput, "size below 0"},
    {"MissingComma", "expect {\"SpeedX\":10 \"Value\":10}", BadInput, "expected"},
    {"Unterminated", "expect {\"SpeedX\":10", BadInput, "expected"},
    {"TextAfterTheObject", "expect {\"SpeedX\":10} x", BadInput, "text after the object"},
    {"StringValue", "expect {\"SpeedX\":\"10\"}", BadInput, "SpeedX"},
};

// The parameterised rows run under the suite name Cases/Expect, so the plain test further down can
// use the name Expect as well.
class Expect : public ::testing::TestWithParam<Case> {};

TEST_P(Expect, HoldsFailsOrIsBadInput) {
    const Case& c = GetParam();
    // The dump after the row gives a holding expect something to go on to. Start is turned into a
    // string first because two char pointers cannot be added.
    const Outcome o = runText(std::string(Start) + c.script + "\ndump\n");
    EXPECT_EQ(o.status, c.status) << o.err;
    // An empty message is found in any text, so this line decides nothing for rows that hold; the
    // check below then asks them for no error text at all.
    EXPECT_NE(o.err.find(c.message), std::string::npos) << o.err;
    if (c.status == Completed) {
        EXPECT_EQ(o.err, "");
    }
}

// The row's name becomes part of the test's name, so GoogleTest needs it to be unique and without
// blanks or punctuation.
INSTANTIATE_TEST_SUITE_P(Cases, Expect, ::testing::ValuesIn(Cases),
                         [](const auto& row) { return std::string(row.param.name); });

// Runs without Start, where SpeedX is still 10, so the expect on the first line fails.
TEST(Expect, AFailureStopsTheRun) {
    std::istringstream in("expect {\"SpeedX\":11}\ndump\n");
    std::ostringstream out, err;
    EXPECT_EQ(run(in, out, err), ExpectFailed);
    EXPECT_EQ(out.str(), "");  // the dump after it never ran
}

// Slid is the witness: 6915 + 375 is 7290, the client height before the change, so it shows that
// the slider was not laid out again for a height of 4500.
TEST(SetWindow, StoresTheSizesAndRunsNoResizeHandler) {
    const Outcome held = runText(
        "set Window 6000 4500 6120 5010\n"
        "expect {\"ClientWidth\":6000,\"ClientHeight\":4500,\"OuterWidth\":6120,\"OuterHeight\":5010,"
        "\"Slid\":[0,6915,8310,375]}\n");
    EXPECT_EQ(held.status, Completed) << held.err;
    // The ball turns at the new outer size: its right edge 1705 passes 1800 - 100.
    const Outcome turned = runText("set Window 1680 4500 1800 5010\ntick\nexpect {\"SpeedX\":-10}\n");
    // That 1705 is the starting left edge 1440, one step of 10 and the width 255. SpeedX going
    // from 10 to -10 shows that the tick used the stored size.
    EXPECT_EQ(turned.status, Completed) << turned.err;
}

TEST(SetWindow, BadForms) {
    // Exactly four sizes are needed, so three and five both fail, as do a negative size and a word
    // that is no number.
    for (const char* line : {"set Window 1 2 3", "set Window 1 2 3 4 5", "set Window 1 2 -3 4", "set Window 1 2 3 x"}) {
        SCOPED_TRACE(line);
        EXPECT_EQ(runText(std::string(line) + "\n").status, BadInput);
    }
}

}  // namespace
}  // namespace kullerfeld::replay
