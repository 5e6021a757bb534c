#include "player_window.h"

#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QScreen>
#include <QSignalBlocker>
#include <QSlider>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>
#include <QWindow>
#include <algorithm>

#include "paint_at_once.h"
#include "player/keys.h"
#include "player_view.h"
#include "time_display.h"
#include "transport_layout.h"
#include "window_icon.h"

namespace kullerfeld::qt {

namespace {

QString text(const std::string& s) { return QString::fromStdString(s); }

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
      player_(std::move(player)),
      playback_(player_.duration()),
      ownClock_(clock ? nullptr : std::make_unique<SteadyClock>()),
      clock_(clock ? clock : ownClock_.get()),
      ownFrames_(frames ? nullptr : std::make_unique<TimerFrameSource>(*clock_, this)),
      frames_(frames ? frames : ownFrames_.get()) {
    setObjectName(QStringLiteral("Player"));
    setWindowTitle(QStringLiteral("Kullerfeld \u2013 ") + fileName);
    setWindowIcon(recordingIcon32());

    view_ = new PlayerView(player_.largestClient(), this);
    play_ = new QToolButton(this);
    play_->setObjectName(QStringLiteral("PlayPause"));
    play_->setFocusPolicy(Qt::NoFocus);
    play_->setAccessibleName(tr("Play or pause"));
    seekBar_ = new QSlider(Qt::Horizontal, this);
    seekBar_->setObjectName(QStringLiteral("Position"));
    seekBar_->setRange(0, 1);  // a step a pixel, once it has its width
    seekBar_->setFocusPolicy(Qt::NoFocus);
    seekBar_->setAccessibleName(tr("Position"));
    // As wide as the widest time it will show, so that the bar keeps still.
    QString widest = QString::fromStdString(player::formatTime(player_.duration()));
    for (QChar& c : widest) {
        if (c.isDigit()) c = QLatin1Char('0');
    }
    ofDuration_ = QStringLiteral(" / ") + text(player::formatTime(player_.duration()));  // asked every frame
    time_ = new TimeDisplay(widest + QStringLiteral(" / ") + widest, this);
    time_->setObjectName(QStringLiteral("Time"));
    speed_ = new QLabel(this);
    speed_->setObjectName(QStringLiteral("Speed"));
    verdict_ = new QLabel(verdictText(), this);
    verdict_->setObjectName(QStringLiteral("Verdict"));
    // Screen readers read a label's text; the description says what it is.
    time_->setAccessibleDescription(tr("Time"));
    speed_->setAccessibleDescription(tr("Speed"));
    verdict_->setAccessibleDescription(tr("Closing check"));

    // The bar's controls in a widget of their own: a frame repaints the
    // view and the time, and the window then looks through two children
    // for what else to paint, not through every control. A long closing
    // check wraps rather than being cut.
    verdict_->setWordWrap(true);
    bar_ = new QWidget(this);
    bar_->setObjectName(QStringLiteral("TransportBar"));
    new TransportLayout(bar_, play_, seekBar_, time_, speed_, verdict_);
    setBarMargins();
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(view_, 1, Qt::AlignLeft | Qt::AlignTop);
    layout->addWidget(bar_);

    // Only where the recording's largest area does not fit the screen is
    // everything drawn smaller, by one factor.
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        const QSize room = screen->availableSize() - QSize(40, 120);
        const QSize need = view_->sizeHint();
        const double factor = std::max({1.0, double(need.width()) / std::max(room.width(), 1),
                                        double(need.height()) / std::max(room.height(), 1)});
        if (factor > 1) view_->setShrink(factor);
    }

    connect(play_, &QToolButton::clicked, this, [this] {
        playback_.toggle(now());
        showPosition();
        wakeSoon();
    });
    connect(seekBar_, &QSlider::sliderMoved, this, [this](int step) {
        seek(static_cast<std::uint64_t>(static_cast<double>(step) / seekBar_->maximum() *
                                        static_cast<double>(playback_.duration())));
    });

