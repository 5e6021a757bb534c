#include "motion/bounce.h"

#include <cmath>

#include "playfield/single.h"

namespace kullerfeld {

namespace {

// Written as the square root of the square on purpose: for the program's
// speeds (whole numbers and halves) it is exactly the magnitude, and the
// square is formed in double, where even the largest SpeedX fits.
double margin(double speed) { return checkedDouble(std::sqrt(speed * speed) + design::BounceSlack); }

[[gnu::always_inline]] inline BounceView viewOf(const Playfield& pf) {
    const Rect& ball = pf.Ball;
    return {
        .ballRight = sumSingle(ball.Width, ball.Left),
        .ballTop = ball.Top,
        .ballBottom = sumSingle(ball.Height, ball.Top),
        .ballLeft = ball.Left,
        .marginX = margin(pf.SpeedX),
        .marginY = margin(pf.SpeedY),
    };
}

// Kept inline: a tick runs it six times, and a call each would cost more
// than the tests themselves.
[[gnu::always_inline]] inline TargetEdges edges(const Rect& target) {
    return {.left = target.Left,
            .top = target.Top,
            .right = sumSingle(target.Width, target.Left),
            .bottom = sumSingle(target.Height, target.Top)};
}

[[gnu::always_inline]] inline void faceTests(Playfield& pf, const BounceView& v, const TargetEdges& t) {
    const float targetRight = t.right;
    const float targetTop = t.top;
    const float targetBottom = t.bottom;
    const float targetLeft = t.left;

    // Each band starts at the face and reaches into the target by the margin;
    // the ball's leading edge for that face must lie in it, and the ball must
    // overlap or touch the target along the other axis. Edge-to-edge
    // comparisons are between singles; edge-to-band-end ones are in double.
    const bool overlapX = v.ballRight >= targetLeft && v.ballLeft <= targetRight;
    const bool overlapY = v.ballBottom >= targetTop && v.ballTop <= targetBottom;
    if (!overlapX && !overlapY) return;  // no face test can hold

    const bool topFace = overlapX && v.ballBottom >= targetTop &&
                         static_cast<double>(v.ballBottom) <= static_cast<double>(targetTop) + v.marginY;
    const bool leftFace = overlapY && v.ballRight >= targetLeft &&
                          static_cast<double>(v.ballRight) <= static_cast<double>(targetLeft) + v.marginX;
    const bool bottomFace = overlapX && v.ballTop <= targetBottom &&
                            static_cast<double>(v.ballTop) >= static_cast<double>(targetBottom) - v.marginY;
    const bool rightFace = overlapY && v.ballLeft <= targetRight &&
                           static_cast<double>(v.ballLeft) >= static_cast<double>(targetRight) - v.marginX;

    // All four use the values formed on entry, so one call may turn both
    // speeds (a corner) or the same speed twice, which leaves it as it was.
    if (topFace != bottomFace) pf.SpeedY = -pf.SpeedY;
    if (leftFace != rightFace) pf.SpeedX = -pf.SpeedX;
}

}  // namespace

BounceView bounceView(const Playfield& pf) { return viewOf(pf); }

double bounceMargin(double speed) { return margin(speed); }

Targets targetsOf(const Playfield& pf) {
    Targets t{};
    for (std::size_t i = 0; i < pf.Hind.size(); ++i) t[i] = edges(pf.Hind[i]);
    t[5] = edges(pf.Slid);
    return t;
}

void bounceOff(Playfield& pf, const BounceView& view, Rect target) { faceTests(pf, view, edges(target)); }

void bounceOffTargets(Playfield& pf, const BounceView& view, const Targets& targets) {
    for (const TargetEdges& t : targets) faceTests(pf, view, t);
}

void bounceOffAll(Playfield& pf) {
    const BounceView view = viewOf(pf);
    for (const Rect& hind : pf.Hind) faceTests(pf, view, edges(hind));
    faceTests(pf, view, edges(pf.Slid));
}

void SubHind1(Playfield& pf) { bounceOff(pf, bounceView(pf), pf.hind(1)); }
void SubHind2(Playfield& pf) { bounceOff(pf, bounceView(pf), pf.hind(2)); }
void SubHind3(Playfield& pf) { bounceOff(pf, bounceView(pf), pf.hind(3)); }
void SubHind4(Playfield& pf) { bounceOff(pf, bounceView(pf), pf.hind(4)); }
void SubHind5(Playfield& pf) { bounceOff(pf, bounceView(pf), pf.hind(5)); }
void SubSlid(Playfield& pf) { bounceOff(pf, bounceView(pf), pf.Slid); }

}  // namespace kullerfeld
