#include "paint_at_once.h"

namespace kullerfeld::shell {

bool canPaintAtOnce(const QWidget& widget) {
    // A window being shown, hidden or minimised gets its paints from Qt,
    // in order with the rest; so does a widget with a native window of its
    // own, which Qt flushes apart from the window's backing store.
    const QWidget* window = widget.window();
    const QWindow* handle = window->windowHandle();
    return widget.isVisible() && handle && handle->isExposed() && window->backingStore() &&
           (&widget == window || !widget.internalWinId());
}

}  // namespace kullerfeld::shell
