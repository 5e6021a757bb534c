#pragma once

// A command-line argument on Linux is a string of bytes, and a file name in
// it need not be UTF-8. Qt reads the command line as text; these two carry
// any bytes through that text and back exactly: a byte that is not part of
// valid UTF-8 stands as the lone surrogate U+DC80 + byte, which valid UTF-8
// never decodes to.

#include <QString>
#include <string>

namespace kullerfeld::shell {

[[nodiscard]] QString argumentText(const std::string& bytes);
[[nodiscard]] std::string argumentBytes(const QString& text);

// A file's name without its folder, as text to show (bytes that are not
// UTF-8 show as U+FFFD).
[[nodiscard]] QString displayedFileName(const std::string& path);

}  // namespace kullerfeld::shell
