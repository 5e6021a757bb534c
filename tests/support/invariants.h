#pragma once

// What must hold of a Playfield after any input whatsoever. Each check
// returns an empty string when it holds, or says what is broken.

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "playfield/playfield.h"
#include "playfield/single.h"

namespace kullerfeld::testing {

inline std::string brokenInvariant(const Playfield& pf) {
    auto finite = [](const Rect& r) {
        return std::isfinite(r.Left) && std::isfinite(r.Top) && std::isfinite(r.Width) && std::isfinite(r.Height);
    };
    if (!finite(pf.Ball) || !finite(pf.Slid)) return "ball or slider not finite";
    for (const Rect& r : pf.Hind) {
        if (!finite(r)) return "obstacle not finite";
    }
    for (int k = 1; k <= 5; ++k) {
        const std::size_t i = static_cast<std::size_t>(k - 1);
        if (!std::isfinite(pf.DragX[i]) || !std::isfinite(pf.DragY[i])) return "drag position not finite";
    }
    if (!std::isfinite(pf.SpeedY) || !std::isfinite(pf.SizeX) || !std::isfinite(pf.SizeY) ||
        !std::isfinite(pf.PointerX) || !std::isfinite(pf.PointerY) || !std::isfinite(pf.ClientWidth) ||
        !std::isfinite(pf.ClientHeight) || !std::isfinite(pf.OuterWidth) || !std::isfinite(pf.OuterHeight)) {
        return "a number is not finite";
    }
    if (!(pf.hind(1).Width > 0 && pf.hind(1).Height > 0)) return "Hind1 has a width or height not above 0";
    if (pf.DragIndex != design::NoDrag && (pf.DragIndex < 1 || pf.DragIndex > 5)) return "DragIndex out of its values";
    if (pf.SizeMode != 0 && pf.SizeMode != 1) return "SizeMode neither 0 nor 1";
    if (!isPointerShapeCode(static_cast<int>(pf.Pointer))) return "Pointer not a shape code";
    return {};
}

// After a release: every obstacle that fits the area above the slider lies
// inside it, by the same rounded limits the release uses.
inline std::string brokenClamp(const Playfield& pf) {
    for (int k = 1; k <= 5; ++k) {
        const Rect& r = pf.hind(k);
        const float rightLimit = diffSingle(pf.ClientWidth, r.Width);
        const float bottomLimit = diffSingle(diffSingle(pf.ClientHeight, r.Height), pf.Slid.Height);
        if (rightLimit >= 0 && !(r.Left >= 0 && r.Left <= rightLimit)) {
            return "Hind" + std::to_string(k) + " outside left/right after release";
        }
        if (bottomLimit >= 0 && !(r.Top >= 0 && r.Top <= bottomLimit)) {
            return "Hind" + std::to_string(k) + " outside top/bottom after release";
        }
    }
    return {};
}

// After a slider change: whole SpeedX and SpeedY a whole number plus one
// half, of magnitudes 1 .. 101.5, from the slider's value.
inline std::string brokenSpeeds(const Playfield& pf) {
    const auto magnitudeX = std::abs(std::int64_t{pf.SpeedX});
    const double magnitudeY = std::fabs(pf.SpeedY);
    if (magnitudeX != pf.Value + 1) return "SpeedX not the slider's value + 1";
    if (magnitudeY != pf.Value + 1.5) return "SpeedY not the slider's value + 1.5";
    if (magnitudeX < 1 || magnitudeX > 101 || magnitudeY < 1.5 || magnitudeY > 101.5) return "speed out of range";
    return {};
}

// After a window resize: the slider along the bottom edge, full width.
inline std::string brokenSliderLayout(const Playfield& pf) {
    const Rect& s = pf.Slid;
    if (s.Left != 0 || s.Width != pf.ClientWidth || s.Height != design::Slid.Height ||
        s.Top != diffSingle(pf.ClientHeight, s.Height)) {
        return "slider not along the bottom edge across the full width";
    }
    return {};
}

// Everything that must hold after an event of the given kind.
template <typename Applied>
std::string brokenAfter(const Playfield& pf, Applied applied) {
    std::string broken = brokenInvariant(pf);
    if (!broken.empty()) return broken;
    switch (applied) {
        case Applied::Release: return brokenClamp(pf);
        case Applied::SliderChange: return brokenSpeeds(pf);
        case Applied::Resize: return brokenSliderLayout(pf);
        default: return {};
    }
}

}  // namespace kullerfeld::testing
