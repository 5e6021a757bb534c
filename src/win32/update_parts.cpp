/*
 * Reads the window's pending update region as rectangles and has joinParts reduce them to at most
 * the eight that UpdateParts holds.
 */
#include "update_parts.h"

#include "drawing/paint_parts.h"

namespace kullerfeld::win32 {

UpdateParts updatePartsOf(HWND hwnd) {
    UpdateParts parts;
    HRGN region = CreateRectRgn(0, 0, 0, 0);
    if (!region) return parts;
    // Room for a region of many pieces; one of more is painted as one box.
    constexpr std::size_t MostRects = 32;
    // The union gives the rectangles behind RGNDATA's header their storage and the alignment
    // RGNDATA needs.
    union {
        RGNDATA data;
        char bytes[sizeof(RGNDATAHEADER) + MostRects * sizeof(RECT)];
    } buffer{};
    const int kind = GetUpdateRgn(hwnd, region, FALSE);
    // GetRegionData returns 0 when the buffer is too small, so a region of 40 pieces leaves below
    // with a count of 0, as an empty region does.
    const DWORD read = kind == COMPLEXREGION || kind == SIMPLEREGION ? GetRegionData(region, sizeof buffer, &buffer.data) : 0;
    DeleteObject(region);
    if (read == 0 || buffer.data.rdh.nCount > MostRects) return parts;
    std::array<drawing::PixelRect, MostRects> places{};
    const auto* rects = reinterpret_cast<const RECT*>(buffer.data.Buffer);
    for (DWORD i = 0; i < buffer.data.rdh.nCount; ++i) places[i] = {rects[i].left, rects[i].top, rects[i].right, rects[i].bottom};
    parts.count = drawing::joinParts(places.data(), buffer.data.rdh.nCount, parts.rects.size());
    for (std::size_t i = 0; i < parts.count; ++i) {
        parts.rects[i] = {places[i].left, places[i].top, places[i].right, places[i].bottom};
    }
    return parts;
}

}  // namespace kullerfeld::win32
