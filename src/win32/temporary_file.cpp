/*
 * Makes an empty file beside the target for a writer to fill by its path, then renames it over the
 * target or deletes it; a non-empty path_ marks a file still to be dealt with.
 */
#include "temporary_file.h"

#include "console.h"
#include "frame_writer.h"

namespace kullerfeld::win32 {

bool TemporaryFile::make(const std::wstring& target, std::wstring& why) {
    drop();
    const std::wstring beside = temporaryBeside(target);
    HANDLE file = CreateFileW(beside.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
        why = describeError(GetLastError());
        return false;
    }
    // Opened without sharing, so a writer could not open the path while this handle lived.
    CloseHandle(file);
    target_ = target;
    path_ = beside;
    return true;
}

bool TemporaryFile::keep(std::wstring& why) {
    if (path_.empty()) return false;
    if (!MoveFileExW(path_.c_str(), target_.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
        why = describeError(GetLastError());
        drop();
        return false;
    }
    path_.clear();
    return true;
}

void TemporaryFile::drop() {
    if (path_.empty()) return;
    DeleteFileW(path_.c_str());
    path_.clear();
}

}  // namespace kullerfeld::win32
