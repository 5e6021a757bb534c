#include "motion/tick.h"

#include "motion/bounce.h"
#include "playfield/single.h"

namespace kullerfeld {

void Timer1_Timer(Playfield& pf) {
    Rect& ball = pf.Ball;
    ball.Top = stepSingle(ball.Top, pf.SpeedY);
    ball.Left = stepSingle(ball.Left, pf.SpeedX);

    // The limits come from the outer size, title bar and frame included; the
    // tests look at positions only, so a ball at or beyond a limit is turned
    // whichever way it moves, and two turns of one speed cancel.
    const float bottom = sumSingle(ball.Height, ball.Top);
    if (diffSingle(pf.OuterHeight, design::BottomReserve) <= bottom) pf.SpeedY = -pf.SpeedY;

    const float right = sumSingle(ball.Width, ball.Left);
    if (diffSingle(pf.OuterWidth, design::RightReserve) <= right) pf.SpeedX = -pf.SpeedX;

    if (ball.Top <= 0) pf.SpeedY = -pf.SpeedY;
    if (ball.Left <= 0) pf.SpeedX = -pf.SpeedX;

    // SubHind1 .. SubHind5, SubSlid: the ball's edges and margins are
    // formed once for all six.
    bounceOffAll(pf);
}

namespace {

// What stays the same from tick to tick while nothing but ticks happens:
// the window's limits, the six targets' edges, and the margins (a tick
// only ever negates a speed, which leaves its magnitude as it was).
struct Still {
    float bottomLimit, rightLimit;
    Targets targets;
    double marginX, marginY;
};

Still stillOf(const Playfield& pf) {
    return {.bottomLimit = diffSingle(pf.OuterHeight, design::BottomReserve),
            .rightLimit = diffSingle(pf.OuterWidth, design::RightReserve),
            .targets = targetsOf(pf),
            .marginX = bounceMargin(pf.SpeedX),
            .marginY = bounceMargin(pf.SpeedY)};
}

}  // namespace

void Timer1_Ticks(Playfield& pf, std::uint64_t count) {
    if (count == 0) return;
    Still still;
    try {
        still = stillOf(pf);
    } catch (const SingleOverflow&) {
        // One of them overflows: tick by tick, so that the failure comes
        // where a single tick meets it, the ball already moved.
        for (std::uint64_t n = 0; n < count; ++n) Timer1_Timer(pf);
        return;
    }
    Rect& ball = pf.Ball;
    for (std::uint64_t n = 0; n < count; ++n) {
        // Timer1_Timer's steps in its order, each sum that can overflow
        // formed where it forms it.
        ball.Top = stepSingle(ball.Top, pf.SpeedY);
        ball.Left = stepSingle(ball.Left, pf.SpeedX);
        const float bottom = sumSingle(ball.Height, ball.Top);
        if (still.bottomLimit <= bottom) pf.SpeedY = -pf.SpeedY;
        const float right = sumSingle(ball.Width, ball.Left);
        if (still.rightLimit <= right) pf.SpeedX = -pf.SpeedX;
        if (ball.Top <= 0) pf.SpeedY = -pf.SpeedY;
        if (ball.Left <= 0) pf.SpeedX = -pf.SpeedX;
        const BounceView view{.ballRight = right,
                              .ballTop = ball.Top,
                              .ballBottom = bottom,
                              .ballLeft = ball.Left,
                              .marginX = still.marginX,
                              .marginY = still.marginY};
        bounceOffTargets(pf, view, still.targets);
    }
}

}  // namespace kullerfeld
