#include "gif_writer.h"

#include <cerrno>
#include <cstdio>
#include <algorithm>
#include <cstring>
#include <vector>

#include <unistd.h>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavfilter/avfilter.h>
#include <libavfilter/buffersink.h>
#include <libavfilter/buffersrc.h>
#include <libavformat/avio.h>
#include <libavutil/opt.h>
}

namespace kullerfeld::encoding {

namespace {

// Each frame of the GIF is the rectangle of the view that changed since
// the frame before, over it: in a player's view that is the ball and the
// pointer, a few thousand pixels of a few hundred thousand. Each such
// rectangle gets an exact palette of its own, so every pixel keeps its
// colour; FFmpeg's gif encoder compresses it. A part of no more than 256
// colours (nearly every one: a player's view has a few dozen) has them
// as its palette, each pixel the index of its own colour, with no search
// and no quantizing; one of more goes through libavfilter's palettegen
// (a palette of its own) and paletteuse (no dithering), which is exact as
// far as 256 colours can be. The filters would do the first kind too,
// but at some fifteen milliseconds a frame, too slow for an export of an
// hour. FFmpeg's own gif muxer and the encoder's own
// cropping only crop frames whose palette is the first frame's, which a
// palette per frame rarely is, so the few bytes around each picture (the
// file's header, its loop, each frame's delay and place) are written
// here.

std::string libraryReason(int error) {
    char text[AV_ERROR_MAX_STRING_SIZE] = {};
    av_strerror(error, text, sizeof text);
    return text;
}

struct Box {
    int x = 0, y = 0, width = 0, height = 0;
};

class GifWriter final : public VideoWriter {
public:
    GifWriter(std::string path, std::string temporary, const VideoFormat& format)
        : path_(std::move(path)), temporary_(std::move(temporary)), format_(format) {}
    ~GifWriter() override { cancel(); }

    std::optional<WriteFailure> start();
    std::optional<WriteFailure> write(const std::uint32_t* pixels, std::ptrdiff_t stride, std::uint64_t k) override;
    std::optional<WriteFailure> finish() override;
    void cancel() override;

private:
    [[nodiscard]] Box changed(const std::uint32_t* pixels, std::ptrdiff_t stride) const;
    [[nodiscard]] bool ownColours(const Box& box);
    std::optional<std::string> paletted(const Box& box);
    std::optional<std::string> encoded(const Box& box, int delay);
    WriteFailure failed(const std::string& why) {
        cancel();
        return {"cannot write \"" + path_ + "\": " + why, false, why};
    }
    std::optional<WriteFailure> outputError() {
        if (out_ && out_->error < 0) return failed(libraryReason(out_->error));
        return {};
    }
    void release();

