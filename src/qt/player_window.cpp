#include "player_window.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDir>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QStandardPaths>
#include <QSignalBlocker>
#include <QSlider>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>
#include <QWindow>
#include <algorithm>

#include "command_line/recording.h"
#include "form1.h"
#include "help_window.h"
#include "paint_at_once.h"
#include "player/bar_keys.h"
#include "player/bar_layout.h"
#include "player/keys.h"
#include "player/view_geometry.h"
#include "player_view.h"
#include "time_display.h"
#include "transport_layout.h"
#include "units.h"
#include "window_icon.h"
#include "window_keys.h"
#if KULLERFELD_ENCODING
#include "export_dialog.h"
#include "player_export.h"
#endif

namespace kullerfeld::qt {

namespace {

QString text(const std::string& s) { return QString::fromStdString(s); }

// What screen readers call an item of the bar, with its keys.
QString nameOf(player::BarItem item) { return text(player::barItemName(item)); }

player::KeyPress keyPressOf(const QKeyEvent& event) {
    const bool shift = event.modifiers() & Qt::ShiftModifier;
    switch (event.key()) {
        case Qt::Key_Left: return {player::NamedKey::Left, 0, shift};
        case Qt::Key_Right: return {player::NamedKey::Right, 0, shift};
        case Qt::Key_Home: return {player::NamedKey::Home, 0, shift};
        case Qt::Key_End: return {player::NamedKey::End, 0, shift};
        case Qt::Key_Escape: return {player::NamedKey::Escape, 0, shift};
        default: break;
    }
    // Qt names the keys of Latin-1 characters by their code (letters in upper case).
    return {player::NamedKey::None, event.key() <= 0xff ? static_cast<char32_t>(event.key()) : 0, shift};
}

}  // namespace

PlayerWindow::PlayerWindow(player::Player player, const QString& fileName, const player::PlayerStart& start,
                           const MonotonicClock* clock, FrameSource* frames, QWidget* parent)
    : QWidget(parent),
      givenClock_(clock),
      ownClock_(clock ? nullptr : std::make_unique<SteadyClock>()),
      clock_(clock ? clock : ownClock_.get()),
      ownFrames_(frames ? nullptr : std::make_unique<TimerFrameSource>(*clock_, this)),
      frames_(frames ? frames : ownFrames_.get()),
      session_(std::move(player), start, clock_->now()),
      fileName_(fileName) {
    setObjectName(QStringLiteral("Player"));
    setWindowTitle(QStringLiteral("Kullerfeld \u2013 ") + fileName);
    setWindowIcon(recordingIcon32());
    new WindowKeys(this, keyboard::WindowKind::Player,
                   {{keyboard::WindowCommand::Help, [] { showHelp(); }},
                    {keyboard::WindowCommand::Open, [this] { if (open_) open_(); }},
                    {keyboard::WindowCommand::Close, [this] { close(); }},
                    {keyboard::WindowCommand::Quit, [] { QApplication::closeAllWindows(); }},
#if KULLERFELD_ENCODING
                    {keyboard::WindowCommand::Export, [this] { exportRecording(false); }},
                    {keyboard::WindowCommand::ExportOnward, [this] { exportRecording(true); }},
#endif
                   });

    view_ = new PlayerView(session_.player().largestClient(), this);
    play_ = new QToolButton(this);
    play_->setObjectName(QStringLiteral("PlayPause"));
    play_->setFocusPolicy(Qt::NoFocus);
    play_->setAccessibleName(nameOf(player::BarItem::Play));
    seekBar_ = new QSlider(Qt::Horizontal, this);
    seekBar_->setObjectName(QStringLiteral("Position"));
    seekBar_->setRange(0, 1);  // a step a pixel, once it has its width
    seekBar_->setFocusPolicy(Qt::NoFocus);
    seekBar_->setAccessibleName(nameOf(player::BarItem::Position));
    seekBar_->setToolTip(text(player::barItemTip(player::BarItem::Position, false)));
    // As wide as the widest time it will show, so that the bar keeps still.
    time_ = new TimeDisplay(text(session_.widestTime()), this);
    time_->setObjectName(QStringLiteral("Time"));
    speed_ = new QLabel(this);
    speed_->setObjectName(QStringLiteral("Speed"));
    verdict_ = new QLabel(verdictText(), this);
    verdict_->setObjectName(QStringLiteral("Verdict"));
    // Screen readers read a label's text; the description says what it is,
    // and with which keys. The check's tooltip names the differing fields
    // as a dump does.
    time_->setAccessibleDescription(nameOf(player::BarItem::Time));
    speed_->setAccessibleDescription(nameOf(player::BarItem::Speed));
    verdict_->setAccessibleDescription(nameOf(player::BarItem::Check));
    time_->setToolTip(text(player::barItemTip(player::BarItem::Time, false)));
    speed_->setToolTip(text(player::barItemTip(player::BarItem::Speed, false)));
    verdict_->setToolTip(text(session_.verdictFields()));
    const std::string_view takeOverLabel = player::BarItemNames[static_cast<std::size_t>(player::BarItem::TakeOver)];
    takeOver_ = new QPushButton(QString::fromUtf8(takeOverLabel.data(), static_cast<qsizetype>(takeOverLabel.size())),
                                this);
    takeOver_->setObjectName(QStringLiteral("TakeOver"));
    takeOver_->setFocusPolicy(Qt::NoFocus);
    takeOver_->setAccessibleName(nameOf(player::BarItem::TakeOver));
    takeOver_->setToolTip(text(player::barItemTip(player::BarItem::TakeOver, false)));
#if KULLERFELD_ENCODING
    const std::string_view exportLabel = player::BarItemNames[static_cast<std::size_t>(player::BarItem::Export)];
    export_ = new QPushButton(QString::fromUtf8(exportLabel.data(), static_cast<qsizetype>(exportLabel.size())), this);
    export_->setObjectName(QStringLiteral("Export"));
    export_->setFocusPolicy(Qt::NoFocus);
    export_->setAccessibleName(nameOf(player::BarItem::Export));
    export_->setToolTip(text(player::barItemTip(player::BarItem::Export, false)));
#endif

    // The bar's controls in a widget of their own: a frame repaints the
    // view and the time, and the window then looks through two children
    // for what else to paint, not through every control. A long closing
    // check wraps rather than being cut.
    verdict_->setWordWrap(true);
    bar_ = new QWidget(this);
    bar_->setObjectName(QStringLiteral("TransportBar"));
    barLayout_ = new TransportLayout(bar_, play_, seekBar_, time_, speed_, verdict_, takeOver_, export_);
    // The bar keeps its own margins, the view above it fills the window to
    // its edges.
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(view_, 1, Qt::AlignLeft | Qt::AlignTop);
    layout->addWidget(bar_);

    connect(play_, &QToolButton::clicked, this, [this] {
        showOutcome(session_.playButton(now()));
        wakeSoon();
    });
    connect(takeOver_, &QPushButton::clicked, this, [this] {
        const player::Outcome outcome = session_.takeOverButton(now());
        showOutcome(outcome);
        if (outcome.takeOver) openLiveGame();
    });
    if (export_) connect(export_, &QPushButton::clicked, this, [this] { exportRecording(false); });
    connect(seekBar_, &QSlider::sliderMoved, this, [this](int step) {
        showOutcome(session_.seekToShare(static_cast<double>(step) / seekBar_->maximum(), now()));
    });

    fitToScreen();
    PaintAtOnce atOnce(*this);
    view_->show(session_.shown(), atOnce);
    showBar(&atOnce);
    frames_->setReceiver([this] { frame(); });
}

PlayerWindow::~PlayerWindow() {
    frames_->setReceiver(nullptr);
#if KULLERFELD_ENCODING
    exports_.clear();  // before the player they draw from
#endif
}

QString PlayerWindow::timeText() const { return text(session_.bar().time); }

QString PlayerWindow::speedText() const { return text(session_.bar().speed); }

QString PlayerWindow::verdictText() const { return text(session_.verdict()); }

QList<Form1*> PlayerWindow::liveGames() const {
    QList<Form1*> open;
    for (const QPointer<Form1>& game : games_) {
        if (game) open.append(game.data());
    }
    return open;
}

void PlayerWindow::openLiveGame() {
    // Its own window, on its own frames, deleted once closed, as a player
    // opened by a drop is: closing the player leaves it running.
    auto* game = new Form1(session_.takeOver(), nullptr, givenClock_);
    game->setAttribute(Qt::WA_DeleteOnClose);
    games_.removeAll(nullptr);
    games_.append(game);
    game->show();
}

#if KULLERFELD_ENCODING
QList<PlayerExport*> PlayerWindow::exports() const {
    QList<PlayerExport*> running;
    for (const auto& e : exports_) {
        if (e->running()) running.append(e.get());
    }
    return running;
}
#endif

void PlayerWindow::exportRecording(bool fromTimeShown) {
#if KULLERFELD_ENCODING
    // From the time shown when the key was pressed, however long the dialog
    // stays open.
    const std::uint64_t at = fromTimeShown ? session_.position().ticks : 0;
    const QString recording =
        recordingPath_.isEmpty()
            ? QDir(QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation)).filePath(fileName_)
            : recordingPath_;
    chooseExportPath(this, recording, [this, at](const QString& path, player::ExportFormat format) {
        player::Player& player = session_.player();
        const auto planned =
            player::planFrames(player.duration(), at, std::nullopt, 1, player::defaultExportRate(format));
        const auto* plan = std::get_if<player::FramePlan>(&planned);
        if (!plan) return;  // a time shown is never past the end
        std::unique_ptr<PlayerExport> started = PlayerExport::start(this, player, *plan, format, path);
        if (!started) return;  // told why
        // Gone once ended, after the signal that says so.
        connect(started.get(), &PlayerExport::ended, this, [this] {
            std::erase_if(exports_, [](const auto& e) { return !e->running(); });
        }, Qt::QueuedConnection);
        exports_.push_back(std::move(started));
    });
#else
    (void)fromTimeShown;
#endif
}

