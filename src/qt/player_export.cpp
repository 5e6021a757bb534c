/*
 * Runs an export across two threads. The window's thread draws frames into a bounded queue from a
 * timer, and a second thread takes them out in order and encodes them; mutex_ guards the queue and
 * its flags, while written_ is atomic so that the progress is read without the lock. A full queue
 * stops the drawing timer, and each frame taken posts a call that can start it again. The export
 * ends in end(), posted by the writer's thread, or in cancel(); whichever runs first sets ended_,
 * and the other then does nothing. Both join the thread before they touch writer_.
 */
#include "player_export.h"

#include <QDialog>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QMessageBox>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

#include "command_line/messages.h"
#include "export_frames.h"

namespace kullerfeld::qt {

namespace {

using namespace std::chrono_literals;

// How long one slice of drawing may hold the window's thread: well within
// a display frame, so that the player's next one comes in time.
constexpr auto Slice = 6ms;

// Trailing newlines suit a terminal but would leave blank lines in a message box: "a\n\n" becomes
// "a".
QString told(const command_line::Said& said) {
    QString text = QString::fromStdString(said.text);
    while (text.endsWith(QLatin1Char('\n'))) text.chop(1);
    return text;
}

// For messages only, as UTF-8; the file itself is opened under QFile::encodeName's bytes.
std::string named(const QString& path) { return QDir::toNativeSeparators(path).toStdString(); }

void tell(QWidget* window, const QString& message) {
    // Not modal: the player goes on, whatever became of the export.
    auto* box = new QMessageBox(QMessageBox::Warning, QStringLiteral("Kullerfeld"), message, QMessageBox::Ok, window);
    box->setObjectName(QStringLiteral("ExportFailed"));
    // Nobody keeps a pointer to the box, so it deletes itself when closed.
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->setWindowModality(Qt::NonModal);
    box->show();
}

}  // namespace

std::unique_ptr<PlayerExport> PlayerExport::start(QWidget* window, player::Player& player,
                                                  const player::FramePlan& plan, player::ExportFormat format,
                                                  const QString& path) {
    auto frames = std::make_unique<ExportFrames>(player, plan);
    const QSize size = frames->size();
    auto opened = encoding::VideoWriter::open(QFile::encodeName(path).toStdString(),
                                              {format, size.width(), size.height(), plan.rate});
    if (const auto* failure = std::get_if<encoding::WriteFailure>(&opened)) {
        tell(window, told(failure->unwritable ? command_line::cannotCreate(named(path), failure->why)
                                              : command_line::notWrittenWhole(named(path), failure->why)));
        return nullptr;
    }
    // The constructor is private, which std::make_unique could not reach.
    return std::unique_ptr<PlayerExport>(
        new PlayerExport(window, std::move(frames), std::move(std::get<0>(opened)), path));
}

PlayerExport::PlayerExport(QWidget* window, std::unique_ptr<ExportFrames> frames,
                           std::unique_ptr<encoding::VideoWriter> writer, const QString& path)
    : window_(window),
      frames_(std::move(frames)),
      writer_(std::move(writer)),
      path_(path),
      count_(frames_->plan().count()),
      started_(std::chrono::steady_clock::now()) {
    progress_ = new QDialog(window);
    progress_->setObjectName(QStringLiteral("ExportProgress"));
    progress_->setWindowTitle(QStringLiteral("Exporting ") + QFileInfo(path).fileName());
    // Over its own player only: the other windows, and this player's
    // picture, go on as they were.
    progress_->setWindowModality(Qt::WindowModal);
    progress_->setAttribute(Qt::WA_DeleteOnClose);
    line_ = new QLabel(progress_);
    line_->setObjectName(QStringLiteral("ExportLine"));
    bar_ = new QProgressBar(progress_);
    bar_->setObjectName(QStringLiteral("ExportBar"));
    // Per mille: a count of frames may be beyond what the bar takes.
    bar_->setRange(0, 1000);
    auto* cancel = new QPushButton(QStringLiteral("Cancel"), progress_);
    cancel->setObjectName(QStringLiteral("CancelExport"));
    auto* layout = new QVBoxLayout(progress_);
    layout->addWidget(line_);
    layout->addWidget(bar_);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(cancel);
    layout->addLayout(buttons);
    connect(cancel, &QPushButton::clicked, this, &PlayerExport::cancel);
    // Esc or the dialog's own close cancels as the button does.
    connect(progress_, &QDialog::rejected, this, &PlayerExport::cancel);
    showProgress();
    progress_->show();

    shown_ = new QTimer(this);
    shown_->setInterval(100ms);
    connect(shown_, &QTimer::timeout, this, &PlayerExport::showProgress);
    shown_->start();
    slices_ = new QTimer(this);
    slices_->setInterval(0);
    connect(slices_, &QTimer::timeout, this, &PlayerExport::drawSome);
    slices_->start();
    // Last, because write() uses the members at once and posts calls to this object.
    thread_ = std::thread([this] { write(); });
}

PlayerExport::~PlayerExport() {
    // Destroyed while running, it stops without emitting ended().
    if (!ended_) {
        stopWriting();
        writer_->cancel();
    } else if (thread_.joinable()) {
        thread_.join();
    }
    // Null, and so harmless, where the dialog has already been deleted.
    delete progress_.data();
}

void PlayerExport::showProgress() {
    const std::uint64_t written = written_.load();
    const double elapsed = std::chrono::duration<double>(std::chrono::steady_clock::now() - started_).count();
    line_->setText(QString::fromStdString(player::progressLine(written, count_, elapsed)));
    // For example, 45 of 300 frames give 45 * 1000 / 300 = 150; a count of zero shows as full
    // instead of dividing by zero.
    bar_->setValue(count_ ? static_cast<int>(written * 1000 / count_) : 1000);
}

void PlayerExport::drawSome() {
    const auto until = std::chrono::steady_clock::now() + Slice;
    std::unique_lock lock(mutex_);
    while (!stop_ && drawn_ < count_ && queue_.size() < QueuedFrames) {
        // Drawn without the lock, so that the writer can take frames meanwhile. drawn_ changes on
        // this thread only and stays valid across the gap.
        lock.unlock();
        // The frames' image is drawn anew for the next frame: the queue
        // keeps a copy of its own.
        QImage image = frames_->frame(drawn_).copy();
        lock.lock();
        queue_.emplace_back(drawn_++, std::move(image));
        allDrawn_ = drawn_ == count_;
        changed_.notify_all();
        // Checked after a frame is queued, so even a frame slower than the slice makes progress.
        if (std::chrono::steady_clock::now() >= until) break;
    }
    // Full, it waits for the writer to take a frame (which starts it again);
    // all drawn, it is done.
    if (stop_ || allDrawn_ || queue_.size() >= QueuedFrames) slices_->stop();
}

void PlayerExport::write() {
    for (;;) {
        std::pair<std::uint64_t, QImage> frame;
        {
            std::unique_lock lock(mutex_);
            // stop_ wins over frames still queued; allDrawn_ ends the loop only once the queue is
            // empty, so the last frames are still written.
            changed_.wait(lock, [this] { return stop_ || !queue_.empty() || allDrawn_; });
            if (stop_) return;
            if (queue_.empty()) break;
            frame = std::move(queue_.front());
            queue_.pop_front();
        }
        // Room for another: the drawing goes on.
        QMetaObject::invokeMethod(
            this, [this] { if (!ended_ && drawn_ < count_) slices_->start(); }, Qt::QueuedConnection);
        const QImage& image = frame.second;
        // The stride is passed in pixels of four bytes: a line of 3200 bytes gives 800.
        auto failure = writer_->write(reinterpret_cast<const std::uint32_t*>(image.constBits()),
                                      image.bytesPerLine() / 4, frame.first);
        if (failure) {
            const std::lock_guard lock(mutex_);
            failure_ = std::move(failure);
            QMetaObject::invokeMethod(this, &PlayerExport::end, Qt::QueuedConnection);
            return;
        }
        ++written_;
    }
    // Reached only when every drawn frame was written without failure.
    auto failure = writer_->finish();
    const std::lock_guard lock(mutex_);
    failure_ = std::move(failure);
    finished_ = !failure_;
    QMetaObject::invokeMethod(this, &PlayerExport::end, Qt::QueuedConnection);
}

void PlayerExport::end() {
    // cancel() may have run between the posting of this call and its arrival.
    if (ended_) return;
    // Once joined, failure_ and finished_ can be read without the lock.
    if (thread_.joinable()) thread_.join();
    ended_ = true;
    slices_->stop();
    // Stopped before the dialog goes: line_ and bar_ are its children, and a later tick would use
    // them after their deletion.
    shown_->stop();
    if (failure_) {
        writer_->cancel();  // nothing of it stays
        if (window_) tell(window_, told(command_line::notWrittenWhole(named(path_), failure_->why)));
    }
    closeProgress();
    emit ended(finished_);
}

void PlayerExport::closeProgress() {
    if (!progress_) return;
    // Perhaps from within its own signal: it goes once that is over.
    progress_->disconnect(this);
    progress_->hide();
    progress_->deleteLater();
}

// Drops the queued frames and blocks until the thread has returned, which includes any write or
// finish under way. Call it without holding mutex_, which the thread needs in order to see stop_.
void PlayerExport::stopWriting() {
    {
        const std::lock_guard lock(mutex_);
        stop_ = true;
        queue_.clear();
    }
    changed_.notify_all();
    if (thread_.joinable()) thread_.join();
}

void PlayerExport::cancel() {
    if (ended_) return;
    stopWriting();
    // Only after the join, since no lock guards writer_ against a write in progress.
    writer_->cancel();
    ended_ = true;
    slices_->stop();
    shown_->stop();
    closeProgress();
    // Emitted last, when running() is already false for whoever receives it.
    emit ended(false);
}

}  // namespace kullerfeld::qt
