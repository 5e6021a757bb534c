#pragma once

// The file a writer fills beside its target: made (or emptied) at once, so
// that a folder that is not there or cannot be written is told before any
// frame is drawn; moved into place whole by keep(), and removed when it is
// dropped before that.

#include <windows.h>

#include <string>

namespace kullerfeld::win32 {

class TemporaryFile {
public:
    // Makes the file beside `target`; false with the system's reason in `why`.
    bool make(const std::wstring& target, std::wstring& why);
    ~TemporaryFile() { drop(); }
    TemporaryFile() = default;
    TemporaryFile(const TemporaryFile&) = delete;
    TemporaryFile& operator=(const TemporaryFile&) = delete;

    [[nodiscard]] const std::wstring& path() const { return path_; }
    // Puts it in the target's place, replacing what was there; false with
    // the system's reason, the temporary file removed.
    bool keep(std::wstring& why);
    void drop();

private:
    std::wstring target_;
    std::wstring path_;
};

}  // namespace kullerfeld::win32
