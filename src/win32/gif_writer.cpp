#include "gif_writer.h"

#include <wincodec.h>

#include <algorithm>
#include <cstdint>
#include <optional>
#include <unordered_map>
#include <vector>

#include "com_holder.h"
#include "console.h"
#include "frame_writer.h"
#include "player/export_plan.h"
#include "system_library.h"
#include "temporary_file.h"

namespace kullerfeld::win32 {

namespace {

constexpr UINT MostColours = 256;

// A frame in the palette of its very colours, where it has no more than
// a palette holds: each pixel's index, row by row.
struct OwnColours {
    std::vector<WICColor> palette;
    std::vector<BYTE> indices;
};

std::optional<OwnColours> ownColours(const std::uint32_t* pixels, std::ptrdiff_t stride, int width, int height) {
    OwnColours out;
    out.indices.resize(static_cast<std::size_t>(width) * static_cast<std::size_t>(height));
    std::unordered_map<std::uint32_t, BYTE> index;
    std::uint32_t last = 0;
    BYTE lastIndex = 0;
    bool any = false;
    BYTE* to = out.indices.data();
    for (int y = 0; y < height; ++y) {
        const std::uint32_t* row = pixels + y * stride;
        for (int x = 0; x < width; ++x) {
            const std::uint32_t colour = row[x] | 0xFF000000u;
            // Runs of one colour are most of a frame.
            if (!any || colour != last) {
                const auto [at, added] = index.try_emplace(colour, static_cast<BYTE>(out.palette.size()));
                if (added) {
                    if (out.palette.size() == MostColours) return std::nullopt;
                    out.palette.push_back(colour);
                }
                last = colour;
                lastIndex = at->second;
                any = true;
            }
            *to++ = lastIndex;
        }
    }
    return out;
}

class GifWriter final : public encoding::VideoWriter {
public:
    GifWriter(std::string name, const encoding::VideoFormat& format) : name_(std::move(name)), format_(format) {}
    ~GifWriter() override { cancel(); }

    std::optional<encoding::WriteFailure> start() {
        std::wstring why;
        if (!file_.make(fromUtf8(name_), why)) return cannotCreate(name_, why);
        static const auto create = systemFunction<decltype(&CoCreateInstance)>(L"ole32.dll", "CoCreateInstance");
        HRESULT hr = create ? create(CLSID_WICImagingFactory, nullptr, CLSCTX_INPROC_SERVER, IID_PPV_ARGS(factory_.put()))
                            : HRESULT_FROM_WIN32(ERROR_PROC_NOT_FOUND);
        if (SUCCEEDED(hr)) hr = factory_->CreateStream(stream_.put());
        if (SUCCEEDED(hr)) hr = stream_->InitializeFromFilename(file_.path().c_str(), GENERIC_WRITE);
        if (SUCCEEDED(hr)) hr = factory_->CreateEncoder(GUID_ContainerFormatGif, nullptr, encoder_.put());
        if (SUCCEEDED(hr)) hr = encoder_->Initialize(stream_.get(), WICBitmapEncoderNoCache);
        if (FAILED(hr)) return fail(hr, true);
        loopForEver();
        return std::nullopt;
    }

    std::optional<encoding::WriteFailure> write(const std::uint32_t* pixels, std::ptrdiff_t stride,
                                                std::uint64_t k) override {
        if (!encoder_) return std::nullopt;
        const UINT width = static_cast<UINT>(format_.width), height = static_cast<UINT>(format_.height);
        const UINT rowBytes = static_cast<UINT>(stride) * 4;
        Com<IWICBitmapFrameEncode> frame;
        Com<IPropertyBag2> options;
        HRESULT hr = encoder_->CreateNewFrame(frame.put(), options.put());
        if (SUCCEEDED(hr)) hr = frame->Initialize(options.get());
        if (SUCCEEDED(hr)) hr = frame->SetSize(width, height);
        WICPixelFormatGUID pixelFormat = GUID_WICPixelFormat8bppIndexed;
        if (SUCCEEDED(hr)) hr = frame->SetPixelFormat(&pixelFormat);
        if (SUCCEEDED(hr)) setDelay(*frame.get(), player::gifDelay(k, format_.rate));
        // A frame of the player's view mostly has few colours: those
        // exactly, so that every pixel is the view's own.
        if (SUCCEEDED(hr)) {
            const std::optional<OwnColours> own = ownColours(pixels, stride, format_.width, format_.height);
            hr = own ? writeIndexed(*frame.get(), *own) : writeReduced(*frame.get(), pixels, rowBytes);
        }
        if (SUCCEEDED(hr)) hr = frame->Commit();
        if (FAILED(hr)) return fail(hr, false);
        return std::nullopt;
    }

    std::optional<encoding::WriteFailure> finish() override {
        if (!encoder_) return std::nullopt;
        HRESULT hr = encoder_->Commit();
        if (SUCCEEDED(hr)) hr = stream_->Commit(STGC_DEFAULT);
        if (FAILED(hr)) return fail(hr, false);
        release();
        std::wstring why;
        if (!file_.keep(why)) return notWrittenWhole(name_, why);
        return std::nullopt;
    }

