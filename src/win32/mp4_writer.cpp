/*
 * Turns 32-bit pixel frames into an H.264 MP4 file through a sink writer whose functions are
 * looked up at run time. openMp4Writer makes an Mp4Writer and runs its start, which looks for an
 * encoder, makes a temporary file and describes the stream as it goes out and as it comes in. Then
 * write hands over one frame at a time with its clock time, and finish closes the file and puts it
 * in place. An error from the sink gives up both sink and file, and a null sink_ marks a writer
 * that takes no more frames.
 */
#include "mp4_writer.h"

#include <mfapi.h>
#include <mferror.h>
#include <mfidl.h>
#include <mfreadwrite.h>

#include <algorithm>
#include <cstring>

#include "com_holder.h"
#include "console.h"
#include "frame_writer.h"
#include "player/export_plan.h"
#include "system_library.h"
#include "temporary_file.h"

namespace kullerfeld::win32 {

namespace {

// Media Foundation's functions, from its libraries as the first export to
// MP4 loads them.
template <typename F>
F platform(const char* name) {
    return systemFunction<F>(L"mfplat.dll", name);
}

// decltype takes each signature from the header without linking to the function. One that is not
// found leaves a null pointer, which whole() tests.
struct MediaFoundation {
    decltype(&MFStartup) startup = platform<decltype(&MFStartup)>("MFStartup");
    decltype(&MFShutdown) shutdown = platform<decltype(&MFShutdown)>("MFShutdown");
    decltype(&MFTEnumEx) enumerate = platform<decltype(&MFTEnumEx)>("MFTEnumEx");
    decltype(&MFCreateAttributes) createAttributes = platform<decltype(&MFCreateAttributes)>("MFCreateAttributes");
    decltype(&MFCreateMediaType) createMediaType = platform<decltype(&MFCreateMediaType)>("MFCreateMediaType");
    decltype(&MFCreateMemoryBuffer) createMemoryBuffer = platform<decltype(&MFCreateMemoryBuffer)>("MFCreateMemoryBuffer");
    decltype(&MFCreateSample) createSample = platform<decltype(&MFCreateSample)>("MFCreateSample");
    decltype(&MFCreateSinkWriterFromURL) createSinkWriter =
        systemFunction<decltype(&MFCreateSinkWriterFromURL)>(L"mfreadwrite.dll", "MFCreateSinkWriterFromURL");
    decltype(&CoTaskMemFree) freeMemory = systemFunction<decltype(&CoTaskMemFree)>(L"ole32.dll", "CoTaskMemFree");

    [[nodiscard]] bool whole() const {
        return startup && shutdown && enumerate && createAttributes && createMediaType && createMemoryBuffer &&
               createSample && createSinkWriter && freeMemory;
    }
};

// Filled on the first call, once even if several threads arrive together; later writers share the
// same pointers.
const MediaFoundation& mf() {
    static const MediaFoundation functions;
    return functions;
}

// Whether any H.264 encoder is registered, hardware or software: the sink
// writer would otherwise fail later with a less telling error.
bool hasH264Encoder() {
    MFT_REGISTER_TYPE_INFO output{MFMediaType_Video, MFVideoFormat_H264};
    IMFActivate** found = nullptr;
    UINT32 count = 0;
    // The null input type lets encoders of any input format match; only the output has to be H.264
    // video.
    const HRESULT hr = mf().enumerate(MFT_CATEGORY_VIDEO_ENCODER, MFT_ENUM_FLAG_ALL, nullptr, &output, &found, &count);
    // Each activation object is released before the array that holds them, which is a task memory
    // block of its own.
    for (UINT32 i = 0; i < count; ++i) found[i]->Release();
    mf().freeMemory(found);
    return SUCCEEDED(hr) && count > 0;
}

class Mp4Writer final : public encoding::VideoWriter {
public:
    // Adding one and clearing the lowest bit rounds up to even: 101 gives 102, and 100 gives 101 &
    // ~1 = 100. format_ keeps the size the frames really have.
    Mp4Writer(std::string name, const encoding::VideoFormat& format)
        : name_(std::move(name)), format_(format), width_((format.width + 1) & ~1), height_((format.height + 1) & ~1) {
        plan_.rate = format.rate;
    }
    ~Mp4Writer() override {
        // The sink has to go before Media Foundation is shut down. Shutdown runs only after a
        // startup that succeeded, so the two stay paired.
        cancel();
        if (started_) mf().shutdown();
    }

