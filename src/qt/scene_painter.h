#pragma once

// Drawing a scene: the background, Hind1 to Hind5 in that order, the ball on
// top. The window paints with it, and tests paint a whole scene with it to
// compare with what the screen holds.

#include <QColor>
#include <QPainter>
#include <QRect>
#include <cstdint>

#include "drawing/scene.h"

namespace kullerfeld::qt {

// Whether the ball is drawn with the rest. The player copies the ball from a
// picture of it instead: two smoothed ellipses cost more than all else a
// frame paints.
// A colour as design.h writes it, 0x00BBGGRR.
[[nodiscard]] QColor fromBgr(std::uint32_t bgr);

enum class WithBall : bool { No, Yes };

// Draws what of `scene` falls into `area` (device-independent pixels) on a
// painter that maps pixels to the device at `devicePixelRatio`. `outline` is
// the obstacles' outline colour, the system's text colour.
void paintScene(QPainter& painter, const drawing::Scene& scene, const QColor& outline, double devicePixelRatio,
                const QRect& area, WithBall ball = WithBall::Yes);

// Draws a ball of `size` (twips) with its top-left corner at the origin,
// as paintScene draws the ball, on a painter mapping pixels to the device
// at `devicePixelRatio`.
void paintBall(QPainter& painter, QSizeF size, double devicePixelRatio);

}  // namespace kullerfeld::qt
