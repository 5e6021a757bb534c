// The Windows writers of an export, in-process under Wine: a GIF read back
// through the imaging component has every frame, its size, each frame's
// delay and its very pixels, and loops; a frame of more colours than a
// palette holds comes out near. Nothing is under the file's name until it
// is whole: a cancel or a writer dropped leaves no file and no temporary
// one, and a file that was there stays until the new one replaces it. A
// folder that is not there, a format Windows does not make, and MP4 where
// there is no H.264 encoder are told as the command line tells them.

#include <gtest/gtest.h>
#include <windows.h>

#include <objbase.h>

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "console.h"
#include "export_files.h"
#include "frame_writer.h"
#include "gif_reading.h"
#include "mp4_writer.h"

namespace kullerfeld::win32 {
namespace {

// COM for this thread, as the dialogs' threads have it.
[[maybe_unused]] const bool comReady = SUCCEEDED(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED));

// A frame of a few colours that moves with k: grey, a block of the ball's
// blue at k's place, and a row of a colour each frame has its own.
std::vector<std::uint32_t> fewColours(int width, int height, std::uint64_t k) {
    std::vector<std::uint32_t> pixels(static_cast<std::size_t>(width * height), 0x808080);
    for (int y = height / 4; y < height / 2; ++y) {
        for (int x = 0; x < width / 3; ++x) pixels[static_cast<std::size_t>(y * width + (x + static_cast<int>(k) * 7) % width)] = 0x0000FF;
    }
    for (int x = 0; x < width; ++x) pixels[static_cast<std::size_t>(x)] = 0x102030 + static_cast<std::uint32_t>(k);
    return pixels;
}

// A frame of width * height colours, one a pixel.
std::vector<std::uint32_t> manyColours(int width, int height, std::uint64_t) {
    std::vector<std::uint32_t> pixels(static_cast<std::size_t>(width * height));
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            pixels[static_cast<std::size_t>(y * width + x)] =
                (static_cast<std::uint32_t>(x * 255 / (width - 1)) << 16) | (static_cast<std::uint32_t>(y * 255 / (height - 1)) << 8) | 0x40;
        }
    }
    return pixels;
}

struct GifRow {
    const char* name;
    int width, height, rate;
    std::uint64_t frames;
    std::vector<std::uint32_t> (*picture)(int, int, std::uint64_t);
    std::vector<int> delays;
    int mostChannelError;  // 0: every pixel exact
};

void PrintTo(const GifRow& row, std::ostream* os) { *os << row.name; }

class GifWritten : public ::testing::TestWithParam<GifRow> {};

int channelError(std::uint32_t a, std::uint32_t b) {
    int most = 0;
    for (int shift = 0; shift < 24; shift += 8) {
        most = std::max(most, std::abs(static_cast<int>((a >> shift) & 0xFF) - static_cast<int>((b >> shift) & 0xFF)));
    }
    return most;
}

TEST_P(GifWritten, ReadsBackAsItWasWritten) {
    const GifRow& row = GetParam();
    const std::wstring path = testFolder() + L"\\" + fromUtf8(row.name) + L".gif";
    DeleteFileW(path.c_str());
    {
        auto opened = openFrameWriter(toUtf8(path), {player::ExportFormat::Gif, row.width, row.height, row.rate});
        ASSERT_TRUE(std::holds_alternative<std::unique_ptr<encoding::VideoWriter>>(opened))
            << std::get<encoding::WriteFailure>(opened).message;
        auto& writer = *std::get<std::unique_ptr<encoding::VideoWriter>>(opened);
        for (std::uint64_t k = 0; k < row.frames; ++k) {
            const auto pixels = row.picture(row.width, row.height, k);
            const auto failed = writer.write(pixels.data(), row.width, k);
            ASSERT_FALSE(failed) << failed->message;
        }
        const auto failed = writer.finish();
        ASSERT_FALSE(failed) << failed->message;
    }
    EXPECT_FALSE(fileExists(temporaryBeside(path)));
    const auto gif = readGif(path);
    ASSERT_TRUE(gif);
    EXPECT_EQ(gif->width, static_cast<UINT>(row.width));
    EXPECT_EQ(gif->height, static_cast<UINT>(row.height));
    EXPECT_EQ(gif->delays, row.delays);
    EXPECT_TRUE(gif->loops);
    ASSERT_EQ(gif->frames.size(), row.frames);
    for (std::uint64_t k = 0; k < row.frames; ++k) {
        const auto want = row.picture(row.width, row.height, k);
        int worst = 0;
        for (std::size_t i = 0; i < want.size(); ++i) worst = std::max(worst, channelError(gif->frames[k][i], want[i]));
        EXPECT_LE(worst, row.mostChannelError) << "frame " << k;
    }
    DeleteFileW(path.c_str());
}