    std::optional<encoding::WriteFailure> start() {
        // Tested before the first call through mf(), whose pointers may be null. A failed startup
        // is told as a missing encoder too.
        if (!mf().whole()) return cannotCreate(name_, NoH264Encoder);
        HRESULT hr = mf().startup(MF_VERSION, MFSTARTUP_NOSOCKET);
        if (FAILED(hr)) return cannotCreate(name_, NoH264Encoder);
        started_ = true;
        if (!hasH264Encoder()) return cannotCreate(name_, NoH264Encoder);
        std::wstring why;
        // Made only after an encoder was found, so a system without one is refused before there is
        // any file.
        if (!file_.make(fromUtf8(name_), why)) return cannotCreate(name_, why);

        Com<IMFAttributes> attributes;
        hr = mf().createAttributes(attributes.put(), 2);
        // The temporary file's name says nothing of MP4: the container is named.
        if (SUCCEEDED(hr)) hr = attributes->SetGUID(MF_TRANSCODE_CONTAINERTYPE, MFTranscodeContainerType_MPEG4);
        // Without this the sink writer leaves hardware encoders aside.
        if (SUCCEEDED(hr)) hr = attributes->SetUINT32(MF_READWRITE_ENABLE_HARDWARE_TRANSFORMS, TRUE);
        if (SUCCEEDED(hr)) hr = mf().createSinkWriter(file_.path().c_str(), nullptr, attributes.get(), sink_.put());
        if (FAILED(hr)) return fail(hr, true);

        Com<IMFMediaType> out, in;
        // Each step runs only while hr is a success, so the first error is the one reported. The
        // bit rate is eight bits per pixel of one frame, at least 2,000,000: 640 x 480 gives
        // 2,457,600, while 400 x 300 comes to 960,000 and gets the minimum.
        hr = mf().createMediaType(out.put());
        if (SUCCEEDED(hr)) hr = out->SetGUID(MF_MT_MAJOR_TYPE, MFMediaType_Video);
        if (SUCCEEDED(hr)) hr = out->SetGUID(MF_MT_SUBTYPE, MFVideoFormat_H264);
        // Enough for a view's flat colours and thin edges at any rate.
        if (SUCCEEDED(hr)) hr = out->SetUINT32(MF_MT_AVG_BITRATE, std::max(2'000'000u, static_cast<UINT32>(width_) * static_cast<UINT32>(height_) * 8u));
        if (SUCCEEDED(hr)) hr = out->SetUINT32(MF_MT_INTERLACE_MODE, MFVideoInterlace_Progressive);
        if (SUCCEEDED(hr)) hr = MFSetAttributeSize(out.get(), MF_MT_FRAME_SIZE, static_cast<UINT32>(width_), static_cast<UINT32>(height_));
        if (SUCCEEDED(hr)) hr = MFSetAttributeRatio(out.get(), MF_MT_FRAME_RATE, static_cast<UINT32>(format_.rate), 1);
        if (SUCCEEDED(hr)) hr = MFSetAttributeRatio(out.get(), MF_MT_PIXEL_ASPECT_RATIO, 1, 1);
        if (SUCCEEDED(hr)) hr = sink_->AddStream(out.get(), &stream_);
        if (FAILED(hr)) return fail(hr, true);

        // The frames as write delivers them: uncompressed, with the output's size and rate, so
        // that only the encoding lies between the two types.
        hr = mf().createMediaType(in.put());
        if (SUCCEEDED(hr)) hr = in->SetGUID(MF_MT_MAJOR_TYPE, MFMediaType_Video);
        if (SUCCEEDED(hr)) hr = in->SetGUID(MF_MT_SUBTYPE, MFVideoFormat_RGB32);
        if (SUCCEEDED(hr)) hr = in->SetUINT32(MF_MT_INTERLACE_MODE, MFVideoInterlace_Progressive);
        if (SUCCEEDED(hr)) hr = MFSetAttributeSize(in.get(), MF_MT_FRAME_SIZE, static_cast<UINT32>(width_), static_cast<UINT32>(height_));
        if (SUCCEEDED(hr)) hr = MFSetAttributeRatio(in.get(), MF_MT_FRAME_RATE, static_cast<UINT32>(format_.rate), 1);
        if (SUCCEEDED(hr)) hr = MFSetAttributeRatio(in.get(), MF_MT_PIXEL_ASPECT_RATIO, 1, 1);
        // Top row first, as the frames come.
        if (SUCCEEDED(hr)) hr = in->SetUINT32(MF_MT_DEFAULT_STRIDE, static_cast<UINT32>(width_ * 4));
        if (SUCCEEDED(hr)) hr = sink_->SetInputMediaType(stream_, in.get(), nullptr);
        // Types the encoder will not take: no encoder for this.
        if (hr == MF_E_TOPO_CODEC_NOT_FOUND || hr == MF_E_INVALIDMEDIATYPE) return fail(NoH264Encoder);
        if (SUCCEEDED(hr)) hr = sink_->BeginWriting();
        if (FAILED(hr)) return fail(hr, true);
        return std::nullopt;
    }

