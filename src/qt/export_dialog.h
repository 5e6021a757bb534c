#pragma once

// Where to export a player's recording: the system's save dialog, modal to
// the player only, offering the recording's own name with .gif beside it
// and a list of the types an export can be. A name typed with one of their
// extensions is of that type whatever the list shows; any other name gets
// the type chosen in the list. A cancel does nothing.

#include <QString>
#include <functional>

#include "player/export_plan.h"

class QWidget;

namespace kullerfeld::qt {

void chooseExportPath(QWidget* window, const QString& recordingPath,
                      std::function<void(const QString& path, player::ExportFormat format)> chosen);

}  // namespace kullerfeld::qt