INSTANTIATE_TEST_SUITE_P(
    GifWriter, GifWritten,
    ::testing::Values(GifRow{"FiftyASecond", 61, 40, 50, 3, fewColours, {2, 2, 2}, 0},
                      GifRow{"ThirtyASecond", 64, 41, 30, 4, fewColours, {3, 3, 4, 3}, 0},
                      GifRow{"OneASecond", 30, 30, 1, 2, fewColours, {100, 100}, 0},
                      // 1200 colours: WIC's palette of 256, each pixel its nearest.
                      GifRow{"MoreColoursThanAPalette", 40, 30, 50, 1, manyColours, {2}, 24}),
    [](const auto& row) { return std::string(row.param.name); });

std::string contentOf(const std::wstring& path) {
    std::string text;
    HANDLE file = CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
    if (file == INVALID_HANDLE_VALUE) return text;
    char chunk[4096];
    for (DWORD got = 0; ReadFile(file, chunk, sizeof chunk, &got, nullptr) && got > 0;) text.append(chunk, got);
    CloseHandle(file);
    return text;
}

// How a writer is left before it is whole: cancelled, or dropped.
struct UnfinishedRow {
    const char* name;
    player::ExportFormat format;
    bool cancel;
};

void PrintTo(const UnfinishedRow& row, std::ostream* os) { *os << row.name; }

class Unfinished : public ::testing::TestWithParam<UnfinishedRow> {};

TEST_P(Unfinished, LeavesTheFileThatWasThereAndNoOther) {
    const UnfinishedRow& row = GetParam();
    const std::wstring path = testFolder() + L"\\" + fromUtf8(row.name) +
                              fromUtf8(std::string(player::exportExtension(row.format)));
    writeText(path, "old");
    {
        auto opened = openFrameWriter(toUtf8(path), {row.format, 32, 24, 50});
        if (auto* failed = std::get_if<encoding::WriteFailure>(&opened)) {
            // This system makes no MP4: said so, and nothing made.
            ASSERT_EQ(row.format, player::ExportFormat::Mp4) << failed->message;
            EXPECT_NE(failed->message.find(toUtf8(NoH264Encoder)), std::string::npos) << failed->message;
            EXPECT_FALSE(fileExists(temporaryBeside(path)));
            EXPECT_EQ(contentOf(path), "old");
            DeleteFileW(path.c_str());
            GTEST_SKIP() << "no H.264 encoder here: " << failed->message;
        }
        auto& writer = *std::get<std::unique_ptr<encoding::VideoWriter>>(opened);
        const auto pixels = fewColours(32, 24, 0);
        ASSERT_FALSE(writer.write(pixels.data(), 32, 0));
        EXPECT_TRUE(fileExists(temporaryBeside(path)));
        EXPECT_EQ(contentOf(path), "old");
        if (row.cancel) {
            writer.cancel();
            EXPECT_FALSE(fileExists(temporaryBeside(path)));
            EXPECT_FALSE(writer.finish()) << "a finish after a cancel does nothing";
        }
    }
    EXPECT_FALSE(fileExists(temporaryBeside(path)));
    EXPECT_EQ(contentOf(path), "old");
    DeleteFileW(path.c_str());
}

INSTANTIATE_TEST_SUITE_P(FrameWriter, Unfinished,
                         ::testing::Values(UnfinishedRow{"GifCancelled", player::ExportFormat::Gif, true},
                                           UnfinishedRow{"GifDropped", player::ExportFormat::Gif, false},
                                           UnfinishedRow{"Mp4Cancelled", player::ExportFormat::Mp4, true},
                                           UnfinishedRow{"Mp4Dropped", player::ExportFormat::Mp4, false}),
                         [](const auto& row) { return std::string(row.param.name); });

