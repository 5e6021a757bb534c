/*
 * Gathers script text in fixed blocks and joins it on request. The byte count alone tells where
 * the next write lands and how much of the last block is filled.
 */
#include "script/kept_lines.h"

#include <algorithm>
#include <cstring>

namespace kullerfeld::script {

bool KeptLines::write(std::string_view lines) {
    while (!lines.empty()) {
        const std::size_t used = size_ % BlockSize;
        if (used == 0) {  // every block is full, or there is none yet
            // Left unset: only what is written is ever read.
            blocks_.emplace_back(new char[BlockSize]);
        }
        // With 4 bytes free, 10 bytes go in as 4 here and 6 in a new block.
        const std::size_t n = std::min(lines.size(), BlockSize - used);
        std::memcpy(blocks_.back().get() + used, lines.data(), n);
        size_ += n;
        lines.remove_prefix(n);
    }
    return true;
}

std::string KeptLines::text() const {
    std::string out;
    out.reserve(size_);
    std::size_t left = size_;
    for (const auto& block : blocks_) {
        const std::size_t n = std::min(left, BlockSize);
        out.append(block.get(), n);
        left -= n;
    }
    return out;
}

std::string sessionSoFar(Recorder& recorder, const KeptLines& kept, const Playfield& pf) {
    // Must come before the copy, which would otherwise miss what the recorder still holds.
    recorder.flush();
    std::string out = kept.text();
    appendClosingCheck(out, pf);
    return out;
}

}  // namespace kullerfeld::script
