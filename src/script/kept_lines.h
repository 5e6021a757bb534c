#pragma once

// A whole session's lines kept in memory from its start, for a save of the
// session so far at any moment. The lines are held in blocks of a fixed
// size that are never moved or grown, so an hour of steady pointer moving
// costs what its text is long plus at most one block, never the double a
// growing string may reserve, and a write never copies what came before.

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "playfield/playfield.h"
#include "script/recorder.h"

namespace kullerfeld::script {

class KeptLines final : public LineSink {
public:
    static constexpr std::size_t BlockSize = 256 * 1024;

    bool write(std::string_view lines) override;

    // Everything written, in one piece.
    [[nodiscard]] std::string text() const;
    [[nodiscard]] std::size_t size() const { return size_; }
    // What the blocks hold, written or not: the memory the lines cost.
    [[nodiscard]] std::size_t reserved() const { return blocks_.size() * BlockSize; }

private:
    std::vector<std::unique_ptr<char[]>> blocks_;
    std::size_t size_ = 0;  // bytes written; the last block holds the rest
};

// What a save of a session that goes on gives: everything `recorder` has
// written into `kept`, its pending ticks too, closed with the check of
// `pf`'s state at this moment. The recording goes on; a later save holds
// all of this again.
[[nodiscard]] std::string sessionSoFar(Recorder& recorder, const KeptLines& kept, const Playfield& pf);

}  // namespace kullerfeld::script