    player::start(playback_, start, now());
    goTo(player_.positionAt(playback_.time(now())));
    frames_->setReceiver([this] { frame(); });
}

PlayerWindow::~PlayerWindow() {
    frames_->setReceiver(nullptr);
}

QString PlayerWindow::timeText() const {
    return QString::fromLatin1(player::formatTime(position_.ticks)) + ofDuration_;
}

QString PlayerWindow::speedText() const { return text(player::formatSpeed(playback_.speed())); }

QString PlayerWindow::verdictText() const {
    return text(player_.verdict());
}

void PlayerWindow::seek(std::uint64_t time) {
    playback_.seek(time, now());
    goTo(player_.positionAt(playback_.time(now())));
}

void PlayerWindow::goTo(player::Position at) {
    position_ = at;
    // The view and the time, painted at once and put on the screen together.
    PaintAtOnce atOnce(*this);
    view_->show(player::Frame::at(player_, at), atOnce);
    showPosition(&atOnce);
}

void PlayerWindow::showPosition(PaintAtOnce* atOnce) {
    // Only what changed: a new icon or a label of another width would lay
    // out and repaint the whole window, every frame.
    if (!shownPlaying_ || *shownPlaying_ != playback_.playing()) {
        shownPlaying_ = playback_.playing();
        play_->setIcon(style()->standardIcon(playback_.playing() ? QStyle::SP_MediaPause : QStyle::SP_MediaPlay));
        play_->setToolTip(playback_.playing() ? tr("Pause") : tr("Play"));
    }
    if (!seekBar_->isSliderDown()) {
        const QSignalBlocker quiet(seekBar_);
        // A step a pixel of the handle's way: finer steps would only repaint
        // it without moving it.
        const int steps = std::max(seekBar_->width() - seekBar_->style()->pixelMetric(QStyle::PM_SliderLength), 1);
        if (seekBar_->maximum() != steps) seekBar_->setRange(0, steps);
        const double share = playback_.duration() ? double(position_.ticks) / double(playback_.duration()) : 0;
        seekBar_->setValue(static_cast<int>(share * steps));
    }
    time_->setText(timeText(), atOnce);
    const QString speed = speedText();
    if (speed_->text() != speed) speed_->setText(speed);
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
    if (playback_.frame(t)) goTo(player_.positionAt(playback_.time(t)));
    // Paused, nothing moves: once a second is enough to notice a change of screen.
    frames_->requestAt(playback_.playing() ? frameClock_.nextFrame(t) : frameClock_.nextIdle(t));
}

void PlayerWindow::wakeSoon() {
    frames_->requestAt(now());
}

void PlayerWindow::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    showPosition();
    if (const QScreen* screen = this->screen()) frameClock_.setRefreshRate(screen->refreshRate());
    wakeSoon();
}

void PlayerWindow::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    showPosition();  // the position bar's steps follow its width
}

// The bar keeps from the window's edges what the style keeps there; the
// view above it fills the window to its edges.
void PlayerWindow::setBarMargins() {
    const QStyle* s = style();
    bar_->layout()->setContentsMargins(s->pixelMetric(QStyle::PM_LayoutLeftMargin, nullptr, this), 0,
                                       s->pixelMetric(QStyle::PM_LayoutRightMargin, nullptr, this),
                                       s->pixelMetric(QStyle::PM_LayoutBottomMargin, nullptr, this));
}

void PlayerWindow::changeEvent(QEvent* event) {
    if (event->type() == QEvent::WindowStateChange && !isMinimized()) wakeSoon();
    if (event->type() == QEvent::StyleChange) setBarMargins();
    QWidget::changeEvent(event);
}

void PlayerWindow::keyPressEvent(QKeyEvent* event) {
    const auto command = player::commandFor(keyPressOf(*event));
    if (!command) {
        QWidget::keyPressEvent(event);
        return;
    }
    const player::CommandOutcome outcome = player::apply(*command, player_, playback_, position_, now());
    if (outcome.close) {
        close();
        return;
    }
    if (outcome.position != position_) goTo(outcome.position);
    showPosition();
    wakeSoon();
}

}  // namespace kullerfeld::qt
