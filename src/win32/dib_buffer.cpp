/*
 * Keeps a 32-bit bitmap selected into a memory device context and replaces it with a larger one
 * when ensure() is asked for more room.
 */
#include "dib_buffer.h"

#include <algorithm>

namespace kullerfeld::win32 {

DibBuffer::~DibBuffer() { release(); }

void DibBuffer::release() {
    if (!dc_) return;
    SelectObject(dc_, oldBitmap_);
    DeleteObject(bitmap_);
    DeleteDC(dc_);
    dc_ = nullptr;
}

void DibBuffer::ensure(HDC dc, int width, int height) {
    if (dc_ && width <= width_ && height <= height_) return;
    // Each side keeps its larger value: 800 by 100 followed by 200 by 300 makes 800 by 300.
    width_ = std::max(width, width_);
    height_ = std::max(height, height_);
    release();
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = width_;
    info.bmiHeader.biHeight = -height_;  // top row first
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    dc_ = CreateCompatibleDC(dc);
    void* bits = nullptr;
    bitmap_ = CreateDIBSection(dc, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    pixels_ = static_cast<std::uint32_t*>(bits);
    oldBitmap_ = SelectObject(dc_, bitmap_);
}

}  // namespace kullerfeld::win32
