#pragma once

// What the player shows of a recording at one moment: the recorded client
// area drawn by the game window's own scene painter at 1:1 in the top-left
// corner (the rest grey), the recorded slider at its place and value, and
// over everything the recorded pointer with its shape, a mark while a
// button is held, and a brief mark where a double-click was.

#include <QSlider>
#include <QWidget>

#include "pacing/scene.h"
#include "player/player.h"

namespace kullerfeld::shell {

struct PlayerFrame {
    pacing::Scene scene;
    WindowSizes sizes;
    Rect slider;
    std::int32_t value = 0;
    player::Pointer pointer;
    bool doubleClick = false;  // a double-click just happened at the pointer

    friend bool operator==(const PlayerFrame&, const PlayerFrame&) = default;
};

class PlayerView final : public QWidget {
    Q_OBJECT
public:
    // `largest` is the largest client area of the recording: the view's size.
    PlayerView(const WindowSizes& largest, QWidget* parent = nullptr);

    void show(const PlayerFrame& frame);
    [[nodiscard]] const PlayerFrame& shown() const { return frame_; }

    // Everything drawn this many times smaller, where the recording's
    // largest area does not fit the screen.
    void setShrink(double factor);
    [[nodiscard]] double shrink() const { return shrink_; }

    [[nodiscard]] QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    class Overlay;
    void placeSlider();

    WindowSizes largest_;
    PlayerFrame frame_;
    double shrink_ = 1;
    QSlider* slider_ = nullptr;
    Overlay* overlay_ = nullptr;
};

}  // namespace kullerfeld::shell
