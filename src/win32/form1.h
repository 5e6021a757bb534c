#pragma once

// The Kullerfeld window on Windows. It owns the driver (the playfield, its
// tick clock and the recorder), keeps the window's sizes, the trackbar and
// the pointer shape in step with it, turns window messages into handler
// calls, and paints scenes. No rule of the game lives here.
//
// Keys: the slider has them at start; Tab and Shift+Tab go between it and
// the playfield (the client area above it), where the driver turns each
// key into the pointer events a mouse would make. The playfield shows it
// has the keys with an outline and the keyboard's pointer, and tells
// screen readers what each key did.
// Ctrl+S saves the session so far and Ctrl+O opens recordings as a drop
// does, each through a dialog that leaves the game running (file_dialogs.h).
//
// A game may also go on from a point of a recording (a player's take-over):
// it starts from the state there, at the client size recorded there, with
// that recording's lines at the start of its own, and tells screen readers
// so once.
//
// Time: the ticks that have come due run before every handler and before
// every frame. While the window shows it wakes once per display frame; while
// it is minimised or hidden, once a second, painting nothing. A pointer
// event that changes the scene paints it at once (pacing/input_paints.h),
// so a drag is not a frame behind the pointer.

#include <windows.h>

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "client_accessible.h"
#include "command_line/recording.h"
#include "cursor_picture.h"
#include "first_hint.h"
#include "frame_loop.h"
#include "pacing/driver.h"
#include "pacing/input_paints.h"
#include "player/take_over.h"
#include "drawing/pixel_grid.h"
#include "drawing/scene.h"
#include "scene_painter.h"
#include "window_binding.h"

namespace kullerfeld::win32 {

// What the window has done, for tests and benchmarks: cheap counts kept
// whether or not anybody reads them.
struct Counters {
    std::uint64_t frames = 0;   // frame wake-ups while showing
    std::uint64_t idles = 0;    // wake-ups while nothing shows
    std::uint64_t wakeups = 0;  // returns from the message loop's wait
    std::uint64_t paints = 0;   // WM_PAINTs
    std::uint64_t paintsAtOnce = 0;  // pointer events painted by their handler
    std::int64_t firstPaintUnixNs = 0;
};

class Form1 {
public:
    // Whether the window starts with the first-start hint over its
    // playfield (see first_hint.h); without, it shows only the scene.
    enum class Hint : bool { None, Shown };

    // Registers the window class once and creates the window (not yet
    // shown) at the design's client size for the DPI it lands on.
    explicit Form1(HINSTANCE instance, Hint hint = Hint::Shown);
    // A game that goes on from `from`: its driver starts from the state
    // there (no load runs), the window at the client size recorded there
    // and the slider at its value, without the first-start hint. Every
    // event goes to `recording`, which is to have started with `from`'s
    // lines; the buttons held there are let go first, recorded.
    Form1(HINSTANCE instance, const player::TakeOver& from, command_line::Recording& recording);
    ~Form1();
    Form1(const Form1&) = delete;
    Form1& operator=(const Form1&) = delete;

    [[nodiscard]] HWND hwnd() const { return hwnd_; }
    [[nodiscard]] HWND slider() const { return slid_; }
    [[nodiscard]] const Playfield& playfield() const { return driver_.playfield(); }
    [[nodiscard]] std::uint64_t ticksRun() const { return driver_.ticksRun(); }
    [[nodiscard]] const drawing::Scene& shownScene() const { return shown_; }
    [[nodiscard]] const Counters& counters() const { return counters_; }
    // The first-start hint; null where the window started without it.
    [[nodiscard]] const FirstHint* hint() const { return hint_ ? &*hint_ : nullptr; }
    [[nodiscard]] double refreshHz() const { return 1e9 / static_cast<double>(loop_.period().count()); }
    [[nodiscard]] bool pacedByBlank() const { return loop_.pacedByBlank(); }

    // Whether the playfield (the client area above the slider) has the
    // keyboard focus, and what a screen reader was last told of it.
    [[nodiscard]] bool playfieldHasFocus() const { return playfieldFocus_; }
    [[nodiscard]] const std::wstring& playfieldDescription() const { return accessible_->description(); }
    // What screen readers were told as the window showed, once (a game
    // taken over says where it goes on from); empty for none.
    [[nodiscard]] const std::wstring& announcement() const { return announcement_; }

    // Every event the window runs is written to `recorder` before it runs;
    // null stops recording.
    void setRecorder(script::Recorder* recorder) { driver_.setRecorder(recorder); }
    // The same into `recording`, which Ctrl+S saves so far; null stops
    // recording, and Ctrl+S then saves nothing.
    void setRecording(command_line::Recording* recording) {
        recording_ = recording;
        setRecorder(recording ? &recording->recorder() : nullptr);
    }

    // Called when Windows ends the session: the last chance to save, since
    // the process ends without the message loop returning.
    void setOnSessionEnd(std::function<void()> onEnd) { onSessionEnd_ = std::move(onEnd); }

