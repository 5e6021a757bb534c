#pragma once

// A recording's file: created (or emptied) when the program starts, before
// any window shows, and written with plain write(2) calls of whole lines, so
// that whatever the program wrote is in the file even if it is killed.

#include <string>
#include <string_view>

#include "command_line/recording.h"

namespace kullerfeld::qt {

class FileSink final : public command_line::RecordingFile {
public:
    // Opens `path`; on failure made() is false and error() says why.
    explicit FileSink(const std::string& path);
    ~FileSink() override;
    FileSink(const FileSink&) = delete;
    FileSink& operator=(const FileSink&) = delete;

    [[nodiscard]] bool made() const override { return fd_ >= 0 && error_.empty(); }
    [[nodiscard]] std::string error() const override { return error_; }

    bool write(std::string_view lines) override;

private:
    int fd_ = -1;
    std::string error_;
};

}  // namespace kullerfeld::qt