void PlayerWindow::closeEvent(QCloseEvent* event) {
    QWidget::closeEvent(event);
#if KULLERFELD_ENCODING
    // A closed player exports nothing more: what it had begun leaves no file.
    if (event->isAccepted()) {
        for (const auto& e : exports_) e->cancel();
    }
#endif
}

void PlayerWindow::showOutcome(const player::Outcome& outcome) {
    if (!outcome.moved) {
        showBar();
        return;
    }
    // The view and the time, painted at once and put on the screen together.
    PaintAtOnce atOnce(*this);
    view_->show(session_.shown(), atOnce);
    showBar(&atOnce);
}

void PlayerWindow::showBar(PaintAtOnce* atOnce) {
    const player::BarState& bar = session_.bar();
    // Only what changed: a new icon or a label of another width would lay
    // out and repaint the whole window, every frame.
    if (!shownPlaying_ || *shownPlaying_ != bar.playing) {
        shownPlaying_ = bar.playing;
        play_->setIcon(style()->standardIcon(bar.playing ? QStyle::SP_MediaPause : QStyle::SP_MediaPlay));
        play_->setToolTip(text(player::barItemTip(player::BarItem::Play, bar.playing)));
    }
    if (!seekBar_->isSliderDown()) {
        const QSignalBlocker quiet(seekBar_);
        // A step a pixel of the handle's way: finer steps would only repaint
        // it without moving it.
        const int steps = std::max(seekBar_->width() - seekBar_->style()->pixelMetric(QStyle::PM_SliderLength), 1);
        if (seekBar_->maximum() != steps) seekBar_->setRange(0, steps);
        seekBar_->setValue(static_cast<int>(bar.share * steps));
    }
    time_->setText(text(bar.time), atOnce);
    if (bar.spokenTime != spokenShown_) {
        spokenShown_ = bar.spokenTime;
        time_->setSpoken(text(bar.spokenTime));
    }
    if (bar.speed != speedShown_) {
        speedShown_ = bar.speed;
        speed_->setText(text(bar.speed));
        keepBarBelowView();  // a wider speed may take the bar's last item to a row of its own
    }
}

