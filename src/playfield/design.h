#pragma once

// Every design value of Kullerfeld in one place. Lengths are twips, 1440 to
// the inch; colours are 0x00BBGGRR, as the window system writes them.

#include <array>
#include <cstdint>

#include "playfield/pointer_shape.h"
#include "playfield/rect.h"

namespace kullerfeld::design {

inline constexpr float TwipsPerPixel = 15;  // at 96 pixels per inch

// The window at start: client area, and the frame assumed where the window
// system reports none (60 left, right and bottom; title bar and top 450).
inline constexpr float ClientWidth = 8310;
inline constexpr float ClientHeight = 7290;
inline constexpr float FrameLeft = 60;
inline constexpr float FrameRight = 60;
inline constexpr float FrameTop = 450;
inline constexpr float FrameBottom = 60;
inline constexpr float OuterWidth = ClientWidth + FrameLeft + FrameRight;
inline constexpr float OuterHeight = ClientHeight + FrameTop + FrameBottom;

inline constexpr Rect Ball{1440, 2040, 255, 255};

// Hind1 .. Hind5: a cross around a centre block (Hind3), each arm
// overlapping the block by 15 twips.
inline constexpr std::array<Rect, 5> Hind{{
    {4800, 3600, 2295, 255},   // Hind1, right arm, the one that can be resized
    {3960, 1080, 255, 2055},   // Hind2, upper arm
    {3360, 3120, 1455, 1215},  // Hind3, centre block
    {1080, 3600, 2295, 255},   // Hind4, left arm
    {3960, 4320, 255, 2055},   // Hind5, lower arm
}};
inline constexpr int ObstacleCount = static_cast<int>(Hind.size());

// The speed slider as created; the resize handler lays it along the bottom.
inline constexpr Rect Slid{0, 6840, 8295, 375};
inline constexpr std::int32_t SlidMin = 0;
inline constexpr std::int32_t SlidMax = 100;
inline constexpr std::int32_t SlidSmallChange = 1;
inline constexpr std::int32_t SlidLargeChange = 5;
// Its value before start-up sets it; any value but the start speed would do.
inline constexpr std::int32_t SlidValue = 0;

inline constexpr PointerShape Pointer = PointerShape::SizeNWSE;

// Start values set by the load handler.
inline constexpr std::int32_t StartSpeedX = 10;
inline constexpr double StartSpeedY = 15;
inline constexpr std::int16_t NoDrag = -100;

// The ball turns this far inside the outer size of the window, which counts
// the title bar and frame.
inline constexpr float BottomReserve = 540;
inline constexpr float RightReserve = 100;

// How far the bounce band of a face reaches into a target beyond one step.
inline constexpr double BounceSlack = 10.0;

// Slider value to speed: the vertical step is half a twip larger.
inline constexpr std::int32_t SpeedXOffset = 1;
inline constexpr double SpeedYOffset = 1.5;

// Resize zones of Hind1: half-widths of the bands, in twips.
inline constexpr double ZoneNear = 10;  // top and left edges
inline constexpr double ZoneFar = 20;   // bottom and right edges, corners

inline constexpr int TimerPeriodMs = 1;

// Looks.
inline constexpr std::uint32_t BackColor = 0x0080C0FF;
inline constexpr std::uint32_t BallFill = 0x00FFFF80;
inline constexpr std::uint32_t BallOutline = 0x00000000;
inline constexpr std::array<std::uint32_t, 5> HindFill{
    0x0000FFFF,  // yellow
    0x0000FF00,  // green
    0x00FF0000,  // blue
    0x00FFFFFF,  // white
    0x000000FF,  // red
};
// The playfield's focus outline: a line along the edge and one inside it,
// one of which stands out against the background and every obstacle.
inline constexpr std::uint32_t FocusEdge = 0x00000000;    // black
inline constexpr std::uint32_t FocusInside = 0x00FFFFFF;  // white

}  // namespace kullerfeld::design
