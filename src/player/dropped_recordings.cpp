#include "player/dropped_recordings.h"

#include <algorithm>
#include <cmath>

#include "script/line_error.h"

namespace kullerfeld::player {

namespace {

constexpr int PlayerStep = 30;  // logical pixels between players beside one game
constexpr int PlayerSteps = 8;  // then they begin again at the game's top

}  // namespace

std::string refusal(std::string_view fileName, std::string_view toolMessage) {
    std::string_view what = toolMessage;
    if (what.starts_with(replay::ToolName)) what.remove_prefix(replay::ToolName.size());
    // The replay tool's messages end with a line end, the box's lines not.
    while (!what.empty() && (what.back() == '\n' || what.back() == '\r')) what.remove_suffix(1);
    // The tool's words for a file it cannot open or read name the file
    // already; those for a line of it name only the line.
    if (!what.starts_with("line ")) return std::string(what);
    std::string text = "cannot play \"";
    text.append(fileName).append("\": ").append(what);
    return text;
}

std::string openDropped(const std::vector<std::string>& fileNames, const OpenDropped& open) {
    std::string told;
    for (std::size_t i = 0; i < fileNames.size(); ++i) {
        const std::string message = open(i);
        if (message.empty()) continue;
        if (!told.empty()) told += "\n\n";
        told += refusal(fileNames[i], message);
    }
    return told;
}

ScreenPoint besideGame(const ScreenRect& game, int width, int height, const ScreenRect& work, int index,
                       double pixelRatio) {
    const int step = static_cast<int>(std::lround(PlayerStep * pixelRatio)) * (index % PlayerSteps);
    const int right = game.right + step;
    const int left = game.left - width - step;
    int x = right + width <= work.right ? right : left >= work.left ? left : work.right - width;
    int y = game.top + step;
    x = std::max(work.left, std::min(x, work.right - width));
    y = std::max(work.top, std::min(y, work.bottom - height));
    return {x, y};
}

}  // namespace kullerfeld::player
