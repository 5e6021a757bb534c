#include "recording.h"

#include "messages.h"

namespace kullerfeld::command_line {

Recording::Recording(std::string path, std::unique_ptr<RecordingFile> file)
    : path_(std::move(path)), file_(std::move(file)) {
    if (file_->made()) recorder_.emplace(*file_);
}

std::optional<Said> Recording::failedToOpen() const {
    if (recorder_) return std::nullopt;
    return cannotCreate(path_, file_->error());
}

void Recording::finish(const Playfield& pf) {
    if (finished_ || !recorder_) return;
    finished_ = true;
    recorder_->finish(pf);
}

std::optional<Said> Recording::failedToWrite() const {
    if (!recorder_ || recorder_->ok()) return std::nullopt;
    return notWrittenWhole(path_, file_->error());
}

}  // namespace kullerfeld::command_line
