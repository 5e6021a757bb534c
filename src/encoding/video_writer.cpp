#include "video_writer.h"

#include "gif_writer.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string_view>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/imgutils.h>
#include <libavutil/opt.h>
#include <libswscale/swscale.h>
}

namespace kullerfeld::encoding {

namespace {

using player::ExportFormat;

std::string libraryReason(int error) {
    char text[AV_ERROR_MAX_STRING_SIZE] = {};
    av_strerror(error, text, sizeof text);
    return text;
}

std::string quoted(std::string_view path) { return "\"" + std::string(path) + "\""; }

WriteFailure cannotCreate(const std::string& path, const std::string& why) {
    return {"cannot create " + quoted(path) + ": " + why, true, why};
}

WriteFailure cannotWrite(const std::string& path, const std::string& why) {
    return {"cannot write " + quoted(path) + ": " + why, false, why};
}

// How each format is made: its encoder, its muxer, the pixels the encoder
// takes.
struct Making {
    const char* encoder;
    const char* muxer;
    AVPixelFormat pixels;
};

Making makingOf(ExportFormat format) {
    switch (format) {
        case ExportFormat::Gif: return {"gif", "gif", AV_PIX_FMT_PAL8};
        case ExportFormat::Mp4: return {"libx264", "mp4", AV_PIX_FMT_YUV420P};
        case ExportFormat::Webm: return {"libvpx-vp9", "webm", AV_PIX_FMT_YUV420P};
        case ExportFormat::Webp: return {"libwebp_anim", "webp", AV_PIX_FMT_RGB32};
        case ExportFormat::Apng: return {"apng", "apng", AV_PIX_FMT_RGB24};
    }
    return {"gif", "gif", AV_PIX_FMT_PAL8};
}

// The folder a file goes in, with its slash, and the file's own name.
std::pair<std::string, std::string> splitPath(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    if (slash == std::string::npos) return {"", path};
    return {path.substr(0, slash + 1), path.substr(slash + 1)};
}

class FfmpegWriter final : public VideoWriter {
public:
    FfmpegWriter(std::string path, std::string temporary, const VideoFormat& format)
        : path_(std::move(path)), temporary_(std::move(temporary)), format_(format),
          making_(makingOf(format.format)) {}

    ~FfmpegWriter() override { cancel(); }

    std::optional<WriteFailure> start();
    std::optional<WriteFailure> write(const std::uint32_t* pixels, std::ptrdiff_t stride, std::uint64_t k) override;
    std::optional<WriteFailure> finish() override;
    void cancel() override;

private:
    [[nodiscard]] bool yuv() const { return making_.pixels == AV_PIX_FMT_YUV420P; }
    std::optional<WriteFailure> encode(AVFrame* frame);
    // Stops with what went wrong: nothing of the file is left.
    WriteFailure failed(const std::string& why) {
        cancel();
        return cannotWrite(path_, why);
    }
    std::optional<WriteFailure> outputError() {
        if (out_ && out_->pb && out_->pb->error < 0) return failed(libraryReason(out_->pb->error));
        return {};
    }
    void release();

