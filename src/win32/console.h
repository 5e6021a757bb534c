#pragma once

// Where the program's messages go: a GUI program has no console of its own,
// so they go to the standard handles it was given (a pipe or file), else to
// the console of the command prompt that started it, else into a message box.

#include <string>

namespace kullerfeld::win32 {

enum class Stream { Output, Error };

void tell(Stream stream, const std::wstring& text);

// Joins the console of the process that started the program, when there is
// one, so that Ctrl+C there reaches the program; false when there is none.
bool joinParentConsole();

// UTF-8 for file contents and narrow messages; UTF-16 for Windows.
[[nodiscard]] std::string toUtf8(const std::wstring& text);
[[nodiscard]] std::wstring fromUtf8(const std::string& text);

// The system's description of an error code, without its line end.
[[nodiscard]] std::wstring describeError(unsigned long code);

}  // namespace kullerfeld::win32
