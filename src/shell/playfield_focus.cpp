/*
 * Translates Qt key codes into playfield keys and passes them to the handler given at
 * construction, so no pointer state is kept here. Keys without a translation go to QWidget, and
 * gaining or losing the focus goes out as a signal. Text for screen readers comes in the other
 * way, through tell.
 */
#include "playfield_focus.h"

#include <QAccessible>
#include <QKeyEvent>
#include <optional>

namespace kullerfeld::shell {

namespace {

using pacing::PlayfieldKey;

std::optional<PlayfieldKey> playfieldKey(int key) {
    switch (key) {
        case Qt::Key_Left: return PlayfieldKey::Left;
        case Qt::Key_Right: return PlayfieldKey::Right;
        case Qt::Key_Up: return PlayfieldKey::Up;
        case Qt::Key_Down: return PlayfieldKey::Down;
        case Qt::Key_Space: return PlayfieldKey::Press;
        case Qt::Key_Escape: return PlayfieldKey::Release;
        // Qt gives the main Return key and the keypad's Enter different codes; both act alike.
        case Qt::Key_Return:
        case Qt::Key_Enter: return PlayfieldKey::DoubleClick;
        case Qt::Key_1: return PlayfieldKey::Hind1;
        case Qt::Key_2: return PlayfieldKey::Hind2;
        case Qt::Key_3: return PlayfieldKey::Hind3;
        case Qt::Key_4: return PlayfieldKey::Hind4;
        case Qt::Key_5: return PlayfieldKey::Hind5;
        default: return std::nullopt;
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
    const std::optional<PlayfieldKey> key = playfieldKey(event->key());
    // QWidget's handler ignores a key it has no use for, so an unmapped key travels on to the
    // parent window. A mapped key stays accepted and stops here.
    if (!key) return QWidget::keyPressEvent(event);
    // Shift asks for the fine variant: Shift+Left arrives as Left with fine true.
    onKey_(*key, (event->modifiers() & Qt::ShiftModifier) != 0);
}

void PlayfieldFocus::focusInEvent(QFocusEvent* event) {
    QWidget::focusInEvent(event);
    emit focusChanged(true);
}

void PlayfieldFocus::focusOutEvent(QFocusEvent* event) {
    QWidget::focusOutEvent(event);
    emit focusChanged(false);
}

}  // namespace kullerfeld::shell