    // Where set, the window closed ends no message loop: `onClosed` runs
    // instead, once the window has gone (isOpen() is false by then), from
    // inside its window procedure: the Form1 may not be destroyed there.
    // Destroying a Form1 calls no `onClosed`.
    void setOnClosed(std::function<void()> onClosed) { onClosed_ = std::move(onClosed); }
    [[nodiscard]] bool isOpen() const { return hwnd_ != nullptr; }

    // Files dropped on the window, by their full names, in the order the
    // drop lists them, and those chosen to open with Ctrl+O. Neither is an
    // event of the game: nothing of it is handled or recorded, and the
    // ticks go on as before.
    using FilesDropped = std::function<void(std::vector<std::wstring> paths)>;
    void setOnFilesDropped(FilesDropped onDropped) { onFilesDropped_ = std::move(onDropped); }

    // Shows the window (the first resize handler runs then) and runs the
    // message loop until the window is closed; returns WM_QUIT's code.
    int run(int showCommand = SW_SHOWDEFAULT);

    // Shows the window without running the loop, for callers with a loop
    // of their own (tests).
    void show(int showCommand = SW_SHOWDEFAULT);

    // One pass of the loop: waits for a message or the next wake-up, then
    // serves it. False once WM_QUIT came; `quitCode` holds its code then.
    bool pumpOnce(int& quitCode);

    // Whether any of the window can be seen: visible and not minimised.
    [[nodiscard]] bool isShowing() const;

    // Pixels per inch of the window now (96 at 100 %): of the monitor it
    // was made on, and of each it is moved to since.
    [[nodiscard]] UINT dpi() const { return dpi_; }

private:
    friend class WindowBinding<Form1>;
    Form1(HINSTANCE instance, Hint hint, const Playfield* from);
    LRESULT onMessage(UINT message, WPARAM wParam, LPARAM lParam);
    void windowDestroyed();

    void handle(const script::Event& event);
    void resized();
    void readWindowSizes();
    void applyToWindow();
    void pointer(script::Event::Kind kind, std::int16_t button, WPARAM keys, LPARAM at);
    // A pointer event run as handle() does, what it changed painted at once.
    void handlePointer(const script::Event& event);
    void sliderMoved();
    bool keyDown(WPARAM key);
    void save();
    void focusGained();
    void focusLost(HWND to);
    void invalidateOutline();
    void showKeyboardPointer();
    void paintOver(std::uint32_t* pixels, int stride, const RECT& area) const;
    [[nodiscard]] RECT outlineArea() const;
    void filesDropped(HDROP drop);
    void frame();
    void settleIn();
    void wakeSoon();
    // `next` is shown from now on; `area` gets each place that changed, old
    // and new together, in the window's pixels.
    void forEachChange(const drawing::Scene& next, const std::function<void(const RECT&)>& area);
    void repaintChanges(const drawing::Scene& next);
    // What changed from the shown scene to `next`, painted now.
    void paintAtOnce(const drawing::Scene& next);
    void paint();
    void showPointerShape();
    [[nodiscard]] float twipsPerPixel() const;
    [[nodiscard]] pacing::Nanoseconds now() const;

    HWND hwnd_ = nullptr;
    HWND slid_ = nullptr;
    pacing::Driver driver_;
    command_line::Recording* recording_ = nullptr;
    FrameLoop& loop_ = FrameLoop::ofThisThread();
    FrameLoop::Client client_;
    ScenePainter painter_;
    drawing::Scene shown_;
    pacing::InputPaints inputPaints_;
    PointerShape shownPointer_;
    std::optional<ClientAccessible> accessible_;  // the playfield as screen readers see it
    std::optional<FirstHint> hint_;
    CursorPictures cursors_;
    // The keyboard's pointer as drawn while the playfield has the focus:
    // where (device pixels), in which shape, and the pixels its picture
    // covers (empty while none is drawn).
    POINT keyPointerAt_{};
    PointerShape keyPointerShape_ = PointerShape::Default;
    RECT keyPointerShown_{};
    bool keysToPlayfield_ = false;  // where the focus goes when the window is active: the slider or the playfield
    bool playfieldFocus_ = false;   // the playfield has the focus now
    UINT dpi_ = USER_DEFAULT_SCREEN_DPI;
    drawing::PixelRect placedSlider_{0, 0, -1, -1};  // none yet
    Counters counters_;
    std::function<void()> onSessionEnd_;
    std::function<void()> onClosed_;
    std::wstring announcement_;  // to tell at the first show
    HWND announced_ = nullptr;   // the note screen readers were alerted to
    FilesDropped onFilesDropped_;
    bool quitOnDestroy_ = true;
    bool settledIn_ = false;  // after the first paint
    bool started_ = false;   // the first resize handler has run
    bool idle_ = true;       // waking once a second, or not yet at all
    bool lastMoveKnown_ = false;
    script::Event lastMove_;
};

}  // namespace kullerfeld::win32
