#pragma once

// What the Win32 game window's in-process tests share: the window shown
// with a recorder on it, this thread's loop served until the window has
// settled in, its recording replayed, and pointer messages in pixels of
// 96 DPI.

#include <gtest/gtest.h>
#include <windows.h>

#include <cstdint>
#include <sstream>
#include <string>
#include <vector>

#include "form1.h"
#include "message_pump.h"
#include "script/memory_sink.h"
#include "script/recorder.h"
#include "script/script.h"

namespace kullerfeld::win32 {

using kullerfeld::script::MemorySink;

// The recorded lines of one kind (their first word), in order.
inline std::vector<std::string> linesOf(const std::string& text, const std::vector<std::string>& kinds) {
    std::vector<std::string> out;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) {
        const std::string first = line.substr(0, line.find(' '));
        for (const auto& kind : kinds) {
            if (first == kind) out.push_back(line);
        }
    }
    return out;
}

// Serves the loop until `window`, shown, has painted all it shows and run
// a frame since its first paint, which settles it in (the slider's name
// for screen readers, the display's rate).
inline ::testing::AssertionResult settledIn(const Form1& window) {
    std::uint64_t framesAtPaint = 0;
    bool painted = false;
    return pumpUntil("the game window's first paint and a frame after it", [&] {
        if (!painted) {
            painted = window.counters().paints > 0 && paintedAll(window.hwnd());
            framesAtPaint = window.counters().frames;
            return false;
        }
        return window.counters().frames > framesAtPaint && paintedAll(window.hwnd());
    });
}

// A file of `text`, made or replaced.
inline void writeFile(const std::wstring& path, const std::string& text) {
    HANDLE file = CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE(file, INVALID_HANDLE_VALUE);
    DWORD written = 0;
    WriteFile(file, text.data(), static_cast<DWORD>(text.size()), &written, nullptr);
    CloseHandle(file);
}

// The whole recording replays to the end, its closing check included, and
// to `state`.
inline void expectReplayOf(const std::string& recording, const Playfield& state) {
    replay::Session session;
    std::istringstream in(recording);
    std::ostringstream out, err;
    std::uint64_t number = 1;
    for (std::string line; std::getline(in, line); ++number) {
        ASSERT_EQ(session.line(line, number, out, err), replay::Completed) << err.str();
    }
    EXPECT_EQ(session.state(), state);
}

class Window : public ::testing::Test {
protected:
    void SetUp() override {
        // The real pointer away from the window: only the moves a test sends
        // reach it.
        SetCursorPos(2000, 2000);
        form.setRecorder(&recorder);
        form.show(SW_SHOWNORMAL);
        SetForegroundWindow(form.hwnd());
        ASSERT_TRUE(settledIn(form));
        settled_ = recorded().size();
    }
    void TearDown() override { form.setRecorder(nullptr); }

    // Serves the loop until the window has painted all it shows: its
    // pixels on the screen are those of its shown scene.
    ::testing::AssertionResult painted() {
        return pumpUntil("the game window to paint all it shows",
                         [&] { return form.counters().paints > 0 && paintedAll(form.hwnd()); });
    }
    // Everything recorded, from the start.
    std::string recorded() {
        recorder.flush();
        return sink.text;
    }
    // What the test sent: the recording since the window settled (a move
    // of the real pointer may come while it appears).
    std::string sent() { return recorded().substr(settled_); }
    // The recording so far replays to the window's very state.
    void expectReplayMatches() { expectReplayOf(recorded(), form.playfield()); }
    // A pointer message at (x, y) in pixels of 96 DPI, which are 15 twips
    // at any DPI: the window gets them in its own device pixels.
    LRESULT send(UINT message, WPARAM wParam, int x, int y) { return sendTo(form, message, wParam, x, y); }
    static LRESULT sendTo(Form1& window, UINT message, WPARAM wParam, int x, int y) {
        const int dpi = static_cast<int>(window.dpi());
        const int dx = x * dpi / 96, dy = y * dpi / 96;
        return SendMessageW(window.hwnd(), message, wParam, MAKELPARAM(dx & 0xFFFF, dy & 0xFFFF));
    }

    MemorySink sink;
    script::Recorder recorder{sink};
    std::size_t settled_ = 0;
    Form1 form{GetModuleHandleW(nullptr)};
};

}  // namespace kullerfeld::win32
