#pragma once

// A frame's changed parts painted at once, by the wake-up that computed
// them, straight into the window's backing store and out to the display.
// The usual way, update(), asks Qt for a paint that comes on a wake-up of
// its own and then goes through the repaint of every widget of the window;
// for a ball of a few hundred pixels that costs several times what the
// painting itself does.
//
// The caller leaves out of `parts` whatever a child widget paints over, so
// that the children stay on top; those parts go the usual way.

#include <QBackingStore>
#include <QPainter>
#include <QRegion>
#include <QWidget>
#include <QWindow>

namespace kullerfeld::shell {

// Whether `widget` is on the screen with a backing store of its window's
// own to paint into.
[[nodiscard]] bool canPaintAtOnce(const QWidget& widget);

// Paints `parts` (the widget's pixels) through `paint(QPainter&, const
// QRegion&)`, which draws the widget as its paintEvent would, and puts
// them on the screen. Returns false, having painted nothing, where that
// cannot be done now; the caller then asks for an update().
template <class Paint>
bool paintAtOnce(QWidget& widget, const QRegion& parts, Paint&& paint) {
    if (parts.isEmpty()) return true;
    if (!canPaintAtOnce(widget)) return false;
    QWidget& window = *widget.window();
    QBackingStore& store = *window.backingStore();
    const QPoint offset = widget.mapTo(&window, QPoint());
    const QRegion inWindow = parts.translated(offset);
    store.beginPaint(inWindow);
    {
        QPainter painter(store.paintDevice());
        painter.translate(offset);
        paint(painter, parts);
    }
    store.endPaint();
    store.flush(inWindow, window.windowHandle());
    return true;
}

}  // namespace kullerfeld::shell
