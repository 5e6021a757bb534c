#pragma once

// The Kullerfeld window. It owns the Playfield, keeps the window's sizes,
// the slider and the pointer shape in step with it, turns Qt's events into
// handler calls, and paints. No rule of the game lives here.

#include <QRect>
#include <QTimer>
#include <QWidget>
#include <array>
#include <memory>

#include "playfield/playfield.h"
#include "tick_clock.h"

namespace kullerfeld::shell {

class SpeedSlider;

class Form1 final : public QWidget {
    Q_OBJECT
public:
    // The clock is the steady clock unless a test hands in its own; it must
    // outlive the window.
    explicit Form1(const MonotonicClock* clock = nullptr, QWidget* parent = nullptr);
    ~Form1() override;

    [[nodiscard]] const Playfield& playfield() const { return pf_; }
    [[nodiscard]] SpeedSlider* slider() const { return slid_; }

    // One wake-up of Timer1: every tick that has come due, then a repaint of
    // what moved if a display frame is due.
    void wakeUp();

    // How many ticks have run since the window was made.
    [[nodiscard]] std::uint64_t ticksRun() const { return ticksRun_; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;

private:
    // Runs one handler between the platform's sizes going in and the
    // slider and pointer shape coming out.
    template <typename Handler>
    void handle(Handler&& handler);

    void readWindowSizes();
    void applyToWidgets();
    void startPacing();
    void repaintWhatMoved();
    [[nodiscard]] QRect pixelBounds(const Rect& shape) const;

    Playfield pf_;
    SpeedSlider* slid_ = nullptr;
    QTimer* timer1_ = nullptr;  // the child "Timer1"
    std::uint64_t ticksRun_ = 0;
    std::unique_ptr<MonotonicClock> ownClock_;
    const MonotonicClock* clock_;
    TickPacer ticks_;
    FramePacer frames_;
    bool paced_ = false;
    // What the screen shows: the shapes as last scheduled for painting, and
    // the pointer shape last set.
    Rect paintedBall_;
    std::array<Rect, 5> paintedHind_;
    PointerShape shownPointer_;
};

}  // namespace kullerfeld::shell
