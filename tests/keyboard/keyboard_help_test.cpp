// The help every shell shows: the same sections on every host, its keys
// named as the host names them, the version as --version says it, and
// lines a shell can show as they are.

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "command_line/messages.h"
#include "keyboard/key_bindings.h"
#include "keyboard/keyboard_help.h"
#include "keyboard/window_keys.h"

namespace kullerfeld::keyboard {
namespace {

// The tests that loop over hosts take them from here; a host left out of this list is not checked
// by them.
constexpr KeyHost Hosts[] = {KeyHost::Desktop, KeyHost::Page, KeyHost::PageOnMac};

// Headings and lines each end in a newline, so a phrase without one can only be found inside a
// single line, never across two. Serves the searches for words that must be absent and the text of
// failures.
std::string whole(const std::vector<HelpSection>& sections) {
    std::string all;
    for (const HelpSection& s : sections) {
        all += s.heading + '\n';
        for (const std::string& line : s.lines) all += line + '\n';
    }
    return all;
}

// Returns a pointer into the caller's vector, or nullptr if no heading matches exactly. The vector
// must outlive the pointer, which is why the callers keep helpSections' result in a variable
// instead of passing it straight in.
const HelpSection* sectionOf(const std::vector<HelpSection>& sections, std::string_view heading) {
    for (const HelpSection& s : sections) {
        if (s.heading == heading) return &s;
    }
    return nullptr;
}

TEST(Help, EveryHostHasEverySectionInTheSameOrder) {
    const std::vector<std::string> want{"The game",          "The keyboard", "Recording",         "Watching",
                                        "The player's keys", "Dropping",     "The windows' keys", "Version"};
    for (const KeyHost host : Hosts) {
        std::vector<std::string> headings;
        for (const HelpSection& s : helpSections(host)) {
            headings.push_back(s.heading);
            EXPECT_FALSE(s.lines.empty()) << s.heading;
        }
        // Comparing whole vectors catches a missing, extra, renamed or moved section alike.
        EXPECT_EQ(headings, want) << static_cast<int>(host);
    }
}

// Lines a shell shows each as a paragraph, wrapped to its width: nothing
// in them it would have to break, trim or join.
TEST(Help, LinesAreParagraphsAsTheyStand) {
    for (const KeyHost host : Hosts) {
        for (const HelpSection& s : helpSections(host)) {
            // A new set for each section: a line may come again under another heading, but not
            // twice under the same one.
            std::set<std::string> seen;
            for (const std::string& line : s.lines) {
                SCOPED_TRACE(line);
                // Must end the test on failure, since front() and back() below are undefined on an
                // empty string.
                ASSERT_FALSE(line.empty());
                EXPECT_EQ(line.find_first_of("\n\r\t"), std::string::npos);
                EXPECT_NE(line.front(), ' ');
                EXPECT_NE(line.back(), ' ');
                EXPECT_EQ(line.find("  "), std::string::npos);
                EXPECT_TRUE(seen.insert(line).second) << "twice in " << s.heading;
            }
        }
    }
}

// The version is the one --version prints ("kullerfeld 0.1.0\n").
TEST(Help, EndsWithTheVersionTheCommandLineSays) {
    std::string said = command_line::version().text;
    // rfind from position 0 can only match at the start, so this is a test of the prefix. It has
    // to hold before the 11 characters of "kullerfeld " are cut off below.
    ASSERT_EQ(said.rfind("kullerfeld ", 0), 0u) << said;
    // For "kullerfeld 0.1.0\n" the newline is at 16, so 16 - 11 = 5 characters are kept: "0.1.0".
    // Without a newline the count is huge and substr stops at the end of the text.
    said = said.substr(11, said.find('\n') - 11);
    ASSERT_FALSE(said.empty());
    for (const KeyHost host : Hosts) {
        const std::vector<HelpSection> sections = helpSections(host);
        const HelpSection* version = sectionOf(sections, "Version");
        ASSERT_NE(version, nullptr);
        // The whole list is compared, so the section must hold this one line and nothing else.
        EXPECT_EQ(version->lines, std::vector<std::string>{"Kullerfeld " + said});
    }
    EXPECT_EQ(helpVersion(), "Kullerfeld " + said);
}

// A row works in one of two ways: with a heading, the words must stand in a line of that section;
// with nullptr, they must be absent from the entire help of that host.
struct NamingRow {
    const char* name;
    KeyHost host;
    const char* heading;     // where it is said; nullptr for nowhere in the help
    std::string_view words;  // said there, or, for nullptr, said nowhere
};

class KeysNamed : public testing::TestWithParam<NamingRow> {};

TEST_P(KeysNamed, AsTheHostNamesThem) {
    const NamingRow& row = GetParam();
    const std::vector<HelpSection> sections = helpSections(row.host);
    if (!row.heading) {
        // Searches headings as well as lines, and prints the full help if the words turn up.
        EXPECT_EQ(whole(sections).find(row.words), std::string::npos) << whole(sections);
        return;
    }
    const HelpSection* section = sectionOf(sections, row.heading);
    ASSERT_NE(section, nullptr);
    bool found = false;
    // Part of a line is enough, but the words must lie within one line; a phrase split over two
    // lines is not found.
    for (const std::string& line : section->lines) found = found || line.find(row.words) != std::string::npos;
    EXPECT_TRUE(found) << whole(sections);
}

// Short names to keep the table narrow; Mac also picks the modifier in the last test.
constexpr auto Desktop = KeyHost::Desktop;
constexpr auto Page = KeyHost::Page;
constexpr auto Mac = KeyHost::PageOnMac;

// The rows that forbid Ctrl on a Mac look for full chords such as "Ctrl+S", because the Mac help
// does use the bare word when it explains the command sign. The names become part of the test
// names, so they must be unique and made of letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    Table, KeysNamed,
    testing::Values(
        NamingRow{"DesktopSaves", Desktop, "Recording", "Ctrl+S saves it so far as a .replay file"},
        NamingRow{"DesktopRecordsAsItRuns", Desktop, "Recording", "--record FILE"},
        NamingRow{"DesktopOpensSeveral", Desktop, "Watching", "Ctrl+O opens recordings, several at once"},
        NamingRow{"DesktopPlaysAFileNamed", Desktop, "Watching", "kullerfeld FILE.replay"},
        NamingRow{"DesktopDrops", Desktop, "Dropping", "Drop .replay files on the window"},
        NamingRow{"DesktopHelpKey", Desktop, "The windows' keys", "F1: this help"},
        NamingRow{"DesktopCloses", Desktop, "The windows' keys", "Ctrl+W: close the window."},
        NamingRow{"DesktopQuits", Desktop, "The windows' keys", "Ctrl+Q: end the program"},
        NamingRow{"DesktopHasNoQuestionMark", Desktop, nullptr, "?:"},
        NamingRow{"DesktopHasNoCommand", Desktop, nullptr, "\u2318"},
        NamingRow{"PlaySpace", Desktop, "The player's keys", "Space or K: play, pause."},
        NamingRow{"PlayfieldDigits", Page, "The keyboard", "1 to 5: to the middle of the yellow"},
        NamingRow{"PageSaves", Page, "Recording", "Ctrl+S saves it so far"},
        NamingRow{"PageHasNoCommandLine", Page, nullptr, "--record"},
        NamingRow{"PageHelpKeys", Page, "The windows' keys", "F1 or ?: this help; Esc closes it."},
        NamingRow{"PageLeavesCloseToTheBrowser", Page, "The windows' keys", "Ctrl+W and Ctrl+Q are the browser's."},
        NamingRow{"PageClosesNothing", Page, nullptr, "Ctrl+W: close"},
        NamingRow{"PageDrops", Page, "Dropping", "Drop a .replay file on the page"},
        NamingRow{"MacSaves", Mac, "Recording", "\u2318S saves it so far"},
        NamingRow{"MacOpens", Mac, "Watching", "\u2318O opens a recording"},
        NamingRow{"MacLeavesCloseToTheBrowser", Mac, "The windows' keys", "\u2318W and \u2318Q are the browser's."},
        NamingRow{"MacSaysWhatCommandIs", Mac, "The windows' keys", "On a Mac, \u2318 stands for Ctrl."},
        NamingRow{"MacNamesNoCtrlChord", Mac, nullptr, "Ctrl+S"},
        NamingRow{"MacOpensNoCtrlChord", Mac, nullptr, "Ctrl+O"},
        NamingRow{"DesktopExports", Desktop, "The player's keys",
                  "Ctrl+E: export the recording as a GIF or a video; Shift+Ctrl+E: from the time shown to the end."},
        NamingRow{"PageExports", Page, "The player's keys",
                  "Ctrl+E: export the recording as a video or a GIF, a download; Shift+Ctrl+E: from the time shown"},
        NamingRow{"MacExports", Mac, "The player's keys", "\u2318E: export the recording"},
        NamingRow{"MacExportsOnward", Mac, "The player's keys", "\u21e7\u2318E: from the time shown"},
        NamingRow{"MacExportsWithNoCtrlChord", Mac, nullptr, "Ctrl+E"}),
    [](const auto& row) { return std::string(row.param.name); });

// Each chord the windows' keys section names is one the host's windows
// take, and the other way round: the help says no key the table does not
// do, and leaves out none it does.
TEST(Help, NamesTheChordsTheWindowsTake) {
    for (const KeyHost host : Hosts) {
        const std::vector<HelpSection> sections = helpSections(host);
        const HelpSection* keys = sectionOf(sections, "The windows' keys");
        ASSERT_NE(keys, nullptr);
        // The modifier passed to windowCommand and the prefix looked for in the text must change
        // together, or the two sides would be compared for different chords.
        const unsigned chordKey = host == Mac ? MetaKey : ControlKey;
        const std::string prefix = host == Mac ? "\u2318" : "Ctrl+";
        // Only these four letters are compared; a chord with another letter, or a key such as F1,
        // is not covered by this loop.
        for (const char letter : {'s', 'o', 'w', 'q'}) {
            // The window is asked with the small letter while the help prints the capital: 's' -
            // 'a' + 'A' is 'S'.
            const char upper = static_cast<char>(letter - 'a' + 'A');
            // Anything but None counts as taken; which command it is goes unchecked here. The
            // question is put for the game window only.
            const bool taken = windowCommand({static_cast<char32_t>(letter), false, chordKey}, WindowKind::Game,
                                             host) != WindowCommand::None;
            bool named = false;
            // The line must begin with the chord and a colon, as in "Ctrl+W: close the window."
            // The page's "Ctrl+W and Ctrl+Q are the browser's." has no colon after the W, so it
            // does not count as naming a chord the window takes.
            for (const std::string& line : keys->lines) named = named || line.rfind(prefix + upper + ':', 0) == 0;
            EXPECT_EQ(named, taken) << prefix << upper << " on host " << static_cast<int>(host);
        }
    }
}

}  // namespace
}  // namespace kullerfeld::keyboard
