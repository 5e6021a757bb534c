// How a script ends for the player: its closing check, an early end where a
// sum leaves single precision, and the replay tool's message for a script it
// refuses.

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "player/player.h"
#include "script/dump.h"
#include "script/script.h"
#include "support/fields.h"

namespace kullerfeld {
namespace {

using player::ClosingCheck;
using player::Player;

// What the replay tool says and returns for a script.
struct Replayed {
    replay::ExitStatus status;
    std::string err;
    Playfield state;
};

// Feeds the script to a fresh session line by line and stops at the first status other than
// Completed, so the result holds that line's status and the messages up to there. A script that
// runs through leaves Completed.
Replayed replayed(const std::string& script) {
    std::istringstream in(script);
    std::ostringstream out, err;
    replay::Session session;
    std::string line;
    replay::ExitStatus status = replay::Completed;
    // The number goes up for blank lines and comments too, since messages name the line as it
    // stands in the script. The status is tested before the next read, so nothing after a refused
    // line runs.
    for (std::uint64_t n = 1; status == replay::Completed && std::getline(in, line); ++n) {
        status = session.line(line, n, out, err);
    }
    return {status, err.str(), session.state()};
}

struct CheckCase {
    const char* name;
    const char* script;
    ClosingCheck::Kind kind;
    std::vector<std::string> fields;
    const char* text;
    const char* fieldsText;
};

// Three ticks from the start: the ball at [1470, 2085, 255, 255].
const CheckCase CheckCases[] = {
    {"Matches", "tick 3\nexpect {\"Ball\":[1470,2085,255,255],\"SpeedX\":10}\n", ClosingCheck::Kind::Matches, {},
     "matches the recorded end", "matches"},
    {"DiffersNamingEveryFieldInDumpOrder",
     "tick 3\nexpect {\"SpeedY\":1,\"Value\":10,\"Ball\":[0,2085,255,255],\"PointerY\":2,\"ClientWidth\":8310}\n",
     ClosingCheck::Kind::Differs, {"Ball", "SpeedY", "PointerY"},
     "differs from the recorded end in the ball, the speed, the pointer", "differs: Ball, SpeedY, PointerY"},
    {"AgainstTheStateRightBeforeIt", "tick 3\nexpect {\"Ball\":[1470,2085,255,255]}\ntick 1\n",
     ClosingCheck::Kind::Matches, {}, "matches the recorded end", "matches"},
    {"OnlyTheLastCounts", "expect {\"Value\":99}\ntick 3\nexpect {\"Value\":10}\n", ClosingCheck::Kind::Matches, {},
     "matches the recorded end", "matches"},
    {"AnEarlierFailureDoesNotStopPlaying", "expect {\"Value\":99}\nslider 99\nexpect {\"Value\":98}\n",
     ClosingCheck::Kind::Differs, {"Value"}, "differs from the recorded end in the speed slider", "differs: Value"},
    {"Absent", "tick 3\ndump\n", ClosingCheck::Kind::Absent, {}, "no closing check", "no closing check"},
};

class Closing : public ::testing::TestWithParam<CheckCase> {};

TEST_P(Closing, KindFieldsAndText) {
    const CheckCase& c = GetParam();
    auto loaded = Player::load(c.script);
    ASSERT_TRUE(loaded.player) << loaded.error;
    const ClosingCheck& check = loaded.player->closingCheck();
    EXPECT_EQ(check.kind, c.kind);
    EXPECT_EQ(check.fields, c.fields);
    EXPECT_EQ(check.text(), c.text);
    EXPECT_EQ(check.fieldsText(), c.fieldsText);
    EXPECT_EQ(loaded.player->verdict(), c.text);
    EXPECT_EQ(loaded.player->verdictFields(), c.fieldsText);
}

INSTANTIATE_TEST_SUITE_P(Cases, Closing, ::testing::ValuesIn(CheckCases), testing::RowName{});

// The words for differing fields: each thing named as the keyboard's
// descriptions name it, once, where the first of its fields comes.
struct WordsCase {
    const char* name;
    std::vector<std::string> fields;  // in the dump's order, as the check finds them
    const char* words;                // after "differs from the recorded end in "
};

const WordsCase WordsCases[] = {
    {"EveryObstacleByItsColour", {"Hind1", "Hind2", "Hind3", "Hind4", "Hind5"},
     "the yellow obstacle, the green obstacle, the blue obstacle, the white obstacle, the red obstacle"},
    {"OneObstacle", {"Hind4"}, "the white obstacle"},
    {"TheBall", {"Ball"}, "the ball"},
    {"BothSpeedsAreTheSpeedOnce", {"SpeedX", "SpeedY"}, "the speed"},
    {"EitherSpeed", {"SpeedY"}, "the speed"},
    {"TheSliderAndItsValue", {"Slid", "Value"}, "the speed slider"},
    {"TheWindowsSizes", {"ClientWidth", "ClientHeight", "OuterWidth", "OuterHeight"}, "the window's size"},
    {"OneWindowSize", {"OuterHeight"}, "the window's size"},
    {"ThePointerWhereverItsFieldsCome", {"Pointer", "SpeedX", "PointerX", "PointerY"}, "the pointer, the speed"},
    {"TheDrag", {"DragIndex", "SizeMode", "SizeX", "SizeY", "DragX", "DragY"}, "the drag"},
    {"InTheDumpsOrder", {"OuterWidth", "Ball", "Hind1", "Value", "SpeedX", "SpeedY", "DragX", "PointerY"},
     "the window's size, the ball, the yellow obstacle, the speed slider, the speed, the drag, the pointer"},
};

class ClosingWords : public ::testing::TestWithParam<WordsCase> {};

TEST_P(ClosingWords, NameWhatDiffersPlainly) {
    const WordsCase& c = GetParam();
    ClosingCheck check;
    check.kind = ClosingCheck::Kind::Differs;
    check.fields = c.fields;
    EXPECT_EQ(check.text(), std::string("differs from the recorded end in ") + c.words);
}

INSTANTIATE_TEST_SUITE_P(Cases, ClosingWords, ::testing::ValuesIn(WordsCases), testing::RowName{});

// Every field of the dump has words of its own, none its dump name.
TEST(ClosingWords, EveryFieldOfTheDumpHasWords) {
    for (const char* field : script::DumpKeys) {
        const std::string_view words = player::fieldWords(field);
        EXPECT_EQ(words.rfind("the ", 0), 0u) << field << ": " << words;
    }
}

struct EarlyCase {
    const char* name;
    const char* script;
    // Counted from 1, the line during which the overflow happens.
    std::uint64_t line;
    // Whole ticks completed before the overflow, including those of the line that is cut short:
    // "tick 5" failing at its fourth step leaves 3.
    std::uint64_t duration;
    // Events that ran before the overflow. The line that overflows is not counted, nor are those
    // after it: in the last row only the first set remains.
    std::size_t events;
};

// The largest single-precision number is about 3.4e38, so 3e38 + 3e38 is out of range at once,
// while steps of 1e38 from 1 pass 1e38, 2e38 and 3e38 and fail at 4e38.
const EarlyCase EarlyCases[] = {
    {"StepOverflows", "tick 4\nset SpeedY 3e38\nset Ball 0 3e38 255 255\ntick 5\ndump\n", 4, 4, 2},
    // In a tall window with every obstacle out of the way, the ball climbs
    // by 10^38 a tick; its fourth step leaves single precision.
    {"InsideATickLine",
     "set Window 8310 7290 8430 3.4e38\nset Hind1 -1e7 0 10 10\nset Hind2 -1e7 0 10 10\nset Hind3 -1e7 0 10 10\n"
     "set Hind4 -1e7 0 10 10\nset Hind5 -1e7 0 10 10\nset Slid -1e7 0 10 10\nset Ball 1000 1 255 255\n"
     "set SpeedY 1e38\ntick 5\ndump\n",
     10, 3, 9},
    {"AnEventOverflows", "set Hind1 3.4e38 0 3.4e38 255\nmove 5 5\nset Value 3\n", 2, 0, 1},
};

class EarlyEnd : public ::testing::TestWithParam<EarlyCase> {};

TEST_P(EarlyEnd, PlaysUpToTheLineThatOverflows) {
    const EarlyCase& c = GetParam();
    auto loaded = Player::load(c.script);
    ASSERT_TRUE(loaded.player) << loaded.error;
    Player& p = *loaded.player;
    const Replayed r = replayed(c.script);
    EXPECT_EQ(r.status, replay::OutOfRange);
    ASSERT_TRUE(p.earlyEnd());
    EXPECT_EQ(p.earlyEnd()->line, c.line);
    EXPECT_EQ(p.earlyEnd()->message + "\n", r.err);
    EXPECT_EQ(p.duration(), c.duration);
    EXPECT_EQ(p.events().size(), c.events);
    // Said before the check, in words and by names alike.
    const std::string early = "ends early at line " + std::to_string(c.line) + "; ";
    EXPECT_EQ(p.verdict(), early + "no closing check");
    EXPECT_EQ(p.verdictFields(), early + "no closing check");
    // The end shows finite values: the state after the last whole tick.
    const std::string dump = script::dumpJson(p.stateAt(p.duration()));
    EXPECT_EQ(dump.find("inf"), std::string::npos) << dump;
}

INSTANTIATE_TEST_SUITE_P(Cases, EarlyEnd, ::testing::ValuesIn(EarlyCases), testing::RowName{});

struct BadCase {
    const char* name;
    const char* script;
    const char* message;
};

const BadCase BadCases[] = {
    {"UnknownCommand", "tick 3\ndump\n# fine so far\nTick 4\n", "kullerfeld-replay: line 4: unknown command \"Tick\""},
    {"BadNumber", "move 1 2\ntick 1.5\n", "kullerfeld-replay: line 2: not a whole number: \"1.5\""},
    {"BadFixture", "\n\nset Hind6 1 2 3 4\n", "kullerfeld-replay: line 3: set: unknown name \"Hind6\""},
    {"UnreadableCheck", "expect {\"Ball\":[1,2,3]}\r\n", "kullerfeld-replay: line 1: expect: Ball: an array of 4 numbers expected"},
    {"ExtraWord", "tick\ndump now\n", "kullerfeld-replay: line 2: dump: unexpected \"now\""},
    {"NoLineEndOnTheLastLine", "tick\nslider 101", "kullerfeld-replay: line 2: out of range: \"101\""},
    {"AfterAFailedCheck", "expect {\"Value\":1}\nwindow -1 5\n", "kullerfeld-replay: line 2: window: size below 0: \"-1\""},
};

class BadScript : public ::testing::TestWithParam<BadCase> {};

TEST_P(BadScript, NoPlayerAndTheReplayToolsMessage) {
    const BadCase& c = GetParam();
    const auto loaded = Player::load(c.script);
    // This check does not end the test when it fails, so the message below is compared as well.
    EXPECT_FALSE(loaded.player);
    EXPECT_EQ(loaded.error, c.message);
    // The replay tool's very words, unless a failed check stopped it first.
    const Replayed r = replayed(c.script);
    if (r.status == replay::BadInput) {
        EXPECT_EQ(r.err, std::string(c.message) + "\n");
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, BadScript, ::testing::ValuesIn(BadCases), testing::RowName{});

}  // namespace
}  // namespace kullerfeld
