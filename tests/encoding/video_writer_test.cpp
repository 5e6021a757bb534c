// The video writer on its own: a GIF frame where only a small part changed
// costs about that part; nothing appears under the file's name until
// finish(), and nothing is left where it does not finish; a folder that
// is not there or is a file is found at open().

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "encoding/video_writer.h"

namespace fs = std::filesystem;
using kullerfeld::encoding::VideoFormat;
using kullerfeld::encoding::VideoWriter;
using kullerfeld::encoding::WriteFailure;
using kullerfeld::player::ExportFormat;

namespace {

constexpr int Width = 320;
constexpr int Height = 240;

// A busy picture of 200 colours, which compresses badly: a frame of it
// whole is tens of kilobytes.
std::vector<std::uint32_t> busy() {
    std::vector<std::uint32_t> pixels(std::size_t(Width) * Height);
    for (int y = 0; y < Height; ++y) {
        for (int x = 0; x < Width; ++x) {
            const std::uint32_t c = std::uint32_t((x * 7 + y * 13 + (x * y) % 5) % 200);
            pixels[std::size_t(y) * Width + std::size_t(x)] = 0xff000000u | c << 16 | (255 - c) << 8 | (c * 3 % 256);
        }
    }
    return pixels;
}

// A 20 x 20 square moved: what a ball's step changes.
void square(std::vector<std::uint32_t>& pixels, int left, int top) {
    for (int y = top; y < top + 20; ++y) {
        for (int x = left; x < left + 20; ++x) pixels[std::size_t(y) * Width + std::size_t(x)] = 0xffffff80u;
    }
}

class VideoWriterTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir_ = fs::temp_directory_path() / ("kullerfeld-writer-" + std::to_string(::getpid()));
        fs::remove_all(dir_);
        fs::create_directories(dir_);
    }
    void TearDown() override { fs::remove_all(dir_); }

    std::unique_ptr<VideoWriter> open(const fs::path& path, ExportFormat format = ExportFormat::Gif) {
        auto opened = VideoWriter::open(path.string(), VideoFormat{format, Width, Height, 50});
        if (auto* failure = std::get_if<WriteFailure>(&opened)) {
            ADD_FAILURE() << failure->message;
            return nullptr;
        }
        return std::move(std::get<0>(opened));
    }

    // The GIF of these frames, its size in bytes.
    std::uintmax_t gifOf(const std::vector<std::vector<std::uint32_t>>& frames) {
        const fs::path path = dir_ / "frames.gif";
        auto writer = open(path);
        if (!writer) return 0;
        for (std::size_t k = 0; k < frames.size(); ++k) EXPECT_FALSE(writer->write(frames[k].data(), Width, k));
        EXPECT_FALSE(writer->finish());
        return fs::file_size(path);
    }

    [[nodiscard]] std::vector<std::string> files() const {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(dir_)) names.push_back(entry.path().filename().string());
        return names;
    }

    fs::path dir_;
};

TEST_F(VideoWriterTest, AGifFrameCostsWhatChangedInIt) {
    std::vector<std::uint32_t> first = busy();
    square(first, 40, 40);
    std::vector<std::uint32_t> moved = busy();
    square(moved, 44, 42);
    const std::uintmax_t one = gifOf({first});
    const std::uintmax_t two = gifOf({first, moved});
    const std::uintmax_t still = gifOf({first, moved, moved});
    ASSERT_GT(one, 20000u) << "the picture compresses too well to tell a whole frame from a part";
    // The square's old and new place, 24 x 22 pixels, with a palette and
    // the frame's control block: far less than the whole.
    EXPECT_LT(two - one, 2000u);
    // A frame that changes nothing is a pixel of it.
    EXPECT_LT(still - two, 100u);
}

TEST_F(VideoWriterTest, NothingIsUnderTheNameUntilFinished) {
    for (const ExportFormat format : {ExportFormat::Gif, ExportFormat::Mp4, ExportFormat::Webm, ExportFormat::Webp,
                                      ExportFormat::Apng}) {
        const fs::path path = dir_ / "export";
        { std::ofstream(path) << "old"; }
        const std::vector<std::uint32_t> pixels = busy();
        {
            auto writer = open(path, format);
            ASSERT_TRUE(writer);
            ASSERT_FALSE(writer->write(pixels.data(), Width, 0));
            // The frames go to a file beside it; the old one is as it was.
            EXPECT_EQ(files().size(), 2u);
            EXPECT_EQ(fs::file_size(path), 3u);
        }
        // Ended unfinished: only the old file.
        EXPECT_EQ(files(), std::vector<std::string>{"export"});
        {
            auto writer = open(path, format);
            ASSERT_TRUE(writer);
            ASSERT_FALSE(writer->write(pixels.data(), Width, 0));
            writer->cancel();
            EXPECT_EQ(files(), std::vector<std::string>{"export"});
            EXPECT_FALSE(writer->finish());  // after a cancel, nothing
            EXPECT_EQ(fs::file_size(path), 3u);
        }
        {
            auto writer = open(path, format);
            ASSERT_TRUE(writer);
            ASSERT_FALSE(writer->write(pixels.data(), Width, 0));
            ASSERT_FALSE(writer->finish());
        }
        EXPECT_EQ(files(), std::vector<std::string>{"export"});
        EXPECT_GT(fs::file_size(path), 3u) << "finished: the new file in the old one's place";
        fs::remove(path);
    }
}

TEST_F(VideoWriterTest, AFolderThatCannotHoldTheFileIsFoundAtOpen) {
    { std::ofstream(dir_ / "plain") << "a file"; }
    fs::create_directories(dir_ / "folder.gif");
    struct Row {
        const char* name;
        fs::path path;
        const char* why;
    };
    for (const Row& row : {Row{"a folder that is not there", dir_ / "missing" / "x.gif", "No such file or directory"},
                           Row{"a file where the folder would be", dir_ / "plain" / "x.gif", "Not a directory"},
                           Row{"a folder of the file's name", dir_ / "folder.gif", "Is a directory"}}) {
        auto opened = VideoWriter::open(row.path.string(), VideoFormat{ExportFormat::Gif, Width, Height, 50});
        const auto* failure = std::get_if<WriteFailure>(&opened);
        ASSERT_TRUE(failure) << row.name;
        EXPECT_TRUE(failure->unwritable) << row.name;
        EXPECT_EQ(failure->why, row.why) << row.name;
        EXPECT_NE(failure->message.find(row.path.string()), std::string::npos) << row.name;
    }
    EXPECT_EQ(files().size(), 2u);
}

}  // namespace