    std::string path_;
    std::string temporary_;
    VideoFormat format_;
    bool over_ = false;
    bool first_ = true;
    AVIOContext* out_ = nullptr;
    const AVCodec* codec_ = nullptr;
    AVFrame* part_ = nullptr;     // the changed rectangle, 32-bit pixels
    AVFrame* indexed_ = nullptr;  // the same with its palette
    AVPacket* packet_ = nullptr;
    std::vector<std::uint32_t> before_;  // the frame before, whole
    // The part's colours so far, by a hash of the colour: each slot a
    // colour and its index + 1 (0: empty).
    static constexpr std::size_t Slots = 1024;
    std::vector<std::uint64_t> colours_ = std::vector<std::uint64_t>(Slots);
};

std::optional<WriteFailure> GifWriter::start() {
    codec_ = avcodec_find_encoder(AV_CODEC_ID_GIF);
    if (!codec_) return failed("this build's FFmpeg has no gif encoder");
    part_ = av_frame_alloc();
    indexed_ = av_frame_alloc();
    packet_ = av_packet_alloc();
    if (!part_ || !indexed_ || !packet_) return failed(libraryReason(AVERROR(ENOMEM)));
    before_.assign(std::size_t(format_.width) * std::size_t(format_.height), 0);
    const int error = avio_open(&out_, temporary_.c_str(), AVIO_FLAG_WRITE);
    if (error < 0) return failed(libraryReason(error));
    // GIF89a, the screen's size, no colour table of its own (each frame
    // brings one), then the application block that loops it for ever.
    avio_write(out_, reinterpret_cast<const unsigned char*>("GIF89a"), 6);
    avio_wl16(out_, unsigned(format_.width));
    avio_wl16(out_, unsigned(format_.height));
    avio_w8(out_, 0);  // no global colour table
    avio_w8(out_, 0);  // background colour
    avio_w8(out_, 0);  // square pixels
    avio_w8(out_, 0x21);
    avio_w8(out_, 0xff);
    avio_w8(out_, 11);
    avio_write(out_, reinterpret_cast<const unsigned char*>("NETSCAPE2.0"), 11);
    avio_w8(out_, 3);
    avio_w8(out_, 1);
    avio_wl16(out_, 0);  // loops: 0 is for ever
    avio_w8(out_, 0);
    return outputError();
}

Box GifWriter::changed(const std::uint32_t* pixels, std::ptrdiff_t stride) const {
    const int w = format_.width;
    const int h = format_.height;
    if (first_ || format_.wholeFrames) return {0, 0, w, h};
    const auto row = [&](int y) { return pixels + std::ptrdiff_t(y) * stride; };
    const auto rowBefore = [&](int y) { return before_.data() + std::ptrdiff_t(y) * w; };
    const std::size_t rowBytes = std::size_t(w) * sizeof(std::uint32_t);
    int top = 0;
    while (top < h && std::memcmp(row(top), rowBefore(top), rowBytes) == 0) ++top;
    // Nothing changed: a frame must still hold the time, so it is one
    // pixel, the same as before.
    if (top == h) return {0, 0, 1, 1};
    int bottom = h - 1;
    while (std::memcmp(row(bottom), rowBefore(bottom), rowBytes) == 0) --bottom;
    int left = w;
    int right = -1;
    for (int y = top; y <= bottom; ++y) {
        const std::uint32_t* now = row(y);
        const std::uint32_t* then = rowBefore(y);
        int x = 0;
        while (x < left && now[x] == then[x]) ++x;
        left = std::min(left, x);
        x = w - 1;
        while (x > right && now[x] == then[x]) --x;
        right = std::max(right, x);
    }
    return {left, top, right - left + 1, bottom - top + 1};
}

bool GifWriter::ownColours(const Box& box) {
    indexed_->format = AV_PIX_FMT_PAL8;
    indexed_->width = box.width;
    indexed_->height = box.height;
    if (av_frame_get_buffer(indexed_, 0) < 0) return false;
    auto* palette = reinterpret_cast<std::uint32_t*>(indexed_->data[1]);
    std::fill(colours_.begin(), colours_.end(), 0);
    std::uint32_t count = 0;
    for (int y = 0; y < box.height; ++y) {
        const auto* from = reinterpret_cast<const std::uint32_t*>(part_->data[0] + std::ptrdiff_t(y) * part_->linesize[0]);
        std::uint8_t* to = indexed_->data[0] + std::ptrdiff_t(y) * indexed_->linesize[0];
        for (int x = 0; x < box.width; ++x) {
            const std::uint32_t colour = from[x] | 0xff000000u;
            std::size_t slot = (colour * 2654435761u) >> 22;  // 10 bits: Slots
            for (;;) {
                const std::uint64_t held = colours_[slot];
                if (held == 0) {
                    if (count == 256) {
                        av_frame_unref(indexed_);
                        return false;
                    }
                    palette[count] = colour;
                    colours_[slot] = std::uint64_t(colour) << 32 | ++count;
                    to[x] = std::uint8_t(count - 1);
                    break;
                }
                if (std::uint32_t(held >> 32) == colour) {
                    to[x] = std::uint8_t((held & 0xffffffffu) - 1);
                    break;
                }
                slot = (slot + 1) % Slots;
            }
        }
    }
    for (std::uint32_t i = count; i < 256; ++i) palette[i] = 0xff000000u;
    return true;
}

std::optional<std::string> GifWriter::paletted(const Box& box) {
    AVFilterGraph* graph = avfilter_graph_alloc();
    if (!graph) return libraryReason(AVERROR(ENOMEM));
    const auto reason = [&](int error) -> std::optional<std::string> {
        avfilter_graph_free(&graph);
        return "the palette filters: " + libraryReason(error);
    };
    char args[160];
    std::snprintf(args, sizeof args, "video_size=%dx%d:pix_fmt=%d:time_base=1/100:pixel_aspect=1/1", box.width,
                  box.height, int(AV_PIX_FMT_RGB32));
    AVFilterContext* source = nullptr;
    AVFilterContext* sink = nullptr;
    int error = avfilter_graph_create_filter(&source, avfilter_get_by_name("buffer"), "in", args, nullptr, graph);
    if (error < 0) return reason(error);
    error = avfilter_graph_create_filter(&sink, avfilter_get_by_name("buffersink"), "out", nullptr, nullptr, graph);
    if (error < 0) return reason(error);
    AVFilterInOut* outputs = avfilter_inout_alloc();
    AVFilterInOut* inputs = avfilter_inout_alloc();
    if (outputs && inputs) {
        outputs->name = av_strdup("in");
        outputs->filter_ctx = source;
        inputs->name = av_strdup("out");
        inputs->filter_ctx = sink;
        error = avfilter_graph_parse_ptr(graph,
                                         "split[a][b];[a]palettegen=stats_mode=single:reserve_transparent=0[p];"
                                         "[b][p]paletteuse=new=1:dither=none",
                                         &inputs, &outputs, nullptr);
    } else {
        error = AVERROR(ENOMEM);
    }
    avfilter_inout_free(&outputs);
    avfilter_inout_free(&inputs);
    if (error < 0) return reason(error);
    error = avfilter_graph_config(graph, nullptr);
    if (error < 0) return reason(error);
    error = av_buffersrc_add_frame_flags(source, part_, AV_BUFFERSRC_FLAG_KEEP_REF);
    if (error >= 0) error = av_buffersrc_add_frame(source, nullptr);
    if (error >= 0) error = av_buffersink_get_frame(sink, indexed_);
    if (error < 0) return reason(error);
    avfilter_graph_free(&graph);
    return {};
}

std::optional<std::string> GifWriter::encoded(const Box& box, int delay) {
    // An encoder of the rectangle's size, for this one picture: it writes
    // the picture with its palette, whole.
    AVCodecContext* encoder = avcodec_alloc_context3(codec_);
    if (!encoder) return libraryReason(AVERROR(ENOMEM));
    encoder->width = box.width;
    encoder->height = box.height;
    encoder->pix_fmt = AV_PIX_FMT_PAL8;
    encoder->time_base = {1, 100};
    av_opt_set(encoder->priv_data, "gifflags", "-offsetting-transdiff", 0);
    int error = avcodec_open2(encoder, codec_, nullptr);
    if (error >= 0) error = avcodec_send_frame(encoder, indexed_);
    if (error >= 0) error = avcodec_send_frame(encoder, nullptr);
    if (error >= 0) error = avcodec_receive_packet(encoder, packet_);
    avcodec_free_context(&encoder);
    if (error < 0) return "the gif encoder: " + libraryReason(error);
    // The encoder writes a GIF of its own: its header, where its palette
    // may be, control blocks, then the picture. The picture is taken with
    // its palette made its own, under the delay and place written here.
    const std::uint8_t* data = packet_->data;
    const std::uint8_t* end = data + packet_->size;
    const std::uint8_t* palette = nullptr;
    int paletteBits = 0;
    if (end - data >= 13 && std::memcmp(data, "GIF", 3) == 0) {
        if (data[10] & 0x80) {
            palette = data + 13;
            paletteBits = data[10] & 7;
        }
        data += 13 + (palette ? 3 * (2 << paletteBits) : 0);
    }
    while (end - data >= 2 && data[0] == 0x21) {  // an extension, in sub-blocks
        data += 2;
        while (data < end && *data != 0) data += *data + 1;
        ++data;
    }
    if (end - data < 10 || data[0] != 0x2c) {
        av_packet_unref(packet_);
        return std::string("the gif encoder gave no picture");
    }
    const bool ownPalette = (data[9] & 0x80) != 0;
    if (!ownPalette && !palette) {
        av_packet_unref(packet_);
        return std::string("the gif encoder gave a picture with no palette");
    }
    avio_w8(out_, 0x21);
    avio_w8(out_, 0xf9);
    avio_w8(out_, 4);
    avio_w8(out_, 1 << 2);  // disposal: leave the picture where it is
    avio_wl16(out_, unsigned(delay));
    avio_w8(out_, 0);  // no see-through colour
    avio_w8(out_, 0);
    avio_w8(out_, 0x2c);
    avio_wl16(out_, unsigned(box.x));
    avio_wl16(out_, unsigned(box.y));
    avio_wl16(out_, unsigned(box.width));
    avio_wl16(out_, unsigned(box.height));
    if (ownPalette) {
        avio_write(out_, data + 9, int(end - data - 9));
    } else {
        avio_w8(out_, 0x80 | (data[9] & 0x40) | paletteBits);
        avio_write(out_, palette, 3 * (2 << paletteBits));
        avio_write(out_, data + 10, int(end - data - 10));
    }
    av_packet_unref(packet_);
    return {};
}

std::optional<WriteFailure> GifWriter::write(const std::uint32_t* pixels, std::ptrdiff_t stride, std::uint64_t k) {
    if (over_) return failed("the writer has stopped");
    const Box box = changed(pixels, stride);
    av_frame_unref(part_);
    part_->format = AV_PIX_FMT_RGB32;
    part_->width = box.width;
    part_->height = box.height;
    part_->pts = 0;
    int error = av_frame_get_buffer(part_, 0);
    if (error < 0) return failed(libraryReason(error));
    for (int y = 0; y < box.height; ++y) {
        std::memcpy(part_->data[0] + std::ptrdiff_t(y) * part_->linesize[0],
                    pixels + std::ptrdiff_t(box.y + y) * stride + box.x, std::size_t(box.width) * 4);
    }
    first_ = false;
    av_frame_unref(indexed_);
    const bool exact = ownColours(box);
    if (!exact) {
        if (auto why = paletted(box)) return failed(*why);
    }
    // What the GIF shows from now on: the frame's own pixels, or where
    // its part had more than 256 colours, the nearest the palette has, so
    // that the next frame with room for them puts them right.
    const auto* palette = reinterpret_cast<const std::uint32_t*>(indexed_->data[1]);
    for (int y = 0; y < box.height; ++y) {
        std::uint32_t* shown = before_.data() + std::ptrdiff_t(box.y + y) * format_.width + box.x;
        if (exact) {
            std::memcpy(shown, pixels + std::ptrdiff_t(box.y + y) * stride + box.x, std::size_t(box.width) * 4);
        } else {
            const std::uint8_t* index = indexed_->data[0] + std::ptrdiff_t(y) * indexed_->linesize[0];
            for (int x = 0; x < box.width; ++x) shown[x] = palette[index[x]] | 0xff000000u;
        }
    }
    if (auto why = encoded(box, player::gifDelay(k, format_.rate))) return failed(*why);
    return outputError();
}

std::optional<WriteFailure> GifWriter::finish() {
    if (over_) return {};
    avio_w8(out_, 0x3b);  // the end of the file
    avio_flush(out_);
    if (auto failure = outputError()) return failure;
    const int error = avio_closep(&out_);
    if (error < 0) return failed(libraryReason(error));
    if (std::rename(temporary_.c_str(), path_.c_str()) != 0) return failed(std::strerror(errno));
    over_ = true;
    release();
    return {};
}

void GifWriter::cancel() {
    if (over_) return;
    over_ = true;
    release();
    unlink(temporary_.c_str());
}

void GifWriter::release() {
    if (out_) avio_closep(&out_);
    av_frame_free(&part_);
    av_frame_free(&indexed_);
    av_packet_free(&packet_);
}

}  // namespace

std::variant<std::unique_ptr<VideoWriter>, WriteFailure> openGif(const std::string& path,
                                                                 const std::string& temporary,
                                                                 const VideoFormat& format) {
    auto writer = std::make_unique<GifWriter>(path, temporary, format);
    if (auto failure = writer->start()) return *failure;
    return writer;
}

}  // namespace kullerfeld::encoding
