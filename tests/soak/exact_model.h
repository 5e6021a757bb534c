#pragma once

// An independent model of the ball's motion in whole half-twips. The
// program's speeds are whole (SpeedX) and whole or half (SpeedY) twips, so
// while positions stay far below 2^23 twips every single-precision value the
// program forms is exact, and it must agree with this model to the bit.

#include <cstdint>
#include <cstdlib>

#include "playfield/playfield.h"

namespace kullerfeld::soak {

struct HalfRect {
    std::int64_t left, top, width, height;
};

inline std::int64_t half(float twips) { return std::llround(double{twips} * 2); }
inline HalfRect half(const Rect& r) { return {half(r.Left), half(r.Top), half(r.Width), half(r.Height)}; }

struct Model {
    HalfRect ball;
    std::int64_t speedX, speedY;  // half-twips per tick
    std::int64_t outerWidth, outerHeight;
    HalfRect targets[6];  // Hind1 .. Hind5, the slider

    static Model of(const Playfield& pf) {
        Model m{half(pf.Ball), 2 * std::int64_t{pf.SpeedX}, std::llround(pf.SpeedY * 2), half(pf.OuterWidth),
                half(pf.OuterHeight), {}};
        for (int k = 0; k < 5; ++k) m.targets[k] = half(pf.Hind[static_cast<std::size_t>(k)]);
        m.targets[5] = half(pf.Slid);
        return m;
    }

    void tick() {
        ball.top += speedY;
        ball.left += speedX;
        if (outerHeight - 1080 <= ball.top + ball.height) speedY = -speedY;
        if (outerWidth - 200 <= ball.left + ball.width) speedX = -speedX;
        if (ball.top <= 0) speedY = -speedY;
        if (ball.left <= 0) speedX = -speedX;
        const std::int64_t right = ball.left + ball.width, bottom = ball.top + ball.height;
        for (const HalfRect& t : targets) {
            const std::int64_t mx = std::llabs(speedX) + 20, my = std::llabs(speedY) + 20;
            const std::int64_t tRight = t.left + t.width, tBottom = t.top + t.height;
            const bool ox = right >= t.left && ball.left <= tRight;
            const bool oy = bottom >= t.top && ball.top <= tBottom;
            bool flipY = false, flipX = false;
            if (ox && bottom >= t.top && bottom <= t.top + my) flipY = !flipY;
            if (oy && right >= t.left && right <= t.left + mx) flipX = !flipX;
            if (ox && ball.top <= tBottom && ball.top >= tBottom - my) flipY = !flipY;
            if (oy && ball.left <= tRight && ball.left >= tRight - mx) flipX = !flipX;
            if (flipY) speedY = -speedY;
            if (flipX) speedX = -speedX;
        }
    }

    bool matches(const Playfield& pf) const {
        const HalfRect b = half(pf.Ball);
        return b.left == ball.left && b.top == ball.top && 2 * std::int64_t{pf.SpeedX} == speedX &&
               pf.SpeedY * 2 == double(speedY);
    }
};

}  // namespace kullerfeld::soak
