#pragma once

#include "command_line/options.h"

namespace kullerfeld::qt {

// The options that QGuiApplication and QApplication take for themselves
// (-platform xcb, -style fusion, -reverse, ...): the command line accepts
// them and leaves them for the application object to act on.
[[nodiscard]] const command_line::ToolkitOptions& toolkitOptions();

// Settings of the toolkit that must be made before the application object
// exists. Call first thing in main.
void prepareToolkit();

}  // namespace kullerfeld::qt
