#pragma once

// A recording's file: created (or replaced) before any window shows, and
// given whole lines as the recorder hands them over.

#include <windows.h>

#include <string>
#include <string_view>

#include "command_line/recording.h"

namespace kullerfeld::win32 {

class FileSink final : public command_line::RecordingFile {
public:
    explicit FileSink(const std::wstring& path);
    ~FileSink() override;
    FileSink(const FileSink&) = delete;
    FileSink& operator=(const FileSink&) = delete;

    [[nodiscard]] bool made() const override { return file_ != INVALID_HANDLE_VALUE; }
    [[nodiscard]] std::string error() const override;

    bool write(std::string_view lines) override;

private:
    HANDLE file_ = INVALID_HANDLE_VALUE;
    std::wstring error_;
};

}  // namespace kullerfeld::win32
