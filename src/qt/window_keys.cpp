#include "window_keys.h"

#include <QKeyEvent>
#include <QWidget>

#include "key_modifiers.h"

namespace kullerfeld::qt {

WindowKeys::WindowKeys(QWidget* window, keyboard::WindowKind kind, Commands commands)
    : QObject(window), kind_(kind), commands_(std::move(commands)) {
    // A key no control of the window takes goes on to the window itself,
    // where this sees it; none of the window's controls takes these.
    window->installEventFilter(this);
}

keyboard::WindowCommand WindowKeys::commandOf(const QKeyEvent& event, keyboard::WindowKind kind) {
    // Qt names the keys of Latin-1 characters by their code (letters in
    // upper case), whatever the modifiers make of the text.
    const int key = event.key();
    const char32_t character = key >= 0x20 && key <= 0xff ? static_cast<char32_t>(key) : 0;
    return keyboard::windowCommand({character, key == Qt::Key_F1, keyModifiers(event.modifiers())}, kind,
                                   keyboard::KeyHost::Desktop);
}

bool WindowKeys::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() != QEvent::KeyPress || watched != parent()) return false;
    const auto found = commands_.find(commandOf(*static_cast<QKeyEvent*>(event), kind_));
    if (found == commands_.end()) return false;
    event->accept();
    found->second();
    return true;
}

}  // namespace kullerfeld::qt
