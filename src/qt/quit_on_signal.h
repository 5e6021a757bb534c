#pragma once

#include <functional>

class QObject;
class QWidget;

namespace kullerfeld::qt {

// SIGINT and SIGTERM close the window as its close button does, so the
// program ends through its event loop with status 0.
void closeOnTerminationSignals(QWidget* window);

// The same for several windows: SIGINT and SIGTERM run `close` in the event
// loop for as long as `context` lives.
void closeOnTerminationSignals(QObject* context, std::function<void()> close);

}  // namespace kullerfeld::qt
