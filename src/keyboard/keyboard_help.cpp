/*
 * Builds the help as plain headings and lines, afresh for the host given. The sections are pushed
 * in the order they are shown; a line that differs between page and desktop is chosen in place,
 * and a section with lines for one of them alone is finished as a local before it is moved in.
 * Save and open chords are spelled here by chord(), while the export's come from
 * windowCommandKeys().
 */
#include "keyboard/keyboard_help.h"

namespace kullerfeld::keyboard {

namespace {

// A chord as the host names it: Ctrl+S on the desktops and the page,
// ⌘S on a Mac's page.
std::string chord(KeyHost host, char letter) {
    // The std::string around each literal makes + append the letter; a char added to a bare
    // literal would only move its pointer.
    return (host == KeyHost::PageOnMac ? std::string("\u2318") : std::string("Ctrl+")) + letter;
}

}  // namespace

// The two literals are joined by the compiler, so KULLERFELD_VERSION has to be a string literal
// itself.
std::string helpVersion() { return "Kullerfeld " KULLERFELD_VERSION; }

std::vector<HelpSection> helpSections(KeyHost host) {
    // A Mac's page counts as a page like any other: it differs only in its chords and in one extra
    // line near the end.
    const bool page = host != KeyHost::Desktop;
    const std::string save = chord(host, 'S'), open = chord(host, 'O');
    const std::string window = page ? "the page" : "the window";
    std::vector<HelpSection> sections;

    // Literals with no comma between them run on as one line; a comma starts the next line, and so
    // a new paragraph in the shell. Dropping one would merge two paragraphs without a compile
    // error.
    sections.push_back({"The game",
                        {"A ball flies across " + window +
                             " and bounces off its edges, off the five obstacles and off the speed slider "
                             "along the bottom.",
                         "Drag an obstacle to move it; drag the yellow obstacle's edges and corners to resize it.",
                         "Double-click to put the ball where the pointer is.",
                         "Releasing the button pulls every obstacle back above the slider."}});

    sections.push_back({"The keyboard",
                        {"Tab and Shift+Tab go between the speed slider and the playfield.",
                         "Arrow keys: move the pointer 10 pixels; with Shift, 1 pixel.",
                         "Space: press the button; Space again or Esc: release it.", "Enter: double-click.",
                         "1 to 5: to the middle of the yellow, green, blue, white or red obstacle.",
                         "Speed slider: arrow keys, Page Up, Page Down, Home, End."}});

    // The choice stands in brackets because + binds tighter than ?:, which would otherwise take
    // the joined string as its condition.
    HelpSection recording{"Recording",
                          {"Every session is recorded from its start.",
                           save + (page ? " saves it so far as a .replay file, a download; the session goes on."
                                        : " saves it so far as a .replay file; the session goes on.")}};
    if (!page) recording.lines.push_back("kullerfeld --record FILE writes one as the session runs.");
    sections.push_back(std::move(recording));

    // Starts with no lines: page and desktop share none here beyond the chord that opens a
    // recording.
    HelpSection watching{"Watching", {}};
    if (page) {
        watching.lines.push_back(open + " opens a recording and shows it in the player, over the game.");
    } else {
        watching.lines.push_back(open + " opens recordings, several at once, each in a player of its own.");
        watching.lines.push_back("kullerfeld FILE.replay opens one from the command line.");
    }
    sections.push_back(std::move(watching));

    // The export's chords as the player's windows take them.
    const auto chordOf = [host](WindowCommand command) {
        // Asked of the key table for a player's window, so the help names the keys that table
        // gives. Where a command has several, the first is the one shown.
        const std::vector<std::string> keys = windowCommandKeys(command, WindowKind::Player, host);
        // front() of an empty vector is undefined, so a command with no keys on this host gives an
        // empty chord.
        return keys.empty() ? std::string() : keys.front();
    };
    // Two chords share the export line: the first for the whole recording, the second, after the
    // semicolon, for the rest from the time shown.
    sections.push_back({"The player's keys",
                        {"Space or K: play, pause.", "Left, Right: a second; with Shift, a millisecond.",
                         "J, L: ten seconds.", "Comma, full stop: the previous, next event.", "[, ]: slower, faster.",
                         "Home, End, 0 to 9: start, end, tenths of the way.",
                         page ? "T: take over, the game going on live from the time shown."
                              : "T: take over, a game going on live from the time shown, in a window of its own.",
                         chordOf(WindowCommand::Export) +
                             (page ? ": export the recording as a video or a GIF, a download; "
                                   : ": export the recording as a GIF or a video; ") +
                             chordOf(WindowCommand::ExportOnward) + ": from the time shown to the end.",
                         page ? "Esc: back to the game." : "Esc: close."}});

    sections.push_back({"Dropping",
                        {page ? "Drop a .replay file on the page to watch it."
                              : "Drop .replay files on the window to watch them, each in a player."}});

    HelpSection keys{"The windows' keys",
                     {page ? "F1 or ?: this help; Esc closes it." : "F1: this help; Esc or Ctrl+W closes it.",
                      save + ": save the session so far (in the game).",
                      open + (page ? ": open a recording." : ": open recordings.")}};
    // The page spells W and Q through chord(), since a Mac's browser takes them with its own sign.
    // The desktop's lines can write Ctrl+ outright, as chord() gives that for KeyHost::Desktop.
    if (page) {
        keys.lines.push_back(chord(host, 'W') + " and " + chord(host, 'Q') + " are the browser's.");
    } else {
        keys.lines.push_back("Ctrl+W: close the window.");
        keys.lines.push_back("Ctrl+Q: end the program, every window of it.");
    }
    // Added after the lines above so that it closes the section, for the texts that write Ctrl+
    // whatever the host.
    if (host == KeyHost::PageOnMac) keys.lines.push_back("On a Mac, \u2318 stands for Ctrl.");
    sections.push_back(std::move(keys));

    sections.push_back({"Version", {helpVersion()}});
    return sections;
}

}  // namespace kullerfeld::keyboard