    std::optional<encoding::WriteFailure> write(const std::uint32_t* pixels, std::ptrdiff_t stride,
                                                std::uint64_t k) override {
        // After a failure, a cancel or finish there is no sink, and the frame is ignored.
        if (!sink_) return std::nullopt;
        const DWORD bytes = static_cast<DWORD>(width_) * static_cast<DWORD>(height_) * 4;
        Com<IMFMediaBuffer> buffer;
        Com<IMFSample> sample;
        HRESULT hr = mf().createMemoryBuffer(bytes, buffer.put());
        BYTE* into = nullptr;
        if (SUCCEEDED(hr)) hr = buffer->Lock(&into, nullptr, nullptr);
        if (SUCCEEDED(hr)) {
            auto* words = reinterpret_cast<std::uint32_t*>(into);
            // Rows are packed at width_ words, as the input type's stride says. With 101 rows
            // given and 102 coded, y = 101 reads row 100 again.
            for (int y = 0; y < height_; ++y) {
                const std::uint32_t* row = pixels + std::min(y, format_.height - 1) * stride;
                std::uint32_t* to = words + static_cast<std::ptrdiff_t>(y) * width_;
                std::memcpy(to, row, static_cast<std::size_t>(format_.width) * 4);
                // The same for an odd width: at 101 columns, to[101] repeats row[100].
                if (width_ > format_.width) to[width_ - 1] = row[format_.width - 1];
            }
            buffer->Unlock();
            // A new buffer's current length is 0 whatever was copied into it, so the sample would
            // otherwise count as empty.
            hr = buffer->SetCurrentLength(bytes);
        }
        if (SUCCEEDED(hr)) hr = mf().createSample(sample.put());
        if (SUCCEEDED(hr)) hr = sample->AddBuffer(buffer.get());
        // The sample's clock counts hundreds of nanoseconds.
        const LONGLONG at = plan_.presentedAtNs(k) / 100;
        if (SUCCEEDED(hr)) hr = sample->SetSampleTime(at);
        // The difference of two rounded times, not a fixed length, so no gap or drift builds up:
        // at 30 frames a second the durations run 333333, 333333, 333334 and add up to exactly
        // 1000000.
        if (SUCCEEDED(hr)) hr = sample->SetSampleDuration(plan_.presentedAtNs(k + 1) / 100 - at);
        if (SUCCEEDED(hr)) hr = sink_->WriteSample(stream_, sample.get());
        if (FAILED(hr)) return fail(hr, false);
        return std::nullopt;
    }

    std::optional<encoding::WriteFailure> finish() override {
        if (!sink_) return std::nullopt;
        const HRESULT hr = sink_->Finalize();
        if (FAILED(hr)) return fail(hr, false);
        sink_.reset();  // the file closed
        std::wstring why;
        if (!file_.keep(why)) return notWrittenWhole(name_, why);
        return std::nullopt;
    }

    // The sink goes first, as it holds the file open. The destructor calls this again, whatever
    // ended the writer.
    void cancel() override {
        sink_.reset();
        file_.drop();
    }

private:
    // `opening` chooses between the message for a file that could not be created and the one for a
    // file left incomplete.
    encoding::WriteFailure fail(HRESULT hr, bool opening) {
        cancel();
        const std::wstring why = describeError(static_cast<unsigned long>(hr));
        return opening ? cannotCreate(name_, why) : notWrittenWhole(name_, why);
    }
    encoding::WriteFailure fail(const wchar_t* why) {
        cancel();
        return cannotCreate(name_, why);
    }

    std::string name_;
    encoding::VideoFormat format_;
    int width_, height_;
    player::FramePlan plan_;
    // Declared before file_ and sink_, so it is destroyed after them.
    ComThread com_;
    bool started_ = false;
    TemporaryFile file_;
    Com<IMFSinkWriter> sink_;
    DWORD stream_ = 0;
};

}  // namespace

std::variant<std::unique_ptr<encoding::VideoWriter>, encoding::WriteFailure> openMp4Writer(
    const std::string& path, const encoding::VideoFormat& format) {
    // When start fails, the writer is destroyed on return and its destructor undoes whatever start
    // had reached.
    auto writer = std::make_unique<Mp4Writer>(path, format);
    if (auto failed = writer->start()) return *failed;
    return std::unique_ptr<encoding::VideoWriter>(std::move(writer));
}

}  // namespace kullerfeld::win32
