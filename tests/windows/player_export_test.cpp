// An export's frames on Windows, in-process under Wine with a display:
// each is, pixel for pixel, what the player's view shows at its time;
// kullerfeld.exe --export writes a GIF of the plan's frames, their delays
// and those very pixels; and the player's Ctrl+E asks where through the
// save dialog, shows its progress while the player plays on, and leaves
// the file whole, or none when cancelled or when it cannot be made (told
// in a message box).

#include <gtest/gtest.h>
#include <windows.h>

#include <commctrl.h>
#include <objbase.h>

#include <cmath>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "console.h"
#include "export_files.h"
#include "dialog_fields.h"
#include "export_frames.h"
#include "file_dialogs.h"
#include "frame_writer.h"
#include "gif_reading.h"
#include "player/export_plan.h"
#include "player_window_support.h"

namespace kullerfeld::win32 {
namespace {

// Runs during static initialisation on the thread that later runs the tests, so COM is ready
// before the first of them. The apartment-threaded model is the one the shell's file dialogs need.
// Nothing reads the result, hence the attribute.
[[maybe_unused]] const bool comReady = SUCCEEDED(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED));

// The pointer over the playfield, pressed, dragging, released, then
// double-clicked, and the slider moved: every mark the view draws.
const std::string Marks =
    "window 8310 7290 8430 7800\n"
    "tick 200\nmove 3600 3300 0 0\ntick 100\ndown 3600 3300 1 0\ntick 100\nmove 4200 3600 1 0\ntick 100\n"
    "up 4200 3600 1 0\ntick 100\ndown 4200 3600 1 0\nup 4200 3600 1 0\ndblclick\nup 4200 3600 1 0\ntick 100\n"
    "slider 30\ntick 400\n";

// Walks both pictures row by row and returns an empty string when they match, so callers compare
// the result with "" and a failure prints how many pixels differ and where the first one is.
// `gotStride` counts pixels, not bytes, and may exceed the width; `want` has its rows packed at
// exactly `size.cx`.
std::string differences(const std::uint32_t* got, int gotStride, const std::vector<std::uint32_t>& want, SIZE size) {
    int count = 0;
    std::ostringstream first;
    for (LONG y = 0; y < size.cy; ++y) {
        for (LONG x = 0; x < size.cx; ++x) {
            // The top byte is masked off `got` only. `want` must arrive with that byte zero, or
            // each of its pixels would count as different.
            const std::uint32_t g = got[y * gotStride + x] & 0xFFFFFF, w = want[static_cast<std::size_t>(y * size.cx + x)];
            if (g == w) continue;
            if (++count == 1) first << " (first at " << x << "," << y << ": " << std::hex << g << " instead of " << w << std::dec << ")";
        }
    }
    return count == 0 ? "" : std::to_string(count) + " pixels differ" + first.str();
}

// `name` becomes part of the test's name, so it has to be unique in its suite and made of letters,
// digits and underscores.
struct TimeRow {
    const char* name;
    std::uint64_t ms;
};

// GoogleTest finds this by argument-dependent lookup. Without it a failing row would be printed as
// raw bytes.
void PrintTo(const TimeRow& row, std::ostream* os) { *os << row.name; }

class ExportFrame : public ::testing::TestWithParam<TimeRow> {};

// Takes the same moment by two routes: a paused player window opened at `row.ms`, read back from
// the screen, and a separately loaded recording drawn by `ExportFrames`. The two share no player
// state, so equal pixels mean that both reach the same picture on their own.
TEST_P(ExportFrame, IsWhatThePlayersViewShowsThen) {
    const TimeRow& row = GetParam();
    const auto w = open({static_cast<double>(row.ms) / 1000, 1, true}, Marks);
    // The start time goes in as seconds in a double, 250 ms as 0.25. If it came back a millisecond
    // off, the pixels below would belong to two different times.
    ASSERT_EQ(w->position().ticks, row.ms);
    ASSERT_EQ(w->dpi(), static_cast<UINT>(USER_DEFAULT_SCREEN_DPI)) << "the export's scale 1 is a view at 96 DPI";
    ASSERT_EQ(w->view().shrink(), 1.0);
    const SIZE size = w->view().size();
    const auto shown = screenOf(w->view().hwnd(), size);
    player::Player recording = load(Marks);
    ExportFrames frames(recording, 1);
    // Both sizes must agree before the pixels are compared, because `differences` indexes both
    // buffers with the window's size and would read past the end of a smaller one.
    ASSERT_EQ(frames.size().cx, size.cx);
    ASSERT_EQ(frames.size().cy, size.cy);
    EXPECT_EQ(differences(frames.draw(recording, row.ms), frames.stride(), shown, size), "");
}

// The times fall between events of `Marks`, whose ticks add up to a move at 200, the press at 300,
// a drag at 400, the release at 500, the double click at 600 and the slider at 700. So 450 is in
// mid-drag, 620 is 20 ms after the double click, and 1000 is after the slider moved but before the
// end at 1100.
INSTANTIATE_TEST_SUITE_P(PlayerExport, ExportFrame,
                         ::testing::Values(TimeRow{"Start", 0}, TimeRow{"PointerOver", 250}, TimeRow{"Held", 450},
                                           TimeRow{"DoubleClicked", 620}, TimeRow{"SliderMoved", 1000}),
                         [](const auto& row) { return std::string(row.param.name); });

// A scale is drawn exactly: the view's DPI over 96 and its shrink make it.
TEST(ExportFrames, DrawTheRecordingAtTheScaleExactly) {
    player::Player recording = load(Marks);
    const SIZE one = ExportFrames(recording, 1).size();
    for (const double scale : {0.25, 0.3, 0.5, 1.0, 1.3, 1.5, 2.0, 8.0}) {
        SCOPED_TRACE("scale " + std::to_string(scale));
        // The DPI never goes below 96, so scales under 1 come from the shrink: 96 DPI shrunk by 2
        // is 0.5. The shrink also makes up what a whole DPI cannot give: 1.3 would need 124.8.
        const ViewScale at = viewScaleOf(scale);
        EXPECT_GE(at.dpi, static_cast<UINT>(USER_DEFAULT_SCREEN_DPI));
        EXPECT_GE(at.shrink, 1.0);
        EXPECT_NEAR(at.dpi / 96.0 / at.shrink, scale, 1e-12);
        const SIZE size = ExportFrames(recording, scale).size();
        // A size is whole pixels, so rounding may move it by up to one pixel from the exact
        // product.
        EXPECT_NEAR(size.cx, one.cx * scale, 1.0);
        EXPECT_NEAR(size.cy, one.cy * scale, 1.0);
    }
}

// The program beside this test's own.
std::wstring programPath() {
    wchar_t self[MAX_PATH] = {};
    GetModuleFileNameW(nullptr, self, MAX_PATH);
    std::wstring path = self;
    // Keeps everything up to and including the last separator. If there is none, `npos + 1` wraps
    // to 0 and the bare program name is left.
    return path.substr(0, path.find_last_of(L"\\/") + 1) + L"kullerfeld.exe";
}

// `status` is the program's exit code, or all bits set when it could not be started, so a failed
// start cannot pass for an exit with 0.
struct Ran {
    DWORD status = 0;
    std::string said;  // standard output and error
};

// The program run with `arguments`, to its end.
Ran run(const std::wstring& arguments) {
    // The child can use the pipe only through an inheritable handle. This makes both ends
    // inheritable, and the next call but one takes that back for the read end, which stays with
    // the test.
    SECURITY_ATTRIBUTES inherit{sizeof inherit, nullptr, TRUE};
    HANDLE readEnd = nullptr, writeEnd = nullptr;
    CreatePipe(&readEnd, &writeEnd, &inherit, 0);
    SetHandleInformation(readEnd, HANDLE_FLAG_INHERIT, 0);
    STARTUPINFOW start{};
    start.cb = sizeof start;
    start.dwFlags = STARTF_USESTDHANDLES;
    start.hStdOutput = writeEnd;
    start.hStdError = writeEnd;
    start.hStdInput = GetStdHandle(STD_INPUT_HANDLE);
    // CreateProcessW may write into its command line, so it gets a buffer of its own. The quotes
    // keep a program path with spaces in one piece.
    std::wstring line = L"\"" + programPath() + L"\" " + arguments;
    PROCESS_INFORMATION process{};
    Ran ran;
    if (!CreateProcessW(nullptr, line.data(), nullptr, nullptr, TRUE, 0, nullptr, nullptr, &start, &process)) {
        ran.status = ~0u;
        ran.said = "could not start " + toUtf8(programPath());
        CloseHandle(readEnd);
        CloseHandle(writeEnd);
        return ran;
    }
    // The test's own copy of the write end has to go before reading starts. While it is open the
    // pipe never reports its end, and the loop below would wait forever after the child has
    // exited.
    CloseHandle(writeEnd);
    char chunk[4096];
    // The output is drained before the wait for the process: a child that fills the pipe blocks
    // until someone reads, and would never exit. ReadFile fails once the last write end is closed,
    // which ends the loop.
    for (DWORD got = 0; ReadFile(readEnd, chunk, sizeof chunk, &got, nullptr) && got > 0;) ran.said.append(chunk, got);
    WaitForSingleObject(process.hProcess, 120000);
    GetExitCodeProcess(process.hProcess, &ran.status);
    CloseHandle(process.hProcess);
    CloseHandle(process.hThread);
    CloseHandle(readEnd);
    return ran;
}

// What a GIF of `plan` of `recording` at `scale` must hold: every frame,
// each frame's delay, and the pixels of its first, middle and last
// frames, those the player's view draws at their times.
void expectGifOf(const std::wstring& path, const std::string& script, const player::FramePlan& plan, double scale) {
    const auto gif = readGif(path);
    ASSERT_TRUE(gif) << toUtf8(path) << " is not a GIF";
    player::Player recording = load(script);
    ExportFrames frames(recording, scale);
    EXPECT_EQ(gif->width, static_cast<UINT>(frames.size().cx));
    EXPECT_EQ(gif->height, static_cast<UINT>(frames.size().cy));
    EXPECT_TRUE(gif->loops);
    // Must hold before the loops below, which index `gif->frames` by the plan's frame numbers.
    ASSERT_EQ(gif->frames.size(), plan.count());
    std::vector<int> delays;
    // A GIF counts delays in hundredths of a second. At 30 frames a second each would be 3.33, so
    // the delay depends on the frame's number and not on the rate alone.
    for (std::uint64_t k = 0; k < plan.count(); ++k) delays.push_back(player::gifDelay(k, plan.rate));
    EXPECT_EQ(gif->delays, delays);
    // In a very short plan these coincide: with two frames they are 0, 1 and 1, which merely
    // checks one frame twice.
    for (const std::uint64_t k : {std::uint64_t{0}, plan.count() / 2, plan.count() - 1}) {
        SCOPED_TRACE("frame " + std::to_string(k) + " at " + std::to_string(plan.timeOf(k)) + " ms");
        const std::uint32_t* drawn = frames.draw(recording, plan.timeOf(k));
        const SIZE size = frames.size();
        std::set<std::uint32_t> colours;
        int wrong = 0, worst = 0;
        for (LONG y = 0; y < size.cy; ++y) {
            for (LONG x = 0; x < size.cx; ++x) {
                const std::uint32_t want = drawn[y * frames.stride() + x] & 0xFFFFFF;
                const std::uint32_t got = gif->frames[k][static_cast<std::size_t>(y * size.cx + x)];
                colours.insert(want);
                if (got == want) continue;
                ++wrong;
                // Takes the channels one at a time and keeps the largest gap: 0x102030 against
                // 0x102838 differs by 8 in each of the two lower channels, so `worst` becomes 8.
                for (int shift = 0; shift < 24; shift += 8) {
                    worst = std::max(worst, std::abs(static_cast<int>((got >> shift) & 0xFF) - static_cast<int>((want >> shift) & 0xFF)));
                }
            }
        }
        // A GIF palette holds at most 256 colours. The count is taken from the expected picture,
        // so it decides how strict the check is whatever the file contains.
        if (colours.size() <= 256) {
            // A palette holds them all: every pixel the view's own.
            EXPECT_EQ(differences(drawn, frames.stride(), gif->frames[k], size), "");
        } else {
            // The most common exactly, the rare ones of smoothed edges near.
            EXPECT_LE(wrong, size.cx * size.cy / 100) << colours.size() << " colours";
            // Goes with the limit of one pixel in a hundred above: few pixels may differ, and none
            // by more than 48 of 255 in a channel.
            EXPECT_LE(worst, 48) << colours.size() << " colours";
        }
    }
}

// `options` is what is typed on the command line; the fields after it say the same in the
// planner's terms. Change them together, or the expected plan no longer describes the file that
// was asked for.
struct CommandRow {
    const char* name;
    std::wstring options;
    std::uint64_t at;
    std::optional<std::uint64_t> until;
    double speed;
    int rate;
    double scale;
};

void PrintTo(const CommandRow& row, std::ostream* os) { *os << row.name; }

class CommandLineExport : public ::testing::TestWithParam<CommandRow> {};

// The separate process writes the GIF from a script file, while the expected plan is computed here
// from the same text. Silence on both output streams is part of what is checked.
TEST_P(CommandLineExport, WritesThePlansFramesAndSaysNothing) {
    const CommandRow& row = GetParam();
    const std::wstring folder = testFolder();
    const std::wstring script = folder + L"\\marks.replay", out = folder + L"\\" + fromUtf8(row.name) + L".gif";
    writeText(script, Marks);
    // Removes what an earlier run may have left, so that an old file cannot be taken for this
    // run's result.
    DeleteFileW(out.c_str());
    const Ran ran = run(L"--export \"" + out + L"\" " + row.options + L" \"" + script + L"\"");
    EXPECT_EQ(ran.status, 0u);
    EXPECT_EQ(ran.said, "");
    EXPECT_FALSE(fileExists(temporaryBeside(out)));
    const auto plan = player::planFrames(load(Marks).duration(), row.at, row.until, row.speed, row.rate);
    ASSERT_TRUE(std::holds_alternative<player::FramePlan>(plan));
    expectGifOf(out, Marks, std::get<player::FramePlan>(plan), row.scale);
    DeleteFileW(out.c_str());
    DeleteFileW(script.c_str());
}

// The first row gives no options and so pins the defaults: the whole recording at speed 1, 50
// frames a second and scale 1. In the second, 0.25 and 0.9 seconds become 250 and 900 ms.
INSTANTIATE_TEST_SUITE_P(
    PlayerExport, CommandLineExport,
    ::testing::Values(CommandRow{"Whole", L"", 0, std::nullopt, 1, 50, 1},
                      CommandRow{"PartFasterScaled", L"--fps 30 --at 0.25 --until 0.9 --speed 2 --scale 1.5", 250, 900, 2, 30, 1.5}),
    [](const auto& row) { return std::string(row.param.name); });

// A Ctrl+E, with Shift or not, to the player's window, as Windows hands it over.
void ctrlE(HWND to, bool shift) {
    BYTE keys[256] = {};
    GetKeyboardState(keys);
    // The high bit marks a key as down in the thread's key state, which a window procedure reads
    // with GetKeyState. The messages themselves do not say that Ctrl or Shift is held.
    keys[VK_CONTROL] = 0x80;
    keys[VK_SHIFT] = shift ? 0x80 : 0;
    SetKeyboardState(keys);
    // Sent rather than posted, so the window has handled the key before the state is cleared
    // below.
    SendMessageW(to, WM_KEYDOWN, 'E', 1);
    SendMessageW(to, WM_KEYUP, 'E', 0xC0000001);
    // Left set, the modifiers would still count as held for later keys in this thread.
    keys[VK_CONTROL] = keys[VK_SHIFT] = 0;
    SetKeyboardState(keys);
}

// Moves across the playfield for `seconds`: a frame each 20 ms differs.
std::string moving(int seconds) {
    std::string script = "window 8310 7290 8430 7800\n";
    for (int i = 0; i < seconds * 10; ++i) {
        // The remainders keep x within 600 to 7599 and y within 900 to 5899, however long the
        // script. Ten steps of 100 ms make each second; the second move, with `i` at 1, goes to
        // 697, 961.
        script += "tick 100\nmove " + std::to_string(600 + (i * 97) % 7000) + " " + std::to_string(900 + (i * 61) % 5000) + " 0 0\n";
    }
    return script;
}

// `made` collects the paths the tests ask for, and TearDown deletes them even when an ASSERT ended
// the test early.
class CtrlE : public ::testing::Test {
protected:
    void TearDown() override {
        for (const std::wstring& name : made) DeleteFileW(name.c_str());
    }
    // Ctrl+E in `w` (or a click on the bar's export button), the dialog
    // answered with `path`: the export started.
    void exportTo(PlayerWindow& w, const std::wstring& path, bool shift, bool button = false) {
        made.push_back(path);
        if (button) {
            SendMessageW(w.bar().exportButton(), BM_CLICK, 0, 0);
        } else {
            ctrlE(w.hwnd(), shift);
        }
        HWND dialog = nullptr;
        // The dialog is looked for only after the key or click has returned. A failure here
        // returns from `exportTo` alone, so tests that need the export running check `exporting()`
        // themselves.
        ASSERT_TRUE(pumpUntil("the export's dialog", [&] { return (dialog = dialogTitled(ExportTitle)) != nullptr; }));
        answer(dialog, path);
        ASSERT_TRUE(pumpUntil("the dialog to close", [&] { return !IsWindow(dialog); }));
    }
    std::vector<std::wstring> made;
};

struct CtrlERow {
    const char* name;
    double startSeconds;
    bool playing;
    bool shift;
    std::uint64_t from;  // the export's first millisecond
    bool button = false;  // the bar's button rather than the keys
};

void PrintTo(const CtrlERow& row, std::ostream* os) { *os << row.name; }

class CtrlEExport : public CtrlE, public ::testing::WithParamInterface<CtrlERow> {};

// Watches a running export from outside through its progress window, then checks the finished file
// as the command line's is checked.
TEST_P(CtrlEExport, ShowsItsProgressAsThePlayerPlaysOnAndLeavesTheWholeFile) {
    const CtrlERow& row = GetParam();
    const std::string script = moving(2);
    const auto w = open({row.startSeconds, 1, !row.playing}, script);
    const std::wstring path = testFolder() + L"\\" + fromUtf8(row.name) + L".gif";
    exportTo(*w, path, row.shift, row.button);
    ASSERT_TRUE(w->exporting());
    // Taken now because `exporting()` is null once the export ends, and the handle is needed then
    // to see that the window has gone.
    HWND progress = w->exporting()->hwnd();
    ASSERT_TRUE(IsWindowVisible(progress));
    wchar_t caption[128] = {};
    GetWindowTextW(progress, caption, 128);
    EXPECT_EQ(std::wstring(caption), std::wstring(ExportingTitle) + fromUtf8(row.name) + L".gif");
    HWND bar = GetDlgItem(progress, ProgressId);
    const std::uint64_t frames = w->counters().frames;
    LRESULT most = 0;
    // The condition also samples the bar on each pass of the loop and keeps the highest position,
    // since the bar disappears with its window. The export gets 120 seconds instead of the usual
    // 20.
    ASSERT_TRUE(pumpUntil("the export to end", [&] {
        if (IsWindow(bar)) most = std::max(most, SendMessageW(bar, PBM_GETPOS, 0, 0));
        return w->exporting() == nullptr;
    }, 120000));
    EXPECT_GT(most, 0) << "the progress shown";
    EXPECT_FALSE(IsWindow(progress));
    if (row.playing) {
        EXPECT_GT(w->counters().frames, frames + 10) << "the player's frames while it exported";
    }
    const auto plan = player::planFrames(load(script).duration(), row.from, std::nullopt, 1, 50);
    ASSERT_TRUE(std::holds_alternative<player::FramePlan>(plan));
    expectGifOf(path, script, std::get<player::FramePlan>(plan), 1);
    EXPECT_FALSE(fileExists(temporaryBeside(path)));
}

// Shift starts the export at the time shown, 1.2 s or 1200 ms. The button's row opens at the same
// time but expects 0: a plain click exports the whole recording.
INSTANTIATE_TEST_SUITE_P(PlayerExport, CtrlEExport,
                         ::testing::Values(CtrlERow{"WholeWhilePlaying", 0.5, true, false, 0},
                                           CtrlERow{"FromTheTimeShown", 1.2, false, true, 1200},
                                           CtrlERow{"ByTheBarsButton", 1.2, false, false, 0, true}),
                         [](const auto& row) { return std::string(row.param.name); });

TEST_F(CtrlE, CancelLeavesNoFile) {
    // A minute of recording makes some 3000 frames at 50 a second, which leaves the export plenty
    // still to do when Cancel arrives.
    const auto w = open({0, 1, true}, moving(60));
    const std::wstring path = testFolder() + L"\\cancelled.gif";
    exportTo(*w, path, false);
    ASSERT_TRUE(w->exporting());
    HWND progress = w->exporting()->hwnd();
    HWND bar = GetDlgItem(progress, ProgressId);
    // Cancelling only after some progress makes sure that a partly written temporary file exists,
    // so its absence afterwards shows that it was removed.
    ASSERT_TRUE(pumpUntil("a frame or more exported", [&] { return SendMessageW(bar, PBM_GETPOS, 0, 0) > 0; }));
    EXPECT_TRUE(fileExists(temporaryBeside(path)));
    PostMessageW(progress, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), reinterpret_cast<LPARAM>(GetDlgItem(progress, IDCANCEL)));
    ASSERT_TRUE(pumpUntil("the export to stop", [&] { return w->exporting() == nullptr; }));
    EXPECT_FALSE(IsWindow(progress));
    EXPECT_FALSE(fileExists(path));
    EXPECT_FALSE(fileExists(temporaryBeside(path)));
    EXPECT_TRUE(w->isOpen());
}

