#pragma once

// What the player shows of a recording at one moment: the recorded client
// area drawn by the game window's own scene painter at 1:1 in the top-left
// corner (the rest grey), the recorded slider at its place and value, and
// over everything the recorded pointer with its shape, a mark while a
// button is held, and a brief mark where a double-click was.
//
// All of it is one widget painting one region a frame, at once (the
// frame that computed it puts it on the screen): the slider is a
// picture of a slider (it is not operated here), redrawn only when its
// place or value changes, the pointer a copy of a picture drawn once, and
// the ball, too, a copy of the scene painter's ball put on whole device
// pixels (where the game's ball lies between them, only its smoothed edge
// differs).

#include <QPixmap>
#include <QSlider>
#include <QWidget>
#include <memory>

#include "player/frame.h"
#include "player/view_geometry.h"
#include "ball_picture.h"
#include "pointer_pictures.h"

namespace kullerfeld::qt {

class PaintAtOnce;

class PlayerView final : public QWidget {
    Q_OBJECT
public:
    // `largest` is the largest client area of the recording: the view's size.
    PlayerView(const WindowSizes& largest, QWidget* parent = nullptr);
    ~PlayerView() override;

    // What changed is painted through `atOnce`, with the rest of the frame.
    void show(const player::Frame& frame, PaintAtOnce& atOnce);
    [[nodiscard]] const player::Frame& shown() const { return frame_; }

    // Everything drawn this many times smaller, where the recording's
    // largest area does not fit the screen.
    void setShrink(double factor);
    [[nodiscard]] double shrink() const { return shrink_; }

    // `frame` painted with no window, into a picture of the view's size
    // held by `painter` at `devicePixelRatio` device pixels a view pixel,
    // as show() paints it on the screen: only what changed since the frame
    // painted before, or with `whole` all of it (the picture's first).
    void paintInto(QPainter& painter, const player::Frame& frame, double devicePixelRatio, bool whole);

    // Where the recorded slider is drawn, in the view's pixels.
    [[nodiscard]] QRect sliderPlace() const;

    [[nodiscard]] QSize sizeHint() const override;
    // The recording's twips on the view's pixels (Qt's logical pixels).
    [[nodiscard]] const player::ViewGeometry& geometry() const { return geometry_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    [[nodiscard]] QPointF pointerAt(const player::Pointer& p, double devicePixelRatio) const;
    [[nodiscard]] static PointerLook look(const player::Frame& f);
    void drawSliderPicture(double devicePixelRatio);
    void paintParts(QPainter& painter, const QRegion& parts, double devicePixelRatio);
    void paintPart(QPainter& painter, const QRect& part, double devicePixelRatio);

    WindowSizes largest_;
    player::Frame frame_;
    double shrink_ = 1;
    player::ViewGeometry geometry_;
    std::unique_ptr<QSlider> sliderLook_;  // never shown: what the slider picture is drawn from
    QPixmap sliderPicture_;
    QSize sliderLookDrawnAt_;  // the slider's size when it was last drawn
    // The place, value and pixel ratio the slider picture was drawn for.
    struct SliderPictureOf {
        QRect place;
        std::int32_t value = -1;
        double ratio = 0;
        friend bool operator==(const SliderPictureOf&, const SliderPictureOf&) = default;
    } sliderPictureOf_;
    PointerPictures pointers_;
    BallPicture ball_;
};

}  // namespace kullerfeld::qt
