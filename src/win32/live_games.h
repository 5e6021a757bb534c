#pragma once

// The live games taken over from players (T or the bar's button): each a
// game window of its own that goes on from the point the player showed,
// with the recording it keeps for Ctrl+S, which starts with the player's
// recording up to there. Each recording is finished when its window
// closes. They are owned as the players opened by drops are: kept until
// the next one opens or their owner goes, which closes those still open.

#include <windows.h>

#include <functional>
#include <memory>
#include <vector>

#include "command_line/recording.h"
#include "form1.h"
#include "player/take_over.h"

namespace kullerfeld::win32 {

class LiveGames {
public:
    struct Game {
        std::unique_ptr<command_line::Recording> recording;
        std::unique_ptr<Form1> window;
    };

    explicit LiveGames(HINSTANCE instance) : instance_(instance) {}

    // Opens and shows the game that goes on from `from`.
    Form1& open(const player::TakeOver& from);

    // Given to each game opened from now on: what its drops and Ctrl+O
    // open, and what runs when it closes (from inside its window procedure,
    // after its recording was finished).
    void setOnFilesDropped(Form1::FilesDropped onDropped) { onDropped_ = std::move(onDropped); }
    void setOnClosed(std::function<void()> onClosed) { onClosed_ = std::move(onClosed); }

    // Those opened, the closed ones among them until the next opens.
    [[nodiscard]] const std::vector<Game>& games() const { return games_; }
    [[nodiscard]] bool anyOpen() const;

private:
    HINSTANCE instance_;
    Form1::FilesDropped onDropped_;
    std::function<void()> onClosed_;
    std::vector<Game> games_;
};

}  // namespace kullerfeld::win32
