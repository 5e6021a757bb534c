#include "motion/tick.h"

#include <utility>

#include "motion/bounce.h"
#include "playfield/single.h"

namespace kullerfeld {

namespace {

// The ball's step and its turns at the window's edges, which one tick and
// a run of ticks share. The limits are asked for where a tick forms them,
// so that one that overflows fails at the same point either way. Returns
// the ball's right and bottom edges, formed on the way.
template <typename BottomLimit, typename RightLimit>
[[gnu::always_inline]] inline std::pair<float, float> stepAndTurn(Playfield& pf, BottomLimit bottomLimit,
                                                                  RightLimit rightLimit) {
    Rect& ball = pf.Ball;
    ball.Top = stepSingle(ball.Top, pf.SpeedY);
    ball.Left = stepSingle(ball.Left, pf.SpeedX);

    // The limits come from the outer size, title bar and frame included; the
    // tests look at positions only, so a ball at or beyond a limit is turned
    // whichever way it moves, and two turns of one speed cancel.
    const float bottom = sumSingle(ball.Height, ball.Top);
    if (bottomLimit() <= bottom) pf.SpeedY = -pf.SpeedY;

    const float right = sumSingle(ball.Width, ball.Left);
    if (rightLimit() <= right) pf.SpeedX = -pf.SpeedX;

    if (ball.Top <= 0) pf.SpeedY = -pf.SpeedY;
    if (ball.Left <= 0) pf.SpeedX = -pf.SpeedX;
    return {right, bottom};
}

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

void Timer1_Timer(Playfield& pf) {
    stepAndTurn(
        pf, [&pf] { return diffSingle(pf.OuterHeight, design::BottomReserve); },
        [&pf] { return diffSingle(pf.OuterWidth, design::RightReserve); });
    // SubHind1 .. SubHind5, SubSlid: the ball's edges and margins are
    // formed once for all six.
    bounceOffAll(pf);
}

void Timer1_Ticks(Playfield& pf, std::uint64_t count) {
    // Forming what stays the same pays only over more than one tick.
    if (count <= 1) {
        if (count == 1) Timer1_Timer(pf);
        return;
    }
    Still still;
    try {
        still = stillOf(pf);
    } catch (const SingleOverflow&) {
        // One of them overflows: tick by tick, so that the failure comes
        // where a single tick meets it, the ball already moved.
        for (std::uint64_t n = 0; n < count; ++n) Timer1_Timer(pf);
        return;
    }
    for (std::uint64_t n = 0; n < count; ++n) {
        const auto [right, bottom] =
            stepAndTurn(pf, [&still] { return still.bottomLimit; }, [&still] { return still.rightLimit; });
        // The ball's edges as a bounce view forms them, from the same sums.
        const BounceView view{.ballRight = right,
                              .ballTop = pf.Ball.Top,
                              .ballBottom = bottom,
                              .ballLeft = pf.Ball.Left,
                              .marginX = still.marginX,
                              .marginY = still.marginY};
        bounceOffTargets(pf, view, still.targets);
    }
}

}  // namespace kullerfeld
