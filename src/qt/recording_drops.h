#pragma once

// Recordings dropped on the game window, or chosen to open (Ctrl+O in it or
// in a player it opened), as player::openDropped decides: each local file
// opens a player window of its own beside the game (the player of --play,
// from the start at speed 1); those that do not play are told together in
// one message box. The game runs on meanwhile: a drag over it and a drop
// are not pointer events, and none of them reaches the game or its
// recording.

#include <QList>
#include <QObject>
#include <QPointer>
#include <functional>
#include <string>
#include <vector>

class QDragEnterEvent;
class QDragMoveEvent;
class QDropEvent;
class QMimeData;
class QWidget;

namespace kullerfeld::qt {

class PlayerWindow;

class RecordingDrops final : public QObject {
    Q_OBJECT
public:
    // How the files that do not play are told, once a drop; by default a
    // message box over the game that does not stop it.
    using Complaint = std::function<void(const QString& message)>;

    explicit RecordingDrops(QWidget* game);
    ~RecordingDrops() override;  // with the players still open

    void enter(QDragEnterEvent* event);
    void move(QDragMoveEvent* event);
    void drop(QDropEvent* event);

    // Asks over `window` which recordings to open, and opens them as a
    // drop of them would.
    void chooseAndOpen(QWidget* window);
    // Opens each of `files` (the bytes of their names) as a drop does.
    void openFiles(const std::vector<std::string>& files);

    // The game closes: so do the players it opened.
    void closePlayers();

    [[nodiscard]] QList<PlayerWindow*> players() const;
    void setComplaint(Complaint complaint) { complaint_ = std::move(complaint); }

    // The files a drop carries, as the bytes of their names.
    [[nodiscard]] static std::vector<std::string> localFiles(const QMimeData* data);

private:
    // Empty where its player opened, else the replay tool's message.
    std::string open(const std::string& path);
    void placeBesideGame(QWidget* window) const;

    QWidget* game_;
    QList<QPointer<PlayerWindow>> players_;
    Complaint complaint_;
};

}  // namespace kullerfeld::qt
