#include "gif_writer.h"

#include <wincodec.h>

#include <algorithm>
#include <cstdint>
#include <optional>
#include <unordered_map>
#include <vector>

#include "com_holder.h"
#include "console.h"
#include "file_dialogs.h"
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

// The GIF's blocks with what an encoder that takes no metadata (Wine's)
// left out put in: the NETSCAPE2.0 block after the screen's colours, and
// before each image without one a graphic control block with its delay.
// None where the file is not laid out as a GIF.
std::optional<std::string> withTimings(const std::string& gif, int rate) {
    const auto byte = [&](std::size_t at) -> std::size_t { return static_cast<unsigned char>(gif[at]); };
    const auto colourTable = [&](std::size_t packed) -> std::size_t { return packed & 0x80 ? 3u << ((packed & 7) + 1) : 0; };
    // Past the sub-blocks that start at `at`, their ending zero included.
    const auto pastSubBlocks = [&](std::size_t at) -> std::optional<std::size_t> {
        while (at < gif.size() && byte(at) != 0) at += 1u + byte(at);
        if (at >= gif.size()) return std::nullopt;
        return at + 1;
    };
    if (gif.size() < 13 || gif.compare(0, 3, "GIF") != 0) return std::nullopt;
    std::size_t at = 13 + colourTable(byte(10));
    if (at > gif.size()) return std::nullopt;
    std::string out = gif.substr(0, at);
    if (gif.find("NETSCAPE2.0") == std::string::npos) out += std::string("\x21\xFF\x0BNETSCAPE2.0\x03\x01\x00\x00\x00", 19);
    bool timed = false;  // the image coming has its control block
    std::uint64_t k = 0;
    while (at < gif.size()) {
        const std::size_t kind = byte(at);
        if (kind == 0x3B) return out + gif.substr(at);
        std::optional<std::size_t> end;
        if (kind == 0x21 && at + 1 < gif.size()) {
            timed = timed || byte(at + 1) == 0xF9;
            end = pastSubBlocks(at + 2);
        } else if (kind == 0x2C && at + 10 < gif.size()) {
            if (!timed) {
                const int delay = player::gifDelay(k, rate);
                out += std::string("\x21\xF9\x04\x00", 4);
                out += static_cast<char>(delay & 0xFF);
                out += static_cast<char>((delay >> 8) & 0xFF);
                out += std::string("\x00\x00", 2);
            }
            timed = false;
            ++k;
            end = pastSubBlocks(at + 10 + colourTable(byte(at + 9)) + 1);
        }
        if (!end) return std::nullopt;
        out += gif.substr(at, *end - at);
        at = *end;
    }
    return std::nullopt;  // no trailer
}

bool readWhole(const std::wstring& path, std::string& into) {
    HANDLE file = CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
    if (file == INVALID_HANDLE_VALUE) return false;
    char chunk[1 << 16];
    DWORD got = 0;
    bool read = true;
    while ((read = ReadFile(file, chunk, sizeof chunk, &got, nullptr) != 0) && got > 0) into.append(chunk, got);
    CloseHandle(file);
    return read;
}

