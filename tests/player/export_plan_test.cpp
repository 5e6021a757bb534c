// What an export asks before it draws a frame: the format a name asks for,
// which millisecond each frame shows, a GIF frame's delay, and the
// progress line.

#include "player/export_plan.h"

#include <gtest/gtest.h>

#include <numeric>
#include <vector>

namespace kullerfeld::player {
namespace {

struct NameRow {
    const char* name;
    const char* path;
    std::optional<ExportFormat> format;
};

class ExportNames : public testing::TestWithParam<NameRow> {};

TEST_P(ExportNames, AskForTheFormatOfTheirExtension) {
    EXPECT_EQ(exportFormatOf(GetParam().path), GetParam().format);
}

// The extension is what follows the last dot of the file's own name, in capitals or not, and
// something must stand before that dot: ".gif" and "out/.gif" have none.
INSTANTIATE_TEST_SUITE_P(
    Paths, ExportNames,
    testing::Values(NameRow{"Gif", "run.gif", ExportFormat::Gif}, NameRow{"Mp4InAFolder", "out/run.mp4", ExportFormat::Mp4},
                    NameRow{"WebmInCapitals", "C:\\Videos\\RUN.WEBM", ExportFormat::Webm},
                    NameRow{"Webp", "a.b.webp", ExportFormat::Webp}, NameRow{"PngIsAnimated", "run.png", ExportFormat::Apng},
                    NameRow{"Unknown", "run.avi", std::nullopt}, NameRow{"NoExtension", "run", std::nullopt},
                    NameRow{"OnlyAnExtension", ".gif", std::nullopt},
                    NameRow{"OnlyAnExtensionInAFolder", "out/.gif", std::nullopt},
                    NameRow{"ExtensionOfTheFolder", "out.gif/run", std::nullopt}),
    [](const testing::TestParamInfo<NameRow>& row) { return row.param.name; });

// at and until are milliseconds of the recording, and both are shown. rate is the export's frames
// a second, so speed stretches the recording's time between two frames.
struct PlanRow {
    const char* name;
    std::uint64_t at;
    std::uint64_t until;
    double speed;
    int rate;
    std::vector<std::uint64_t> times;  // every frame's millisecond
};

class FramePlans : public testing::TestWithParam<PlanRow> {};

TEST_P(FramePlans, ShowTheWholeMillisecondsOfTheirFrames) {
    const PlanRow& row = GetParam();
    const FramePlan plan{row.at, row.until, row.speed, row.rate};
    // This has to stop the test on a mismatch, or the loop could ask for frames the plan does not
    // have.
    ASSERT_EQ(plan.count(), row.times.size());
    for (std::size_t k = 0; k < row.times.size(); ++k) EXPECT_EQ(plan.timeOf(k), row.times[k]) << "frame " << k;
}

// Frame k shows at + k * 1000 * speed / rate, rounded down and held at until. At speed 2 and rate
// 30 that is 0, 66, then 133 cut to 100. The count is the span in frames rounded up, plus one: 45
// ms at rate 50 is 2.25 frames, so 3 + 1 = 4.
INSTANTIATE_TEST_SUITE_P(
    Plans, FramePlans,
    testing::Values(
        // 16.67 ms a frame: the whole milliseconds 0, 16, 33, 50, ...
        PlanRow{"SixtyAtSpeedOne", 0, 100, 1, 60, {0, 16, 33, 50, 66, 83, 100}},
        PlanRow{"FiftyFromAt", 1000, 1100, 1, 50, {1000, 1020, 1040, 1060, 1080, 1100}},
        // The last frame shows the end, though the grid passes it by.
        PlanRow{"LastFrameAtUntilOffTheGrid", 0, 45, 1, 50, {0, 20, 40, 45}},
        PlanRow{"DoubleSpeed", 0, 100, 2, 30, {0, 66, 100}},
        PlanRow{"QuarterSpeed", 0, 10, 0.25, 60, {0, 4, 8, 10}},
        PlanRow{"AtTheEndOneFrame", 500, 500, 1, 60, {500}}),
    [](const testing::TestParamInfo<PlanRow>& row) { return row.param.name; });

TEST(FramePlan, AMinuteAtSixtyIsThirtySixHundredFramesAndOne) {
    const FramePlan plan{0, 60'000, 1, 60};
    EXPECT_EQ(plan.count(), 3601u);
    EXPECT_EQ(plan.timeOf(3600), 60'000u);
    // The time follows from the frame's number and not from adding up a rounded step: 60 times
    // 16'666'666 would be 999'999'960, short of the second.
    EXPECT_EQ(plan.presentedAtNs(60), 1'000'000'000);
    EXPECT_EQ(plan.presentedAtNs(1), 16'666'666);
}

// planFrames takes the recording's end, the start, an optional end, the speed and the rate, and
// gives either a plan or a message, which tells the milliseconds as seconds.
TEST(FramePlan, RequestsThatCannotBeShownAreTold) {
    // std::get throws on the wrong alternative, so this check comes first.
    ASSERT_TRUE(std::holds_alternative<std::string>(planFrames(5000, 6000, std::nullopt, 1, 60)));
    EXPECT_EQ(std::get<std::string>(planFrames(5000, 6000, std::nullopt, 1, 60)),
              "--at 6 s is past the recording's end at 5 s");
    EXPECT_EQ(std::get<std::string>(planFrames(5000, 2500, 1250, 1, 60)), "--until 1.25 s is before --at 2.5 s");
    // Past the end stops at the end; none runs to it.
    EXPECT_EQ(std::get<FramePlan>(planFrames(5000, 0, 9000, 1, 60)).until, 5000u);
    EXPECT_EQ(std::get<FramePlan>(planFrames(5000, 1000, std::nullopt, 1, 60)).until, 5000u);
    // A start exactly at the end is allowed and gives that one frame, while a start past it is
    // refused.
    EXPECT_EQ(std::get<FramePlan>(planFrames(5000, 5000, std::nullopt, 1, 60)).count(), 1u);
}

// A problem is a message, and an empty result means the value is accepted. The limits themselves
// are accepted: 50 for a GIF, 240 for WebM, and the scales 0.25 and 8.
TEST(ExportLimits, RatesAndScalesPerFormat) {
    EXPECT_EQ(defaultExportRate(ExportFormat::Gif), 50);
    EXPECT_EQ(defaultExportRate(ExportFormat::Mp4), 60);
    EXPECT_FALSE(rateProblem(ExportFormat::Gif, 50));
    EXPECT_FALSE(rateProblem(ExportFormat::Webm, 240));
    ASSERT_TRUE(rateProblem(ExportFormat::Gif, 60));
    EXPECT_NE(rateProblem(ExportFormat::Gif, 60)->find("at most 50 frames a second"), std::string::npos);
    EXPECT_TRUE(rateProblem(ExportFormat::Mp4, 0));
    EXPECT_TRUE(rateProblem(ExportFormat::Mp4, 241));
    EXPECT_FALSE(scaleProblem(0.25));
    EXPECT_FALSE(scaleProblem(8));
    EXPECT_TRUE(scaleProblem(0.2));
    EXPECT_TRUE(scaleProblem(9));
}

struct DelayRow {
    const char* name;
    int rate;
    std::vector<int> delays;  // the first frames' hundredths
};

class GifDelays : public testing::TestWithParam<DelayRow> {};

TEST_P(GifDelays, AreWholeHundredthsThatKeepTheTotal) {
    const DelayRow& row = GetParam();
    for (std::size_t k = 0; k < row.delays.size(); ++k) EXPECT_EQ(gifDelay(k, row.rate), row.delays[k]) << k;
    // A second's frames take a second, whatever the rate.
    int second = 0;
    // Rounding each frame alone would lose time: at 30 a second, 30 delays of 3 hundredths make
    // 90, not 100.
    for (int k = 0; k < row.rate; ++k) second += gifDelay(static_cast<std::uint64_t>(k), row.rate);
    EXPECT_EQ(second, 100);
}

// A delay is the gap between two frame times rounded down to hundredths. At rate 7 the times are
// 0, 14, 28, 42 and 57, hence 14, 14, 14 and then 15.
INSTANTIATE_TEST_SUITE_P(Rates, GifDelays,
                         testing::Values(DelayRow{"Fifty", 50, {2, 2, 2}}, DelayRow{"Thirty", 30, {3, 3, 4, 3, 3, 4}},
                                         DelayRow{"TwentyFive", 25, {4, 4}}, DelayRow{"Seven", 7, {14, 14, 14, 15}},
                                         DelayRow{"One", 1, {100}}),
                         [](const testing::TestParamInfo<DelayRow>& row) { return row.param.name; });

TEST(ProgressLine, SaysTheShareTheFramesAndTheTimeLeft) {
    EXPECT_EQ(progressLine(0, 3000, 0), "0 %  0 of 3000 frames");
    EXPECT_EQ(progressLine(1260, 3000, 9), "42 %  1260 of 3000 frames  about 13 s left");
    EXPECT_EQ(progressLine(100, 3000, 4), "3 %  100 of 3000 frames  about 1 min 56 s left");
    EXPECT_EQ(progressLine(3000, 3000, 20), "100 %  3000 of 3000 frames");
}

struct TargetRow {
    const char* name;
    const char* typed;
    ExportFormat chosen;
    ExportTarget target;
};

class ExportTargets : public testing::TestWithParam<TargetRow> {};

TEST_P(ExportTargets, TakeTheTypedExtensionOrTheChosenType) {
    EXPECT_EQ(exportTargetOf(GetParam().typed, GetParam().chosen), GetParam().target);
}

// A known extension overrides chosen and leaves the path alone. Otherwise chosen's extension is
// added and nothing is taken off, so "run.avi" becomes "run.avi.png", .png being the one for Apng.
INSTANTIATE_TEST_SUITE_P(
    Names, ExportTargets,
    testing::Values(TargetRow{"TypedExtensionWins", "out/run.mp4", ExportFormat::Gif,
                              {"out/run.mp4", ExportFormat::Mp4}},
                    TargetRow{"InAnyCase", "RUN.WEBP", ExportFormat::Gif, {"RUN.WEBP", ExportFormat::Webp}},
                    TargetRow{"NoExtensionTakesTheChosen", "out/run", ExportFormat::Webm,
                              {"out/run.webm", ExportFormat::Webm}},
                    TargetRow{"AnUnknownOneIsPartOfTheName", "run.avi", ExportFormat::Apng,
                              {"run.avi.png", ExportFormat::Apng}},
                    TargetRow{"AFolderOfAnExtensionIsNot", "out.gif/run", ExportFormat::Mp4,
                              {"out.gif/run.mp4", ExportFormat::Mp4}}),
    [](const testing::TestParamInfo<TargetRow>& row) { return row.param.name; });

struct ProposedRow {
    const char* name;
    const char* recording;
    ExportFormat format;
    const char* proposed;
};

class ProposedExports : public testing::TestWithParam<ProposedRow> {};

TEST_P(ProposedExports, AreTheRecordingsOwnNameBesideIt) {
    EXPECT_EQ(proposedExportPath(GetParam().recording, GetParam().format), GetParam().proposed);
}

// Here the recording's extension is replaced, where exportTargetOf would keep an unknown one and
// add to it. Only a dot in the file's own name counts, so "recordings.old/run" keeps its folder
// whole, and a dot that begins the name is kept too.
INSTANTIATE_TEST_SUITE_P(
    Names, ProposedExports,
    testing::Values(ProposedRow{"ReplayBecomesGif", "recordings/run.replay", ExportFormat::Gif, "recordings/run.gif"},
                    ProposedRow{"OnlyTheLastExtension", "recordings/run.2027.replay", ExportFormat::Mp4,
                                "recordings/run.2027.mp4"},
                    ProposedRow{"NoExtension", "recordings/run", ExportFormat::Gif, "recordings/run.gif"},
                    ProposedRow{"ADottedFolder", "recordings.old/run", ExportFormat::Gif, "recordings.old/run.gif"},
                    ProposedRow{"AWindowsFolder", "Rec.x\\run", ExportFormat::Webm, "Rec.x\\run.webm"},
                    ProposedRow{"ALeadingDotIsName", "recordings/.replay", ExportFormat::Gif, "recordings/.replay.gif"}),
    [](const testing::TestParamInfo<ProposedRow>& row) { return row.param.name; });

}  // namespace
}  // namespace kullerfeld::player
