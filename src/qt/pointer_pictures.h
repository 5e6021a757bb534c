#pragma once

// The recorded pointer as the player draws it: its shape, a red mark while a
// button is held and a ring just after a double-click. It moves every frame
// while playing, so each look is drawn once per device pixel ratio and from
// then on only copied.

#include <QPixmap>
#include <QPointF>
#include <QRect>
#include <array>

#include "playfield/pointer_shape.h"

class QPainter;

namespace kullerfeld::qt {

struct PointerLook {
    PointerShape shape = PointerShape::Default;
    bool held = false;         // a button is down
    bool doubleClick = false;  // a double-click just happened here

    friend bool operator==(const PointerLook&, const PointerLook&) = default;
};

class PointerPictures {
public:
    // Where the look reaches around its hot spot, in whole pixels.
    [[nodiscard]] static QRect reach(const PointerLook& look);

    // Draws the look with its hot spot at `at` (device-independent pixels,
    // put on the nearest device pixel so that the copy stays sharp).
    void draw(QPainter& painter, QPointF at, const PointerLook& look, double devicePixelRatio);

    // The device pixel the hot spot is put on, in device-independent pixels.
    [[nodiscard]] static QPointF snapped(QPointF at, double devicePixelRatio);

private:
    static constexpr std::size_t Looks = 6 * 2 * 2;
    std::array<QPixmap, Looks> pictures_;
    double devicePixelRatio_ = 0;  // that of the pictures drawn so far
};

}  // namespace kullerfeld::qt
