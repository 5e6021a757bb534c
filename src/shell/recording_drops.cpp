#include "recording_drops.h"

#include <QDropEvent>
#include <QMessageBox>
#include <QMimeData>
#include <QScreen>
#include <QUrl>
#include <algorithm>

#include "argument_bytes.h"
#include "player_window.h"
#include "script_file.h"

namespace kullerfeld::shell {

namespace {

void showMessageBox(QWidget* game, const QString& message) {
    // Not modal: the game goes on, and the drop that caused it is over.
    auto* box = new QMessageBox(QMessageBox::Warning, QStringLiteral("Kullerfeld"), message, QMessageBox::Ok, game);
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->setWindowModality(Qt::NonModal);
    box->show();
}

}  // namespace

RecordingDrops::RecordingDrops(QWidget* game)
    : QObject(game), game_(game), complaint_([game](const QString& message) { showMessageBox(game, message); }) {}

RecordingDrops::~RecordingDrops() {
    for (const QPointer<PlayerWindow>& player : players_) delete player.data();
}

std::vector<std::string> RecordingDrops::localFiles(const QMimeData* data) {
    std::vector<std::string> files;
    if (!data || !data->hasUrls()) return files;
    for (const QUrl& url : data->urls()) {
        if (!url.isLocalFile()) continue;
        if (!url.host().isEmpty() && url.host() != QLatin1String("localhost")) continue;
        // The path as the URL spells it, percent escapes and all, then
        // unescaped into bytes: a name that is not UTF-8 stays the very
        // name, where the decoded path would have lost its stray bytes.
        const QByteArray path = QByteArray::fromPercentEncoding(url.path(QUrl::FullyEncoded).toLatin1());
        if (!path.isEmpty()) files.push_back(path.toStdString());
    }
    return files;
}

void RecordingDrops::enter(QDragEnterEvent* event) {
    if (localFiles(event->mimeData()).empty()) {
        event->ignore();
        return;
    }
    event->acceptProposedAction();
}

void RecordingDrops::move(QDragMoveEvent* event) {
    // Anywhere on the window, the slider included, takes the files.
    if (localFiles(event->mimeData()).empty()) {
        event->ignore();
        return;
    }
    event->acceptProposedAction();
}

void RecordingDrops::drop(QDropEvent* event) {
    const std::vector<std::string> files = localFiles(event->mimeData());
    if (files.empty()) {
        event->ignore();
        return;
    }
    event->acceptProposedAction();
    for (const std::string& path : files) open(path);
}

void RecordingDrops::open(const std::string& path) {
    LoadedScript script = loadScriptFile(path);
    if (!script.player) {
        complaint_(QString::fromLocal8Bit(script.error).trimmed());
        return;
    }
    auto* player = new PlayerWindow(std::move(*script.player), displayedFileName(path), PlayerOptions{});
    player->setAttribute(Qt::WA_DeleteOnClose);
    placeBesideGame(player);
    players_.removeAll(nullptr);
    players_.append(player);
    player->show();
}

void RecordingDrops::placeBesideGame(QWidget* player) const {
    // To the right of the game, or to its left where the right has no
    // room; each further player a step down and across from the last.
    const QRect game = game_->frameGeometry();
    const int step = 24 * static_cast<int>(std::count_if(players_.begin(), players_.end(),
                                                          [](const QPointer<PlayerWindow>& p) { return !p.isNull(); }));
    QPoint at(game.right() + 1 + step, game.top() + step);
    if (const QScreen* screen = game_->screen()) {
        const QRect room = screen->availableGeometry();
        if (at.x() + player->width() > room.right() && game.left() - player->width() - step >= room.left()) {
            at.setX(game.left() - player->width() - step);
        }
        at.setX(std::clamp(at.x(), room.left(), std::max(room.left(), room.right() - player->width())));
        at.setY(std::clamp(at.y(), room.top(), std::max(room.top(), room.bottom() - player->height())));
    }
    player->move(at);
}

void RecordingDrops::closePlayers() {
    for (const QPointer<PlayerWindow>& player : players_) {
        if (player) player->close();
    }
}

QList<PlayerWindow*> RecordingDrops::players() const {
    QList<PlayerWindow*> open;
    for (const QPointer<PlayerWindow>& player : players_) {
        if (player) open.append(player.data());
    }
    return open;
}

}  // namespace kullerfeld::shell
