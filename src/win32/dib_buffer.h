#pragma once

// An off-screen bitmap selected into a memory device context, whose memory
// is rows of 0x00RRGGBB, top row first, so that smoothed shapes are laid
// on it pixel by pixel between GDI's fills. It only grows: a paint of a
// smaller area uses its top-left corner.

#include <windows.h>

#include <cstdint>

namespace kullerfeld::win32 {

// A design colour (0x00BBGGRR) as the buffer's memory holds it: 0x00RRGGBB.
[[nodiscard]] constexpr std::uint32_t pixelOf(std::uint32_t bgr) {
    return ((bgr & 0xFF) << 16) | (bgr & 0xFF00) | ((bgr >> 16) & 0xFF);
}

class DibBuffer {
public:
    DibBuffer() = default;
    ~DibBuffer();
    DibBuffer(const DibBuffer&) = delete;
    DibBuffer& operator=(const DibBuffer&) = delete;

    // Room for at least `width` by `height` pixels, made compatible with `dc`.
    void ensure(HDC dc, int width, int height);

    [[nodiscard]] HDC dc() const { return dc_; }
    // Null where no bitmap could be had.
    [[nodiscard]] std::uint32_t* pixels() const { return pixels_; }
    // The pixels a row, which may be more than the area painted.
    [[nodiscard]] int width() const { return width_; }

private:
    void release();

    HDC dc_ = nullptr;
    HBITMAP bitmap_ = nullptr;
    HGDIOBJ oldBitmap_ = nullptr;
    std::uint32_t* pixels_ = nullptr;
    int width_ = 0;
    int height_ = 0;
};

// `over` laid on `under` at coverage `alpha` (0..255), channel by channel,
// as the buffer's pixels hold them.
[[nodiscard]] inline std::uint32_t blend(std::uint32_t under, std::uint32_t over, unsigned alpha) {
    if (alpha == 0) return under;
    if (alpha == 255) return over;
    std::uint32_t out = 0;
    for (unsigned shift = 0; shift < 24; shift += 8) {
        const unsigned u = (under >> shift) & 0xFF, o = (over >> shift) & 0xFF;
        out |= ((o * alpha + u * (255 - alpha) + 127) / 255) << shift;
    }
    return out;
}

}  // namespace kullerfeld::win32
