/*
 * Creates or replaces a file and writes text to it in full, keeping the system's reason as text
 * when either step fails. The file handle tells whether the file was made, and write() refuses
 * without it.
 */
#include "file_sink.h"

#include "console.h"

namespace kullerfeld::win32 {

FileSink::FileSink(const std::wstring& path) {
    file_ = CreateFileW(path.c_str(), GENERIC_WRITE, FILE_SHARE_READ, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL,
                        nullptr);
    if (file_ == INVALID_HANDLE_VALUE) {
        // Read before GetFileAttributesW, which can set a last error of its own.
        const DWORD code = GetLastError();
        // Windows says "access denied" for a folder; say what it is.
        const DWORD attributes = GetFileAttributesW(path.c_str());
        error_ = attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY)
                     ? L"Is a directory"
                     : describeError(code);
    }
}

FileSink::~FileSink() {
    if (made()) CloseHandle(file_);
}

std::string FileSink::error() const { return toUtf8(error_); }

bool FileSink::write(std::string_view lines) {
    if (!made()) return false;
    while (!lines.empty()) {
        DWORD written = 0;
        // WriteFile counts in 32 bits, so longer text goes in pieces of at most 1 GiB, each
        // advancing by what was really written.
        const auto chunk = static_cast<DWORD>(std::min<std::size_t>(lines.size(), 1u << 30));
        if (!WriteFile(file_, lines.data(), chunk, &written, nullptr)) {
            error_ = describeError(GetLastError());
            return false;
        }
        lines.remove_prefix(written);
    }
    return true;
}

}  // namespace kullerfeld::win32
