// kullerfeld-export-check: what an exported GIF, video, WebP or PNG holds,
// read back by the libraries that players use (FFmpeg's demuxers and
// decoders; libwebp's for an animated WebP, which FFmpeg does not read).
//
//   kullerfeld-export-check FILE
//       prints, one "name value" a line:
//         format   gif | mp4 | webm | webp | png
//         frames   the number of frames decoded
//         size     WIDTHxHEIGHT of the frames
//         rate     the frame rate the file says, as N/D (0/1 where none)
//         loop     forever | N (plays this many times) | none
//         time_base  N/D, the unit of the durations
//         durations  each frame's duration in time_base units, in order
//   kullerfeld-export-check FILE --frame K OUT.ppm
//       writes frame K (from 0) as it shows, every earlier frame
//       composed under it, as a binary PPM (P6, 8-bit RGB).
//   kullerfeld-export-check FILE --frames FOLDER
//       writes every frame so, as FOLDER/K.ppm (0.ppm, 1.ppm, ...).
//
// Status 0; 1 where the file cannot be read or has no frame K; 2 for a
// command line it does not take.

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <functional>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/imgutils.h>
#include <libswscale/swscale.h>
}
#include <webp/demux.h>

namespace {

struct Picture {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgb;  // width * height * 3
};

struct Contents {
    std::string format;
    std::uint64_t frames = 0;
    int width = 0;
    int height = 0;
    AVRational rate{0, 1};
    std::string loop = "none";
    AVRational timeBase{1, 1000};
    std::vector<std::int64_t> durations;
};

// What is done with each frame's pixels, if anything.
using EachFrame = std::function<bool(std::uint64_t k)>;           // whether frame k is wanted
using TakeFrame = std::function<void(std::uint64_t k, Picture)>;  // and then, its pixels

std::vector<std::uint8_t> fileBytes(const char* path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

unsigned little16(const std::uint8_t* p) { return unsigned(p[0]) | unsigned(p[1]) << 8; }
unsigned big32(const std::uint8_t* p) {
    return unsigned(p[0]) << 24 | unsigned(p[1]) << 16 | unsigned(p[2]) << 8 | unsigned(p[3]);
}

// The loop count the container itself says, which FFmpeg's demuxers read
// but do not tell: a GIF's NETSCAPE2.0 block, an APNG's acTL chunk. 0
// there is "for ever".
std::string loopOf(const std::vector<std::uint8_t>& bytes, const std::string& format) {
    const auto find = [&](const char* what) -> std::optional<std::size_t> {
        const std::size_t n = std::strlen(what);
        for (std::size_t i = 0; i + n <= bytes.size(); ++i) {
            if (std::memcmp(bytes.data() + i, what, n) == 0) return i;
        }
        return {};
    };
    unsigned count = 0;
    if (format == "gif") {
        const auto at = find("NETSCAPE2.0");
        if (!at || *at + 16 > bytes.size()) return "none";
        count = little16(bytes.data() + *at + 13);
    } else if (format == "png") {
        const auto at = find("acTL");
        if (!at || *at + 12 > bytes.size()) return "none";
        count = big32(bytes.data() + *at + 8);
    } else {
        return "none";
    }
    return count == 0 ? "forever" : std::to_string(count);
}

std::string formatOf(const AVInputFormat* input) {
    const std::string name = input->name;
    if (name == "gif") return "gif";
    if (name == "apng") return "png";
    if (name.find("mp4") != std::string::npos) return "mp4";
    if (name.find("webm") != std::string::npos) return "webm";
    return name;
}

Picture toRgb(const AVFrame* frame) {
    Picture picture{frame->width, frame->height, {}};
    picture.rgb.resize(std::size_t(frame->width) * std::size_t(frame->height) * 3);
    // The conversion back the exporter's forward one mirrors: BT.601 in
    // the limited range, no scaling.
    SwsContext* sws = sws_getContext(frame->width, frame->height, AVPixelFormat(frame->format), frame->width,
                                     frame->height, AV_PIX_FMT_RGB24, SWS_POINT, nullptr, nullptr, nullptr);
    // swscale writes whole blocks: into rows of its own alignment, with
    // room beyond, then copied out.
    const int stride = (frame->width * 3 + 63) / 64 * 64;
    std::vector<std::uint8_t> rows(std::size_t(stride) * std::size_t(frame->height + 1) + 64);
    std::uint8_t* planes[1] = {rows.data()};
    const int strides[1] = {stride};
    sws_scale(sws, frame->data, frame->linesize, 0, frame->height, planes, strides);
    for (int y = 0; y < frame->height; ++y) {
        std::memcpy(picture.rgb.data() + std::size_t(y) * std::size_t(frame->width) * 3,
                    rows.data() + std::size_t(y) * std::size_t(stride), std::size_t(frame->width) * 3);
    }
    sws_freeContext(sws);
    return picture;
}

std::optional<Contents> readWithFfmpeg(const char* path, const EachFrame& want, const TakeFrame& take,
                                       std::string& error) {
    AVFormatContext* in = nullptr;
    AVDictionary* options = nullptr;
    av_dict_set(&options, "min_delay", "0", 0);  // a GIF's delays as they are, none made longer
    int status = avformat_open_input(&in, path, nullptr, &options);
    av_dict_free(&options);
    if (status < 0) {
        error = "cannot open";
        return {};
    }
    Contents c;
    avformat_find_stream_info(in, nullptr);
    const int index = av_find_best_stream(in, AVMEDIA_TYPE_VIDEO, -1, -1, nullptr, 0);
    if (index < 0) {
        avformat_close_input(&in);
        error = "no video in it";
        return {};
    }
    AVStream* stream = in->streams[index];
    c.format = formatOf(in->iformat);
    c.rate = stream->avg_frame_rate.num ? stream->avg_frame_rate : stream->r_frame_rate;
    c.timeBase = stream->time_base;
    const AVCodec* codec = avcodec_find_decoder(stream->codecpar->codec_id);
    AVCodecContext* decoder = avcodec_alloc_context3(codec);
    avcodec_parameters_to_context(decoder, stream->codecpar);
    decoder->thread_count = 1;
    if (avcodec_open2(decoder, codec, nullptr) < 0) {
        avcodec_free_context(&decoder);
        avformat_close_input(&in);
        error = "no decoder for it";
        return {};
    }
    AVPacket* packet = av_packet_alloc();
    AVFrame* frame = av_frame_alloc();
    const auto received = [&] {
        while (avcodec_receive_frame(decoder, frame) == 0) {
            c.width = frame->width;
            c.height = frame->height;
            if (want(c.frames)) take(c.frames, toRgb(frame));
            ++c.frames;
            av_frame_unref(frame);
        }
    };
    while (av_read_frame(in, packet) >= 0) {
        if (packet->stream_index == index) {
            c.durations.push_back(packet->duration);
            avcodec_send_packet(decoder, packet);
            received();
        }
        av_packet_unref(packet);
    }
    avcodec_send_packet(decoder, nullptr);
    received();
    av_frame_free(&frame);
    av_packet_free(&packet);
    avcodec_free_context(&decoder);
    avformat_close_input(&in);
    c.loop = loopOf(fileBytes(path), c.format);
    return c;
}

std::optional<Contents> readWebp(const char* path, const EachFrame& want, const TakeFrame& take, std::string& error) {
    const std::vector<std::uint8_t> bytes = fileBytes(path);
    WebPData data{bytes.data(), bytes.size()};
    WebPAnimDecoderOptions options;
    WebPAnimDecoderOptionsInit(&options);
    options.color_mode = MODE_RGBA;
    options.use_threads = 0;
    WebPAnimDecoder* decoder = WebPAnimDecoderNew(&data, &options);
    if (!decoder) {
        error = "not a WebP that libwebp reads";
        return {};
    }
    WebPAnimInfo info;
    WebPAnimDecoderGetInfo(decoder, &info);
    Contents c;
    c.format = "webp";
    c.width = int(info.canvas_width);
    c.height = int(info.canvas_height);
    c.loop = info.loop_count == 0 ? "forever" : std::to_string(info.loop_count);
    c.timeBase = {1, 1000};
    int before = 0;
    std::uint8_t* pixels = nullptr;
    int timestamp = 0;  // where the frame ends, in ms
    while (WebPAnimDecoderGetNext(decoder, &pixels, &timestamp)) {
        c.durations.push_back(timestamp - before);
        before = timestamp;
        if (want(c.frames)) {
            Picture picture{c.width, c.height, {}};
            const std::size_t n = std::size_t(c.width) * std::size_t(c.height);
            picture.rgb.resize(n * 3);
            for (std::size_t i = 0; i < n; ++i) std::memcpy(&picture.rgb[i * 3], pixels + i * 4, 3);
            take(c.frames, std::move(picture));
        }
        ++c.frames;
    }
    WebPAnimDecoderDelete(decoder);
    return c;
}

int usage() {
    std::fputs("usage: kullerfeld-export-check FILE [--frame K OUT.ppm | --frames FOLDER]\n", stderr);
    return 2;
}

bool writePpm(const std::string& path, const Picture& picture) {
    std::FILE* out = std::fopen(path.c_str(), "wb");
    if (!out) return false;
    std::fprintf(out, "P6\n%d %d\n255\n", picture.width, picture.height);
    std::fwrite(picture.rgb.data(), 1, picture.rgb.size(), out);
    return std::fclose(out) == 0;
}

}  // namespace

int main(int argc, char** argv) {
    const bool one = argc == 5 && std::strcmp(argv[2], "--frame") == 0;
    const bool all = argc == 4 && std::strcmp(argv[2], "--frames") == 0;
    if (argc != 2 && !one && !all) return usage();
    std::optional<std::uint64_t> wanted;
    if (one) {
        char* end = nullptr;
        wanted = std::strtoull(argv[3], &end, 10);
        if (*end != '\0' || argv[3][0] == '\0') return usage();
    }
    av_log_set_level(AV_LOG_ERROR);
    const char* path = argv[1];
    const EachFrame want = [&](std::uint64_t k) { return all || (wanted && k == *wanted); };
    bool written = true;
    bool found = false;
    const TakeFrame take = [&](std::uint64_t k, Picture picture) {
        found = true;
        const std::string to = one ? std::string(argv[4]) : std::string(argv[3]) + "/" + std::to_string(k) + ".ppm";
        if (!writePpm(to, picture)) {
            std::fprintf(stderr, "kullerfeld-export-check: cannot write %s\n", to.c_str());
            written = false;
        }
    };
    const std::vector<std::uint8_t> head = fileBytes(path);
    const bool webp = head.size() >= 12 && std::memcmp(head.data(), "RIFF", 4) == 0 &&
                      std::memcmp(head.data() + 8, "WEBP", 4) == 0;
    std::string error;
    const std::optional<Contents> c = webp ? readWebp(path, want, take, error) : readWithFfmpeg(path, want, take, error);
    if (!c) {
        std::fprintf(stderr, "kullerfeld-export-check: %s: %s\n", path, error.c_str());
        return 1;
    }
    if (one && !found) {
        std::fprintf(stderr, "kullerfeld-export-check: %s has no frame %llu\n", path,
                     static_cast<unsigned long long>(*wanted));
        return 1;
    }
    if (one || all) return written ? 0 : 1;
    std::printf("format %s\nframes %llu\nsize %dx%d\nrate %d/%d\nloop %s\ntime_base %d/%d\ndurations", c->format.c_str(),
                static_cast<unsigned long long>(c->frames), c->width, c->height, c->rate.num, c->rate.den,
                c->loop.c_str(), c->timeBase.num, c->timeBase.den);
    for (const std::int64_t d : c->durations) std::printf(" %lld", static_cast<long long>(d));
    std::printf("\n");
    return 0;
}
