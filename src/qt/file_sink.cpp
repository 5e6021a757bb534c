/*
 * Holds one descriptor from construction to destruction and keeps the text of the last failure,
 * which also turns made() false.
 */
#include "file_sink.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

namespace kullerfeld::qt {

FileSink::FileSink(const std::string& path) {
    fd_ = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd_ < 0) error_ = std::strerror(errno);
}

FileSink::~FileSink() {
    if (fd_ >= 0) ::close(fd_);
}

bool FileSink::write(std::string_view lines) {
    if (fd_ < 0) return false;
    while (!lines.empty()) {
        const ssize_t written = ::write(fd_, lines.data(), lines.size());
        if (written < 0) {
            // A signal arrived before anything was written, so the same bytes are tried again.
            if (errno == EINTR) continue;
            error_ = std::strerror(errno);
            return false;
        }
        // write(2) may take only part: 60 of 100 bytes leaves 40 for the next round.
        lines.remove_prefix(static_cast<std::size_t>(written));
    }
    return true;
}

}  // namespace kullerfeld::qt
