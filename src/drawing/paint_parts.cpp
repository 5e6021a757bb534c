#include "paint_parts.h"

#include <algorithm>
#include <cstdint>

namespace kullerfeld::drawing {

namespace {

// Below this many pixels of waste, one paint is cheaper than two.
constexpr std::int64_t SmallWaste = 1024;

std::int64_t area(const PixelRect& r) {
    return r.empty() ? 0 : static_cast<std::int64_t>(r.right - r.left) * (r.bottom - r.top);
}

PixelRect box(const PixelRect& a, const PixelRect& b) {
    return {std::min(a.left, b.left), std::min(a.top, b.top), std::max(a.right, b.right), std::max(a.bottom, b.bottom)};
}

// What painting the box of two would paint beyond the two themselves
// (their overlap counted once, as the update region never overlaps).
std::int64_t waste(const PixelRect& a, const PixelRect& b) {
    const PixelRect overlap{std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right),
                            std::min(a.bottom, b.bottom)};
    return area(box(a, b)) - area(a) - area(b) + area(overlap);
}

}  // namespace

std::size_t joinParts(PixelRect* parts, std::size_t count, std::size_t most) {
    count = static_cast<std::size_t>(std::remove_if(parts, parts + count, [](const PixelRect& r) { return r.empty(); }) - parts);
    most = std::max<std::size_t>(most, 1);
    for (;;) {
        std::size_t bestA = 0, bestB = 0;
        std::int64_t least = -1;
        for (std::size_t a = 0; a < count; ++a) {
            for (std::size_t b = a + 1; b < count; ++b) {
                const std::int64_t w = waste(parts[a], parts[b]);
                if (least < 0 || w < least) {
                    least = w;
                    bestA = a;
                    bestB = b;
                }
            }
        }
        if (least < 0) return count;
        const bool cheap = least <= std::max(SmallWaste, area(parts[bestA]) + area(parts[bestB]));
        if (!cheap && count <= most) return count;
        parts[bestA] = box(parts[bestA], parts[bestB]);
        parts[bestB] = parts[count - 1];
        --count;
    }
}

}  // namespace kullerfeld::drawing
