/*
 * Turns an outcome into the text to show and, except for a failed save, the exit status to end
 * with. The status also picks the stream: help and version carry 0 and go to standard output,
 * while refusals carry 2 and a recording cut short carries 1. Nothing is printed here; each caller
 * gets a string of its own and decides when to show it.
 */
#include "messages.h"

#include "player/dropped_recordings.h"

#ifndef KULLERFELD_VERSION
// A fallback for a build that defines no version. Any definition has to be a string literal, since
// version() joins it to its neighbours by placing the literals side by side.
#define KULLERFELD_VERSION "unknown"
#endif

namespace kullerfeld::command_line {

namespace {

// Ends in a colon and a space, so a reason can be appended to it directly.
constexpr std::string_view Program = "kullerfeld: ";

// Option names in one column, descriptions beside them wrapped before the
// 80th column, as a terminal shows them.
constexpr std::string_view HelpText =
    "Usage: kullerfeld [options] [FILE...]\n"
    "A ball flies across the window and bounces off its edges, five obstacles and the speed slider.\n"
    "Drag the obstacles, resize the yellow one by its edges and corners, and double-click to put\n"
    "the ball where the pointer is.\n"
    "\n"
    "Options:\n"
    "  -h, --help       Show this help.\n"
    "  -v, --version    Show the version.\n"
    "  --record <FILE>  Record the session into FILE (replaced if it exists), as a\n"
    "                   script that kullerfeld-replay FILE plays back exactly.\n"
    "  --play <FILE>    Play the recording FILE in a player window.\n"
    "  --take-over <FILE>\n"
    "                   Go on playing live from the end of the recording FILE,\n"
    "                   the new session recorded from its lines on.\n"
    "  --at <SECONDS>   With --play: start at SECONDS into it; with --take-over: go\n"
    "                   on from there; with --export: begin there.\n"
    "  --speed <X>      With --play or --export: play at X times its speed (0.25,\n"
    "                   0.5, 1, 2, 4, 8 or 16).\n"
    "  --paused         With --play: start paused.\n"
    "  --export <OUT>   Draw the recording FILE into OUT, with no window: a .gif, an\n"
    "                   .mp4 (H.264), a .webm (VP9), a .webp or a .png (animated).\n"
    "  --fps <N>        With --export: N frames a second (GIF: 50 and at most 50;\n"
    "                   videos: 60).\n"
    "  --until <SECONDS>\n"
    "                   With --export: end at SECONDS into it (default: its end).\n"
    "  --scale <F>      With --export: each frame F times the recording's pixels\n"
    "                   (0.25 to 8; default 1).\n"
    "\n"
    "Arguments:\n"
    "  FILE             Recordings to play, each in a player window of its own, as\n"
    "                   --play FILE plays one. Put -- before a FILE whose name starts\n"
    "                   with -.\n";

std::string quotedName(std::string_view file) {
    // The parentheses matter: braces would make a two-character string out of the 1 and the quote.
    std::string text(1, '"');
    text.append(file).push_back('"');
    return text;
}

}  // namespace

Said help() { return {0, std::string(HelpText)}; }

Said version() { return {0, "kullerfeld " KULLERFELD_VERSION "\n"}; }

// The line end and the hint are added here, so `what` is passed without a line end of its own.
Said unreadable(std::string_view what) {
    return {2, std::string(Program) + std::string(what) + "\nTry 'kullerfeld --help'.\n"};
}

Said cannotPlay(std::string_view file, std::string_view toolMessage) {
    return {2, std::string(Program) + player::refusal(file, toolMessage) + "\n"};
}

Said cannotCreate(std::string_view file, std::string_view why) {
    return {2, std::string(Program) + "cannot create the recording " + quotedName(file) + ": " + std::string(why) +
                   "\n"};
}

// Status 1 rather than 2 lets a calling script tell a recording cut short from one that was never
// made.
Said notWrittenWhole(std::string_view file, std::string_view why) {
    return {1, std::string(Program) + "the recording " + quotedName(file) + " could not be written whole: " +
                   std::string(why) + "\n"};
}

std::string cannotSave(std::string_view file, std::string_view why) {
    return "cannot save the session as " + quotedName(file) + ": " + std::string(why);
}

}  // namespace kullerfeld::command_line
