#include "form1.h"

#include <QGuiApplication>
#include <QMouseEvent>
#include <QScreen>
#include <QSignalBlocker>
#include <QWindow>

#include "editing/pointer.h"
#include "motion/speed.h"
#include "motion/tick.h"
#include "playfield/layout.h"
#include "speed_slider.h"
#include "units.h"
#include "window_icon.h"

namespace kullerfeld::shell {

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

struct PointerEvent {
    std::int16_t button, shift;
    float x, y;
};

// A press or release names the button that changed; a move, those held.
PointerEvent pointerEvent(const QMouseEvent* event, bool move) {
    const QPointF at = event->position();
    return {buttonCode(move ? event->buttons() : Qt::MouseButtons(event->button())),
            shiftCode(event->modifiers()), toTwips(at.x()), toTwips(at.y())};
}

}  // namespace

Form1::Form1(const MonotonicClock* clock, QWidget* parent)
    : QWidget(parent),
      ownClock_(clock ? nullptr : std::make_unique<SteadyClock>()),
      clock_(clock ? clock : ownClock_.get()),
      ticks_(std::chrono::milliseconds(design::TimerPeriodMs)),
      frames_(60),
      paintedBall_(pf_.Ball),
      paintedHind_(pf_.Hind),
      shownPointer_(pf_.Pointer) {
    setObjectName(QStringLiteral("Form1"));
    setWindowTitle(QStringLiteral("Kullerfeld"));
    setWindowIcon(windowIcon32());
    setAttribute(Qt::WA_OpaquePaintEvent);  // paintEvent covers every pixel
    setMouseTracking(true);
    setCursor(cursorFor(pf_.Pointer));
    resize(qRound(toPixels(pf_.ClientWidth)), qRound(toPixels(pf_.ClientHeight)));

    slid_ = new SpeedSlider(this);
    slid_->setGeometry(toPixels(pf_.Slid).toRect());
    slid_->setValue(pf_.Value);
    slid_->setFocus();
    connect(slid_, &QSlider::valueChanged, this, [this](int value) {
        handle([&] {
            pf_.Value = value;
            Slid_Change(pf_);
        });
    });

    // Load: the slider's value is set without raising its change handler.
    handle([&] { Form_Load(pf_); });

    timer1_ = new QTimer(this);
    timer1_->setObjectName(QStringLiteral("Timer1"));
    timer1_->setTimerType(Qt::PreciseTimer);
    timer1_->setInterval(design::TimerPeriodMs);
    connect(timer1_, &QTimer::timeout, this, &Form1::wakeUp);
    timer1_->start();
}

Form1::~Form1() = default;

template <typename Handler>
void Form1::handle(Handler&& handler) {
    readWindowSizes();
    handler();
    applyToWidgets();
}

void Form1::readWindowSizes() {
    pf_.ClientWidth = toTwips(width());
    pf_.ClientHeight = toTwips(height());
    const QRect outer = frameGeometry();
    const QRect inner = geometry();
    const int left = inner.left() - outer.left();
    const int right = outer.right() - inner.right();
    const int top = inner.top() - outer.top();
    const int bottom = outer.bottom() - inner.bottom();
    if (left == 0 && right == 0 && top == 0 && bottom == 0) {
        // No window manager reports a frame: take the one of the design.
        useDesignFrame(pf_);
    } else {
        pf_.OuterWidth = toTwips(width() + left + right);
        pf_.OuterHeight = toTwips(height() + top + bottom);
    }
}

void Form1::applyToWidgets() {
    const QRect slider = toPixels(pf_.Slid).toRect();
    if (slid_->geometry() != slider) slid_->setGeometry(slider);
    if (slid_->value() != pf_.Value) {
        const QSignalBlocker quiet(slid_);  // not a change by the user
        slid_->setValue(pf_.Value);
    }
    if (pf_.Pointer != shownPointer_) {
        shownPointer_ = pf_.Pointer;
        setCursor(cursorFor(shownPointer_));
    }
}

void Form1::wakeUp() {
    if (!isVisible()) return;  // the clock starts with the first wake-up shown
    if (!paced_) startPacing();
    const Nanoseconds now = clock_->now();
    const std::int64_t due = ticks_.due(now);
    if (due > 0) {
        readWindowSizes();
        for (std::int64_t n = 0; n < due; ++n) Timer1_Timer(pf_);
        ticksRun_ += static_cast<std::uint64_t>(due);
    }
    if (frames_.ready(now)) repaintWhatMoved();
}

void Form1::startPacing() {
    paced_ = true;
    const auto follow = [this](QScreen* screen) {
        if (screen) frames_.setRefreshRate(screen->refreshRate());
    };
    follow(screen());
    if (QWindow* window = windowHandle()) connect(window, &QWindow::screenChanged, this, follow);
}

QRect Form1::pixelBounds(const Rect& shape) const {
    // One pixel around for the outline and the ball's smoothed edge.
    return toPixels(shape).toAlignedRect().adjusted(-1, -1, 1, 1);
}

void Form1::repaintWhatMoved() {
    // A shape's old and new places as one rectangle: between two frames
    // they overlap or lie close, and one rectangle is one transfer to the
    // screen where a region of the two would be several.
    if (!(pf_.Ball == paintedBall_)) {
        update(pixelBounds(paintedBall_).united(pixelBounds(pf_.Ball)));
        paintedBall_ = pf_.Ball;
    }
    for (std::size_t i = 0; i < pf_.Hind.size(); ++i) {
        if (pf_.Hind[i] == paintedHind_[i]) continue;
        update(pixelBounds(paintedHind_[i]).united(pixelBounds(pf_.Hind[i])));
        paintedHind_[i] = pf_.Hind[i];
    }
}

void Form1::resizeEvent(QResizeEvent* /*event*/) {
    handle([&] { Form_Resize(pf_); });
}

void Form1::changeEvent(QEvent* event) {
    // Minimise, maximise and restore lay the slider out again too.
    if (event->type() == QEvent::WindowStateChange) handle([&] { Form_Resize(pf_); });
    QWidget::changeEvent(event);
}

void Form1::mousePressEvent(QMouseEvent* event) {
    const PointerEvent e = pointerEvent(event, false);
    handle([&] { Form_MouseDown(pf_, e.button, e.shift, e.x, e.y); });
}

void Form1::mouseMoveEvent(QMouseEvent* event) {
    const PointerEvent e = pointerEvent(event, true);
    handle([&] { Form_MouseMove(pf_, e.button, e.shift, e.x, e.y); });
}

void Form1::mouseReleaseEvent(QMouseEvent* event) {
    const PointerEvent e = pointerEvent(event, false);
    handle([&] { Form_MouseUp(pf_, e.button, e.shift, e.x, e.y); });
}

void Form1::mouseDoubleClickEvent(QMouseEvent* /*event*/) {
    // The second press of a double-click is not a press of its own.
    handle([&] { Form_DblClick(pf_); });
}

}  // namespace kullerfeld::shell