// The frame's `most` most common colours.
std::vector<WICColor> commonColours(const std::uint32_t* pixels, std::ptrdiff_t stride, int width, int height,
                                    std::size_t most) {
    std::unordered_map<std::uint32_t, std::uint64_t> counts;
    for (int y = 0; y < height; ++y) {
        const std::uint32_t* row = pixels + y * stride;
        for (int x = 0; x < width; ++x) ++counts[row[x] | 0xFF000000u];
    }
    std::vector<std::pair<std::uint64_t, std::uint32_t>> byCount;
    byCount.reserve(counts.size());
    for (const auto& [colour, count] : counts) byCount.emplace_back(count, colour);
    const auto kept = std::min(byCount.size(), most);
    std::partial_sort(byCount.begin(), byCount.begin() + static_cast<std::ptrdiff_t>(kept), byCount.end(),
                      [](const auto& a, const auto& b) { return a.first != b.first ? a.first > b.first : a.second < b.second; });
    std::vector<WICColor> colours;
    for (std::size_t i = 0; i < kept; ++i) colours.push_back(byCount[i].second);
    return colours;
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
        if (untimed_ && !putTimingsIn(why)) {
            file_.drop();
            return notWrittenWhole(name_, why);
        }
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

    // More colours than a palette holds (smoothed edges at a scale that
    // is not whole): half the palette the frame's most common colours
    // exactly, the other half WIC's palette for the frame, and each pixel
    // the nearest of them, without dithering. WIC's palette alone
    // (InitializeFromBitmap) moves even the colour of the background,
    // which is most of every frame.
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
        std::vector<WICColor> colours = commonColours(pixels, rowBytes / 4, format_.width, format_.height, MostColours / 2);
        if (SUCCEEDED(hr)) hr = palette->InitializeFromBitmap(picture.get(), MostColours / 2, FALSE);
        if (SUCCEEDED(hr)) {
            std::vector<WICColor> spread(MostColours / 2);
            UINT got = 0;
            hr = palette->GetColors(static_cast<UINT>(spread.size()), spread.data(), &got);
            for (UINT i = 0; SUCCEEDED(hr) && i < got; ++i) {
                const WICColor c = spread[i] | 0xFF000000u;
                if (std::find(colours.begin(), colours.end(), c) == colours.end()) colours.push_back(c);
            }
        }
        if (SUCCEEDED(hr)) hr = palette->InitializeCustom(colours.data(), static_cast<UINT>(colours.size()));
        if (SUCCEEDED(hr)) hr = factory_->CreateFormatConverter(indexed.put());
        if (SUCCEEDED(hr)) {
            hr = indexed->Initialize(picture.get(), GUID_WICPixelFormat8bppIndexed, WICBitmapDitherTypeNone,
                                     palette.get(), 0.0, WICBitmapPaletteTypeCustom);
        }
        if (SUCCEEDED(hr)) hr = frame.SetPalette(palette.get());
        if (SUCCEEDED(hr)) hr = frame.WriteSource(indexed.get(), nullptr);
        return hr;
    }

    // The delays and the loop the encoder did not take, put in the file.
    bool putTimingsIn(std::wstring& why) {
        std::string gif;
        if (!readWhole(file_.path(), gif)) {
            why = describeError(GetLastError());
            return false;
        }
        const std::optional<std::string> timed = withTimings(gif, format_.rate);
        if (!timed) {
            why = L"the imaging component wrote no GIF";
            return false;
        }
        return writeWhole(file_.path(), *timed, why);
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
        if (FAILED(encoder_->GetMetadataQueryWriter(metadata.put()))) {
            untimed_ = true;
            return;
        }
        static BYTE application[] = {'N', 'E', 'T', 'S', 'C', 'A', 'P', 'E', '2', '.', '0'};
        static BYTE data[] = {3, 1, 0, 0, 0};  // sub-block of three bytes: 1, and the count 0 (two bytes)
        PROPVARIANT value;
        PropVariantInit(&value);
        value.vt = VT_UI1 | VT_VECTOR;
        value.caub.cElems = sizeof application;
        value.caub.pElems = application;
        bool taken = SUCCEEDED(metadata->SetMetadataByName(L"/appext/Application", &value));
        value.caub.cElems = sizeof data;
        value.caub.pElems = data;
        taken = SUCCEEDED(metadata->SetMetadataByName(L"/appext/Data", &value)) && taken;
        untimed_ = untimed_ || !taken;
    }

    void setDelay(IWICBitmapFrameEncode& frame, int hundredths) {
        Com<IWICMetadataQueryWriter> metadata;
        if (FAILED(frame.GetMetadataQueryWriter(metadata.put()))) {
            untimed_ = true;
            return;
        }
        PROPVARIANT value;
        PropVariantInit(&value);
        value.vt = VT_UI2;
        value.uiVal = static_cast<USHORT>(hundredths);
        if (FAILED(metadata->SetMetadataByName(L"/grctlext/Delay", &value))) untimed_ = true;
    }

    std::string name_;
    encoding::VideoFormat format_;
    ComThread com_;
    TemporaryFile file_;
    Com<IWICImagingFactory> factory_;
    Com<IWICStream> stream_;
    Com<IWICBitmapEncoder> encoder_;
    // The encoder took no delay or loop (Wine's takes no metadata): the
    // file gets them when it is finished.
    bool untimed_ = false;
};

}  // namespace

std::variant<std::unique_ptr<encoding::VideoWriter>, encoding::WriteFailure> openGifWriter(
    const std::string& path, const encoding::VideoFormat& format) {
    auto writer = std::make_unique<GifWriter>(path, format);
    if (auto failed = writer->start()) return *failed;
    return std::unique_ptr<encoding::VideoWriter>(std::move(writer));
}

}  // namespace kullerfeld::win32