// The frame the window manager puts around the window: measured once it
// shows, and until then as the style draws one.
QMargins PlayerWindow::frameMargins() const {
    if (isVisible()) {
        const QRect outer = frameGeometry(), inner = geometry();
        return {inner.left() - outer.left(), inner.top() - outer.top(), outer.right() - inner.right(),
                outer.bottom() - inner.bottom()};
    }
    const QStyle* s = style();
    const int edge = s->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, this);
    return {edge, s->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, this) + edge, edge, edge};
}

void PlayerWindow::fitToScreen() {
    const QMargins frame = frameMargins();
    if (fittedFor_ == frame) return;
    fittedFor_ = frame;
    const QScreen* screen = isVisible() && this->screen() ? this->screen() : QGuiApplication::primaryScreen();
    if (!screen) return;
    const QRect work = screen->availableGeometry();
    const double roomWidth = work.width() - frame.left() - frame.right();
    const double needWidth = toPixels(session_.player().largestClient().ClientWidth);
    const double needHeight = toPixels(session_.player().largestClient().ClientHeight);
    const double roomHeight = work.height() - frame.top() - frame.bottom();
    const double shrink = player::fitPlayer(needWidth, needHeight, roomWidth, roomHeight, player::PlayerLeastWidth,
                                            [this](int width) { return barLayout_->heightForWidth(width); })
                              .shrink;
    if (shrink == view_->shrink() && testAttribute(Qt::WA_Resized)) return;
    view_->setShrink(shrink);
    // Open (or stand anew) as wide as the view, never narrower than a player
    // may be, and high enough for the bar at that width.
    const int width = std::max(view_->sizeHint().width(), player::PlayerLeastWidth);
    resize(width, view_->sizeHint().height() + barLayout_->heightForWidth(width));
    keepBarBelowView();
}

