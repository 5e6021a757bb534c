#pragma once

// A frame's changed parts painted at once, by the wake-up that computed
// them, straight into the window's backing store, and put on the screen in
// one transfer when the frame is done. The usual way, update(), asks Qt
// for a paint that comes on a wake-up of its own and then goes through the
// repaint of every widget of the window; for a ball of a few hundred pixels
// that costs several times what the painting itself does.
//
// The caller leaves out of the parts whatever a child widget paints over,
// so that the children stay on top; those parts go the usual way. So does
// everything where the widget cannot be painted at once.

#include <QBackingStore>
#include <QPainter>
#include <QRegion>
#include <QWidget>
#include <QWindow>

namespace kullerfeld::qt {

class PaintAtOnce {
public:
    // For the widgets of `window`'s top-level window.
    explicit PaintAtOnce(const QWidget& window) : window_(*window.window()) {}
    // Puts everything painted on the screen.
    ~PaintAtOnce();
    PaintAtOnce(const PaintAtOnce&) = delete;
    PaintAtOnce& operator=(const PaintAtOnce&) = delete;

    // Paints `parts` (the widget's pixels) through `paint(QPainter&, const
    // QRegion&)`, which draws the widget as its paintEvent would, clipping
    // itself to the parts: the painter has no clip of Qt's here. Where that
    // cannot be done now, asks for an update() of the parts instead and
    // returns false.
    template <class Paint>
    bool paint(QWidget& widget, const QRegion& parts, Paint&& paint) {
        if (parts.isEmpty()) return true;
        if (!canPaint(widget)) {
            widget.update(parts);
            return false;
        }
        QBackingStore& store = *window_.backingStore();
        const QPoint offset = widget.mapTo(&window_, QPoint());
        const QRegion inWindow = parts.translated(offset);
        store.beginPaint(inWindow);
        {
            QPainter painter(store.paintDevice());
            painter.translate(offset);
            paint(painter, parts);
        }
        store.endPaint();
        painted_ += inWindow;
        return true;
    }

private:
    // Whether `widget` is on the screen, in the window, with a backing
    // store of the window's own to paint into.
    [[nodiscard]] bool canPaint(const QWidget& widget) const;

    QWidget& window_;
    QRegion painted_;  // the window's pixels
};

}  // namespace kullerfeld::qt
