#pragma once

#include <QSlider>

namespace kullerfeld::qt {

// The speed slider. Every pointer event over it stays its own: QSlider
// ignores some (moves with no button, a release outside its handle), and an
// ignored event would travel on to the window as a press, move or release
// over the playfield.
class SpeedSlider final : public QSlider {
    Q_OBJECT
public:
    explicit SpeedSlider(QWidget* parent);

protected:
    bool event(QEvent* event) override;
};

}  // namespace kullerfeld::qt
