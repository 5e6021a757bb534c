#pragma once

#include <array>

#include "playfield/playfield.h"

namespace kullerfeld {

// What a bounce test reads of the ball and its speeds: the ball's edges and
// the two margins, |speed| + 10 as the square root of the square. Within one
// tick they are the same for every target: the tests move nothing, and a
// negation leaves a speed's square, and so its margin, as it was.
struct BounceView {
    float ballRight, ballTop, ballBottom, ballLeft;
    double marginX, marginY;
};

[[nodiscard]] BounceView bounceView(const Playfield& pf);

// A target's four edges, formed from its rectangle as a bounce test forms
// them.
struct TargetEdges {
    float left, top, right, bottom;
};

// Hind1 .. Hind5 and the slider, in the order a tick meets them.
using Targets = std::array<TargetEdges, 6>;
[[nodiscard]] Targets targetsOf(const Playfield& pf);

// SubHind1 .. SubHind5, then SubSlid, against edges formed before.
void bounceOffTargets(Playfield& pf, const BounceView& view, const Targets& targets);

// |speed| + 10, the margin of a face band, as the square root of the square.
[[nodiscard]] double bounceMargin(double speed);

// Turns the ball back from one solid rectangle: negates SpeedX, SpeedY, both
// or neither, by the four face bands of the target. Never moves anything.
void bounceOff(Playfield& pf, const BounceView& view, Rect target);

// SubHind1 .. SubHind5, then SubSlid, as one tick runs them.
void bounceOffAll(Playfield& pf);

void SubHind1(Playfield& pf);
void SubHind2(Playfield& pf);
void SubHind3(Playfield& pf);
void SubHind4(Playfield& pf);
void SubHind5(Playfield& pf);
void SubSlid(Playfield& pf);

}  // namespace kullerfeld
