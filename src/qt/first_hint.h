#pragma once

// The first-start hint in the game window: a quiet line over the bottom of
// the playfield, above the slider, saying where to begin (the help, opening
// a recording, saving the session), from the window's start until its
// first key or pointer press, and at most keyboard::HintLongest. It is no
// part of the game: nothing of it reaches the driver, the playfield or a
// recording. The window paints it over the scene, in the parts it repaints
// anyway; screen readers find it once, as an alert that shows with the
// window and goes with the line.

#include <QFont>
#include <QObject>
#include <QPointer>
#include <QRect>
#include <QRegion>
#include <QString>
#include <array>

#include "clock.h"

class QPainter;
class QWidget;
class QWindow;

namespace kullerfeld::qt {

class FirstHint final : public QObject {
    Q_OBJECT
public:
    // For `window`, started at `start`.
    FirstHint(QWidget& window, Nanoseconds start);
    ~FirstHint() override;

    // Watches the presses that end it wherever they go in the window, and
    // lets screen readers know of it; called when the window first shows.
    void watch(QWindow* window);

    // Lays the line out for the window's size now, its slider's top at
    // `sliderTop`; returns where it was and where it is, to repaint.
    QRegion place(int sliderTop);

    // Whether it still shows at `now`, for a frame of a window that can be
    // seen or not (`showing`); when it has just gone, its area is
    // returned, for the frame to repaint.
    QRegion follow(Nanoseconds now, bool showing);

    // Draws the part of the line inside `part` over what is painted there.
    void paint(QPainter& painter, const QRect& part) const;

    [[nodiscard]] bool shown() const { return shown_; }
    // Where it lies (empty where the window has no room for any text) and
    // which text it shows there.
    [[nodiscard]] QRect area() const { return shown_ ? box_ : QRect(); }
    [[nodiscard]] QString text() const { return shown_ ? text_ : QString(); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget& window_;
    Nanoseconds start_;
    QFont font_;
    std::array<int, 3> laidOutFor_{-1, -1, -1};  // width, height, slider top
    QRect box_;
    QString text_;
    bool shown_ = true;
    bool pressed_ = false;
    QPointer<QWidget> note_;  // what screen readers find of it
};

}  // namespace kullerfeld::qt