TEST_F(CtrlE, ADialogCancelledMakesNothingAndTheNextCtrlEAsksAgain) {
    const auto w = open({0, 1, true}, Marks);
    // The second round shows that a cancelled dialog leaves the player ready to ask again.
    for (int time = 0; time < 2; ++time) {
        SCOPED_TRACE("Ctrl+E " + std::to_string(time + 1));
        ctrlE(w->hwnd(), false);
        HWND dialog = nullptr;
        ASSERT_TRUE(pumpUntil("the export's dialog", [&] { return (dialog = dialogTitled(ExportTitle)) != nullptr; }));
        // A usable path is given even though the answer is Cancel, so the missing file can only
        // come from the cancelling.
        answer(dialog, testFolder() + L"\\not made.gif", IDCANCEL);
        ASSERT_TRUE(pumpUntil("the dialog to close", [&] { return !IsWindow(dialog); }));
        EXPECT_FALSE(w->exporting());
    }
    EXPECT_FALSE(fileExists(testFolder() + L"\\not made.gif"));
}

TEST_F(CtrlE, AFileWindowsCannotMakeIsToldAndNoneMade) {
    const auto w = open({0, 1, true}, Marks);
    const std::wstring path = testFolder() + L"\\told.webm";
    exportTo(*w, path, false);
    HWND box = nullptr;
    ASSERT_TRUE(pumpUntil("the message that it was not exported", [&] { return (box = dialogTitled(L"Kullerfeld")); }));
    wchar_t text[512] = {};
    // 0xFFFF is the identifier a standard message box gives the static control that holds its
    // text.
    GetDlgItemTextW(box, 0xFFFF, text, 512);
    EXPECT_NE(std::wstring(text).find(L"Windows makes .gif and .mp4 files"), std::wstring::npos) << toUtf8(text);
    PostMessageW(box, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
    // Waits for both, as the box closing and the export ending need not happen in the same pass of
    // the loop.
    ASSERT_TRUE(pumpUntil("the message closed and the export ended", [&] { return !IsWindow(box) && !w->exporting(); }));
    EXPECT_FALSE(fileExists(path));
    EXPECT_FALSE(fileExists(temporaryBeside(path)));
    EXPECT_TRUE(w->isOpen());
}

}  // namespace
}  // namespace kullerfeld::win32
