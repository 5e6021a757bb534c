#pragma once

// The one place where twips meet Qt's device-independent pixels: 15 twips to
// a pixel, as at 96 pixels per inch.

#include <QPointF>
#include <QRectF>

#include "playfield/design.h"
#include "playfield/rect.h"

namespace kullerfeld::qt {

inline constexpr double TwipsPerPixel = design::TwipsPerPixel;

inline float toTwips(double pixels) { return static_cast<float>(pixels * TwipsPerPixel); }

inline double toPixels(float twips) { return static_cast<double>(twips) / TwipsPerPixel; }

inline QRectF toPixels(const Rect& r) {
    return {toPixels(r.Left), toPixels(r.Top), toPixels(r.Width), toPixels(r.Height)};
}

inline QRectF toTwipsRect(const Rect& r) { return {r.Left, r.Top, r.Width, r.Height}; }

}  // namespace kullerfeld::qt