    void cancel() override {
        release();
        file_.drop();
    }

private:
    HRESULT writeIndexed(IWICBitmapFrameEncode& frame, const OwnColours& own) {
        Com<IWICPalette> palette;
        HRESULT hr = factory_->CreatePalette(palette.put());
        if (SUCCEEDED(hr)) {
            hr = palette->InitializeCustom(const_cast<WICColor*>(own.palette.data()), static_cast<UINT>(own.palette.size()));
        }
        if (SUCCEEDED(hr)) hr = frame.SetPalette(palette.get());
        const auto width = static_cast<UINT>(format_.width), height = static_cast<UINT>(format_.height);
        if (SUCCEEDED(hr)) {
            hr = frame.WritePixels(height, width, width * height, const_cast<BYTE*>(own.indices.data()));
        }
        return hr;
    }

    // More colours than a palette holds: WIC's palette for the frame, each
    // pixel its nearest colour there, without dithering.
    HRESULT writeReduced(IWICBitmapFrameEncode& frame, const std::uint32_t* pixels, UINT rowBytes) {
        const auto width = static_cast<UINT>(format_.width), height = static_cast<UINT>(format_.height);
        Com<IWICBitmap> picture;
        Com<IWICPalette> palette;
        Com<IWICFormatConverter> indexed;
        // The words' bytes in memory are blue, green, red and one unread.
        HRESULT hr = factory_->CreateBitmapFromMemory(width, height, GUID_WICPixelFormat32bppBGR, rowBytes,
                                                      rowBytes * height,
                                                      reinterpret_cast<BYTE*>(const_cast<std::uint32_t*>(pixels)),
                                                      picture.put());
        if (SUCCEEDED(hr)) hr = factory_->CreatePalette(palette.put());
        if (SUCCEEDED(hr)) hr = palette->InitializeFromBitmap(picture.get(), MostColours, FALSE);
        if (SUCCEEDED(hr)) hr = factory_->CreateFormatConverter(indexed.put());
        if (SUCCEEDED(hr)) {
            hr = indexed->Initialize(picture.get(), GUID_WICPixelFormat8bppIndexed, WICBitmapDitherTypeNone,
                                     palette.get(), 0.0, WICBitmapPaletteTypeCustom);
        }
        if (SUCCEEDED(hr)) hr = frame.SetPalette(palette.get());
        if (SUCCEEDED(hr)) hr = frame.WriteSource(indexed.get(), nullptr);
        return hr;
    }

    void release() {
        encoder_.reset();
        stream_.reset();  // the file closed, so that it can be moved or removed
        factory_.reset();
    }

    encoding::WriteFailure fail(HRESULT hr, bool opening) {
        cancel();
        const std::wstring why = describeError(static_cast<unsigned long>(hr));
        return opening ? cannotCreate(name_, why) : notWrittenWhole(name_, why);
    }

    // The application extension browsers read as "loop": NETSCAPE2.0 with
    // a loop count of 0, for ever. A system whose encoder takes no such
    // block still writes the frames; they then play once.
    void loopForEver() {
        Com<IWICMetadataQueryWriter> metadata;
        if (FAILED(encoder_->GetMetadataQueryWriter(metadata.put()))) return;
        static BYTE application[] = {'N', 'E', 'T', 'S', 'C', 'A', 'P', 'E', '2', '.', '0'};
        static BYTE data[] = {3, 1, 0, 0, 0};  // sub-block of three bytes: 1, and the count 0 (two bytes)
        PROPVARIANT value;
        PropVariantInit(&value);
        value.vt = VT_UI1 | VT_VECTOR;
        value.caub.cElems = sizeof application;
        value.caub.pElems = application;
        metadata->SetMetadataByName(L"/appext/Application", &value);
        value.caub.cElems = sizeof data;
        value.caub.pElems = data;
        metadata->SetMetadataByName(L"/appext/Data", &value);
    }

    static void setDelay(IWICBitmapFrameEncode& frame, int hundredths) {
        Com<IWICMetadataQueryWriter> metadata;
        if (FAILED(frame.GetMetadataQueryWriter(metadata.put()))) return;
        PROPVARIANT value;
        PropVariantInit(&value);
        value.vt = VT_UI2;
        value.uiVal = static_cast<USHORT>(hundredths);
        metadata->SetMetadataByName(L"/grctlext/Delay", &value);
    }

    std::string name_;
    encoding::VideoFormat format_;
    ComThread com_;
    TemporaryFile file_;
    Com<IWICImagingFactory> factory_;
    Com<IWICStream> stream_;
    Com<IWICBitmapEncoder> encoder_;
};

}  // namespace

std::variant<std::unique_ptr<encoding::VideoWriter>, encoding::WriteFailure> openGifWriter(
    const std::string& path, const encoding::VideoFormat& format) {
    auto writer = std::make_unique<GifWriter>(path, format);
    if (auto failed = writer->start()) return *failed;
    return std::unique_ptr<encoding::VideoWriter>(std::move(writer));
}

}  // namespace kullerfeld::win32
