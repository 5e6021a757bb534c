// How the Win32 player draws its frames: in place, a few small places a
// frame, with the time's glyphs and the cursors' pictures taken once. What
// it leaves on the screen is what a whole paint shows.

#include <gtest/gtest.h>
#include <windows.h>

#include <commctrl.h>

#include <algorithm>
#include <cstdlib>
#include <utility>
#include <sstream>
#include <string>
#include <vector>

#include "cursor_picture.h"
#include "player_window_support.h"
#include "pointer_cursor.h"
#include "time_label.h"

namespace kullerfeld::win32 {
namespace {

// How many pixels differ, and where the first one is.
std::string differences(const std::vector<std::uint32_t>& got, const std::vector<std::uint32_t>& want, int width) {
    int count = 0;
    std::ostringstream first;
    for (std::size_t i = 0; i < want.size() && i < got.size(); ++i) {
        if (got[i] == want[i]) continue;
        if (++count == 1) {
            first << " (first at " << static_cast<int>(i) % width << "," << static_cast<int>(i) / width << ": " << std::hex
                  << got[i] << " instead of " << want[i] << std::dec << ")";
        }
    }
    return count == 0 && got.size() == want.size() ? "" : std::to_string(count) + " pixels differ" + first.str();
}

// The pointer alone crossing open ground, pressed for a stretch and
// double-clicked: whatever of its glyph or marks a frame left behind shows.
std::string pointerPath() {
    std::string script = "window 8310 7290 8430 7800\n";
    for (int i = 0; i < 40; ++i) {
        const std::string at = std::to_string(900 + 90 * i) + " " + std::to_string(1200 + 20 * (i % 7));
        if (i == 12) script += "down " + at + " 1 0\n";
        script += "tick 60\nmove " + at + (i >= 12 && i < 24 ? " 1 0\n" : " 0 0\n");
        if (i == 24) script += "up " + at + " 1 0\n";
        if (i == 30) script += "down " + at + " 1 0\nup " + at + " 1 0\ndblclick\nup " + at + " 1 0\n";
    }
    return script + "tick 200\n";
}

struct InPlaceRow {
    const char* name;
    std::string script;
};

void PrintTo(const InPlaceRow& row, std::ostream* os) { *os << row.name; }

class FramesInPlace : public ::testing::TestWithParam<InPlaceRow> {};

// Played on and paused at several points, the view shows what a whole
// paint of it shows: no frame drawn in place leaves anything behind.
TEST_P(FramesInPlace, LeaveWhatAWholePaintShows) {
    const auto w = open({0, 2, false}, GetParam().script);
    const SIZE size = w->view().size();
    const std::uint64_t duration = w->player().duration();
    for (std::uint64_t stretch = 0; stretch < 6; ++stretch) {
        // 0.76 s of the recording a stretch, or until it stands: from its
        // end on, where a recording shorter than the stretches has come.
        const std::uint64_t until = std::min<std::uint64_t>((stretch + 1) * 760, duration);
        ASSERT_TRUE(pumpUntil("the player to play on",
                              [&] { return w->position().ticks >= until || !w->playback().playing(); }))
            << "to " << until << " ms, at " << w->position().ticks << " ms";
        SendMessageW(w->hwnd(), WM_CHAR, L' ', 0);  // pause
        const std::uint64_t frames = w->counters().frames;
        ASSERT_TRUE(pumpUntil("a frame after the pause, all painted",
                              [&] { return w->counters().frames > frames && paintedAll(w->hwnd()); }));
        SCOPED_TRACE("paused at " + std::to_string(w->position().ticks) + " ms");
        ASSERT_GT(w->view().paints(), 0u);
        const auto inPlace = screenOf(w->view().hwnd(), size);
        RedrawWindow(w->view().hwnd(), nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);
        const auto whole = screenOf(w->view().hwnd(), size);
        EXPECT_EQ(differences(inPlace, whole, size.cx), "");
        SendMessageW(w->hwnd(), WM_CHAR, L' ', 0);  // and on
    }
}

INSTANTIATE_TEST_SUITE_P(PlayerView, FramesInPlace,
                         ::testing::Values(InPlaceRow{"Session", testing::recordedSession()},
                                           InPlaceRow{"PointerPath", pointerPath()}),
                         [](const auto& row) { return std::string(row.param.name); });

// The recorded slider as the view draws it at a time, and where its
// trackbar's channel and thumb are.
struct SliderDrawn {
    RECT place{};
    std::vector<std::uint32_t> pixels;  // the place's pixels, top row first
    RECT channel{};
    int thumbWidth = 0;
};

SliderDrawn sliderAt(double seconds, const std::string& script) {
    const auto w = open({seconds, 1, true}, script);
    SliderDrawn out;
    out.place = w->view().sliderPlace();
    const SIZE size = w->view().size();
    const auto all = screenOf(w->view().hwnd(), size);
    for (LONG y = out.place.top; y < out.place.bottom; ++y) {
        for (LONG x = out.place.left; x < out.place.right; ++x) out.pixels.push_back(all[static_cast<std::size_t>(y * size.cx + x)]);
    }
    RECT thumb{};
    SendMessageW(w->view().sliderLook(), TBM_GETCHANNELRECT, 0, reinterpret_cast<LPARAM>(&out.channel));
    SendMessageW(w->view().sliderLook(), TBM_GETTHUMBRECT, 0, reinterpret_cast<LPARAM>(&thumb));
    out.thumbWidth = thumb.right - thumb.left;
    return out;
}

// The recorded slider's thumb is drawn where its value puts it: drawn at a
// value and at 100, the two pictures differ just about the two thumbs'
// places, each at its share of the channel.
TEST(PlayerView, DrawsTheRecordedSlidersThumbAtItsValue) {
    const std::string script =
        "window 8310 7290 8430 7800\nslider 10\ntick 1000\nslider 18\ntick 1000\nslider 55\ntick 1000\n"
        "slider 100\ntick 1000\n";
    const SliderDrawn full = sliderAt(3.5, script);
    const int width = full.place.right - full.place.left;
    ASSERT_GT(width, 0);
    ASSERT_GT(full.thumbWidth, 0);
    const auto centre = [&](int value) {
        return full.channel.left + (full.channel.right - full.channel.left) * value / 100;
    };
    for (const auto& [seconds, value] : {std::pair{0.5, 10}, std::pair{1.5, 18}, std::pair{2.5, 55}}) {
        SCOPED_TRACE("at value " + std::to_string(value));
        const SliderDrawn drawn = sliderAt(seconds, script);
        ASSERT_EQ(drawn.pixels.size(), full.pixels.size());
        // The columns where the two pictures differ.
        int nearValue = 0, nearFull = 0, elsewhere = 0;
        for (int x = 0; x < width; ++x) {
            bool differs = false;
            for (std::size_t i = static_cast<std::size_t>(x); i < drawn.pixels.size(); i += static_cast<std::size_t>(width)) {
                differs = differs || drawn.pixels[i] != full.pixels[i];
            }
            if (!differs) continue;
            if (std::abs(x - centre(value)) <= full.thumbWidth) {
                ++nearValue;
            } else if (std::abs(x - centre(100)) <= full.thumbWidth) {
                ++nearFull;
            } else {
                ++elsewhere;
            }
        }
        EXPECT_GT(nearValue, full.thumbWidth / 2) << "the thumb at " << value;
        EXPECT_GT(nearFull, full.thumbWidth / 2) << "the thumb at 100";
        EXPECT_EQ(elsewhere, 0);
    }
}

// A window to hold labels, with the system's colours for them.
class LabelHost {
public:
    LabelHost() {
        static const bool registered = [] {
            WNDCLASSEXW wc{};
            wc.cbSize = sizeof wc;
            wc.lpfnWndProc = DefWindowProcW;
            wc.hInstance = GetModuleHandleW(nullptr);
            wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
            wc.lpszClassName = L"KullerfeldLabelHost";
            return RegisterClassExW(&wc) != 0;
        }();
        (void)registered;
        hwnd_ = CreateWindowExW(0, L"KullerfeldLabelHost", L"labels", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 40, 40, 400, 160,
                                nullptr, nullptr, GetModuleHandleW(nullptr), nullptr);
        NONCLIENTMETRICSW metrics{};
        metrics.cbSize = sizeof metrics;
        SystemParametersInfoW(SPI_GETNONCLIENTMETRICS, sizeof metrics, &metrics, 0);
        font_ = CreateFontIndirectW(&metrics.lfMessageFont);
    }
    ~LabelHost() {
        DestroyWindow(hwnd_);
        DeleteObject(font_);
    }
    [[nodiscard]] HWND hwnd() const { return hwnd_; }
    HWND label(int top) const {
        HWND h = CreateWindowExW(0, WC_STATICW, L"", WS_CHILD | WS_VISIBLE | SS_RIGHT | SS_NOPREFIX, 10, top, 200, 20,
                                 hwnd_, nullptr, GetModuleHandleW(nullptr), nullptr);
        SendMessageW(h, WM_SETFONT, reinterpret_cast<WPARAM>(font_), TRUE);
        return h;
    }

private:
    HWND hwnd_ = nullptr;
    HFONT font_ = nullptr;
};

std::wstring windowTextOf(HWND h) {
    wchar_t buffer[128];
    const int n = GetWindowTextW(h, buffer, 128);
    return {buffer, static_cast<std::size_t>(n)};
}

// What the window manager holds as the window's text, without asking it.
std::wstring storedTextOf(HWND h) {
    wchar_t buffer[128];
    const int n = InternalGetWindowText(h, buffer, 128);
    return {buffer, static_cast<std::size_t>(n)};
}

// The window's texts a control is told, counted where they reach it.
LRESULT CALLBACK countSetTexts(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR, DWORD_PTR count) {
    if (message == WM_SETTEXT) ++*reinterpret_cast<int*>(count);
    return DefSubclassProc(hwnd, message, wParam, lParam);
}

// The time label draws each text as a static control shows it, changed a
// few digits or all of it, longer or shorter, and with a character its
// glyphs do not have; its window's text, what screen readers read and hear
// announced, is the spoken time alone, and is set only when that changes.
TEST(TimeLabel, DrawsEachTextAsAStaticDoesAndIsNamedTheSpokenTime) {
    const LabelHost host;
    HWND shown = host.label(10), reference = host.label(50);
    int setTexts = 0;
    // Beneath the label's own handling: it counts what the control itself is told.
    SetWindowSubclass(shown, countSetTexts, 7, reinterpret_cast<DWORD_PTR>(&setTexts));
    TimeLabel label(shown);
    ASSERT_TRUE(pumpUntil("the labels' first paint", [&] { return paintedAll(host.hwnd()); }));
    const SIZE size{200, 20};
    const struct {
        const char* name;
        std::wstring text;
        std::wstring spoken;
    } rows[] = {
        {"first", L"0:00.000 / 0:05.000", L"0:00.000 / 0:05.000"},
        {"milliseconds", L"0:00.017 / 0:05.000", L"0:00.000 / 0:05.000"},
        {"most digits", L"0:01.234 / 0:05.000", L"0:01.000 / 0:05.000"},
        {"within the second", L"0:01.567 / 0:05.000", L"0:01.000 / 0:05.000"},
        {"longer", L"10:00.000 / 10:00.000", L"10:00.000 / 10:00.000"},
        {"stood still", L"10:00.250 / 10:00.000", L"10:00.250 / 10:00.000"},
        {"shorter", L"1:00.000 / 0:05.000", L"1:00.000 / 0:05.000"},
        {"outside the glyphs", L"0:0\u00bd / 0:05", L"1:00.000 / 0:05.000"},
        {"stood still again", L"0:04.999 / 0:05.000", L"0:04.999 / 0:05.000"},
    };
    std::wstring spoken;
    int changes = 0;
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        label.setText(row.text, row.spoken);
        if (row.spoken != spoken) ++changes, spoken = row.spoken;
        SetWindowTextW(reference, row.text.c_str());
        ASSERT_TRUE(pumpUntil("both labels to paint the text", [&] { return paintedAll(host.hwnd()); }));
        EXPECT_EQ(differences(screenOf(shown, size), screenOf(reference, size), size.cx), "");
        EXPECT_EQ(label.text(), row.text);
        EXPECT_EQ(windowTextOf(shown), spoken);
        EXPECT_EQ(storedTextOf(shown), spoken);
        EXPECT_EQ(setTexts, changes);
    }
}

// A cursor's picture, laid over any colour, is what the system draws of
// the cursor there.
TEST(CursorPicture, LaidOverAColourIsTheSystemsCursorThere) {
    HDC screen = GetDC(nullptr);
    for (const PointerShape shape : {PointerShape::Default, PointerShape::SizeNESW, PointerShape::SizeNS,
                                     PointerShape::SizeNWSE, PointerShape::SizeWE, PointerShape::SizeAll}) {
        HCURSOR cursor = LoadCursorW(nullptr, cursorFor(shape));
        const CursorPicture picture(cursor);
        ASSERT_FALSE(picture.empty());
        const SIZE size{picture.size().cx + 8, picture.size().cy + 8};
        const POINT hot{4 + picture.hotSpot().x, 4 + picture.hotSpot().y};
        for (const COLORREF under : {RGB(128, 128, 128), RGB(255, 255, 0), RGB(0, 0, 255)}) {
            SCOPED_TRACE("shape " + std::to_string(static_cast<int>(shape)) + " over " + std::to_string(under));
            const auto fill = [&](HDC memory) {
                const RECT all{0, 0, size.cx, size.cy};
                SetDCBrushColor(memory, under);
                FillRect(memory, &all, static_cast<HBRUSH>(GetStockObject(DC_BRUSH)));
            };
            const auto system = pixelsDrawn(screen, size, [&](HDC memory) {
                fill(memory);
                DrawIconEx(memory, 4, 4, cursor, 0, 0, 0, nullptr, DI_NORMAL);
            });
            auto laid = pixelsDrawn(screen, size, fill);
            picture.drawOn(laid.data(), size.cx, {0, 0, size.cx, size.cy}, hot);
            EXPECT_EQ(differences(laid, system, size.cx), "");
        }
    }
    ReleaseDC(nullptr, screen);
}

}  // namespace
}  // namespace kullerfeld::win32
