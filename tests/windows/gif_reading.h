/*
 * Decodes a GIF in one pass: a factory opens the path, the container is checked, then the loop
 * block and each frame are copied into plain vectors that outlive the COM objects. A failure to
 * open the file or decode a frame discards the whole result, while missing metadata only leaves a
 * default. COM must already be initialised on the calling thread.
 */
#pragma once

// A GIF read back through the Windows Imaging Component's decoder, as the
// export tests check one: its size, each frame's pixels (0x00RRGGBB, top
// row first) and delay, and whether it loops.

#include <windows.h>
#include <wincodec.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace kullerfeld::win32 {

struct ReadGif {
    UINT width = 0, height = 0;
    std::vector<std::vector<std::uint32_t>> frames;
    // Same index as frames; -1 where a frame has no readable delay.
    std::vector<int> delays;  // hundredths
    bool loops = false;       // the NETSCAPE2.0 block
};

// Owns one COM reference and releases it on every return path. Calls fill p directly through its
// address, so it must still be null then, and a Held must not be copied, or the reference would be
// released twice.
template <typename T>
struct Held {
    T* p = nullptr;
    ~Held() {
        if (p) p->Release();
    }
    T* operator->() const { return p; }
};

// None where the file is not a GIF WIC reads.
inline std::optional<ReadGif> readGif(const std::wstring& path) {
    Held<IWICImagingFactory> factory;
    Held<IWICBitmapDecoder> decoder;
    if (FAILED(CoCreateInstance(CLSID_WICImagingFactory, nullptr, CLSCTX_INPROC_SERVER, IID_PPV_ARGS(&factory.p))))
        return std::nullopt;
    if (FAILED(factory->CreateDecoderFromFilename(path.c_str(), nullptr, GENERIC_READ, WICDecodeMetadataCacheOnLoad,
                                                  &decoder.p)))
        return std::nullopt;
    GUID container{};
    // WIC opens other formats too, such as PNG, so a successful open does not prove a GIF.
    if (FAILED(decoder->GetContainerFormat(&container)) || container != GUID_ContainerFormatGif) return std::nullopt;
    ReadGif out;
    {
        Held<IWICMetadataQueryReader> metadata;
        PROPVARIANT value;
        PropVariantInit(&value);
        if (SUCCEEDED(decoder->GetMetadataQueryReader(&metadata.p)) &&
            SUCCEEDED(metadata->GetMetadataByName(L"/appext/Application", &value))) {
            // The type and length are tested first, so the string never reads beyond the 11 bytes.
            out.loops = value.vt == (VT_UI1 | VT_VECTOR) && value.caub.cElems == 11 &&
                        std::string(reinterpret_cast<const char*>(value.caub.pElems), 11) == "NETSCAPE2.0";
            PropVariantClear(&value);
        }
    }
    UINT count = 0;
    if (FAILED(decoder->GetFrameCount(&count))) return std::nullopt;
    for (UINT i = 0; i < count; ++i) {
        Held<IWICBitmapFrameDecode> frame;
        Held<IWICFormatConverter> rgb;
        if (FAILED(decoder->GetFrame(i, &frame.p))) return std::nullopt;
        UINT w = 0, h = 0;
        frame->GetSize(&w, &h);
        // The first frame sets the overall size; each later frame's pixels are stored at that
        // frame's own size.
        if (i == 0) out.width = w, out.height = h;
        if (FAILED(factory->CreateFormatConverter(&rgb.p)) ||
            FAILED(rgb->Initialize(frame.p, GUID_WICPixelFormat32bppBGR, WICBitmapDitherTypeNone, nullptr, 0,
                                   WICBitmapPaletteTypeCustom)))
            return std::nullopt;
        std::vector<std::uint32_t> pixels(static_cast<std::size_t>(w) * h);
        if (FAILED(rgb->CopyPixels(nullptr, w * 4, static_cast<UINT>(pixels.size() * 4),
                                   reinterpret_cast<BYTE*>(pixels.data()))))
            return std::nullopt;
        // The fourth byte of 32bppBGR is unused, so it is cleared to let pixels compare equal to
        // 0x00RRGGBB.
        for (auto& p : pixels) p &= 0xFFFFFF;
        out.frames.push_back(std::move(pixels));
        Held<IWICMetadataQueryReader> metadata;
        PROPVARIANT value;
        PropVariantInit(&value);
        int delay = -1;
        if (SUCCEEDED(frame->GetMetadataQueryReader(&metadata.p)) &&
            SUCCEEDED(metadata->GetMetadataByName(L"/grctlext/Delay", &value))) {
            if (value.vt == VT_UI2) delay = value.uiVal;
            PropVariantClear(&value);
        }
        out.delays.push_back(delay);
    }
    return out;
}

// True for a folder as well.
inline bool fileExists(const std::wstring& path) { return GetFileAttributesW(path.c_str()) != INVALID_FILE_ATTRIBUTES; }

}  // namespace kullerfeld::win32
