#include "paint_at_once.h"

namespace kullerfeld::qt {

PaintAtOnce::~PaintAtOnce() {
    if (painted_.isEmpty()) return;
    if (QBackingStore* store = window_.backingStore()) store->flush(painted_, window_.windowHandle());
}

bool PaintAtOnce::canPaint(const QWidget& widget) const {
    // A window being shown, hidden or minimised gets its paints from Qt,
    // in order with the rest; so does a widget with a native window of its
    // own, which Qt flushes apart from the window's backing store.
    const QWindow* handle = window_.windowHandle();
    return widget.window() == &window_ && widget.isVisible() && handle && handle->isExposed() &&
           window_.backingStore() && (&widget == &window_ || !widget.internalWinId());
}

}  // namespace kullerfeld::qt
