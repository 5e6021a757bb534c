#pragma once

// A command-line argument on Linux is a string of bytes, and a file name in
// it need not be UTF-8: the program opens the file by those bytes, and
// shows its name as text.

#include <QString>
#include <string>

namespace kullerfeld::qt {

// A file's name without its folder, as text to show (bytes that are not
// UTF-8 show as U+FFFD).
[[nodiscard]] QString displayedFileName(const std::string& path);

}  // namespace kullerfeld::qt
