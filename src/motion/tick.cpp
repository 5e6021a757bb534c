#include "motion/tick.h"

#include <algorithm>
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

// A run of ticks from `still`, the ball's edges formed by its own sums.
// Not inlined: a long run calls it once per stretch (below).
[[gnu::noinline]] void tickStretch(Playfield& pf, const Still& still, std::uint64_t count) {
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

// The ticks of one stretch. V8 (Node.js, Chromium) runs a WebAssembly
// function first as its baseline compiler made it, and once it is hot swaps
// in optimised code for the calls that come after, never inside a call
// that is running (it has no on-stack replacement for WebAssembly): a run
// of 10^9 ticks in one call would run baseline code to its end, at half the
// speed. Stretches of this many ticks (about a millisecond each) let the
// optimised code take over within the first few; natively they cost a call
// each.
constexpr std::uint64_t StretchTicks = std::uint64_t{1} << 16;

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
    for (std::uint64_t done = 0; done < count;) {
        const std::uint64_t stretch = std::min(count - done, StretchTicks);
        tickStretch(pf, still, stretch);
        done += stretch;
    }
}

}  // namespace kullerfeld
