/*
 * Passes a session's lines through one sink to memory and, where there is one, to a file, and
 * turns a failure of that file into a message.
 */
#include "recording.h"

#include "messages.h"

namespace kullerfeld::command_line {

bool Recording::Lines::write(std::string_view lines) {
    kept_.write(lines);
    if (file_ != nullptr && !fileFailed_ && !file_->write(lines)) fileFailed_ = true;
    // Reports success even after the file fails; the failure is kept for failedToWrite(), and
    // later lines skip the file.
    return true;
}

void Recording::start(const std::optional<GoingOn>& from) {
    if (from) {
        recorder_.emplace(lines_, from->lines, from->sizes);
    } else {
        recorder_.emplace(lines_);
    }
}

Recording::Recording(std::optional<GoingOn> from) { start(from); }

Recording::Recording(std::string path, std::unique_ptr<RecordingFile> file, std::optional<GoingOn> from)
    : path_(std::move(path)), file_(std::move(file)), lines_(kept_, file_.get()) {
    // Without a made file recorder_ stays empty, which is what failedToOpen() and finish() test.
    if (file_->made()) start(from);
}

std::optional<Said> Recording::failedToOpen() const {
    if (recorder_ || !file_) return std::nullopt;
    return cannotCreate(path_, file_->error());
}

void Recording::finish(const Playfield& pf) {
    if (finished_ || !recorder_) return;
    finished_ = true;
    recorder_->finish(pf);
}

std::optional<Said> Recording::failedToWrite() const {
    if (!file_ || !lines_.fileFailed()) return std::nullopt;
    return notWrittenWhole(path_, file_->error());
}

}  // namespace kullerfeld::command_line
