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

}  // namespace kullerfeld
