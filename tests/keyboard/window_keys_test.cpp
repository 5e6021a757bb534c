// The windows' own keys in every shell, the name a saved session is
// offered under, and when the first-start hint shows and which of its
// texts.

#include <gtest/gtest.h>

#include <string>

#include "keyboard/key_bindings.h"
#include "keyboard/window_keys.h"

namespace kullerfeld::keyboard {
namespace {

using namespace std::chrono_literals;

// Checks which command a window's key gives, the file name made from a local time, and the choice
// and duration of the hint, by comparing results with fixed expectations. The commands and the
// hint's choice are tables: a struct holds one row, an empty fixture class hands it to a single
// test body, and the row's name becomes part of the test's name. Rows share no state, so their
// order does not matter and a new case needs only a new row.
struct CommandRow {
    // Ends up in the test's name, so it must be unique in the table and hold only letters, digits
    // or underscores.
    const char* name;
    // Written in the rows as the character typed, whether the key is F1, and the modifiers held.
    // F1 types nothing, so its character is 0.
    WindowKey key;
    WindowKind kind;
    KeyHost host;
    // None where the key is not a command of that window, as for Ctrl+W on a page.
    WindowCommand command;
};

class WindowCommands : public testing::TestWithParam<CommandRow> {};

// Host and window kind are plain arguments, so one build can check the rules for the desktop, the
// page and the page on a Mac.
TEST_P(WindowCommands, AreTheSameInEveryShell) {
    const CommandRow& row = GetParam();
    EXPECT_EQ(windowCommand(row.key, row.kind, row.host), row.command);
}

constexpr auto Game = WindowKind::Game;
constexpr auto Player = WindowKind::Player;
constexpr auto Desktop = KeyHost::Desktop;
constexpr auto Page = KeyHost::Page;
// Kept apart from Page because the command modifier differs: Ctrl+S saves on Page but gives None
// here, where Command+S saves.
constexpr auto Mac = KeyHost::PageOnMac;

// Neighbouring rows mostly differ in one thing, to show what decides. Shift is read from the
// modifiers, not from the letter's case: U'S' with Ctrl alone, as under Caps Lock, still saves,
// while with Shift it gives None. Likewise, Shift with Command turns a small U'e' into
// ExportToEnd.
INSTANTIATE_TEST_SUITE_P(
    Table, WindowCommands,
    testing::Values(
        CommandRow{"CtrlSSavesTheGame", {U's', false, ControlKey}, Game, Desktop, WindowCommand::Save},
        CommandRow{"CtrlShiftSIsNot", {U'S', false, ControlKey | ShiftKey}, Game, Desktop, WindowCommand::None},
        CommandRow{"CapsLockSSavesToo", {U'S', false, ControlKey}, Game, Desktop, WindowCommand::Save},
        CommandRow{"APlayerHasNothingToSave", {U's', false, ControlKey}, Player, Desktop, WindowCommand::None},
        CommandRow{"PlainSIsNot", {U's', false, 0}, Game, Desktop, WindowCommand::None},
        CommandRow{"CtrlAltSBelongsToTheSystem", {U's', false, ControlKey | AltKey}, Game, Desktop,
                   WindowCommand::None},
        CommandRow{"CtrlOOpensInTheGame", {U'o', false, ControlKey}, Game, Desktop, WindowCommand::Open},
        CommandRow{"CtrlOOpensInAPlayer", {U'o', false, ControlKey}, Player, Desktop, WindowCommand::Open},
        CommandRow{"F1HelpsInTheGame", {0, true, 0}, Game, Desktop, WindowCommand::Help},
        CommandRow{"F1HelpsInAPlayer", {0, true, 0}, Player, Desktop, WindowCommand::Help},
        CommandRow{"CtrlF1IsNot", {0, true, ControlKey}, Game, Desktop, WindowCommand::None},
        CommandRow{"QuestionMarkOnlyOnThePage", {U'?', false, ShiftKey}, Game, Desktop, WindowCommand::None},
        CommandRow{"QuestionMarkHelpsOnThePage", {U'?', false, ShiftKey}, Player, Page, WindowCommand::Help},
        CommandRow{"CtrlWClosesTheWindow", {U'w', false, ControlKey}, Player, Desktop, WindowCommand::Close},
        CommandRow{"CtrlQEndsTheProgram", {U'q', false, ControlKey}, Game, Desktop, WindowCommand::Quit},
        // The browser's own: its tab closes, it quits.
        CommandRow{"CtrlWIsTheBrowsers", {U'w', false, ControlKey}, Game, Page, WindowCommand::None},
        CommandRow{"CtrlQIsTheBrowsers", {U'q', false, ControlKey}, Game, Page, WindowCommand::None},
        CommandRow{"CtrlSOnThePage", {U's', false, ControlKey}, Game, Page, WindowCommand::Save},
        // On a Mac, Command stands for Ctrl, and Ctrl+S is not it.
        CommandRow{"CommandSOnAMac", {U's', false, MetaKey}, Game, Mac, WindowCommand::Save},
        CommandRow{"CtrlSOnAMacIsNot", {U's', false, ControlKey}, Game, Mac, WindowCommand::None},
        CommandRow{"MetaSOnTheDesktopIsTheSystems", {U's', false, MetaKey}, Game, Desktop, WindowCommand::None},
        CommandRow{"CtrlEExportsInAPlayer", {U'e', false, ControlKey}, Player, Desktop, WindowCommand::Export},
        CommandRow{"ShiftCtrlEExportsTheRest", {U'E', false, ControlKey | ShiftKey}, Player, Desktop,
                   WindowCommand::ExportToEnd},
        CommandRow{"CommandEOnAMac", {U'e', false, MetaKey}, Player, Mac, WindowCommand::Export},
        CommandRow{"ShiftCommandEOnAMac", {U'e', false, MetaKey | ShiftKey}, Player, Mac, WindowCommand::ExportToEnd},
        CommandRow{"CtrlEOnTheMacPageIsNot", {U'e', false, ControlKey}, Player, Mac, WindowCommand::None},
        CommandRow{"CtrlEOnThePage", {U'e', false, ControlKey}, Player, Page, WindowCommand::Export},
        CommandRow{"TheGameHasNothingToExport", {U'e', false, ControlKey}, Game, Desktop, WindowCommand::None},
        CommandRow{"CtrlAltEBelongsToTheSystem", {U'e', false, ControlKey | AltKey}, Player, Desktop,
                   WindowCommand::None},
        CommandRow{"PlainEIsNot", {U'e', false, 0}, Player, Desktop, WindowCommand::None},
        CommandRow{"AnyOtherChord", {U'x', false, ControlKey}, Game, Desktop, WindowCommand::None}),
    [](const auto& row) { return std::string(row.param.name); });

// The arguments run from year down to second. Parts below ten get a leading zero, so 9, 5, 7
// becomes 090507; with fixed widths, names sort by time. The second row takes the largest month,
// hour, minute and second through unchanged.
TEST(RecordingFileName, IsTheLocalTimeInDigits) {
    EXPECT_EQ(recordingFileName(2027, 1, 4, 9, 5, 7), "kullerfeld-2027-01-04-090507.replay");
    EXPECT_EQ(recordingFileName(2027, 12, 31, 23, 59, 59), "kullerfeld-2027-12-31-235959.replay");
}

struct HintRow {
    const char* name;
    // The widths of the hint's texts, longest first; the choice is an index into them.
    std::array<int, 3> widths;
    int room;
    // Empty when even the shortest text is too wide, which differs from index 0, the longest text.
    std::optional<std::size_t> choice;
};

class HintChoice : public testing::TestWithParam<HintRow> {};

// Because the widths fall, the longest text that fits is the first one no wider than the room.
TEST_P(HintChoice, IsTheLongestTextThatFits) {
    EXPECT_EQ(hintChoice(GetParam().widths, GetParam().room), GetParam().choice);
}

// Room 380 still takes the text of width 380, so an exact fit counts. One less, 379, falls to 210
// at index 1; 100 leaves only 50 at index 2, and 20 leaves nothing.
INSTANTIATE_TEST_SUITE_P(Table, HintChoice,
                         testing::Values(HintRow{"Wide", {380, 210, 50}, 500, 0},
                                         HintRow{"ExactlyTheLongest", {380, 210, 50}, 380, 0},
                                         HintRow{"Narrower", {380, 210, 50}, 379, 1},
                                         HintRow{"Narrow", {380, 210, 50}, 100, 2},
                                         HintRow{"NoRoom", {380, 210, 50}, 20, std::nullopt}),
                         [](const auto& row) { return std::string(row.param.name); });

// The limit itself is excluded: 7999 ms still shows the hint, 8 s does not. A press hides it at
// once, here after 1 s, however much time is left.
TEST(Hint, ShowsUntilTheFirstPressAndAtMostEightSeconds) {
    EXPECT_TRUE(hintShows(0s, false));
    EXPECT_TRUE(hintShows(7999ms, false));
    EXPECT_FALSE(hintShows(8s, false));
    EXPECT_FALSE(hintShows(1s, true));
}

}  // namespace
}  // namespace kullerfeld::keyboard
