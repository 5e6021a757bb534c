#include "playfield_focus.h"

#include <QAccessible>
#include <QKeyEvent>

#include "key_modifiers.h"

namespace kullerfeld::qt {

namespace {

using keyboard::KeyCode;

// Qt's name for a key as the playfield's bindings know it; the number
// pad's digits arrive as the digits themselves.
KeyCode keyCode(int key) {
    switch (key) {
        case Qt::Key_Left: return KeyCode::Left;
        case Qt::Key_Right: return KeyCode::Right;
        case Qt::Key_Up: return KeyCode::Up;
        case Qt::Key_Down: return KeyCode::Down;
        case Qt::Key_Space: return KeyCode::Space;
        case Qt::Key_Escape: return KeyCode::Escape;
        case Qt::Key_Return:
        case Qt::Key_Enter: return KeyCode::Enter;
        case Qt::Key_1: return KeyCode::Digit1;
        case Qt::Key_2: return KeyCode::Digit2;
        case Qt::Key_3: return KeyCode::Digit3;
        case Qt::Key_4: return KeyCode::Digit4;
        case Qt::Key_5: return KeyCode::Digit5;
        default: return KeyCode::Other;
    }
}

}  // namespace

PlayfieldFocus::PlayfieldFocus(QWidget* window, KeyHandler onKey) : QWidget(window), onKey_(std::move(onKey)) {
    setObjectName(QStringLiteral("Playfield"));
    setAccessibleName(QStringLiteral("Playfield"));
    // Tab and Shift+Tab only: a click on the playfield is a press in the
    // game and leaves the focus where it was, on the slider as ever.
    setFocusPolicy(Qt::TabFocus);
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAttribute(Qt::WA_NoSystemBackground);
}

void PlayfieldFocus::tell(const std::string& text) {
    setAccessibleDescription(QString::fromStdString(text));
    QAccessibleEvent changed(this, QAccessible::DescriptionChanged);
    QAccessible::updateAccessibility(&changed);
}

void PlayfieldFocus::keyPressEvent(QKeyEvent* event) {
    // What is not the playfield's goes on to the window (Tab, shortcuts).
    if (!onKey_(keyCode(event->key()), keyModifiers(event->modifiers()))) QWidget::keyPressEvent(event);
}

void PlayfieldFocus::focusInEvent(QFocusEvent* event) {
    QWidget::focusInEvent(event);
    emit focusChanged(true);
}

void PlayfieldFocus::focusOutEvent(QFocusEvent* event) {
    QWidget::focusOutEvent(event);
    emit focusChanged(false);
}

}  // namespace kullerfeld::qt
