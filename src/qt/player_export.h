#pragma once

// A player's recording exported while the player plays on. The frames are
// drawn on the window's thread, where widgets paint, a few at a time from a
// zero timer so that the player's own frames keep coming between them; a
// thread of the export's own hands them to the writer through a queue of a
// few frames, so that the frames' memory stays that of a few, however fast
// the drawing and however slow the encoder. A small dialog over the player
// shows the progress, with Cancel. Cancelled, ended with its window or
// failed, it leaves no file; a failure is told in a message box over the
// player.

#include <QDialog>
#include <QImage>
#include <QObject>
#include <QPointer>
#include <QString>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>

#include "encoding/video_writer.h"
#include "player/export_plan.h"

class QLabel;
class QProgressBar;
class QTimer;
class QWidget;

namespace kullerfeld::player {
class Player;
}

namespace kullerfeld::qt {

class ExportFrames;

class PlayerExport final : public QObject {
    Q_OBJECT
public:
    // The frames the writer holds at most besides the one it writes.
    static constexpr std::size_t QueuedFrames = 4;

    // Starts exporting `plan` of `player` to `path` over `window`, or tells
    // why it cannot (the file cannot be made) and returns none. `player`
    // must outlive the export: its window ends it first.
    [[nodiscard]] static std::unique_ptr<PlayerExport> start(QWidget* window, player::Player& player,
                                                             const player::FramePlan& plan,
                                                             player::ExportFormat format, const QString& path);
    ~PlayerExport() override;  // cancels it where it has not ended

    // Stops it, leaving no file.
    void cancel();
    [[nodiscard]] bool running() const { return !ended_; }
    [[nodiscard]] QDialog* progress() const { return progress_; }

signals:
    // Once, however it ended: with the file in place, or not.
    void ended(bool written);

private:
    PlayerExport(QWidget* window, std::unique_ptr<ExportFrames> frames, std::unique_ptr<encoding::VideoWriter> writer,
                 const QString& path);
    // Draws frames while the queue has room and the slice lasts.
    void drawSome();
    // The writer's thread: frames written in order, then the file finished.
    void write();
    // On the window's thread, once the writer's thread has ended.
    void end();
    void showProgress();
    void closeProgress();
    void stopWriting();

    QPointer<QWidget> window_;
    std::unique_ptr<ExportFrames> frames_;
    std::unique_ptr<encoding::VideoWriter> writer_;
    QString path_;
    std::uint64_t count_ = 0;
    std::uint64_t drawn_ = 0;
    QTimer* slices_ = nullptr;
    QTimer* shown_ = nullptr;  // the progress, redrawn a few times a second
    QPointer<QDialog> progress_;
    QProgressBar* bar_ = nullptr;
    QLabel* line_ = nullptr;
    std::chrono::steady_clock::time_point started_;
    bool ended_ = false;

    // Shared with the writer's thread, under `mutex_`.
    std::mutex mutex_;
    std::condition_variable changed_;
    std::deque<std::pair<std::uint64_t, QImage>> queue_;
    bool stop_ = false;
    bool allDrawn_ = false;
    std::optional<encoding::WriteFailure> failure_;
    bool finished_ = false;
    std::atomic<std::uint64_t> written_{0};
    std::thread thread_;
};

}  // namespace kullerfeld::qt
