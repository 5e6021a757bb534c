#pragma once

// The player: a recording shown as it happened, with a transport bar below
// it (play and pause, the position to drag, the time, the speed and the
// closing check) and the keys of a media player. It wakes once per display
// frame while playing, at most once a second while paused, and paints
// nothing while nothing of it shows.

#include <QWidget>
#include <memory>
#include <optional>

#include "clock.h"
#include "frame_source.h"
#include "pacing/frame_clock.h"
#include "player/playback.h"
#include "player/player.h"
#include "player/start.h"

class QLabel;
class QSlider;
class QToolButton;

namespace kullerfeld::qt {

class PaintAtOnce;
class PlayerView;
class TimeDisplay;

// The name the drops give their players' start by.
using PlayerOptions = player::PlayerStart;

class PlayerWindow final : public QWidget {
    Q_OBJECT
public:
    PlayerWindow(player::Player player, const QString& fileName, const player::PlayerStart& start,
                 const MonotonicClock* clock = nullptr, FrameSource* frames = nullptr, QWidget* parent = nullptr);
    ~PlayerWindow() override;

    [[nodiscard]] player::Player& player() { return player_; }
    [[nodiscard]] const player::Playback& playback() const { return playback_; }
    [[nodiscard]] player::Position position() const { return position_; }
    [[nodiscard]] PlayerView* view() const { return view_; }
    [[nodiscard]] QString timeText() const;
    [[nodiscard]] QString verdictText() const;
    [[nodiscard]] QString speedText() const;

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void changeEvent(QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void frame();
    void wakeSoon();
    void seek(std::uint64_t time);
    void goTo(player::Position at);
    // The bar's controls at the position; the time painted through
    // `atOnce` where one is given.
    void showPosition(PaintAtOnce* atOnce = nullptr);
    void setBarMargins();
    [[nodiscard]] bool isShowing() const;
    [[nodiscard]] Nanoseconds now() const { return clock_->now(); }

    player::Player player_;
    player::Playback playback_;
    player::Position position_;
    std::unique_ptr<MonotonicClock> ownClock_;
    const MonotonicClock* clock_;
    std::unique_ptr<FrameSource> ownFrames_;
    FrameSource* frames_;
    pacing::FrameClock frameClock_;
    QString ofDuration_;  // " / m:ss.mmm", the end of the time shown
    std::optional<bool> shownPlaying_;  // what the play button shows
    PlayerView* view_ = nullptr;
    QToolButton* play_ = nullptr;
    QSlider* seekBar_ = nullptr;
    TimeDisplay* time_ = nullptr;
    QLabel* speed_ = nullptr;
    QLabel* verdict_ = nullptr;
    QWidget* bar_ = nullptr;
};

}  // namespace kullerfeld::qt
