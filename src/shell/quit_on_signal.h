#pragma once

class QWidget;

namespace kullerfeld::shell {

// SIGINT and SIGTERM close the window as its close button does, so the
// program ends through its event loop with status 0.
void closeOnTerminationSignals(QWidget* window);

}  // namespace kullerfeld::shell
