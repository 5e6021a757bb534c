#pragma once

// What must hold of a Playfield after any input whatsoever. Each check
// returns an empty string when it holds, or says what is broken.

#include <cmath>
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

}  // namespace kullerfeld::testing
