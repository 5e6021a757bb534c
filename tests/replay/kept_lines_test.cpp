// A session kept in memory: its blocks give back exactly what was written,
// cost no more than the text and one block, and a save of the session so
// far replays to the state of its moment while the session goes on.

#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "playfield/layout.h"
#include "script/kept_lines.h"
#include "script/script.h"

namespace kullerfeld::script {
namespace {

TEST(KeptLines, GivesBackEveryPieceAcrossBlocksAndCostsAtMostOneBlockMore) {
    KeptLines kept;
    std::string written;
    // Pieces of awkward lengths, one longer than a block, so that writes
    // end exactly at a block's end, cross it and span several.
    for (const std::size_t length :
         {std::size_t{7}, KeptLines::BlockSize - 7, std::size_t{1}, 3 * KeptLines::BlockSize + 5, std::size_t{4096}}) {
        std::string piece(length, '\0');
        for (std::size_t i = 0; i < length; ++i) piece[i] = static_cast<char>('a' + (written.size() + i) % 26);
        EXPECT_TRUE(kept.write(piece));
        written += piece;
        EXPECT_EQ(kept.size(), written.size());
        EXPECT_LE(kept.reserved(), written.size() + KeptLines::BlockSize);
    }
    EXPECT_EQ(kept.text(), written);
}

TEST(KeptLines, EmptyGivesNothing) {
    const KeptLines kept;
    EXPECT_EQ(kept.text(), "");
    EXPECT_EQ(kept.reserved(), 0U);
}

int replayOf(const std::string& text, std::string* err = nullptr) {
    std::istringstream in(text);
    std::ostringstream out, errors;
    const int status = replay::run(in, out, errors);
    if (err) *err = errors.str();
    return status;
}

TEST(SessionSoFar, ReplaysToTheStateOfItsMomentAndALaterOneHoldsItAll) {
    KeptLines kept;
    Recorder recorder(kept);
    Playfield pf = startedPlayfield();
    const auto event = [&](const Event& e) {
        recorder.record(pf, e);
        run(pf, e);
    };
    event(Event::window(8310, 7290, 8430, 7800));
    event(Event::tickBatch(700));
    event(Event::pointer(Event::Kind::Move, 0, 0, 3500, 3200));
    event(Event::tickBatch(30));  // pending in the recorder when the save comes

    const std::string first = sessionSoFar(recorder, kept, pf);
    std::string err;
    EXPECT_EQ(replayOf(first, &err), replay::Completed) << err << first;
    EXPECT_EQ(first.find("expect "), first.rfind("expect ")) << first;

    // The session goes on, and a later save holds the first one's lines and
    // the rest, with one check: that of its own moment.
    event(Event::slider(40));
    event(Event::tickBatch(12));
    const std::string second = sessionSoFar(recorder, kept, pf);
    EXPECT_EQ(replayOf(second, &err), replay::Completed) << err << second;
    const std::string firstLines = first.substr(0, first.rfind("expect "));
    EXPECT_EQ(second.substr(0, firstLines.size()), firstLines);
    EXPECT_EQ(second.find("expect "), second.rfind("expect ")) << second;
    // And the first save's check does not hold at the second's end.
    EXPECT_EQ(replayOf(firstLines + second.substr(firstLines.size(), second.rfind("expect ") - firstLines.size()) +
                       first.substr(first.rfind("expect "))),
              replay::ExpectFailed);
}

}  // namespace
}  // namespace kullerfeld::script
