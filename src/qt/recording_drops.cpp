/*
 * Turns drags, drops and chosen files into player windows beside the game. A drop is reduced by
 * localFiles to path bytes, and a choice in the dialog arrives as bytes too; both then go through
 * openFiles, which has open load each script and show its player, and hands the collected failures
 * to complaint_. The list of players holds guarded pointers, because a player deletes itself when
 * the user closes it: an entry can turn null at any time and is checked before use.
 */
#include "recording_drops.h"

#include <QDropEvent>
#include <QFile>
#include <QMessageBox>
#include <QMimeData>
#include <QScreen>
#include <QUrl>
#include <algorithm>

#include "argument_bytes.h"
#include "player/dropped_recordings.h"
#include "player_window.h"
#include "recording_dialogs.h"
#include "script_file.h"

namespace kullerfeld::qt {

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
    // The players are created without a parent, so Qt would not delete them with the game. Their
    // open callbacks also hold `this`, which must not be outlived. Deleting a null entry does
    // nothing.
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
    // An ignored enter makes Qt withhold the moves and the drop that would follow, so a drag
    // without local files is turned away here.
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
    openFiles(files);
}

void RecordingDrops::chooseAndOpen(QWidget* window) {
    chooseRecordings(window, [this](const std::vector<std::string>& files) { openFiles(files); });
}

void RecordingDrops::openFiles(const std::vector<std::string>& files) {
    std::vector<std::string> names;
    // Kept in step with `files`: the index that openDropped passes back picks the path at the same
    // place. The callback refers to `files` directly and must not be kept beyond this call.
    for (const std::string& path : files) names.push_back(displayedFileName(path).toStdString());
    const std::string told = player::openDropped(names, [&](std::size_t i) { return open(files[i]); });
    if (!told.empty()) complaint_(QString::fromUtf8(told));
}

std::string RecordingDrops::open(const std::string& path) {
    LoadedScript script = loadScriptFile(path);
    if (!script.player) return script.error;
    auto* player = new PlayerWindow(std::move(*script.player), displayedFileName(path), PlayerOptions{});
    player->setAttribute(Qt::WA_DeleteOnClose);
    player->setRecordingPath(QFile::decodeName(path.c_str()));
    // Ctrl+O in the player opens more beside the same game.
    player->setOpen([this, player] { chooseAndOpen(player); });
    // Placed before it joins the list, so that the count of open players leaves it out: the first
    // gets 0, the third beside two others gets 2.
    placeBesideGame(player);
    players_.removeAll(nullptr);
    players_.append(player);
    player->show();
    return {};
}

void RecordingDrops::placeBesideGame(QWidget* window) const {
    // Logical pixels throughout, as Qt places windows.
    const auto onScreen = [](const QRect& r) {
        // QRect's right() and bottom() are the last pixels inside, ScreenRect's edges lie one past
        // them: left 100 and width 640 give right() 739, passed on as 740.
        return player::ScreenRect{r.left(), r.top(), r.right() + 1, r.bottom() + 1};
    };
    constexpr player::ScreenRect Anywhere{-(1 << 20), -(1 << 20), 1 << 20, 1 << 20};  // no screen to keep it on
    const QScreen* screen = game_->screen();
    const int open = static_cast<int>(std::count_if(players_.begin(), players_.end(),
                                                    [](const QPointer<PlayerWindow>& p) { return !p.isNull(); }));
    const player::ScreenPoint at =
        player::besideGame(onScreen(game_->frameGeometry()), window->width(), window->height(),
                           screen ? onScreen(screen->availableGeometry()) : Anywhere, open, 1.0);
    window->move(at.x, at.y);
}

void RecordingDrops::closePlayers() {
    // close() leaves the deletion to the event loop, so the list does not change under this loop,
    // and players() may still return a closed window until then.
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

}  // namespace kullerfeld::qt
