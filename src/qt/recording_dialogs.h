#pragma once

// The system's file dialogs for recordings: where to save the session so
// far (Ctrl+S in the game window) and which recordings to open (Ctrl+O in
// any window). Both are modal to their window only and return at once, so
// that the game and the players run on while they are open; what was
// chosen is done when the dialog is accepted, and a cancel does nothing.
// They are the platform's own dialogs where it has them, and Qt's where it
// has none or where the application sets Qt::AA_DontUseNativeDialogs (as
// the tests do, to answer them).

#include <QString>
#include <functional>
#include <string>
#include <vector>

class QWidget;

namespace kullerfeld::qt {

// The name a save is offered under, in the documents folder, for now in
// local time.
[[nodiscard]] QString proposedRecordingPath();

// Asks over `window` where to save `session` and writes it there whole
// (or leaves the file as it was); a failure is told in a message box over
// the window.
void saveRecordingAs(QWidget* window, std::string session);

// Writes `text` to `path` whole, or not at all: empty where it was written,
// else the system's reason.
[[nodiscard]] QString writeRecording(const QString& path, const std::string& text);

// Asks over `window` for recordings to open, several at once; `chosen`
// gets the bytes of their names.
void chooseRecordings(QWidget* window, std::function<void(std::vector<std::string>)> chosen);

}  // namespace kullerfeld::qt
