// The floor for dragging in a Qt window: a plain QWidget of the game's
// client size showing the centre block on the background, which a press
// inside it drags. Each move moves the block by the pointer's delta and
// asks for a repaint of the old and the new place together; nothing else
// (no timer, no ball). bench/drag_latency.sh measures it beside the game.

#include <QApplication>
#include <QMouseEvent>
#include <QPainter>
#include <QWidget>

#include "playfield/design.h"

namespace {

namespace design = kullerfeld::design;

QColor colour(std::uint32_t bgr) {
    return QColor(static_cast<int>(bgr & 0xFF), static_cast<int>((bgr >> 8) & 0xFF), static_cast<int>((bgr >> 16) & 0xFF));
}

int pixels(float twips) { return static_cast<int>(twips / design::TwipsPerPixel); }

class PlainDrag : public QWidget {
public:
    PlainDrag() {
        const auto& hind = design::Hind[2];
        block_ = QRect(pixels(hind.Left), pixels(hind.Top), pixels(hind.Width), pixels(hind.Height));
        setFixedSize(pixels(design::ClientWidth), pixels(design::ClientHeight));
        setWindowTitle("Plain drag");
        setAttribute(Qt::WA_OpaquePaintEvent);
    }

protected:
    void paintEvent(QPaintEvent* event) override {
        QPainter painter(this);
        painter.fillRect(event->rect(), colour(design::BackColor));
        painter.fillRect(block_, colour(design::HindFill[2]));
    }

    void mousePressEvent(QMouseEvent* event) override {
        dragging_ = block_.contains(event->position().toPoint());
        last_ = event->position().toPoint();
    }

    void mouseMoveEvent(QMouseEvent* event) override {
        if (!dragging_) return;
        const QPoint now = event->position().toPoint();
        const QRect before = block_;
        block_.translate(now - last_);
        last_ = now;
        update(before.united(block_));
    }

    void mouseReleaseEvent(QMouseEvent*) override { dragging_ = false; }

private:
    QRect block_;
    QPoint last_;
    bool dragging_ = false;
};

}  // namespace

int main(int argc, char** argv) {
    QApplication application(argc, argv);
    PlainDrag window;
    window.show();
    return application.exec();
}
