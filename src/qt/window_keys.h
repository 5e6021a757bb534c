#pragma once

// The windows' own keys in a Qt window (keyboard/window_keys.h says which
// key does what): wherever the focus is in the window, a key that is one
// of them reaches the window (its controls take none of them) and runs
// what the window gives for its command, before the window's own key
// handling. A command the window gives nothing for is left to the window
// as any other key.

#include <QObject>
#include <functional>
#include <map>

#include "keyboard/window_keys.h"

class QKeyEvent;
class QWidget;

namespace kullerfeld::qt {

class WindowKeys final : public QObject {
    Q_OBJECT
public:
    using Commands = std::map<keyboard::WindowCommand, std::function<void()>>;

    WindowKeys(QWidget* window, keyboard::WindowKind kind, Commands commands);

    // The command a key is, for this kind of window.
    [[nodiscard]] static keyboard::WindowCommand commandOf(const QKeyEvent& event, keyboard::WindowKind kind);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    keyboard::WindowKind kind_;
    Commands commands_;
};

}  // namespace kullerfeld::qt
