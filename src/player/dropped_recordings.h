#pragma once

// Recordings dropped on the game window, as every desktop shell takes
// them: each opens in a player of its own beside the game, in the order
// dropped, the players a step apart so that none hides another; the files
// that do not play are told once, after the others opened, in one message
// that names each file, in the words the command line has for it. A shell only
// opens the windows and shows the message.

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace kullerfeld::player {

// Opens a player for the dropped file at `index`: empty where it opened,
// else the replay tool's message for the file.
using OpenDropped = std::function<std::string(std::size_t index)>;

// Opens each of the files dropped, `fileNames` as their players' captions
// name them, and returns what to tell of those that did not play: empty
// where every one did.
[[nodiscard]] std::string openDropped(const std::vector<std::string>& fileNames, const OpenDropped& open);

// What is told of one file that did not play, as the command line tells
// it, without the program's name and the line end: the replay tool's words
// for the file (`toolMessage`), and for a line of it with the file's name,
// `cannot play "F": line 2: ...`.
[[nodiscard]] std::string refusal(std::string_view fileName, std::string_view toolMessage);

// Rectangles on the screen, right and bottom one past the last pixel.
struct ScreenRect {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;
};

struct ScreenPoint {
    int x = 0;
    int y = 0;
    friend bool operator==(const ScreenPoint&, const ScreenPoint&) = default;
};

// Where the `index`-th player opened beside the same game goes, its outer
// rectangle `width` x `height`: right of the game's outer rectangle, tops
// level, else left of it, else at the right edge of the work area, each
// further one a step lower and further out (from the ninth, the steps
// begin again); its top left corner kept on the work area, the caption
// reachable. `pixelRatio`: the screen's pixels per logical pixel.
[[nodiscard]] ScreenPoint besideGame(const ScreenRect& game, int width, int height, const ScreenRect& work, int index,
                                     double pixelRatio);

}  // namespace kullerfeld::player