void PlayerWindow::keepBarBelowView() {
    if (!barLayout_) return;  // not yet built
    const int least = view_->sizeHint().height() + barLayout_->heightForWidth(width());
    if (minimumHeight() != least) setMinimumHeight(least);  // grows the window where it is lower
}

bool PlayerWindow::isShowing() const {
    const QWindow* window = windowHandle();
    return isVisible() && !isMinimized() && window && window->isExposed();
}

void PlayerWindow::frame() {
    const Nanoseconds t = now();
    if (!isShowing()) {
        frames_->requestAt(frameClock_.nextIdle(t));
        return;
    }
    showOutcome(session_.frame(t));
    // Paused, nothing moves: once a second is enough to notice a change of screen.
    frames_->requestAt(session_.playing() ? frameClock_.nextFrame(t) : frameClock_.nextIdle(t));
}

void PlayerWindow::wakeSoon() {
    frames_->requestAt(now());
}

void PlayerWindow::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    fitToScreen();
    showBar();
    if (const QScreen* screen = this->screen()) frameClock_.setRefreshRate(screen->refreshRate());
    wakeSoon();
}

void PlayerWindow::moveEvent(QMoveEvent* event) {
    QWidget::moveEvent(event);
    // A window manager's frame comes after the window shows.
    if (isVisible()) fitToScreen();
}

void PlayerWindow::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    keepBarBelowView();
    showBar();  // the position bar's steps follow its width
}

void PlayerWindow::changeEvent(QEvent* event) {
    if (event->type() == QEvent::WindowStateChange && !isMinimized()) wakeSoon();
    QWidget::changeEvent(event);
    // The bar's items take another size with another font or style.
    if (event->type() == QEvent::FontChange || event->type() == QEvent::StyleChange) keepBarBelowView();
}

void PlayerWindow::keyPressEvent(QKeyEvent* event) {
    const player::Outcome outcome = session_.key(keyPressOf(*event), now());
    if (!outcome.handled) {
        QWidget::keyPressEvent(event);
        return;
    }
    if (outcome.close) {
        close();
        return;
    }
    showOutcome(outcome);
    if (outcome.takeOver) openLiveGame();
    wakeSoon();
}

}  // namespace kullerfeld::qt
