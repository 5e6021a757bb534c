#pragma once

// The player: a recording shown as it happened, with a transport bar below
// it (play and pause, the position to drag, the time, the speed and the
// closing check) and the keys of a media player. What each of them does
// is the player session's to decide (player/session.h); the window hands
// it the events and shows the frame and the bar it holds. It wakes once
// per display frame while playing, at most once a second while paused,
// and paints nothing while nothing of it shows.

#include <QList>
#include <QMargins>
#include <QPointer>
#include <QWidget>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "clock.h"
#include "frame_source.h"
#include "pacing/frame_clock.h"
#include "player/session.h"
#include "player/start.h"

class QLabel;
class QPushButton;
class QSlider;
class QToolButton;

namespace kullerfeld::qt {

class Form1;
class PaintAtOnce;
class PlayerExport;
class PlayerView;
class TimeDisplay;
class TransportLayout;

// The name the drops give their players' start by.
using PlayerOptions = player::PlayerStart;

class PlayerWindow final : public QWidget {
    Q_OBJECT
public:
    PlayerWindow(player::Player player, const QString& fileName, const player::PlayerStart& start,
                 const MonotonicClock* clock = nullptr, FrameSource* frames = nullptr, QWidget* parent = nullptr);
    ~PlayerWindow() override;

    // What Ctrl+O does in the window: asks for recordings and opens them;
    // nothing until it is given.
    void setOpen(std::function<void()> open) { open_ = std::move(open); }
    // The recording's file, whose name and folder an export is offered
    // under; until it is given, the documents folder and the window's name.
    void setRecordingPath(const QString& path) { recordingPath_ = path; }

    [[nodiscard]] player::Player& player() { return session_.player(); }
    [[nodiscard]] const player::Playback& playback() const { return session_.playback(); }
    [[nodiscard]] player::Position position() const { return session_.position(); }
    [[nodiscard]] const player::Session& session() const { return session_; }
    [[nodiscard]] PlayerView* view() const { return view_; }
    [[nodiscard]] QString timeText() const;
    [[nodiscard]] QString verdictText() const;
    [[nodiscard]] QString speedText() const;
    // The live games taken over from this player (T, or the bar's button)
    // and still open. Each is a window of its own, which lives until it is
    // closed, whether the player is open or not.
    [[nodiscard]] QList<Form1*> liveGames() const;
#if KULLERFELD_ENCODING
    // The exports of this player still running (Ctrl+E, Shift+Ctrl+E or
    // the bar's button), each with its progress over the window; closing
    // the window cancels them.
    [[nodiscard]] QList<PlayerExport*> exports() const;
#endif

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void changeEvent(QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void moveEvent(QMoveEvent* event) override;

private:
    void frame();
    void wakeSoon();
    // What a call of the session did, shown: the view where it moved (with
    // the bar's time, painted at once), the bar in any case.
    void showOutcome(const player::Outcome& outcome);
    // A live game that goes on from the point shown, in a game window of
    // its own; the player stays as it is, paused there.
    void openLiveGame();
    // Asks where to export the recording, from the start or from the time
    // shown now, and exports it there as the player plays on.
    void exportRecording(bool fromTimeShown);
    // The bar's controls as the session says; the time painted through
    // `atOnce` where one is given.
    void showBar(PaintAtOnce* atOnce = nullptr);
    // Everything drawn smaller where the recording does not fit the room
    // the screen leaves; the window sized anew where that changed.
    void fitToScreen();
    // The window at least as high as the view and the bar at its width.
    void keepBarBelowView();
    [[nodiscard]] QMargins frameMargins() const;
    [[nodiscard]] bool isShowing() const;
    [[nodiscard]] Nanoseconds now() const { return clock_->now(); }

    const MonotonicClock* givenClock_;  // a test's, which the games it opens run on too
    std::unique_ptr<MonotonicClock> ownClock_;
    const MonotonicClock* clock_;
    std::unique_ptr<FrameSource> ownFrames_;
    FrameSource* frames_;
    player::Session session_;
    QString fileName_;  // as the title names the recording
    std::function<void()> open_;
    pacing::FrameClock frameClock_;
    std::optional<bool> shownPlaying_;
    std::string spokenShown_;  // the bar's texts as last shown, which change far less often than frames come
    std::string speedShown_;  // what the play button shows
    std::optional<QMargins> fittedFor_;  // the window frame the shrink was chosen for
    PlayerView* view_ = nullptr;
    QToolButton* play_ = nullptr;
    QSlider* seekBar_ = nullptr;
    TimeDisplay* time_ = nullptr;
    QLabel* speed_ = nullptr;
    QLabel* verdict_ = nullptr;
    QPushButton* takeOver_ = nullptr;
    QPushButton* export_ = nullptr;
    QString recordingPath_;
#if KULLERFELD_ENCODING
    std::vector<std::unique_ptr<PlayerExport>> exports_;
#endif
    QList<QPointer<Form1>> games_;
    QWidget* bar_ = nullptr;
    TransportLayout* barLayout_ = nullptr;
};

}  // namespace kullerfeld::qt