    std::string path_;
    std::string temporary_;
    VideoFormat format_;
    Making making_;
    bool over_ = false;  // finished or cancelled
    AVFormatContext* out_ = nullptr;
    AVCodecContext* encoder_ = nullptr;
    AVStream* stream_ = nullptr;
    AVFrame* frame_ = nullptr;  // what the encoder is given
    AVFrame* source_ = nullptr;  // the pixels written, as the conversion takes them
    AVPacket* packet_ = nullptr;
    SwsContext* scale_ = nullptr;
    std::vector<std::uint32_t> padded_;
};

std::optional<WriteFailure> FfmpegWriter::start() {
    int error = avformat_alloc_output_context2(&out_, nullptr, making_.muxer, temporary_.c_str());
    if (error < 0 || !out_) return failed(std::string("no ") + making_.muxer + " muxer: " + libraryReason(error));
    const AVCodec* codec = avcodec_find_encoder_by_name(making_.encoder);
    if (!codec) return failed(std::string("this build's FFmpeg has no ") + making_.encoder + " encoder");
    stream_ = avformat_new_stream(out_, nullptr);
    encoder_ = avcodec_alloc_context3(codec);
    frame_ = av_frame_alloc();
    packet_ = av_packet_alloc();
    if (!stream_ || !encoder_ || !frame_ || !packet_) return failed(libraryReason(AVERROR(ENOMEM)));

    // yuv420p takes whole 2 x 2 blocks: an odd width or height is padded
    // to even by the last column or row repeated (see write()), which a
    // player's crop would need to know of, so the video is that much larger.
    const bool even = yuv();
    encoder_->width = even ? (format_.width + 1) / 2 * 2 : format_.width;
    encoder_->height = even ? (format_.height + 1) / 2 * 2 : format_.height;
    encoder_->pix_fmt = making_.pixels;
    encoder_->sample_aspect_ratio = {1, 1};
    encoder_->time_base = AVRational{1, format_.rate};
    encoder_->framerate = {format_.rate, 1};
    if (yuv()) {
        // swscale's conversion: BT.601 coefficients in the limited range,
        // said in the file so that players convert back the same way.
        encoder_->colorspace = AVCOL_SPC_SMPTE170M;
        encoder_->color_range = AVCOL_RANGE_MPEG;
    }
    if (out_->oformat->flags & AVFMT_GLOBALHEADER) encoder_->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;

    AVDictionary* options = nullptr;
    switch (format_.format) {
        case ExportFormat::Gif: break;  // GifWriter's
        case ExportFormat::Mp4:
            // A fast preset, tuned for flat colours; four threads: more
            // hold a frame each in memory and gain little on frames this
            // small, the drawing and the conversion being one thread's.
            av_dict_set(&options, "preset", "veryfast", 0);
            av_dict_set(&options, "threads", "4", 0);
            av_dict_set(&options, "tune", "animation", 0);
            av_dict_set(&options, "crf", "18", 0);
            break;
        case ExportFormat::Webm:
            // VP9 at the speed a live stream takes: the realtime deadline,
            // the fastest search, rows encoded in parallel; at a constant
            // quality rather than a bit rate.
            encoder_->bit_rate = 0;
            av_dict_set(&options, "deadline", "realtime", 0);
            av_dict_set(&options, "cpu-used", "8", 0);
            av_dict_set(&options, "row-mt", "1", 0);
            av_dict_set(&options, "threads", "4", 0);
            av_dict_set(&options, "crf", "30", 0);
            break;
        case ExportFormat::Webp: av_dict_set(&options, "lossless", "1", 0); break;
        case ExportFormat::Apng: break;
    }
    error = avcodec_open2(encoder_, codec, &options);
    av_dict_free(&options);
    if (error < 0) return failed(std::string("the ") + making_.encoder + " encoder: " + libraryReason(error));
    error = avcodec_parameters_from_context(stream_->codecpar, encoder_);
    if (error < 0) return failed(libraryReason(error));
    stream_->time_base = encoder_->time_base;
    stream_->avg_frame_rate = {format_.rate, 1};

    frame_->format = making_.pixels;
    frame_->width = encoder_->width;
    frame_->height = encoder_->height;
    error = av_frame_get_buffer(frame_, 0);
    if (error < 0) return failed(libraryReason(error));
    if (making_.pixels != AV_PIX_FMT_RGB32) {
        // The conversion takes as long as the encoding does, one thread
        // alone: it runs in slices on four.
        scale_ = sws_alloc_context();
        if (!scale_) return failed(libraryReason(AVERROR(ENOMEM)));
        av_opt_set_int(scale_, "srcw", encoder_->width, 0);
        av_opt_set_int(scale_, "srch", encoder_->height, 0);
        av_opt_set_int(scale_, "src_format", AV_PIX_FMT_RGB32, 0);
        av_opt_set_int(scale_, "dstw", encoder_->width, 0);
        av_opt_set_int(scale_, "dsth", encoder_->height, 0);
        av_opt_set_int(scale_, "dst_format", making_.pixels, 0);
        av_opt_set_int(scale_, "sws_flags", SWS_POINT, 0);
        av_opt_set_int(scale_, "threads", 4, 0);
        if (sws_init_context(scale_, nullptr, nullptr) < 0) return failed("no pixel conversion to the encoder's pixels");
        source_ = av_frame_alloc();
        if (!source_) return failed(libraryReason(AVERROR(ENOMEM)));
    }

    error = avio_open(&out_->pb, temporary_.c_str(), AVIO_FLAG_WRITE);
    if (error < 0) return failed(libraryReason(error));
    AVDictionary* muxing = nullptr;
    switch (format_.format) {
        case ExportFormat::Gif: break;
        case ExportFormat::Mp4: av_dict_set(&muxing, "movflags", "+faststart", 0); break;
        case ExportFormat::Webm: break;
        case ExportFormat::Webp: av_dict_set(&muxing, "loop", "0", 0); break;
        case ExportFormat::Apng: av_dict_set(&muxing, "plays", "0", 0); break;
    }
    error = avformat_write_header(out_, &muxing);
    av_dict_free(&muxing);
    if (error < 0) return failed(libraryReason(error));
    return outputError();
}

std::optional<WriteFailure> FfmpegWriter::write(const std::uint32_t* pixels, std::ptrdiff_t stride, std::uint64_t k) {
    if (over_) return cannotWrite(path_, "the writer has stopped");
    int error = av_frame_make_writable(frame_);
    if (error < 0) return failed(libraryReason(error));
    const int width = format_.width;
    const int height = format_.height;
    const bool padding = encoder_->width != width || encoder_->height != height;
    if (padding) {
        const int w = encoder_->width;
        padded_.resize(std::size_t(w) * std::size_t(encoder_->height));
        for (int y = 0; y < encoder_->height; ++y) {
            const std::uint32_t* from = pixels + std::ptrdiff_t(y < height ? y : height - 1) * stride;
            std::uint32_t* to = padded_.data() + std::ptrdiff_t(y) * w;
            std::memcpy(to, from, std::size_t(width) * sizeof *to);
            if (w > width) to[width] = from[width - 1];
        }
        pixels = padded_.data();
        stride = w;
    }
    const std::ptrdiff_t strideBytes = stride * std::ptrdiff_t(sizeof *pixels);
    if (scale_) {
        av_frame_unref(source_);
        source_->format = AV_PIX_FMT_RGB32;
        source_->width = encoder_->width;
        source_->height = encoder_->height;
        source_->data[0] = const_cast<std::uint8_t*>(reinterpret_cast<const std::uint8_t*>(pixels));
        source_->linesize[0] = int(strideBytes);
        error = sws_scale_frame(scale_, frame_, source_);
        source_->data[0] = nullptr;
        if (error < 0) return failed(libraryReason(error));
    } else {
        av_image_copy_plane(frame_->data[0], frame_->linesize[0], reinterpret_cast<const std::uint8_t*>(pixels),
                            int(strideBytes), encoder_->width * 4, encoder_->height);
    }
    frame_->pts = std::int64_t(k);
    return encode(frame_);
}

std::optional<WriteFailure> FfmpegWriter::encode(AVFrame* frame) {
    int error = avcodec_send_frame(encoder_, frame);
    if (error < 0) return failed(libraryReason(error));
    for (;;) {
        error = avcodec_receive_packet(encoder_, packet_);
        if (error == AVERROR(EAGAIN) || error == AVERROR_EOF) return outputError();
        if (error < 0) return failed(libraryReason(error));
        // Every frame lasts one frame's time, the last one too: so the
        // file's duration is the export's.
        if (packet_->duration == 0) packet_->duration = 1;
        av_packet_rescale_ts(packet_, encoder_->time_base, stream_->time_base);
        packet_->stream_index = stream_->index;
        error = av_interleaved_write_frame(out_, packet_);
        av_packet_unref(packet_);
        if (error < 0) return failed(libraryReason(error));
        if (auto failure = outputError()) return failure;
    }
}

std::optional<WriteFailure> FfmpegWriter::finish() {
    if (over_) return {};
    if (auto failure = encode(nullptr)) return failure;
    int error = av_write_trailer(out_);
    if (error < 0) return failed(libraryReason(error));
    if (auto failure = outputError()) return failure;
    error = avio_closep(&out_->pb);
    if (error < 0) return failed(libraryReason(error));
    if (std::rename(temporary_.c_str(), path_.c_str()) != 0) return failed(std::strerror(errno));
    over_ = true;
    release();
    return {};
}

void FfmpegWriter::cancel() {
    if (over_) return;
    over_ = true;
    if (out_ && out_->pb) avio_closep(&out_->pb);
    release();
    unlink(temporary_.c_str());
}

void FfmpegWriter::release() {
    if (out_ && out_->pb) avio_closep(&out_->pb);
    avformat_free_context(out_);
    out_ = nullptr;
    avcodec_free_context(&encoder_);
    av_frame_free(&frame_);
    av_frame_free(&source_);
    av_packet_free(&packet_);
    sws_freeContext(scale_);
    scale_ = nullptr;
}

}  // namespace

std::variant<std::unique_ptr<VideoWriter>, WriteFailure> VideoWriter::open(const std::string& path,
                                                                         const VideoFormat& format) {
    if (format.width <= 0 || format.height <= 0 || format.rate <= 0) {
        return cannotCreate(path, "no frames of that size or rate");
    }
    av_log_set_level(AV_LOG_ERROR);
    // The temporary file beside the target, in its folder: the rename that
    // puts it in place is then one step, and a folder that is not there or
    // cannot be written is found before any frame is drawn.
    // A folder of that name would be found only at the rename, after
    // every frame.
    struct stat there {};
    if (stat(path.c_str(), &there) == 0 && S_ISDIR(there.st_mode)) return cannotCreate(path, std::strerror(EISDIR));
    const auto [folder, name] = splitPath(path);
    std::string temporary = folder + "." + name + ".XXXXXX";
    const int fd = mkstemp(temporary.data());
    if (fd < 0) return cannotCreate(path, std::strerror(errno));
    // mkstemp makes the file for its owner alone; the export is a file
    // like any other the program makes.
    const mode_t mask = umask(0);
    umask(mask);
    fchmod(fd, 0666 & ~mask);
    close(fd);
    if (format.format == ExportFormat::Gif) return openGif(path, temporary, format);
    auto writer = std::make_unique<FfmpegWriter>(path, temporary, format);
    if (auto failure = writer->start()) return *failure;
    return writer;
}

}  // namespace kullerfeld::encoding
