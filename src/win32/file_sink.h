#pragma once

// A recording's file: created (or replaced) before any window shows, and
// given whole lines as the recorder hands them over.

#include <windows.h>

#include <string>
#include <string_view>

#include "script/recorder.h"

namespace kullerfeld::win32 {

class FileSink final : public script::LineSink {
public:
    explicit FileSink(const std::wstring& path);
    ~FileSink() override;
    FileSink(const FileSink&) = delete;
    FileSink& operator=(const FileSink&) = delete;

    [[nodiscard]] bool ok() const { return file_ != INVALID_HANDLE_VALUE; }
    // Why the file could not be made or written.
    [[nodiscard]] const std::wstring& error() const { return error_; }

    bool write(std::string_view lines) override;

private:
    HANDLE file_ = INVALID_HANDLE_VALUE;
    std::wstring error_;
};

}  // namespace kullerfeld::win32
