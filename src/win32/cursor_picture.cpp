/*
 * Turns a system cursor into pixels with coverage and blends them onto a view. The constructor
 * reads the hot spot and size, has drawnOver() draw the cursor on black and on white, and works
 * out each pixel from the two results. CursorPictures keeps one such picture for each pointer
 * shape, and drawOn() then needs no GDI drawing.
 */
#include "cursor_picture.h"

#include <algorithm>

#include "pointer_cursor.h"

namespace kullerfeld::win32 {

namespace {

// The cursor's picture drawn by the system over one colour.
std::vector<std::uint32_t> drawnOver(HCURSOR cursor, SIZE size, COLORREF under) {
    std::vector<std::uint32_t> out;
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = size.cx;
    info.bmiHeader.biHeight = -size.cy;  // top row first
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    void* bits = nullptr;
    HDC dc = CreateCompatibleDC(nullptr);
    HBITMAP bitmap = dc ? CreateDIBSection(dc, &info, DIB_RGB_COLORS, &bits, nullptr, 0) : nullptr;
    if (bitmap && bits) {
        const HGDIOBJ old = SelectObject(dc, bitmap);
        const RECT all{0, 0, size.cx, size.cy};
        SetDCBrushColor(dc, under);
        FillRect(dc, &all, static_cast<HBRUSH>(GetStockObject(DC_BRUSH)));
        // Width and height of 0 without DI_DEFAULTSIZE draw the cursor at its own size, which is
        // what `size` was measured from.
        DrawIconEx(dc, 0, 0, cursor, 0, 0, 0, nullptr, DI_NORMAL);
        // GDI may queue its drawing; it has to be finished before the bitmap's memory is read
        // directly.
        GdiFlush();
        const auto* p = static_cast<const std::uint32_t*>(bits);
        out.assign(p, p + static_cast<std::ptrdiff_t>(size.cx) * size.cy);
        // A bitmap cannot be deleted while it is selected into a device context, so the old one
        // goes back first.
        SelectObject(dc, old);
    }
    if (bitmap) DeleteObject(bitmap);
    if (dc) DeleteDC(dc);
    return out;
}

// Each pointer shape's place among the pictures.
std::size_t slotOf(PointerShape shape) {
    // The results run from 0 to 5 and must stay within the six places of `pictures_`.
    switch (shape) {
        case PointerShape::SizeNESW: return 1;
        case PointerShape::SizeNS: return 2;
        case PointerShape::SizeNWSE: return 3;
        case PointerShape::SizeWE: return 4;
        case PointerShape::SizeAll: return 5;
        case PointerShape::Default: break;
    }
    return 0;
}

}  // namespace

const CursorPicture& CursorPictures::of(PointerShape shape) const {
    std::optional<CursorPicture>& picture = pictures_[slotOf(shape)];
    // A cursor that could not be read is kept too, as an empty picture, and is not tried again
    // until forget(). That call also ends the references returned here.
    if (!picture) picture.emplace(LoadCursorW(nullptr, cursorFor(shape)));
    return *picture;
}

CursorPicture::CursorPicture(HCURSOR cursor) {
    ICONINFO info{};
    if (!cursor || !GetIconInfo(cursor, &info)) return;
    hot_ = {static_cast<LONG>(info.xHotspot), static_cast<LONG>(info.yHotspot)};
    BITMAP bm{};
    if (info.hbmColor && GetObjectW(info.hbmColor, sizeof bm, &bm)) {
        size_ = {bm.bmWidth, bm.bmHeight};
    } else if (info.hbmMask && GetObjectW(info.hbmMask, sizeof bm, &bm)) {
        size_ = {bm.bmWidth, bm.bmHeight / 2};  // the AND mask above the XOR mask
    }
    // GetIconInfo makes new bitmaps for the caller, who has to delete them.
    if (info.hbmMask) DeleteObject(info.hbmMask);
    if (info.hbmColor) DeleteObject(info.hbmColor);
    if (size_.cx <= 0 || size_.cy <= 0) return;
    const std::vector<std::uint32_t> black = drawnOver(cursor, size_, RGB(0, 0, 0));
    const std::vector<std::uint32_t> white = drawnOver(cursor, size_, RGB(255, 255, 255));
    if (black.empty() || white.size() != black.size()) return;
    pixels_.resize(black.size());
    for (std::size_t i = 0; i < black.size(); ++i) {
        // Over white a pixel is lighter by what it leaves uncovered. A pixel
        // that inverts (darker over white) is taken as covering all.
        int shows = 0;
        // The channel that lightens most decides. An untouched pixel goes from 0 to 255, so it
        // shows 255 and covers 0. A solid one is the same on both, so it shows 0 and covers 255.
        // With 128 over black and 255 over white it shows 127 and covers 128.
        for (unsigned shift = 0; shift < 24; shift += 8) {
            const int b = static_cast<int>((black[i] >> shift) & 0xFF), w = static_cast<int>((white[i] >> shift) & 0xFF);
            shows = std::max(shows, w - b);
        }
        const auto covers = static_cast<std::uint32_t>(255 - std::clamp(shows, 0, 255));
        pixels_[i] = (covers << 24) | (black[i] & 0xFFFFFF);
    }
}

void CursorPicture::drawOn(std::uint32_t* pixels, int stride, const RECT& area, POINT at) const {
    if (empty() || !pixels) return;
    // The picture's rectangle in view coordinates: with the hot spot at (5, 4) and `at` (100, 50),
    // its top left corner is (95, 46).
    const RECT place{at.x - hot_.x, at.y - hot_.y, at.x - hot_.x + size_.cx, at.y - hot_.y + size_.cy};
    RECT part;
    if (!IntersectRect(&part, &place, &area)) return;
    for (LONG y = part.top; y < part.bottom; ++y) {
        // Both row pointers are shifted so that the view's own x indexes them.
        const std::uint32_t* from = pixels_.data() + static_cast<std::ptrdiff_t>(y - place.top) * size_.cx - place.left;
        std::uint32_t* to = pixels + static_cast<std::ptrdiff_t>(y - area.top) * stride - area.left;
        for (LONG x = part.left; x < part.right; ++x) {
            const std::uint32_t p = from[x];
            const std::uint32_t covers = p >> 24;
            if (covers == 0) continue;
            const std::uint32_t under = to[x];
            const std::uint32_t leaves = 255 - covers;
            std::uint32_t out = 0;
            for (unsigned shift = 0; shift < 24; shift += 8) {
                const std::uint32_t c = (p >> shift) & 0xFF, u = (under >> shift) & 0xFF;
                // The colour was taken over black and so is already scaled by its coverage; only
                // what lies under it is scaled here. With c 128, covers 128 and u 200 this gives
                // 128 + 100 = 228. One coverage serves three channels, so a sum can pass 255, and
                // the cap keeps it out of the next channel.
                out |= std::min<std::uint32_t>(c + (u * leaves + 127) / 255, 255) << shift;
            }
            to[x] = out;
        }
    }
}

}  // namespace kullerfeld::win32
