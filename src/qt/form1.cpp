#include "form1.h"

#include <QApplication>
#include <QGuiApplication>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QScreen>
#include <QSignalBlocker>
#include <QWindow>

#include "command_line/recording.h"
#include "drawing/focus_outline.h"
#include "first_hint.h"
#include "help_window.h"
#include "paint_at_once.h"
#include "player/take_over.h"
#include "playfield/layout.h"
#include "playfield_focus.h"
#include "recording_dialogs.h"
#include "recording_drops.h"
#include "scene_painter.h"
#include "speed_slider.h"
#include "units.h"
#include "window_icon.h"
#include "window_keys.h"

namespace kullerfeld::qt {

namespace {

Qt::CursorShape cursorFor(PointerShape shape) {
    switch (shape) {
        case PointerShape::SizeNESW: return Qt::SizeBDiagCursor;
        case PointerShape::SizeNS: return Qt::SizeVerCursor;
        case PointerShape::SizeNWSE: return Qt::SizeFDiagCursor;
        case PointerShape::SizeWE: return Qt::SizeHorCursor;
        case PointerShape::SizeAll: return Qt::SizeAllCursor;
        case PointerShape::Default: break;
    }
    return Qt::ArrowCursor;
}

// Button 1, 2, 4 for left, right, middle; Shift 1, 2, 4 for Shift, Ctrl, Alt.
std::int16_t buttonCode(Qt::MouseButtons buttons) {
    return static_cast<std::int16_t>((buttons & Qt::LeftButton ? 1 : 0) | (buttons & Qt::RightButton ? 2 : 0) |
                                     (buttons & Qt::MiddleButton ? 4 : 0));
}

std::int16_t shiftCode(Qt::KeyboardModifiers modifiers) {
    return static_cast<std::int16_t>((modifiers & Qt::ShiftModifier ? 1 : 0) |
                                     (modifiers & Qt::ControlModifier ? 2 : 0) |
                                     (modifiers & Qt::AltModifier ? 4 : 0));
}

// A press or release names the button that changed; a move, those held.
script::Event pointerEvent(script::Event::Kind kind, const QMouseEvent* event) {
    const QPointF at = event->position();
    const bool move = kind == script::Event::Kind::Move;
    return script::Event::pointer(kind, buttonCode(move ? event->buttons() : Qt::MouseButtons(event->button())),
                                  shiftCode(event->modifiers()), toTwips(at.x()), toTwips(at.y()));
}

}  // namespace

Form1::Form1(const MonotonicClock* clock, FrameSource* frames, QWidget* parent, Hint hint)
    : Form1(pacing::Driver(), clock, frames, parent, hint) {}

Form1::Form1(const player::TakeOver& from, std::unique_ptr<command_line::Recording> recording,
             const MonotonicClock* clock, FrameSource* frames, QWidget* parent)
    : Form1(pacing::Driver(from.state), clock, frames, parent, Hint::None) {
    ownRecording_ = recording ? std::move(recording)
                              : std::make_unique<command_line::Recording>(
                                    command_line::Recording::GoingOn::from(from));
    setRecording(ownRecording_.get());
    // A button held at that point is let go before anything else, recorded:
    // the game never starts in the middle of a drag. The clock starts with
    // the first frame, so no tick runs before them.
    readWindowSizes();
    for (const script::Event& release : from.releases) driver_.run(release);
    applyToWidgets();
    announcement_ = player::takeOverAnnouncement(from.time);
}

Form1::Form1(pacing::Driver driver, const MonotonicClock* clock, FrameSource* frames, QWidget* parent, Hint hint)
    : QWidget(parent),
      driver_(std::move(driver)),
      ownClock_(clock ? nullptr : std::make_unique<SteadyClock>()),
      clock_(clock ? clock : ownClock_.get()),
      ownFrames_(frames ? nullptr : std::make_unique<TimerFrameSource>(*clock_, this)),
      frames_(frames ? frames : ownFrames_.get()),
      shown_(drawing::Scene::of(driver_.playfield())),
      shownPointer_(driver_.playfield().Pointer) {
    const Playfield& pf = driver_.playfield();
    setObjectName(QStringLiteral("Form1"));
    setWindowTitle(QStringLiteral("Kullerfeld"));
    setWindowIcon(windowIcon32());
    setAttribute(Qt::WA_OpaquePaintEvent);  // paintEvent covers every pixel
    setMouseTracking(true);
    setCursor(cursorFor(pf.Pointer));
    resize(qRound(toPixels(pf.ClientWidth)), qRound(toPixels(pf.ClientHeight)));

    // Made first, so that it lies beneath the slider and Tab goes on from
    // the slider to it and back.
    field_ = new PlayfieldFocus(this, [this](keyboard::KeyCode key, unsigned modifiers) {
        return keyPressed(key, modifiers);
    });
    field_->setGeometry(rect());
    connect(field_, &PlayfieldFocus::focusChanged, this, [this](bool focused) {
        update();  // the outline along the whole edge
        if (focused) field_->tell(driver_.focusPlayfield(TwipsPerPixel));
    });
    // The window's own keys from anywhere in it: saving, opening, the help
    // (none of which pauses anything or is an event of the game), closing
    // it and ending the program.
    new WindowKeys(this, keyboard::WindowKind::Game,
                   {{keyboard::WindowCommand::Save, [this] { saveSession(); }},
                    {keyboard::WindowCommand::Open, [this] { drops_->chooseAndOpen(this); }},
                    {keyboard::WindowCommand::Help, [this] { showHelp(); }},
                    {keyboard::WindowCommand::Close, [this] { close(); }},
                    {keyboard::WindowCommand::Quit, [] { QApplication::closeAllWindows(); }}});

    slid_ = new SpeedSlider(this);
    slid_->setGeometry(toPixels(pf.Slid).toRect());
    slid_->setValue(pf.Value);
    slid_->setFocus();
    setTabOrder(slid_, field_);
    connect(slid_, &QSlider::valueChanged, this, [this](int value) { handle(script::Event::slider(value)); });

    drops_ = new RecordingDrops(this);
    setAcceptDrops(true);

    if (hint == Hint::Shown) hint_ = new FirstHint(*this, clock_->now());

    // The driver has run load, where a recording starts; its slider value
    // goes to the slider without raising the change handler.
    readWindowSizes();
    applyToWidgets();

    frames_->setReceiver([this] { frame(); });
}

Form1::~Form1() {
    frames_->setReceiver(nullptr);
}

void Form1::handle(const script::Event& event) {
    readWindowSizes();
    driver_.handle(event, clock_->now());
    applyToWidgets();
}

void Form1::handlePointer(const script::Event& event) {
    handle(event);
    // What the event did is on the screen before the next frame: a dragged
    // obstacle keeps up with the pointer, and the ball is drawn where the
    // ticks just run put it, as a frame at this moment would draw it. The
    // frame after paints only what changed since.
    if (!isShowing() || !followingScreen_) return;
    const drawing::Scene next = drawing::Scene::of(driver_.playfield());
    if (next == shown_ || !inputPaints_.paintAt(event.kind, clock_->now(), frameClock_.period())) return;
    showChanges(changesTo(next));
}

bool Form1::keyPressed(keyboard::KeyCode key, unsigned modifiers) {
    readWindowSizes();
    const std::optional<std::string> said = driver_.key(key, modifiers, TwipsPerPixel, clock_->now());
    if (!said) return false;
    applyToWidgets();
    field_->tell(*said);
    return true;
}

void Form1::setRecording(command_line::Recording* recording) {
    recording_ = recording;
    driver_.setRecorder(recording ? &recording->recorder() : nullptr);
}

void Form1::saveSession() {
    if (!recording_) return;
    // What the ball has done up to the key press is in the save.
    readWindowSizes();
    driver_.frame(clock_->now());
    saveRecordingAs(this, recording_->sessionSoFar(driver_.playfield()));
}

void Form1::showHelp() { qt::showHelp(); }

void Form1::resized() {
    readWindowSizes();
    driver_.resized(clock_->now());
    applyToWidgets();
}

void Form1::readWindowSizes() {
    const QRect outer = frameGeometry();
    driver_.setWindowSizes(
        measuredSizes(toTwips(width()), toTwips(height()), toTwips(outer.width()), toTwips(outer.height())));
}

void Form1::applyToWidgets() {
    const Playfield& pf = driver_.playfield();
    const QRect slider = toPixels(pf.Slid).toRect();
    if (slid_->geometry() != slider) slid_->setGeometry(slider);
    if (slid_->value() != pf.Value) {
        const QSignalBlocker quiet(slid_);  // not a change by the user
        slid_->setValue(pf.Value);
    }
    if (pf.Pointer != shownPointer_) {
        shownPointer_ = pf.Pointer;
        setCursor(cursorFor(shownPointer_));
    }
    if (field_->geometry() != rect()) field_->setGeometry(rect());
    if (hint_) update(hint_->place(slider.top()));
}

QRect Form1::keyboardPointerArea() const {
    if (!keyboardPointerShown_) return {};
    const QPointF at = PointerPictures::snapped({toPixels(keyboardPointerAt_.x), toPixels(keyboardPointerAt_.y)},
                                                devicePixelRatioF());
    return PointerPictures::reach(keyboardPointerLook_).translated(at.toPoint()).adjusted(-1, -1, 1, 1);
}

QRegion Form1::followKeyboardPointer() {
    const bool shown = field_->hasFocus();
    const keyboard::PointerPlace at = driver_.keyboardPointer();
    const PointerLook look{driver_.playfield().Pointer, driver_.buttonHeld(), false};
    if (shown == keyboardPointerShown_ && (!shown || (at == keyboardPointerAt_ && look == keyboardPointerLook_))) {
        return {};
    }
    QRegion places(keyboardPointerArea());
    keyboardPointerShown_ = shown;
    keyboardPointerAt_ = at;
    keyboardPointerLook_ = look;
    return places += keyboardPointerArea();
}

bool Form1::isShowing() const {
    const QWindow* window = windowHandle();
    return isVisible() && !isMinimized() && window && window->isExposed();
}

void Form1::frame() {
    const Nanoseconds now = clock_->now();
    readWindowSizes();
    driver_.frame(now);  // the first wake-up after the window shows starts the clock
    // The hint's place, once it has gone: shown again, the window is
    // painted whole anyway.
    const QRegion hintGone = hint_ ? hint_->follow(now, isShowing()) : QRegion();
    if (!isShowing()) {
        idle_ = true;
        frames_->requestAt(frameClock_.nextIdle(now));
        return;
    }
    if (!followingScreen_) followScreen();
    idle_ = false;
    const drawing::Scene next = drawing::Scene::of(driver_.playfield());
    // Just after a move painted, its picture is fresh enough to stand until
    // the next paint (pacing/input_paints.h).
    const bool wait = inputPaints_.frameMayWait(now, frameClock_.period());
    QRegion changed = next == shown_ || wait ? QRegion() : changesTo(next);
    // The keys' pointer moves with the frames too: a key repaints nothing
    // before the next frame shows what it did.
    changed += followKeyboardPointer();
    changed += hintGone;
    showChanges(changed);
    frames_->requestAt(frameClock_.nextFrame(now));
}

void Form1::wakeSoon() {
    // Back in view after a wait of up to a second: the next frame now.
    if (idle_) frames_->requestAt(clock_->now());
}

void Form1::followScreen() {
    followingScreen_ = true;
    const auto follow = [this](QScreen* screen) {
        if (screen) frameClock_.setRefreshRate(screen->refreshRate());
    };
    follow(screen());
    if (QWindow* window = windowHandle()) connect(window, &QWindow::screenChanged, this, follow);
}

namespace {

QRect pixelBounds(const Rect& shape) {
    // One pixel around for the outline.
    return toPixels(shape).toAlignedRect().adjusted(-1, -1, 1, 1);
}

}  // namespace

QRegion Form1::changesTo(const drawing::Scene& next) {
    // A shape's old and new places as one rectangle: between two frames
    // they overlap or lie close, and one rectangle is one transfer to the
    // screen where a region of the two would be several. Every paint from
    // now on draws the new scene, so the old places must be in the region
    // as well as the new ones.
    QRegion changed;
    if (!(next.Ball == shown_.Ball)) {
        const double dpr = devicePixelRatioF();
        changed += BallPicture::area(shown_.Ball, dpr).united(BallPicture::area(next.Ball, dpr));
    }
    for (std::size_t i = 0; i < next.Hind.size(); ++i) {
        if (next.Hind[i] == shown_.Hind[i]) continue;
        changed += pixelBounds(shown_.Hind[i]).united(pixelBounds(next.Hind[i]));
    }
    shown_ = next;
    return changed;
}

void Form1::showChanges(const QRegion& changed) {
    // The slider lies over the playfield's bottom edge, where a dragged
    // obstacle may go: there Qt paints the window and the slider over it.
    const QRegion underSlider = changed & slid_->geometry();
    const QRegion open = changed - underSlider;
    if (!open.isEmpty() && PaintAtOnce(*this).paint(*this, open, [this](QPainter& painter, const QRegion& region) {
            paintParts(painter, region);
        })) {
        emit painted(open);
    }
    update(underSlider);
}

void Form1::paintFocus(QPainter& painter, const QRect& area) {
    // The outline of the playfield above the slider, in the device pixels
    // every shell lights for it; each band given back in this painter's
    // logical pixels lands on exactly those.
    const double dpr = devicePixelRatioF();
    const auto device = [dpr](int logical) { return drawing::roundToGrid(logical * dpr); };
    const drawing::PixelRect field = drawing::playfieldArea(device(width()), device(height()), device(slid_->y()));
    const QRectF part(area.x() * dpr, area.y() * dpr, area.width() * dpr, area.height() * dpr);
    for (const drawing::OutlineBand& band : drawing::focusOutline(field, dpr)) {
        const drawing::PixelRect& p = band.pixels;
        const QRectF pixels(p.left, p.top, p.right - p.left, p.bottom - p.top);
        if (p.empty() || !pixels.intersects(part)) continue;
        painter.fillRect(QRectF(pixels.topLeft() / dpr, pixels.size() / dpr), fromBgr(band.colour));
    }
    if (keyboardPointerShown_ && keyboardPointerArea().intersects(area)) {
        pointers_.draw(painter, {toPixels(keyboardPointerAt_.x), toPixels(keyboardPointerAt_.y)}, keyboardPointerLook_,
                       devicePixelRatioF());
    }
}

void Form1::paintParts(QPainter& painter, const QRegion& region) {
    const QColor outline = palette().color(QPalette::WindowText);
    const bool focused = field_->hasFocus();
    const double dpr = devicePixelRatioF();
    for (const QRect& part : region) {
        painter.setClipRect(part);
        paintScene(painter, shown_, outline, dpr, part, WithBall::No);
        ball_.draw(painter, shown_.Ball, part, dpr);
        if (hint_) hint_->paint(painter, part);
        if (focused) paintFocus(painter, part);
    }
}

void Form1::paintEvent(QPaintEvent* event) {
    // Whatever asked for this paint, it draws the scene of the last frame.
    QPainter painter(this);
    paintParts(painter, event->region());
    emit painted(event->region());
    wakeSoon();  // exposed again after a while unseen
}

void Form1::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    if (hint_) hint_->watch(windowHandle());
    // Told once, where screen readers hear the playfield.
    if (!announcement_.empty()) {
        field_->tell(announcement_);
        announcement_.clear();
    }
    wakeSoon();
}

