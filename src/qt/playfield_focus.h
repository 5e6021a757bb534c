#pragma once

// The playfield as the keyboard and screen readers know it: a child of the
// window over its whole client area that Tab reaches from the slider and
// Shift+Tab leaves again. It paints nothing and lets every pointer event and
// drop through to the window beneath, which draws the focus and the pointer
// the keys move; it only hands the playfield's keys on and tells screen
// readers, as its description, where the pointer is and what it would do.

#include <QWidget>
#include <functional>

#include "keyboard/key_bindings.h"

namespace kullerfeld::qt {

class PlayfieldFocus final : public QWidget {
    Q_OBJECT
public:
    // A key as the playfield's bindings name it, with its modifiers'
    // bits; true where the playfield took it.
    using KeyHandler = std::function<bool(keyboard::KeyCode key, unsigned modifiers)>;
    PlayfieldFocus(QWidget* window, KeyHandler onKey);

    // What a screen reader is told now: the accessible description, whose
    // change assistive technologies announce without interrupting.
    void tell(const std::string& text);

signals:
    void focusChanged(bool focused);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void paintEvent(QPaintEvent* /*event*/) override {}

private:
    KeyHandler onKey_;
};

}  // namespace kullerfeld::qt
