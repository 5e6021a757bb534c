// The command line every shell reads: each option, each message and its
// status, --help and --version, a toolkit's own options; what the program
// says of a recording it cannot play; and --record's file made, closed with
// its check once, and said to be short when it was not written whole.

#include <gtest/gtest.h>

#include <filesystem>

#include <optional>
#include <string>
#include <vector>

#include "command_line/messages.h"
#include "command_line/options.h"
#include "command_line/recording.h"
#include "playfield/layout.h"

namespace kullerfeld::command_line {
namespace {

// The frame that usage refusals share, so that a row gives only the middle: "--record needs a file
// name" gets "kullerfeld: " before it and the hint on --help after it. The whole text is compared,
// so its last line end counts too.
std::string refused(const std::string& what) { return "kullerfeld: " + what + "\nTry 'kullerfeld --help'.\n"; }

// One command line and what it must come to. When `exit` is set, the test compares only its status
// and text, so those rows leave the paths and the start empty.
struct ReadRow {
    const char* name;
    std::vector<std::string> arguments;
    std::optional<Said> exit;  // none: the program runs
    std::string recordPath;
    std::vector<std::string> playPaths;
    // The rows' braces give seconds, speed and paused in this order: {0, 2, false} starts at 0 at
    // double speed. Rows with {} expect the values a PlayerStart has of itself.
    player::PlayerStart start;
};

class Reading : public ::testing::TestWithParam<ReadRow> {};

TEST_P(Reading, GivesTheRunOrTheWordsToEndWith) {
    const ReadRow& row = GetParam();
    // The second argument stands for a toolkit's own options: platform and style take a value,
    // reverse takes none. They are passed over with their values, so -platform offscreen
    // --style=fusion -reverse x leaves x as the one file to play, and a -platform at the end is
    // refused for its missing value.
    const Options options = readOptions(row.arguments, {{"platform", "style"}, {"reverse"}});
    // Both or neither must end the program. The assertion leaves the test otherwise, since the
    // lines below dereference both optionals; a failure prints the text that was not expected.
    ASSERT_EQ(options.exit.has_value(), row.exit.has_value()) << (options.exit ? options.exit->text : "");
    if (row.exit) {
        EXPECT_EQ(options.exit->status, row.exit->status);
        EXPECT_EQ(options.exit->text, row.exit->text);
        return;
    }
    EXPECT_EQ(options.recordPath, row.recordPath);
    EXPECT_EQ(options.playPaths, row.playPaths);
    EXPECT_EQ(options.start.atSeconds, row.start.atSeconds);
    EXPECT_EQ(options.start.speed, row.start.speed);
    EXPECT_EQ(options.start.paused, row.start.paused);
}

// In UTF-8 the byte e9 would open a sequence of three, but a space follows it here, so a trip
// through UTF-8 text could not bring this name back unchanged.
const std::string Latin1 = "caf\xe9 \xfc.replay";  // not UTF-8: kept byte for byte

// Some names are split into two literals because a hex escape takes in every hex digit that
// follows it, and the a of "ance" is one. The rows also fix which rule wins: the last --record
// counts, the first unknown option is named, and --help beats an empty --play beside a --record.
// After a lone --, even --help is a file name. A number may have spaces around it, a plus sign or
// an exponent, so " 1e1 " is 10, while 0x10, inf, nan and "1 s" are refused and quoted as typed.
INSTANTIATE_TEST_SUITE_P(
    CommandLine, Reading,
    ::testing::Values(
        ReadRow{"Nothing", {}, {}, "", {}, {}},
        ReadRow{"Record", {"--record", "s\xc3\xa9" "ance.replay"}, {}, "s\xc3\xa9" "ance.replay", {}, {}},
        ReadRow{"RecordWithEquals", {"--record=a b.replay"}, {}, "a b.replay", {}, {}},
        ReadRow{"RecordWithOneDash", {"-record", "x.replay"}, {}, "x.replay", {}, {}},
        ReadRow{"RecordNotUtf8", {"--record", Latin1}, {}, Latin1, {}, {}},
        ReadRow{"RecordTheLastGiven", {"--record", "a", "--record", "b"}, {}, "b", {}, {}},
        ReadRow{"Play", {"--play", "s\xc3\xa9" "ance.replay"}, {}, "", {"s\xc3\xa9" "ance.replay"}, {}},
        ReadRow{"PlayWithAll", {"--play=a.replay", "--at", "2.5", "--speed=0.25", "--paused"}, {}, "", {"a.replay"},
                {2.5, 0.25, true}},
        ReadRow{"FilesInTheOrderGiven", {"a.replay", "--play", "b.replay", "c.replay"}, {}, "",
                {"a.replay", "b.replay", "c.replay"}, {}},
        ReadRow{"FileNotUtf8", {Latin1}, {}, "", {Latin1}, {}},
        ReadRow{"ALoneDashIsAName", {"-"}, {}, "", {"-"}, {}},
        ReadRow{"DashDashEndsOptions", {"--speed", "2", "--", "-odd.replay", "--help"}, {}, "",
                {"-odd.replay", "--help"}, {0, 2, false}},
        ReadRow{"NumbersAsWritten", {"x", "--at", " 1e1 ", "--speed", "+16"}, {}, "", {"x"}, {10, 16, false}},
        ReadRow{"AtFarPastAnyEnd", {"x", "--at", "99999"}, {}, "", {"x"}, {99999, 1, false}},
        ReadRow{"ToolkitOptionsPassOver", {"-platform", "offscreen", "--style=fusion", "-reverse", "x"}, {}, "", {"x"},
                {}},
        ReadRow{"Help", {"--help"}, help(), "", {}, {}},
        ReadRow{"ShortHelp", {"-h"}, help(), "", {}, {}},
        ReadRow{"HelpWinsOverWhatCannotGoTogether", {"--play", "", "--record", "x", "--help"}, help(), "", {}, {}},
        ReadRow{"Version", {"--version"}, Said{0, "kullerfeld 0.1.0\n"}, "", {}, {}},
        ReadRow{"ShortVersion", {"-v"}, Said{0, "kullerfeld 0.1.0\n"}, "", {}, {}},
        ReadRow{"Unknown", {"--bogus"}, Said{2, refused("Unknown option 'bogus'.")}, "", {}, {}},
        ReadRow{"UnknownWithOneDash", {"-bad.replay"}, Said{2, refused("Unknown option 'bad.replay'.")}, "", {}, {}},
        ReadRow{"TheFirstUnknown", {"--bogus", "--zz"}, Said{2, refused("Unknown option 'bogus'.")}, "", {}, {}},
        ReadRow{"QuestionMarkIsNoOption", {"-?"}, Said{2, refused("Unknown option '?'.")}, "", {}, {}},
        ReadRow{"MissingValue", {"--record"}, Said{2, refused("Missing value after '--record'.")}, "", {}, {}},
        ReadRow{"MissingValueAsWritten", {"x", "-at"}, Said{2, refused("Missing value after '-at'.")}, "", {}, {}},
        ReadRow{"ToolkitMissingValue", {"-platform"}, Said{2, refused("Missing value after '-platform'.")}, "", {}, {}},
        ReadRow{"FlagTakesNoValue", {"x", "--paused=yes"}, Said{2, refused("Unexpected value after '--paused'.")}, "",
                {}, {}},
        ReadRow{"HelpTakesNoValue", {"-help=3"}, Said{2, refused("Unexpected value after '-help'.")}, "", {}, {}},
        ReadRow{"EmptyRecord", {"--record="}, Said{2, refused("--record needs a file name")}, "", {}, {}},
        ReadRow{"EmptyPlay", {"--play", ""}, Said{2, refused("--play needs a file name")}, "", {}, {}},
        ReadRow{"PlayAndRecord", {"--record", "r.replay", "--play", "p.replay"},
                Said{2, refused("--play and --record cannot go together")}, "", {}, {}},
        ReadRow{"FileAndRecord", {"p.replay", "--record", "r.replay"},
                Said{2, refused("--record cannot go with a recording to play")}, "", {}, {}},
        ReadRow{"RecordThenFileAfterDashes", {"--record", "r.replay", "--", "p.replay"},
                Said{2, refused("--record cannot go with a recording to play")}, "", {}, {}},
        ReadRow{"AtWithoutARecording", {"--at", "1"}, Said{2, refused("--at goes with --play, a FILE or --take-over")}, "", {}, {}},
        ReadRow{"SpeedWithNothingAfterDashes", {"--speed", "2", "--"},
                Said{2, refused("--speed goes with --play or a FILE")}, "", {}, {}},
        ReadRow{"PausedWithARecordingToMake", {"--paused", "--record", "x"},
                Said{2, refused("--paused goes with --play or a FILE")}, "", {}, {}},
        ReadRow{"SpeedNotOfTheSpeeds", {"x", "--speed", "3"},
                Said{2, refused("--speed takes 0.25, 0.5, 1, 2, 4, 8 or 16, not '3'")}, "", {}, {}},
        ReadRow{"SpeedNotANumber", {"x", "--speed", "fast"},
                Said{2, refused("--speed takes 0.25, 0.5, 1, 2, 4, 8 or 16, not 'fast'")}, "", {}, {}},
        ReadRow{"AtBelowZero", {"x", "--at=-1"}, Said{2, refused("--at takes seconds of 0 or more, not '-1'")}, "", {},
                {}},
        ReadRow{"AtHex", {"x", "--at", "0x10"}, Said{2, refused("--at takes seconds of 0 or more, not '0x10'")}, "", {},
                {}},
        ReadRow{"AtInfinite", {"x", "--at", "inf"}, Said{2, refused("--at takes seconds of 0 or more, not 'inf'")}, "",
                {}, {}},
        ReadRow{"AtNotANumber", {"x", "--at", "nan"}, Said{2, refused("--at takes seconds of 0 or more, not 'nan'")},
                "", {}, {}},
        ReadRow{"AtEmpty", {"x", "--at="}, Said{2, refused("--at takes seconds of 0 or more, not ''")}, "", {}, {}},
        ReadRow{"AtWithTrailingWords", {"x", "--at", "1 s"}, Said{2, refused("--at takes seconds of 0 or more, not '1 s'")},
                "", {}, {}}),
    [](const auto& row) { return std::string(row.param.name); });

// A refusal is only its words here, as the test adds the frame and the status. Refused rows stop
// after `refusal`, and the defaults behind it are then not compared.
struct ExportRow {
    const char* name;
    std::vector<std::string> arguments;
    std::optional<std::string> refusal;  // none: the export runs
    player::ExportFormat format = player::ExportFormat::Gif;
    // An accepted row must give its rate even without --fps, as the format then decides it.
    int rate = 0;
    std::optional<double> until = {};
    double scale = 1;
};

class Exporting : public ::testing::TestWithParam<ExportRow> {};

TEST_P(Exporting, GivesTheFileTheFormatAndTheFramesOrARefusal) {
    const ExportRow& row = GetParam();
    const Options options = readOptions(row.arguments);
    ASSERT_EQ(options.exit.has_value(), row.refusal.has_value()) << (options.exit ? options.exit->text : "");
    if (row.refusal) {
        EXPECT_EQ(options.exit->status, 2);
        EXPECT_EQ(options.exit->text, refused(*row.refusal));
        return;
    }
    EXPECT_EQ(options.playPaths, std::vector<std::string>{"in.replay"});
    EXPECT_EQ(options.exportFormat, row.format);
    EXPECT_EQ(options.exportRate, row.rate);
    // Comparing two optionals checks absence too: a row without --until passes only if the option
    // stayed empty, not if it became 0.
    EXPECT_EQ(options.exportUntilSeconds, row.until);
    EXPECT_EQ(options.exportScale, row.scale);
}

using player::ExportFormat;

// Without --fps the GIF row gets 50 frames a second, the MP4 and PNG rows 60. The extension picks
// the format whatever its case, so out.MP4 is Mp4, and .png gives Apng. A GIF at 50 has delays of
// two hundredths of a second; 60 would need about 1.67, which whole hundredths cannot hold. The
// rates 0 and 29.97 get different words, one for the range and one for a number that is not whole.
// An end at 2.5 after a start at 1 is accepted, an end at 2 before a start at 3 is not.
INSTANTIATE_TEST_SUITE_P(
    CommandLine, Exporting,
    ::testing::Values(
        ExportRow{"GifAtFiftyUnasked", {"--export", "out.gif", "in.replay"}, {}, ExportFormat::Gif, 50},
        ExportRow{"Mp4AtSixtyUnasked", {"--export=out.MP4", "in.replay"}, {}, ExportFormat::Mp4, 60},
        ExportRow{"EverythingGiven",
                  {"in.replay", "--export", "o.webm", "--fps", "30", "--at", "1", "--until", "2.5", "--speed", "2",
                   "--scale", "0.5"},
                  {}, ExportFormat::Webm, 30, 2.5, 0.5},
        ExportRow{"PngIsAnimated", {"--export", "o.png", "--scale=8", "in.replay"}, {}, ExportFormat::Apng, 60, {}, 8},
        ExportRow{"UnknownExtension", {"--export", "o.avi", "in.replay"},
                  "--export makes a file whose name ends in .gif, .mp4, .webm, .webp or .png, not 'o.avi'"},
        ExportRow{"EmptyName", {"--export=", "in.replay"}, "--export needs a file name"},
        ExportRow{"NothingToExport", {"--export", "o.gif"}, "--export takes one recording to export"},
        ExportRow{"TwoToExport", {"--export", "o.gif", "a.replay", "b.replay"}, "--export takes one recording to export"},
        ExportRow{"WithRecord", {"--export", "o.gif", "--record", "r.replay"}, "--export cannot go with --record"},
        ExportRow{"WithTakeOver", {"--export", "o.gif", "--take-over", "t.replay"},
                  "--export cannot go with --take-over"},
        ExportRow{"WithPaused", {"--export", "o.gif", "--paused", "in.replay"}, "--export cannot go with --paused"},
        ExportRow{"GifFasterThanFifty", {"--export", "o.gif", "--fps", "60", "in.replay"},
                  "a GIF plays at most 50 frames a second (its delays are whole hundredths, and browsers slow "
                  "anything under two down), not 60"},
        ExportRow{"RateZero", {"--export", "o.mp4", "--fps", "0", "in.replay"},
                  "--fps takes whole frames a second from 1 to 240, not 0"},
        ExportRow{"RateNotWhole", {"--export", "o.mp4", "--fps", "29.97", "in.replay"},
                  "--fps takes whole frames a second, not '29.97'"},
        ExportRow{"ScaleTooSmall", {"--export", "o.mp4", "--scale", "0.1", "in.replay"},
                  "--scale takes 0.25 to 8, not '0.1'"},
        ExportRow{"ScaleNotANumber", {"--export", "o.mp4", "--scale", "big", "in.replay"},
                  "--scale takes 0.25 to 8, not 'big'"},
        ExportRow{"UntilBeforeAt", {"--export", "o.mp4", "--at", "3", "--until", "2", "in.replay"},
                  "--until 2 is before --at 3"},
        ExportRow{"UntilBelowZero", {"--export", "o.mp4", "--until=-1", "in.replay"},
                  "--until takes seconds of 0 or more, not '-1'"},
        ExportRow{"FpsWithoutExport", {"--fps", "30", "in.replay"}, "--fps goes with --export"},
        ExportRow{"UntilWithoutExport", {"--play", "in.replay", "--until", "3"}, "--until goes with --export"}),
    [](const auto& row) { return std::string(row.param.name); });

struct TakeOverRow {
    const char* name;
    std::vector<std::string> arguments;
    std::optional<Said> exit;
    std::string takeOverPath;
    // None when --at is not given, which keeps that case apart from a given 0.
    std::optional<double> at;
    std::string recordPath;
};

class TakingOver : public ::testing::TestWithParam<TakeOverRow> {};

TEST_P(TakingOver, GivesTheRecordingAndWhereToGoOnFrom) {
    const TakeOverRow& row = GetParam();
    const Options options = readOptions(row.arguments);
    ASSERT_EQ(options.exit.has_value(), row.exit.has_value()) << (options.exit ? options.exit->text : "");
    if (row.exit) {
        EXPECT_EQ(options.exit->status, row.exit->status);
        EXPECT_EQ(options.exit->text, row.exit->text);
        return;
    }
    EXPECT_EQ(options.takeOverPath, row.takeOverPath);
    // With --take-over, --at fills this optional; with a recording to play it fills
    // start.atSeconds, as the Reading test checks. The same option lands in two places, by what it
    // goes with.
    EXPECT_EQ(options.takeOverAtSeconds, row.at);
    EXPECT_EQ(options.recordPath, row.recordPath);
    // The recording taken over stays out of the list to play, and a --play or a FILE beside it is
    // refused. A --record may stand beside it.
    EXPECT_TRUE(options.playPaths.empty());
}

// A time of 99999 is passed on as given, whatever the recording's length, while -1 is refused
// already here. The options' order does not matter: that row gives --at before --take-over.
INSTANTIATE_TEST_SUITE_P(
    CommandLine, TakingOver,
    ::testing::Values(
        TakeOverRow{"AtTheEnd", {"--take-over", "a.replay"}, {}, "a.replay", {}, ""},
        TakeOverRow{"AtSeconds", {"--take-over=a.replay", "--at", "12.5"}, {}, "a.replay", 12.5, ""},
        TakeOverRow{"AtFarPastAnyEnd", {"--at=99999", "--take-over", "a.replay"}, {}, "a.replay", 99999, ""},
        TakeOverRow{"Recorded", {"--take-over", "a.replay", "--record", "b.replay"}, {}, "a.replay", {}, "b.replay"},
        TakeOverRow{"Empty", {"--take-over="}, Said{2, refused("--take-over needs a file name")}, "", {}, ""},
        TakeOverRow{"WithPlay", {"--take-over", "a.replay", "--play", "b.replay"},
                    Said{2, refused("--take-over cannot go with a recording to play")}, "", {}, ""},
        TakeOverRow{"WithAFile", {"b.replay", "--take-over", "a.replay"},
                    Said{2, refused("--take-over cannot go with a recording to play")}, "", {}, ""},
        TakeOverRow{"WithSpeed", {"--take-over", "a.replay", "--speed", "2"},
                    Said{2, refused("--speed goes with --play or a FILE")}, "", {}, ""},
        TakeOverRow{"AtBelowZero", {"--take-over", "a.replay", "--at=-1"},
                    Said{2, refused("--at takes seconds of 0 or more, not '-1'")}, "", {}, ""}),
    [](const auto& row) { return std::string(row.param.name); });

// The help names every option the command line reads, with its value.
TEST(CommandLineHelp, ListsEveryOption) {
    const Said said = help();
    EXPECT_EQ(said.status, 0);
    // With position 0, rfind can match only at the very start, so this tests for a prefix.
    EXPECT_EQ(said.text.rfind("Usage: kullerfeld [options] [FILE...]\n", 0), 0u);
    // The option parts start with the line end before them, and most run on to the descriptions'
    // column, so they fix the layout too. That column begins after 19 characters; "--take-over
    // <FILE>" with its indent takes 20, so its line ends right after it.
    for (const char* part : {"\n  -h, --help       ", "\n  -v, --version    ", "\n  --record <FILE>  ",
                             "\n  --play <FILE>    ", "\n  --take-over <FILE>\n", "\n  --at <SECONDS>   ", "\n  --speed <X>      ",
                             "\n  --paused         ", "\nArguments:\n  FILE             Recordings to play"}) {
        EXPECT_NE(said.text.find(part), std::string::npos) << part;
    }
    EXPECT_EQ(said.text.back(), '\n');
}

struct UnplayableRow {
    const char* name;
    std::string file;
    std::string toolMessage;  // what the replay tool says of the same file
    std::string said;
};

class Unplayable : public ::testing::TestWithParam<UnplayableRow> {};

TEST_P(Unplayable, IsSaidByThisProgramNamingTheFile) {
    const Said said = cannotPlay(GetParam().file, GetParam().toolMessage);
    EXPECT_EQ(said.status, 2);
    EXPECT_EQ(said.text, GetParam().said);
}

// The tool's message may come with or without its line end; the result has exactly one either way.
// The folder in a/b.replay and the bytes of Latin1 go into the text unchanged.
INSTANTIATE_TEST_SUITE_P(
    CommandLine, Unplayable,
    ::testing::Values(
        UnplayableRow{"ALine", "bad.replay", "kullerfeld-replay: line 2: unknown command \"Tick\"",
                      "kullerfeld: cannot play \"bad.replay\": line 2: unknown command \"Tick\"\n"},
        UnplayableRow{"ALineWithItsLineEnd", "a/b.replay", "kullerfeld-replay: line 1: bad\n",
                      "kullerfeld: cannot play \"a/b.replay\": line 1: bad\n"},
        UnplayableRow{"NotUtf8", Latin1, "kullerfeld-replay: line 3: x\n",
                      "kullerfeld: cannot play \"" + Latin1 + "\": line 3: x\n"},
        UnplayableRow{"Missing", "missing.replay", "kullerfeld-replay: cannot open \"missing.replay\"\n",
                      "kullerfeld: cannot open \"missing.replay\"\n"},
        UnplayableRow{"AFolder", "folder", "kullerfeld-replay: cannot read \"folder\": it is a directory\n",
                      "kullerfeld: cannot read \"folder\": it is a directory\n"}),
    [](const auto& row) { return std::string(row.param.name); });

// A file of lines whose making and writing the test decides.
class TestFile final : public RecordingFile {
public:
    // The Recording owns its file, so the text goes to a string of the test's own, held by
    // reference, which must be declared before the Recording to outlive it. `writesThatWork` is
    // how many writes succeed before they fail; the default is far more than these tests make.
    TestFile(bool made, std::string& lines, int writesThatWork = 1 << 30)
        : made_(made), lines_(lines), writesThatWork_(writesThatWork) {}
    [[nodiscard]] bool made() const override { return made_; }
    [[nodiscard]] std::string error() const override { return made_ ? "No space left on device" : "Is a directory"; }
    bool write(std::string_view lines) override {
        // The count is compared before it drops: with 1, the first write sees 1 and works, the
        // second sees 0 and fails, as do later ones. A failed write adds nothing to `lines`, not
        // even a part.
        if (writesThatWork_-- <= 0) return false;
        lines_ += lines;
        return true;
    }

private:
    bool made_;
    std::string& lines_;
    int writesThatWork_;
};

TEST(Recording, NotMadeSaysSoWithStatus2) {
    std::string lines;
    const Recording recording("folder", std::make_unique<TestFile>(false, lines));
    const std::optional<Said> said = recording.failedToOpen();
    ASSERT_TRUE(said);
    EXPECT_EQ(said->status, 2);
    EXPECT_EQ(said->text, "kullerfeld: cannot create the recording \"folder\": Is a directory\n");
}

TEST(Recording, EndsWithOneCheckOfTheStateHoweverOftenItEnds) {
    std::string lines;
    Recording recording("s.replay", std::make_unique<TestFile>(true, lines));
    EXPECT_FALSE(recording.failedToOpen());
    const Playfield pf = startedPlayfield();
    recording.recorder().record(pf, script::Event::slider(20));
    // finish adds the closing check, a line that begins with "expect ", from the state it is
    // given. The second call must add nothing.
    recording.finish(pf);
    recording.finish(pf);  // a session's end, then the window's close
    EXPECT_TRUE(recording.finished());
    EXPECT_FALSE(recording.failedToWrite());
    EXPECT_NE(lines.find("\nslider 20\n"), std::string::npos) << lines;
    // The first and the last "expect " are at the same place, so there is no second check.
    EXPECT_EQ(lines.find("expect "), lines.rfind("expect ")) << lines;
    EXPECT_EQ(lines.back(), '\n');
}

TEST(Recording, NotWrittenWholeSaysSoWithStatus1) {
    std::string lines;
    // No write works here, so whatever finish sends to the file is lost, and failedToWrite tells
    // of it afterwards.
    Recording recording("s.replay", std::make_unique<TestFile>(true, lines, 0));
    recording.finish(startedPlayfield());
    const std::optional<Said> said = recording.failedToWrite();
    ASSERT_TRUE(said);
    // Status 1 sets this apart from the 2 of a recording that could not be made at all.
    EXPECT_EQ(said->status, 1);
    EXPECT_EQ(said->text, "kullerfeld: the recording \"s.replay\" could not be written whole: No space left on device\n");
}

TEST(Recording, ASaveThatFailsIsToldWithTheFileAndTheReason) {
    // A path as the save dialog gives one, in this machine's own folder.
    const std::string file =
        (std::filesystem::temp_directory_path() / "Documents" / "kullerfeld-2027-01-04-215000.replay").string();
    // Plain words, with no "kullerfeld: " before them and no line end after them, unlike the texts
    // of a Said above.
    EXPECT_EQ(cannotSave(file, "Permission denied"),
              "cannot save the session as \"" + file + "\": Permission denied");
}

TEST(Recording, KeepsTheSessionInMemoryWithOrWithoutAFile) {
    std::string lines;
    Recording withFile("s.replay", std::make_unique<TestFile>(true, lines));
    // Made without a name or a file, this one holds the session in memory alone. It counts as
    // opened, so failedToOpen is empty.
    Recording inMemory;
    EXPECT_FALSE(inMemory.failedToOpen());
    const Playfield pf = startedPlayfield();
    for (Recording* recording : {&withFile, &inMemory}) {
        recording->recorder().record(pf, script::Event::slider(20));
        // sessionSoFar closes the text it returns with a check of `pf` but leaves the recording
        // open, so this string has an expect line that the file does not have yet.
        const std::string saved = recording->sessionSoFar(pf);
        EXPECT_NE(saved.find("\nslider 20\nexpect "), std::string::npos) << saved;
        EXPECT_FALSE(recording->finished());  // a save is no end
    }
    // The live file has the lines, and its check only at the end.
    EXPECT_EQ(lines.find("expect "), std::string::npos) << lines;
    // The check must follow slider 20 directly: the earlier sessionSoFar left no trace in the
    // file.
    withFile.finish(pf);
    EXPECT_NE(lines.find("\nslider 20\nexpect "), std::string::npos) << lines;
    // With no file there is no write to fail.
    EXPECT_FALSE(inMemory.failedToWrite());
}

TEST(Recording, AFileThatFailsEndsItsRecordingButNotTheOneInMemory) {
    std::string lines;
    // One write works: the first flush spends it on the lines up to slider 20, and the second,
    // with slider 30, is refused.
    Recording recording("s.replay", std::make_unique<TestFile>(true, lines, 1));
    const Playfield pf = startedPlayfield();
    recording.recorder().record(pf, script::Event::slider(20));
    recording.recorder().flush();
    recording.recorder().record(pf, script::Event::slider(30));
    recording.recorder().flush();  // the file fails here
    // After the failure the recorder goes on in memory, so slider 40 is kept for sessionSoFar
    // though the file no longer gets it.
    recording.recorder().record(pf, script::Event::slider(40));
    const std::string saved = recording.sessionSoFar(pf);
    EXPECT_NE(saved.find("slider 20\nslider 30\nslider 40\nexpect "), std::string::npos) << saved;
    EXPECT_EQ(lines.find("slider 30"), std::string::npos) << lines;
    // The failure is remembered from the flush; no finish is needed to learn of it.
    EXPECT_TRUE(recording.failedToWrite());
}

}  // namespace
}  // namespace kullerfeld::command_line