void Form1::resizeEvent(QResizeEvent* /*event*/) {
    resized();
}

void Form1::changeEvent(QEvent* event) {
    // Minimise, maximise and restore lay the slider out again too.
    if (event->type() == QEvent::WindowStateChange) {
        resized();
        if (!isMinimized()) wakeSoon();
    }
    QWidget::changeEvent(event);
}

void Form1::mousePressEvent(QMouseEvent* event) {
    handlePointer(pointerEvent(script::Event::Kind::Down, event));
}

void Form1::mouseMoveEvent(QMouseEvent* event) {
    handlePointer(pointerEvent(script::Event::Kind::Move, event));
}

void Form1::mouseReleaseEvent(QMouseEvent* event) {
    handlePointer(pointerEvent(script::Event::Kind::Up, event));
}

void Form1::mouseDoubleClickEvent(QMouseEvent* /*event*/) {
    // The second press of a double-click is not a press of its own.
    handlePointer(script::Event::dblClick());
}

// A drag and its drop belong to the files dropped, not to the game: none
// of them is handled as a pointer event.
void Form1::dragEnterEvent(QDragEnterEvent* event) { drops_->enter(event); }

void Form1::dragMoveEvent(QDragMoveEvent* event) { drops_->move(event); }

void Form1::dropEvent(QDropEvent* event) { drops_->drop(event); }

void Form1::closeEvent(QCloseEvent* event) {
    drops_->closePlayers();
    // A game taken over ends its own recording; the program's one game
    // leaves that to the program, which ends with it.
    if (ownRecording_) ownRecording_->finish(driver_.playfield());
    QWidget::closeEvent(event);
}

}  // namespace kullerfeld::qt
