#pragma once

// The Kullerfeld window. It owns the Playfield, keeps the window's sizes,
// the slider and the pointer shape in step with it, turns Qt's events into
// handler calls, and paints. No rule of the game lives here.
//
// Time: the ticks that have come due on the clock run before every handler
// and before every frame, so the playfield is always the one of this moment
// and nothing needs to wake the window between frames. While it is shown the
// window wakes once per display frame and paints what changed then and
// there, into its backing store and out to the screen; while nothing of it
// is shown, once a second. A pointer event that changes the scene paints it
// at once the same way (pacing/input_paints.h), so a drag is not a frame
// behind the pointer.

#include <QPointer>
#include <QRect>
#include <QRegion>
#include <QWidget>
#include <memory>
#include <string>

#include "clock.h"
#include "frame_source.h"
#include "pacing/driver.h"
#include "pacing/frame_clock.h"
#include "pacing/input_paints.h"
#include "ball_picture.h"
#include "drawing/scene.h"
#include "pointer_pictures.h"

namespace kullerfeld::command_line {
class Recording;
}

namespace kullerfeld::player {
struct TakeOver;
}

namespace kullerfeld::qt {

class FirstHint;
class PlayfieldFocus;
class RecordingDrops;
class SpeedSlider;

class Form1 final : public QWidget {
    Q_OBJECT
public:
    // Whether the window starts with the first-start hint over its
    // playfield (see first_hint.h); without, it shows only the scene.
    enum class Hint : bool { None, Shown };

    // The clock and the frame source are the real ones unless a test hands
    // in its own; they must outlive the window.
    explicit Form1(const MonotonicClock* clock = nullptr, FrameSource* frames = nullptr, QWidget* parent = nullptr,
                   Hint hint = Hint::Shown);
    // A live game that goes on from a recording at the point `from` was
    // taken at: its state, its client size and slider as recorded, the
    // buttons held there let go first, and no first-start hint (it is no
    // first start). The window owns `recording`, which must go on from
    // `from` (Recording::GoingOn); without one it keeps its session in
    // memory, for Ctrl+S. Closing the window ends the recording.
    explicit Form1(const player::TakeOver& from, std::unique_ptr<command_line::Recording> recording = nullptr,
                   const MonotonicClock* clock = nullptr, FrameSource* frames = nullptr, QWidget* parent = nullptr);

    // From now on every event the window runs is written to `recorder`
    // before it runs; null stops recording. It must outlive the window or
    // be taken away first.
    void setRecorder(script::Recorder* recorder) { driver_.setRecorder(recorder); }
    // The same with the session's recording, which Ctrl+S saves so far;
    // without one Ctrl+S saves nothing.
    void setRecording(command_line::Recording* recording);
    ~Form1() override;

    // The recording the window is given or owns; null where it has none.
    [[nodiscard]] command_line::Recording* recording() const { return recording_; }

    [[nodiscard]] const Playfield& playfield() const { return driver_.playfield(); }
    [[nodiscard]] SpeedSlider* slider() const { return slid_; }
    // The playfield as the keyboard and screen readers reach it.
    [[nodiscard]] PlayfieldFocus* playfieldFocus() const { return field_; }
    // Recordings dropped on the window, and the players they opened.
    [[nodiscard]] RecordingDrops* drops() const { return drops_; }
    // The first-start hint; null where the window started without it.
    [[nodiscard]] const FirstHint* hint() const { return hint_; }

    // What the screen shows: the scene of the last frame. Every paint draws
    // exactly this.
    [[nodiscard]] const drawing::Scene& shownScene() const { return shown_; }

    // How many ticks have run since the window was made.
    [[nodiscard]] std::uint64_t ticksRun() const { return driver_.ticksRun(); }

    // Whether any of the window can be seen: shown, not minimised, exposed.
    [[nodiscard]] bool isShowing() const;

signals:
    // Every paint of the window's own pixels, `region` in its pixels:
    // those Qt asks for and those a frame paints at once.
    void painted(const QRegion& region);

protected:
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    Form1(pacing::Driver driver, const MonotonicClock* clock, FrameSource* frames, QWidget* parent, Hint hint);

    // Runs one handler's event: the sizes go in, the ticks due run, the
    // event runs, the slider and pointer shape come out.
    void handle(const script::Event& event);
    // The same for a pointer event, painting at once what it changed.
    void handlePointer(const script::Event& event);
    // The same for the resize handler, with the sizes just read.
    void resized();

    // One wake-up of the frame source: the ticks due, then a new scene and
    // a repaint of what changed in it, or, while nothing shows, only the ticks.
    void frame();
    void wakeSoon();

    // A key, run as the pointer events it makes where it is one of the
    // playfield's; false where it is not.
    bool keyPressed(keyboard::KeyCode key, unsigned modifiers);
    void showHelp();
    // Ctrl+S: the session up to this moment, the ticks due included, saved
    // where the user says.
    void saveSession();
    // The keyboard pointer as the frame shows it: where and how, while the
    // playfield has the focus; returns its old and new places when either
    // changes, for the frame to paint.
    QRegion followKeyboardPointer();
    [[nodiscard]] QRect keyboardPointerArea() const;
    // The focus outline and the keyboard pointer, over the scene.
    void paintFocus(QPainter& painter, const QRect& area);

    void readWindowSizes();
    void applyToWidgets();
    void followScreen();
    // The pixels where `next` differs from the scene shown; it is shown
    // from now on.
    QRegion changesTo(const drawing::Scene& next);
    // Paints `changed` at once where nothing lies over it, the rest through
    // Qt's paint.
    void showChanges(const QRegion& changed);
    // The scene shown, clipped to each part of `region` in turn: the ball
    // and the keys' pointer may lie far apart, and the box around both
    // would be most of the window.
    void paintParts(QPainter& painter, const QRegion& region);

    pacing::Driver driver_;
    SpeedSlider* slid_ = nullptr;
    PlayfieldFocus* field_ = nullptr;
    PointerPictures pointers_;
    BallPicture ball_;
    bool keyboardPointerShown_ = false;
    keyboard::PointerPlace keyboardPointerAt_;
    PointerLook keyboardPointerLook_;
    RecordingDrops* drops_ = nullptr;
    FirstHint* hint_ = nullptr;
    command_line::Recording* recording_ = nullptr;
    std::unique_ptr<command_line::Recording> ownRecording_;  // a game taken over keeps its own
    std::string announcement_;  // told screen readers once the window shows
    std::unique_ptr<MonotonicClock> ownClock_;
    const MonotonicClock* clock_;
    std::unique_ptr<FrameSource> ownFrames_;
    FrameSource* frames_;
    pacing::FrameClock frameClock_;
    pacing::InputPaints inputPaints_;
    bool idle_ = true;  // waking once a second, or not yet at all
    bool followingScreen_ = false;
    drawing::Scene shown_;
    PointerShape shownPointer_;
};

}  // namespace kullerfeld::qt
