#pragma once

// Saving the session so far (Ctrl+S) and choosing recordings to open
// (Ctrl+O) with the system's file dialogs. Each dialog runs on a thread of
// its own and with no owner, as the help does: a dialog on a window's own
// thread would run a loop of its own, in which the game's and the players'
// frames are not served, and an owner would be disabled. So the game goes
// on, and can be played, while a dialog waits.

#include <windows.h>

#include <string>
#include <string_view>
#include <vector>

namespace kullerfeld::win32 {

// The dialogs' captions, by which a test finds them.
inline constexpr wchar_t SaveTitle[] = L"Save the session";
inline constexpr wchar_t OpenTitle[] = L"Open recordings";
inline constexpr wchar_t ExportTitle[] = L"Export the recording";

// Asks where to save `session` (a whole recording), offering the name for
// the local time now in the user's Documents folder, and writes it there;
// a file that cannot be written is told in a message box. Cancel does
// nothing. While one save dialog is open, another Ctrl+S brings it to the
// front instead: what it saves was taken at the first.
void saveAside(std::string session);

// Asks which recordings to open; the files chosen come to `answerTo` in a
// FilesChosen message (none on Cancel), for its thread to open them.
void openAside(HWND answerTo);

// The message the chosen files come in; `takeChosen` reads its lParam
// (once: the list is freed then).
inline constexpr UINT FilesChosen = WM_APP + 1;
[[nodiscard]] std::vector<std::wstring> takeChosen(LPARAM lParam);

// Asks where to export a recording (a GIF or an MP4), offering `name` in
// the user's Documents folder; the name chosen comes to `answerTo` in an
// ExportChosen message (an empty one on Cancel), `takeExportName` reads it.
void chooseExportAside(HWND answerTo, std::wstring name);
inline constexpr UINT ExportChosen = WM_APP + 2;
[[nodiscard]] std::wstring takeExportName(LPARAM lParam);

// The names an open dialog allowing many gives back, in full: a double-NUL
// list of the folder and then the names in it, or of one full name.
[[nodiscard]] std::vector<std::wstring> chosenFiles(const wchar_t* list);

// Writes `text` as the whole of the file `path`: into a file beside it
// first, which then replaces it, so that a failure leaves whatever was
// there before. False with the system's reason in `why` when it fails.
bool writeWhole(const std::wstring& path, std::string_view text, std::wstring& why);

}  // namespace kullerfeld::win32