TEST(FrameWriter, FinishedReplacesTheFileThatWasThere) {
    const std::wstring path = testFolder() + L"\\replaced.gif";
    writeText(path, "old");
    auto opened = openFrameWriter(toUtf8(path), {player::ExportFormat::Gif, 16, 16, 50});
    ASSERT_TRUE(std::holds_alternative<std::unique_ptr<encoding::VideoWriter>>(opened));
    auto& writer = *std::get<std::unique_ptr<encoding::VideoWriter>>(opened);
    const auto pixels = fewColours(16, 16, 0);
    ASSERT_FALSE(writer.write(pixels.data(), 16, 0));
    ASSERT_FALSE(writer.finish());
    EXPECT_EQ(contentOf(path).substr(0, 6), "GIF89a");
    EXPECT_FALSE(fileExists(temporaryBeside(path)));
    DeleteFileW(path.c_str());
}

// Where no writer opens: the message the program says, and no file.
struct RefusedRow {
    const char* name;
    std::wstring file;  // in the test's folder
    player::ExportFormat format;
    std::string begins;  // the message, from after the file's name
};

void PrintTo(const RefusedRow& row, std::ostream* os) { *os << row.name; }

class Refused : public ::testing::TestWithParam<RefusedRow> {};

TEST_P(Refused, SaysWhyAndMakesNothing) {
    const RefusedRow& row = GetParam();
    const std::wstring path = testFolder() + L"\\" + row.file;
    const std::string name = toUtf8(path);
    auto opened = openFrameWriter(name, {row.format, 16, 16, 50});
    ASSERT_TRUE(std::holds_alternative<encoding::WriteFailure>(opened));
    const auto& failed = std::get<encoding::WriteFailure>(opened);
    EXPECT_TRUE(failed.unwritable);
    const std::string want = "kullerfeld: cannot create the recording \"" + name + "\": " + row.begins;
    EXPECT_EQ(failed.message.substr(0, want.size()), want);
    EXPECT_FALSE(fileExists(path));
    EXPECT_FALSE(fileExists(temporaryBeside(path)));
}

INSTANTIATE_TEST_SUITE_P(
    FrameWriter, Refused,
    ::testing::Values(RefusedRow{"FolderNotThere", L"no such\\x.gif", player::ExportFormat::Gif, ""},
                      RefusedRow{"WebM", L"x.webm", player::ExportFormat::Webm, "Windows makes .gif and .mp4 files, not .webm"},
                      RefusedRow{"WebP", L"x.webp", player::ExportFormat::Webp, "Windows makes .gif and .mp4 files, not .webp"},
                      RefusedRow{"AnimatedPng", L"x.png", player::ExportFormat::Apng, "Windows makes .gif and .mp4 files, not .png"}),
    [](const auto& row) { return std::string(row.param.name); });

// MP4 where the system can make it: a whole file, an MP4 box first; where
// it cannot, the message says so.
TEST(Mp4Writer, WritesAWholeFileOrSaysThereIsNoEncoder) {
    const std::wstring path = testFolder() + L"\\video.mp4";
    DeleteFileW(path.c_str());
    auto opened = openFrameWriter(toUtf8(path), {player::ExportFormat::Mp4, 63, 47, 60});
    if (auto* failed = std::get_if<encoding::WriteFailure>(&opened)) {
        EXPECT_EQ(failed->message, "kullerfeld: cannot create the recording \"" + toUtf8(path) + "\": " + toUtf8(NoH264Encoder));
        EXPECT_TRUE(failed->unwritable);
        EXPECT_FALSE(fileExists(path));
        std::printf("this system makes no MP4: %s\n", failed->message.c_str());
        return;
    }
    auto& writer = *std::get<std::unique_ptr<encoding::VideoWriter>>(opened);
    for (std::uint64_t k = 0; k < 30; ++k) {
        const auto pixels = fewColours(63, 47, k);
        ASSERT_FALSE(writer.write(pixels.data(), 63, k));
    }
    ASSERT_FALSE(writer.finish());
    const std::string content = contentOf(path);
    ASSERT_GT(content.size(), 8u);
    EXPECT_EQ(content.substr(4, 4), "ftyp");
    DeleteFileW(path.c_str());
}

}  // namespace
}  // namespace kullerfeld::win32
